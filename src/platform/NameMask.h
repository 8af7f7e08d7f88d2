// The include-mask matcher: Windows wildcard rules over raw byte names.
// "*" matches any run and "?" exactly one character; letters compare without
// regard to case (Unicode simple case folding, bytes with ASCII folding for a
// name that is not valid UTF-8); "*.*" matches every name; a mask ending in
// ".*" also matches names without a dot, and one ending in "." matches names
// without a dot. A mask is compiled once, so that the common shapes ("*.h",
// "readme*", an exact name) cost a few byte comparisons per name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trawlix::platform {

class NameMask {
 public:
  explicit NameMask(std::string_view mask);

  bool Matches(std::string_view name) const;
  const std::string& Text() const { return text_; }

 private:
  // One wildcard pattern; a mask is one or two of them.
  class Pattern {
   public:
    Pattern() = default;
    explicit Pattern(std::string_view mask);
    bool Matches(std::string_view name) const;

   private:
    enum class Shape { Everything, Exact, Prefix, Suffix, Wildcards };
    bool MatchesSlowly(std::string_view name) const;

    Shape shape_ = Shape::Wildcards;
    std::string asciiLiteral_;  // folded literal of Exact/Prefix/Suffix when it is ASCII
    bool hasAsciiLiteral_ = false;
    bool maskIsUtf8_ = true;
    std::vector<std::uint32_t> codePoints_;  // folded code points, wildcards as markers
    std::vector<std::uint32_t> bytes_;       // ASCII-folded bytes, wildcards as markers
  };

  std::string text_;
  bool matchesEverything_ = false;
  Pattern withDot_;     // for names that contain a dot (and all names without a rule)
  Pattern withoutDot_;  // for names without a dot, when the mask ends in "." or ".*"
  bool hasDotlessRule_ = false;
  bool dotlessUsesOnlyRule_ = false;  // ".*": a dotless name cannot match the mask itself
};

// Decodes strict UTF-8 (no overlong forms, surrogates or values above
// U+10FFFF) into code points; answers false for anything else.
bool DecodeUtf8(std::string_view text, std::vector<std::uint32_t>& codePoints);

}  // namespace trawlix::platform
