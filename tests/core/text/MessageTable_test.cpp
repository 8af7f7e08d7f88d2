// The English message table: numbering, reserved numbers and the texts that
// other code and language files rely on.
#include "core/text/MessageTable.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

namespace trawlix {
namespace {

bool IsInReservedRanges(int number) {
  const auto within = [&](int low, int high) { return number >= low && number <= high; };
  return within(2, 4) || number == 33 || within(36, 45) || number == 92 || within(94, 108) ||
         within(115, 118);
}

TEST(MessageTable, ReservedNumbersAreExactlyThoseWithoutText) {
  int textCount = 0;
  for (int number = 1; number <= kMessageCount; ++number) {
    SCOPED_TRACE(number);
    EXPECT_EQ(IsReservedMessage(number), IsInReservedRanges(number));
    EXPECT_EQ(DefaultMessage(number).isEmpty(), IsInReservedRanges(number));
    if (!DefaultMessage(number).isEmpty()) ++textCount;
  }
  EXPECT_EQ(textCount, 97);
}

TEST(MessageTable, NumbersOutsideTheTableHaveNoText) {
  for (int number : {-1, 0, kMessageCount + 1, 1000}) {
    SCOPED_TRACE(number);
    EXPECT_TRUE(DefaultMessage(number).isEmpty());
    EXPECT_FALSE(IsReservedMessage(number));
  }
}

TEST(MessageTable, TextsByNumber) {
  struct Case {
    int number;
    const char* text;
  };
  // Spelling included: these texts are what language files translate.
  const Case cases[] = {
      {1, "KVO"},
      {5, "Name"},
      {11, "Searched for %.2f second(s) into %d folder(s); %d file(s) found"},
      {31,
       "In order to enable/disable the shell integration: exit Trawlix, \"Run as Adminstrator\" "
       "then retry."},
      {35, "OK"},
      {48, "Unable to locate the %S help file"},
      {64, "A Printer problem occours. Check your printer configuration."},
      {90, "Please confirm:"},
      {93, "Please Note:"},
      {113, "Plugin sucessfully installed"},
      {119, "Ext"},
      {123,
       "Press OK to apply the changes and restart the application -or- Cancel to discard all "
       "changes without restart the application."},
      {128, "Sending files to Trash..."},  // the freedesktop trash, not a Recycle Bin
      {129, "Permanently deleting files..."},
      {131, "The plugins feature is currently under development"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(DefaultMessage(c.number), QString::fromUtf8(c.text));
  }
}

// Translate finds a text by its first equal entry, so two equal texts would
// make the second one untranslatable; and a line break would split a text
// over two lines of the missing-translation log.
TEST(MessageTable, TextsAreUniqueSingleLines) {
  QSet<QString> seen;
  for (int number = 1; number <= kMessageCount; ++number) {
    const QString text = DefaultMessage(number);
    if (text.isEmpty()) continue;
    SCOPED_TRACE(number);
    EXPECT_FALSE(seen.contains(text));
    seen.insert(text);
    EXPECT_FALSE(text.contains(u'\n') || text.contains(u'\r'));
    EXPECT_EQ(text, text.trimmed());
  }
}

TEST(MessageTable, NoMailClientNoteNamesTheAddressAndTakesTheVersion) {
  const QString note = DefaultMessage(130);
  EXPECT_TRUE(note.contains(QLatin1StringView(kFeedbackMailAddress)));
  EXPECT_TRUE(note.contains(u"Trawlix"));
  EXPECT_EQ(note.count(u'%'), 1);
  EXPECT_EQ(note.count(u"%s"), 1);
}

}  // namespace
}  // namespace trawlix
