// A regular expression compiled by PCRE2 for byte strings: the full Perl
// syntax (back-references, look-around) that the streaming matcher refuses,
// and the check that names a bad pattern's fault and where it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct pcre2_real_code_8;
struct pcre2_real_match_context_8;

namespace trawlix {

// Why a pattern does not compile: the engine's message and the byte offset
// in the pattern where it noticed the fault.
struct RegexError {
  std::string Message;
  std::size_t Offset = 0;
  // "<message> at offset <n>", one line.
  std::string Text() const;
};

// The longest a backtracking match may work on one subject before it is
// given up as a runaway (nested repeats on a long line).
inline constexpr std::uint32_t kRegexMatchLimit = 10'000'000;

class Pcre2Pattern {
 public:
  // Compiles `pattern` with "^" and "$" matching at line ends, as the
  // command-line greps do; nothing and `error` filled when it does not compile.
  static std::unique_ptr<Pcre2Pattern> Compile(std::string_view pattern, bool ignoreCase,
                                               RegexError* error);
  ~Pcre2Pattern();
  Pcre2Pattern(const Pcre2Pattern&) = delete;
  Pcre2Pattern& operator=(const Pcre2Pattern&) = delete;

  enum class Outcome { Match, NoMatch, GaveUp };
  // Searches `subject` for the first match; `matchEnd` receives the offset
  // just past it. GaveUp when the match limit or another engine limit ended
  // the search. Safe to call from several threads at once.
  Outcome Find(std::string_view subject, std::size_t* matchEnd = nullptr) const;
  // The first match that starts at or after `from`; "^", "\b" and look-behind
  // still see the bytes before it. `matchStart` and `matchEnd` receive its span.
  Outcome FindFrom(std::string_view subject, std::size_t from, std::size_t& matchStart,
                   std::size_t& matchEnd) const;

 private:
  Pcre2Pattern() = default;
  pcre2_real_code_8* code_ = nullptr;
  pcre2_real_match_context_8* context_ = nullptr;
};

// Nothing when `pattern` compiles, else why not.
std::optional<RegexError> CheckRegex(std::string_view pattern);

}  // namespace trawlix
