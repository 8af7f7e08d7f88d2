// Compiled include masks. Exact, prefix and suffix masks with an ASCII
// literal compare bytes directly when the compared part of the name is ASCII;
// everything else goes through a wildcard match over folded code points.
#include "platform/NameMask.h"

#include <array>

#include "platform/CaseFolding.h"
#include "platform/Utf8.h"

namespace trawlix::platform {

namespace {

// Both markers lie above U+10FFFF, so no byte or decoded code point of a name can equal one.
constexpr std::uint32_t kAnyRun = 0xFFFFFFFFu;  // "*"
constexpr std::uint32_t kAnyOne = 0xFFFFFFFEu;  // "?"

constexpr std::array<unsigned char, 256> MakeAsciiFold() {
  std::array<unsigned char, 256> table{};
  for (int i = 0; i < 256; ++i)
    table[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + 32 : i);
  return table;
}
constexpr std::array<unsigned char, 256> kAsciiFold = MakeAsciiFold();

// Gathers the high bits of all bytes and tests them once; an empty text counts as ASCII.
bool IsAscii(std::string_view text) {
  unsigned char any = 0;
  for (char c : text)
    any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

// `text` must be ASCII; `folded` is already folded.
bool EqualsFolded(std::string_view text, std::string_view folded) {
  // Only the length of `text` is checked here, so the caller must pass a `folded` of the same
  // length.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (kAsciiFold[static_cast<unsigned char>(text[i])] != static_cast<unsigned char>(folded[i]))
      return false;
  return true;
}

// Applied to masks only, so a "*" or "?" inside a file name stays an ordinary character.
std::uint32_t Marked(std::uint32_t unit) {
  if (unit == '*') return kAnyRun;
  if (unit == '?') return kAnyOne;
  return unit;
}

// Linear-time wildcard match with one backtrack point (the last "*").
bool WildcardMatch(const std::uint32_t* text, std::size_t textLength, const std::uint32_t* mask,
                   std::size_t maskLength) {
  std::size_t t = 0, m = 0;
  // starMask is the place of the last "*" seen, or -1 for none; starText is where the text after
  // that star's run is currently assumed to begin.
  std::size_t starMask = static_cast<std::size_t>(-1), starText = 0;
  while (t < textLength) {
    if (m < maskLength && mask[m] == kAnyRun) {
      starMask = m++;
      starText = t;
    } else if (m < maskLength && (mask[m] == kAnyOne || mask[m] == text[t])) {
      ++t;
      ++m;
    } else if (starMask != static_cast<std::size_t>(-1)) {
      // On a mismatch the last "*" takes one more character and the rest of the mask is tried
      // again. With "a*bc" and "abbc", "c" fails against the second "b", so starText goes from 1
      // to 2 and "bc" then fits. Earlier stars need no retry, since the last one can absorb
      // whatever they would.
      m = starMask + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  // The text is used up, so what remains of the mask may only be stars, which match an empty run.
  while (m < maskLength && mask[m] == kAnyRun)
    ++m;
  return m == maskLength;
}

// Fills `units` with the folded code points of `name` (or, when it is not
// valid UTF-8, its ASCII-folded bytes); answers whether it was valid UTF-8.
// Names are at most 255 bytes, so a stack buffer holds them all but the odd
// long one.
class FoldedName {
 public:
  FoldedName(std::string_view name, bool wantCodePoints) {
    // One unit per byte is enough room, because a code point takes at least one byte.
    std::uint32_t* out = name.size() <= small_.size() ? small_.data() : Large(name.size());
    std::size_t n = 0;
    isUtf8_ = wantCodePoints && DecodeInto(name, out, n);
    if (!isUtf8_) {
      // Decoding may have stopped halfway, so its partial output is overwritten from the start.
      n = 0;
      for (char c : name)
        out[n++] = kAsciiFold[static_cast<unsigned char>(c)];
    } else {
      for (std::size_t i = 0; i < n; ++i)
        out[i] = FoldCase(out[i]);
    }
    data_ = out;
    size_ = n;
  }
  bool IsUtf8() const { return isUtf8_; }
  const std::uint32_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  std::uint32_t* Large(std::size_t n) {
    large_.resize(n);
    return large_.data();
  }
  static bool DecodeInto(std::string_view text, std::uint32_t* out, std::size_t& n);

  std::array<std::uint32_t, 256> small_;
  std::vector<std::uint32_t> large_;
  // Points into small_ or large_ of this same object, so a copy would still refer to the source's
  // buffer.
  const std::uint32_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool isUtf8_ = false;
};

bool FoldedName::DecodeInto(std::string_view text, std::uint32_t* out, std::size_t& n) {
  n = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp;
    const std::size_t used = DecodeUtf8Char(text, i, cp);
    if (used == 0) return false;
    out[n++] = cp;
    i += used;
  }
  return true;
}

}  // namespace

// On failure `codePoints` keeps what was decoded before the bad sequence, so callers must not use
// it then.
bool DecodeUtf8(std::string_view text, std::vector<std::uint32_t>& codePoints) {
  codePoints.clear();
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp;
    const std::size_t used = DecodeUtf8Char(text, i, cp);
    if (used == 0) return false;
    codePoints.push_back(cp);
    i += used;
  }
  return true;
}

// Compiles the mask both as bytes and as code points, because only the name decides at match time
// which of them is compared. Wildcards are marked after folding.
NameMask::Pattern::Pattern(std::string_view mask) {
  for (char c : mask)
    bytes_.push_back(Marked(kAsciiFold[static_cast<unsigned char>(c)]));
  maskIsUtf8_ = DecodeUtf8(mask, codePoints_);
  if (maskIsUtf8_)
    for (auto& cp : codePoints_)
      cp = Marked(FoldCase(cp));

  const std::vector<std::uint32_t>& units = maskIsUtf8_ ? codePoints_ : bytes_;
  std::size_t stars = 0, questions = 0;
  for (auto u : units)
    stars += u == kAnyRun, questions += u == kAnyOne;
  if (units.size() == 1 && stars == 1) {
    shape_ = Shape::Everything;
    return;
  }
  // Masks such as "a?" or "*a*" keep the shape Wildcards and have no literal to compare directly.
  if (questions > 0 || stars > 1) return;
  // The literal is units[from, to): "*.h" gives from = 1 and the literal ".h", "readme*" gives to
  // = 6 and "readme". An empty mask is Exact with an empty literal and matches only an empty name.
  std::size_t from = 0, to = units.size();
  if (stars == 0) {
    shape_ = Shape::Exact;
  } else if (units.front() == kAnyRun) {
    shape_ = Shape::Suffix, from = 1;
  } else if (units.back() == kAnyRun) {
    shape_ = Shape::Prefix, to -= 1;
  } else {
    return;
  }
  hasAsciiLiteral_ = true;
  for (std::size_t i = from; i < to; ++i) {
    if (units[i] >= 0x80) hasAsciiLiteral_ = false;
    asciiLiteral_.push_back(static_cast<char>(units[i]));
  }
  if (!hasAsciiLiteral_) asciiLiteral_.clear();
}

bool NameMask::Pattern::Matches(std::string_view name) const {
  if (hasAsciiLiteral_) {
    const std::size_t n = asciiLiteral_.size();
    switch (shape_) {
      case Shape::Exact:
        // A name with other characters still needs the slow match, since some fold to ASCII: the
        // Kelvin sign folds to "k".
        if (IsAscii(name)) return name.size() == n && EqualsFolded(name, asciiLiteral_);
        break;
      case Shape::Suffix:
        // Each character of the literal needs at least one byte of the name, so a shorter name
        // cannot match.
        if (name.size() < n) return false;
        // Only the compared bytes have to be ASCII. For "*.h" and "Ä.H" the last two bytes are
        // ".H", which fold to ".h", and the "Ä" is never decoded.
        if (IsAscii(name.substr(name.size() - n)))
          return EqualsFolded(name.substr(name.size() - n), asciiLiteral_);
        break;
      case Shape::Prefix:
        if (name.size() < n) return false;
        if (IsAscii(name.substr(0, n))) return EqualsFolded(name.substr(0, n), asciiLiteral_);
        break;
      default:
        break;
    }
  }
  if (shape_ == Shape::Everything) return true;
  return MatchesSlowly(name);
}

bool NameMask::Pattern::MatchesSlowly(std::string_view name) const {
  const FoldedName folded(name, maskIsUtf8_);
  // Name and mask must be in the same form. Code points are used only when both are valid UTF-8;
  // otherwise both sides are ASCII-folded bytes.
  const std::vector<std::uint32_t>& mask = folded.IsUtf8() ? codePoints_ : bytes_;
  return WildcardMatch(folded.Data(), folded.Size(), mask.data(), mask.size());
}

NameMask::NameMask(std::string_view mask) : text_(mask) {
  if (mask == "*" || mask == "*.*") {
    matchesEverything_ = true;
    return;
  }
  withDot_ = Pattern(mask);
  if (mask.size() >= 2 && mask.ends_with(".*")) {
    // "name.*" reaches "name" too; a dotless name can only match that way.
    hasDotlessRule_ = true;
    dotlessUsesOnlyRule_ = true;
    withoutDot_ = Pattern(mask.substr(0, mask.size() - 2));
  } else if (mask.ends_with('.')) {
    // Drops every final dot: "readme." compiles "readme" for dotless names, and "*." compiles "*",
    // which takes all of them.
    std::string_view stem = mask;
    while (stem.ends_with('.'))
      stem.remove_suffix(1);
    hasDotlessRule_ = true;
    withoutDot_ = Pattern(stem);
  }
}

bool NameMask::Matches(std::string_view name) const {
  // Has to come first: for such a mask neither pattern was compiled, and a default one matches
  // only an empty name.
  if (matchesEverything_) return true;
  if (hasDotlessRule_ && name.find('.') == std::string_view::npos) {
    if (withoutDot_.Matches(name)) return true;
    if (dotlessUsesOnlyRule_) return false;
  }
  return withDot_.Matches(name);
}

}  // namespace trawlix::platform
