// Phrase box text to phrase bytes, in the text, UTF-16 and hex modes.
#include "engine/PhraseEncoding.h"

#include <vector>

namespace trawlix {

namespace {

// Decodes one UTF-8 character at text[i]; a byte that does not start a valid
// sequence stands for itself (so Latin-1 text still gives sensible units).
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  }
  if (length == 0 || i + length > text.size()) {
    ++i;
    return lead;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return lead;
    }
    value = (value << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++i;
    return lead;
  }
  i += length;
  return value;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

}  // namespace

std::string TextPhrase(std::string_view text) {
  return std::string(text);
}

std::string UnicodePhrase(std::string_view text) {
  std::vector<char16_t> units;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = DecodeUtf8(text, i);
    if (c >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(c));
    }
  }
  std::string phrase;
  for (char16_t unit : units) {
    phrase += static_cast<char>(unit & 0xFF);
    phrase += static_cast<char>(unit >> 8);
  }
  // The zero high byte of the last character is left out, so that the text
  // is also found where it is followed by anything.
  if (!phrase.empty() && phrase.back() == '\0') phrase.pop_back();
  return phrase;
}

std::string HexPhrase(std::string_view text) {
  std::string phrase;
  for (std::size_t k = 0; k < text.size(); k += 2) {
    phrase += static_cast<char>(HexPairToByte(text.substr(k, 2)));
  }
  return phrase;
}

std::string ByteToHexPair(std::uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

std::uint8_t HexPairToByte(std::string_view group) {
  if (group.empty()) return 0;
  if (group.size() == 1) return static_cast<std::uint8_t>(HexDigitValue(group[0]));
  return static_cast<std::uint8_t>(16 * HexDigitValue(group[0]) + HexDigitValue(group[1]));
}

}  // namespace trawlix
