// Strict UTF-8, one character at a time: what the name matcher, the registry
// text and the raw-bytes text share. Anything that is not strict UTF-8 is for
// the caller to handle (a byte of its own, a replacement character...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trawlix::platform {

// Decodes the character at text[at]: its length in bytes, or 0 when no valid
// sequence starts there (overlong forms, surrogates, values above U+10FFFF
// and truncated sequences are invalid). Inline: the name matcher calls it for
// every character of every name.
inline std::size_t DecodeUtf8Char(std::string_view text, std::size_t at, std::uint32_t& codePoint) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t length;
  std::uint32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, codePoint = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, codePoint = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, codePoint = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(at + k) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(at + k) & 0x3F);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return 0;
  return length;
}

// Appends the UTF-8 bytes of one code point (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace trawlix::platform
