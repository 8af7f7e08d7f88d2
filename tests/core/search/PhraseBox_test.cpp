// The phrase box's mode switches, key filter and leave rule.
#include "core/search/PhraseBox.h"

#include <gtest/gtest.h>

namespace trawlix {
namespace {

// Converts a phrase between plain text and hex digits and filters the keys typed into it. A
// PhraseBox holds the text and a flag for hex mode; the click functions take one and return
// another, so the tests share no state. A hex click writes the UTF-8 bytes as upper-case digits,
// "é!" as C3A921, and a text click must bring back what was there.
TEST(PhraseBox, HexAndTextClicksConvertBackAndForth) {
  struct Case {
    const char* name;
    PhraseBox before;
    PhraseBox afterHex;
  } cases[] = {
      {"ascii", {QStringLiteral("AB"), false}, {QStringLiteral("4142"), true}},
      {"utf-8 bytes", {QStringLiteral("é!"), false}, {QStringLiteral("C3A921"), true}},
      {"empty box only changes the flag", {QString(), false}, {QString(), true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PhraseBox hex = PhraseBoxAfterHexClick(c.before);
    EXPECT_EQ(hex, c.afterHex);
    EXPECT_EQ(PhraseBoxAfterTextClick(hex), c.before);
  }
}

// The same "4142" is digits or plain text depending on the flag. Converting it a second time would
// give 34313432, the codes of the digits themselves.
TEST(PhraseBox, ClickingTheCurrentModeAgainChangesNothing) {
  const PhraseBox hex{QStringLiteral("4142"), true};
  EXPECT_EQ(PhraseBoxAfterHexClick(hex), hex);
  const PhraseBox text{QStringLiteral("4142"), false};
  EXPECT_EQ(PhraseBoxAfterTextClick(text), text);
}

// Decoding is all or nothing: one byte that cannot be shown keeps the whole digit string and the
// hex flag, so "410042" is not shortened to "AB".
TEST(PhraseBox, TextClickReadsDigitPairs) {
  struct Case {
    const char* name;
    const char* digits;
    PhraseBox expected;
  } cases[] = {
      // A lone last digit is a byte below 0x10, a control character.
      {"odd last digit stays hex", "41424", {QStringLiteral("41424"), true}},
      {"digit pairs", "6162", {QStringLiteral("ab"), false}},
      {"utf-8 sequence", "C3A9", {QStringLiteral("é"), false}},
      // Bytes an edit box cannot show stay as digits, so nothing is lost.
      {"zero byte stays hex", "410042", {QStringLiteral("410042"), true}},
      {"line break stays hex", "0D0A", {QStringLiteral("0D0A"), true}},
      {"invalid utf-8 stays hex", "FF41", {QStringLiteral("FF41"), true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PhraseBoxAfterTextClick({QString::fromLatin1(c.digits), true}), c.expected);
  }
}

// An empty optional means the key is dropped. Backspace arrives as character 0x08, so hex mode has
// to let it through although it is no digit.
TEST(PhraseBox, KeyFilterPerMode) {
  const QChar esc(char16_t(0x1B));
  const QChar backspace(char16_t(0x08));
  struct Case {
    const char* name;
    QChar key;
    PhraseMode mode;
    std::optional<QChar> expected;
  } cases[] = {
      {"hex digit", QLatin1Char('7'), PhraseMode::Hex, QLatin1Char('7')},
      {"hex lower letter upper-cased", QLatin1Char('c'), PhraseMode::Hex, QLatin1Char('C')},
      {"hex upper letter", QLatin1Char('F'), PhraseMode::Hex, QLatin1Char('F')},
      {"hex backspace", backspace, PhraseMode::Hex, backspace},
      {"hex drops g", QLatin1Char('g'), PhraseMode::Hex, std::nullopt},
      {"hex drops blank", QLatin1Char(' '), PhraseMode::Hex, std::nullopt},
      {"hex drops esc", esc, PhraseMode::Hex, std::nullopt},
      {"text keeps g", QLatin1Char('g'), PhraseMode::Text, QLatin1Char('g')},
      {"unicode keeps blank", QLatin1Char(' '), PhraseMode::Unicode, QLatin1Char(' ')},
      {"text drops esc", esc, PhraseMode::Text, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FilterPhraseKey(c.key, c.mode), c.expected);
  }
  EXPECT_EQ(FilterNameBoxKey(esc), std::nullopt);
  EXPECT_EQ(FilterNameBoxKey(QLatin1Char('*')), QLatin1Char('*'));
}

// The zero goes in front, so "414" pairs up as 04 14 and not as 41 04. An empty box has an even
// count and stays empty.
TEST(PhraseBox, LeavingHexModePadsAnOddDigitCount) {
  EXPECT_EQ(PhraseTextOnLeave(QStringLiteral("414"), PhraseMode::Hex), QStringLiteral("0414"));
  EXPECT_EQ(PhraseTextOnLeave(QStringLiteral("4142"), PhraseMode::Hex), QStringLiteral("4142"));
  EXPECT_EQ(PhraseTextOnLeave(QStringLiteral("414"), PhraseMode::Text), QStringLiteral("414"));
  EXPECT_EQ(PhraseTextOnLeave(QString(), PhraseMode::Hex), QString());
}

}  // namespace
}  // namespace trawlix
