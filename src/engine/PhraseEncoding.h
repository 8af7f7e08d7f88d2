// How the phrase box's text becomes the phrase's bytes in its three modes
// (text, UTF-16 text, hexadecimal digits), and the hex display conversions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trawlix {

// The text's bytes as they are.
std::string TextPhrase(std::string_view text);
// The text as UTF-16 little-endian without the last character's final zero
// byte (so "ab" gives 61 00 62). Invalid UTF-8 bytes are taken as single
// characters of their own value.
std::string UnicodePhrase(std::string_view text);
// Pairs of hex digits to bytes; an odd last digit stands alone ("414" gives
// 41 04). Only "0"-"9" and "A"-"F" count; any other character reads as 0.
std::string HexPhrase(std::string_view text);
// Two upper-case hexadecimal digits.
std::string ByteToHexPair(std::uint8_t byte);
// One or two characters, padded on the left with "0".
std::uint8_t HexPairToByte(std::string_view group);

}  // namespace trawlix
