// The phrase box's three input modes and the hex display conversions.
#include "engine/PhraseEncoding.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace trawlix {
namespace {

// Appending byte by byte keeps zero bytes, where a string made from a literal would end at the
// first one.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values)
    s += static_cast<char>(v);
  return s;
}

// Characters become UTF-16 with the low byte first, and a final high byte of zero is dropped: "ab"
// gives 61 00 62, while the euro sign, U+20AC, keeps its 20. U+1F600 becomes the pair D83D DE00,
// hence 3D D8 00 DE.
TEST(PhraseEncoding, Table) {
  struct Case {
    const char* name;
    std::string actual;
    std::string expected;
  } cases[] = {
      {"text as it is", TextPhrase(" a b "), " a b "},
      {"text empty", TextPhrase(""), ""},
      {"unicode ab", UnicodePhrase("ab"), Bytes({0x61, 0x00, 0x62})},
      {"unicode one character", UnicodePhrase("a"), "a"},
      {"unicode empty", UnicodePhrase(""), ""},
      {"unicode e acute", UnicodePhrase("\xC3\xA9x"), Bytes({0xE9, 0x00, 0x78})},
      {"unicode euro keeps high byte", UnicodePhrase("\xE2\x82\xAC"), Bytes({0xAC, 0x20})},
      {"unicode beyond BMP", UnicodePhrase("\xF0\x9F\x98\x80"), Bytes({0x3D, 0xD8, 0x00, 0xDE})},
      {"unicode invalid byte stands alone", UnicodePhrase("\xFFz"), Bytes({0xFF, 0x00, 0x7A})},
      {"hex pairs", HexPhrase("41420A"), Bytes({0x41, 0x42, 0x0A})},
      {"hex odd digit", HexPhrase("414"), Bytes({0x41, 0x04})},
      {"hex letter g reads 0", HexPhrase("4g"), Bytes({0x40})},
      {"hex lower-case digits", HexPhrase("4a0f"), Bytes({0x4A, 0x0F})},
      {"hex empty", HexPhrase(""), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual, c.expected);
  }
}

TEST(PhraseEncoding, HexPairsRoundTrip) {
  for (int b = 0; b < 256; ++b) {
    const std::string pair = ByteToHexPair(static_cast<std::uint8_t>(b));
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair, [&] {
      // Two digits and the terminating zero.
      char text[3];
      std::snprintf(text, sizeof text, "%02X", b);
      return std::string(text);
    }());
    EXPECT_EQ(HexPairToByte(pair), b);
  }
  // A single digit is the low half of the byte, in line with "414" ending in 04 above.
  EXPECT_EQ(HexPairToByte("F"), 0x0F);
  EXPECT_EQ(HexPairToByte(""), 0);
}

}  // namespace
}  // namespace trawlix
