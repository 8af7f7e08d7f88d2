// The three byte tables every search shares: the identity map, the ASCII
// lower-case map and the set of word delimiters used by "whole word".
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace trawlix {

using TByteMap = std::array<std::uint8_t, 256>;

namespace detail {
constexpr TByteMap BuildIdentityMap() {
  TByteMap map{};
  for (int i = 0; i < 256; ++i)
    map[i] = static_cast<std::uint8_t>(i);
  return map;
}
// Text is UTF-8, so only ASCII letters have a one-byte lower case; bytes of
// multi-byte characters must stay as they are or the sequences would break.
constexpr TByteMap BuildLowerCaseMap() {
  TByteMap map = BuildIdentityMap();
  for (int c = 'A'; c <= 'Z'; ++c)
    map[c] = static_cast<std::uint8_t>(c - 'A' + 'a');
  return map;
}
// A delimiter is every byte that is not an ASCII letter or digit, except the
// bytes 0x80-0xFF: they only occur inside UTF-8 sequences of non-ASCII
// characters, which are mostly letters, so "café" stays one word.
constexpr std::array<bool, 256> BuildWordDelimiters() {
  std::array<bool, 256> set{};
  for (int i = 0; i < 256; ++i) {
    const bool isAsciiAlphaNumeric =
        (i >= '0' && i <= '9') || (i >= 'A' && i <= 'Z') || (i >= 'a' && i <= 'z');
    set[i] = !isAsciiAlphaNumeric && i < 0x80;
  }
  return set;
}
}  // namespace detail

inline constexpr TByteMap IdentityMap = detail::BuildIdentityMap();
inline constexpr TByteMap LowerCaseMap = detail::BuildLowerCaseMap();
// 256 flags, true for a delimiter; byte 0 is one.
inline constexpr std::array<bool, 256> WordDelimiters = detail::BuildWordDelimiters();

inline constexpr bool IsWordDelimiter(std::uint8_t byte) {
  return WordDelimiters[byte];
}

// Lower-cases ASCII letters only, as LowerCaseMap does.
constexpr char ToLowerAscii(char c) {
  return static_cast<char>(LowerCaseMap[static_cast<std::uint8_t>(c)]);
}

// Path and mask comparisons of the engine ignore the case of ASCII letters only.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace trawlix
