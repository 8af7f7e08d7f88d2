// Raw bytes through a QString and back: every byte string survives, and text
// that is valid UTF-8 reads and writes as UTF-8 does.
#include "core/text/RawBytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace trawlix {
namespace {

TEST(RawBytes, EveryByteStringSurvivesTheRoundTrip) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"ASCII", "/home/user/report.txt"},
      {"valid UTF-8 up to four bytes", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"Latin-1 name", "caf\xE9.txt"},
      {"lone continuation bytes", "\x80\xBF"},
      {"truncated sequences", "\xE2\x82 \xF0\x9F\x98"},
      {"overlong slash", "\xC0\xAF"},
      {"encoded surrogate", "\xED\xA0\x80"},
      {"above U+10FFFF", "\xF4\x90\x80\x80"},
      {"zero byte", std::string("a\0b", 3)},
      {"every byte",
       [] {
         std::string all;
         for (int b = 0; b < 256; ++b)
           all += static_cast<char>(b);
         return all;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RawBytesOfText(TextFromRawBytes(c.bytes)), c.bytes);
  }
}

TEST(RawBytes, RandomBytesSurvive) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(static_cast<std::size_t>(round % 23), '\0');
    for (char& b : bytes)
      b = static_cast<char>(byte(random));
    ASSERT_EQ(RawBytesOfText(TextFromRawBytes(bytes)), bytes) << "round " << round;
  }
}

TEST(RawBytes, ValidTextIsPlainUtf8) {
  const QString text = QStringLiteral("Gr\u00FC\u00DFe \u20AC \U0001F600 /tmp");
  EXPECT_EQ(TextFromRawBytes(text.toStdString()), text);
  EXPECT_EQ(RawBytesOfText(text), text.toStdString());
}

TEST(RawBytes, AnInvalidByteShowsAsOneCharacter) {
  const QString text = TextFromRawBytes(
      "a\xFF"
      "b");
  ASSERT_EQ(text.size(), 3);
  EXPECT_EQ(text.at(1).unicode(), 0xDCFF);
  // A lone surrogate that no byte stands for cannot be written as UTF-8.
  EXPECT_EQ(RawBytesOfText(QString(QChar(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace trawlix
