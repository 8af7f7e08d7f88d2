// Rules record <-> search controls, and a rules file written by hand turned
// into the criteria it describes.
#include "core/search/SearchFormState.h"

#include <gtest/gtest.h>

#include <QFile>

#include "core/search/SearchRequest.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

// Bounds that are switched off still carry a value, such as BeforeDateT and SizeMax. A conversion
// that kept values only for active switches would fail the round trip.
TRulesStruct SampleRules() {
  TRulesStruct r;
  r.AdvancedMode = true;
  r.FileName = QStringLiteral("*.log;*.txt");
  r.AndOrFolders = false;
  r.SmartSearch = true;
  r.Exclude = true;
  r.ExcludeS = QStringLiteral("*.bak");
  r.FindContent = true;
  r.FindContentS = QStringLiteral("4142");
  // Mode 2 is the hexadecimal phrase, as the first test shows; 4142 is therefore a pair of byte
  // values and not a number.
  r.FindMode = 2;
  r.WholeWord = true;
  r.IgnoreCase = false;
  r.UseWildcard = true;
  r.Path = QStringLiteral("/srv;/opt");
  r.IncludeSubDirs = false;
  r.SearchRecycle = true;
  r.DateTime = true;
  r.DateType = 1;
  r.AfterDate = true;
  // Dates count whole days, and 40238 is 1 March 2010. Times are fractions of a day, so 0.25 below
  // is 06:00 and 0.75 is 18:00.
  r.AfterDateT = 40238;
  r.AfterTime = true;
  r.AfterTimeT = 0.25;
  r.BeforeDate = false;
  r.BeforeDateT = 40300;
  r.BeforeTime = true;
  r.BeforeTimeT = 0.75;
  r.FileSize = true;
  r.SizeMinE = true;
  r.SizeMin = QStringLiteral("10");
  r.SizeMaxE = false;
  r.SizeMax = QStringLiteral("1,000");
  r.Attributes = true;
  // Attribute fields have three states: 1 is checked, 0 unchecked and 2 grayed, meaning that the
  // attribute does not matter.
  r.Archive = 1;
  r.ReadOnly = 0;
  r.Hidden = 2;
  r.Temporary = 0;
  return r;
}

TEST(SearchFormState, RulesSurviveTheWayThroughTheControls) {
  const TRulesStruct rules = SampleRules();
  const SearchFormState state = SearchFormStateFromRules(rules);
  EXPECT_EQ(state.Mode, PhraseMode::Hex);
  EXPECT_TRUE(state.PhraseIsHex);
  EXPECT_EQ(state.AttributeBoxes[CB_Archive], CheckBoxState::Checked);
  EXPECT_EQ(state.AttributeBoxes[CB_Temporary], CheckBoxState::Unchecked);
  // The whole record is compared, so a rule added to TRulesStruct that does not make it through
  // the controls shows up here once SampleRules gives it a value other than its default.
  EXPECT_EQ(RulesFromSearchFormState(state), rules);
  // And the other way round, for the fields a rules file holds.
  EXPECT_EQ(SearchFormStateFromRules(RulesFromSearchFormState(state), state), state);
}

TEST(SearchFormState, OutOfRangeValuesFromAFileAreTamed) {
  // Starting from valid rules means that only the values replaced below can cause the corrections
  // being checked.
  TRulesStruct rules = SampleRules();
  rules.FindMode = 9;
  rules.DateType = 5;
  rules.Hidden = 7;
  rules.AfterDateT = 40238.6;   // a date picker keeps only the day
  rules.AfterTimeT = 40000.25;  // a time picker keeps only the time of day
  // This state is the fallback. Its values differ from what the file says, so the checks can tell
  // which source a result came from.
  SearchFormState current;
  current.Mode = PhraseMode::Unicode;
  current.Threaded = false;
  current.Priority = 5;
  current.ExcludePathsOn = true;

  const SearchFormState state = SearchFormStateFromRules(rules, current);
  EXPECT_EQ(state.Mode, PhraseMode::Unicode);  // unknown mode keeps the radio group
  // The text in the rules is still 4142, but the hex flag follows the mode in effect, which is now
  // Unicode.
  EXPECT_FALSE(state.PhraseIsHex);
  // An unknown date kind does not fall back to the current state, as the search mode does; it
  // becomes "none".
  EXPECT_EQ(state.DateKind, kDateKindNone);
  // Any number other than 0 or 1 has to land on a defined box state; 7 becomes Grayed, the state
  // that puts no condition on the file.
  EXPECT_EQ(state.AttributeBoxes[CB_Hidden], CheckBoxState::Grayed);
  EXPECT_EQ(state.AfterDate, 40238);
  // The exact comparison works because 40000.25 and 0.25 both have exact binary forms.
  EXPECT_EQ(state.AfterTime, 0.25);
  // Controls a rules file does not hold keep their values.
  EXPECT_FALSE(state.Threaded);
  EXPECT_EQ(state.Priority, 5);
  EXPECT_TRUE(state.ExcludePathsOn);
}

TEST(SearchFormState, PickerDateReadsTheShortDateFormat) {
  // The blanks around the date are ignored. With day before month this is 1 March; read the other
  // way round it would be 3 January and a different number.
  EXPECT_EQ(PickerDate(QStringLiteral(" 01/03/2010 ")), 40238);  // dd/mm/yyyy by default
  EXPECT_EQ(PickerDate(QString()), 0);
  // A day that the month does not have is refused and not rolled over into March. Empty and
  // unreadable texts give the same 0.
  EXPECT_EQ(PickerDate(QStringLiteral("31/02/2010")), 0);
  EXPECT_EQ(PickerDate(QStringLiteral("soon")), 0);
}

// A failed ASSERT leaves only this helper, and the calling test runs on. The file is closed when
// `file` goes out of scope, so callers can read it at once.
void WriteText(const std::string& path, const char* text) {
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

TEST(SearchFormState, HandWrittenRulesFileGivesTheCriteriaItDescribes) {
  testing::TempTree tree;
  WriteText(tree.Path("find.rules"),
            "[Mode]\r\nAdvancedMode=1\r\n"
            "[Standard]\r\nFileName=invoice\r\nAndOrFolders=0\r\nSmartSearch=1\r\n"
            "Exclude=1\r\nExcludeS=*.tmp; *.bak\r\nFindContent=1\r\nFindContentS=total\r\n"
            "FindMode=1\r\nWholeWord=0\r\nIgnoreCase=1\r\nUseWildcard=0\r\nPath=/srv/data\r\n"
            "IncludeSubDirs=1\r\nSearchRecycle=0\r\n"
            "[Advanced]\r\nDateTime=1\r\nDateType=1\r\nAfterDate=1\r\nAfterDateT=40238\r\n"
            "AfterTime=0\r\nAfterTimeT=0.5\r\nBeforeDate=0\r\nBeforeDateT=0\r\nBeforeTime=1\r\n"
            "BeforeTimeT=0.75\r\nFileSize=1\r\nSizeMinE=1\r\nSizeMin=2\r\nSizeMaxE=1\r\n"
            "SizeMax=1,024\r\nAttributes=1\r\nArchive=2\r\nReadOnly=0\r\nHidden=1\r\n");
  SearchRequestContext context;
  // The file below writes its maximum as 1,024, and the comma has to be known as a separator for
  // that to read as 1024.
  context.ThousandsSeparators = QStringLiteral(",");
  const std::optional<SearchFormState> state =
      ReadSearchFormStateFromRules(QString::fromStdString(tree.Path("find.rules")), {});
  ASSERT_TRUE(state.has_value());
  // The text goes through both steps here: file to form state, then form state to the criteria
  // that the engine searches with.
  const TSearchCriteria c = AssembleSearchRequest(*state, context).Criteria;

  // Smart search is on and the name has no wildcard, so it is wrapped in asterisks.
  EXPECT_EQ(c.Files.FileName, "*invoice*");
  EXPECT_EQ(c.Files.Location, "/srv/data");
  EXPECT_TRUE(c.Files.Subfolders);
  // The list is split at the semicolon, and the blank before *.bak is dropped.
  EXPECT_EQ(c.Files.Excluded, (std::vector<std::string>{"*.tmp", "*.bak"}));
  // FindMode=1 searches for two-byte characters. The five letters take nine bytes, since the zero
  // after the last one is not part of the phrase. The length is given because the first zero would
  // otherwise end the literal.
  EXPECT_EQ(c.Content.Phrase(), std::string("t\0o\0t\0a\0l", 9));
  EXPECT_TRUE(c.Content.IgnoreCase());
  EXPECT_FALSE(c.Attribute.Attributes().Contains(TFileAttribute::ffDirectory));
  // AfterTime=0 switches the time off, so the 0.5 in the file is ignored and the bound is the bare
  // day.
  EXPECT_EQ(c.TimeStamp.ModifiedAfter, 40238);
  // Here only the time is on, so the bound is a fraction below 1 with no day in it.
  EXPECT_EQ(c.TimeStamp.ModifiedBefore, 0.75);
  // DateType=1 selects the modification time, so the creation bounds stay at 0.
  EXPECT_EQ(c.TimeStamp.CreatedAfter, 0);
  // Sizes in the file are in KB: 2 becomes 2048 bytes, and 1,024 becomes 1024 * 1024.
  EXPECT_EQ(c.Size.Min, 2048);
  EXPECT_EQ(c.Size.Max, 1024 * 1024);
  // The file's 2, 0 and 1 turn into ignore, unset and set.
  EXPECT_EQ(c.AttributeEx.Archive(), TFileAttributeStatus::fsIgnore);
  EXPECT_EQ(c.AttributeEx.Readonly(), TFileAttributeStatus::fsUnset);
  EXPECT_EQ(c.AttributeEx.Hidden(), TFileAttributeStatus::fsSet);
  EXPECT_EQ(c.AttributeEx.System(), TFileAttributeStatus::fsIgnore);  // missing key
  // A file from before regular expressions reads as masks and a Unicode text.
  EXPECT_FALSE(state->NameRegex);
  EXPECT_EQ(state->Mode, PhraseMode::Unicode);
}

// A file that cannot be opened gives an empty text, which fails the checks that look for a key but
// passes those that expect one to be absent.
QString FileText(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(SearchFormState, RegexSwitchesTravelAsKeysOfTheirOwn) {
  testing::TempTree tree;
  SearchFormState regex;
  regex.AdvancedMode = true;
  regex.FileNameText = QStringLiteral("^report.*\\.txt$");
  regex.NameRegex = true;
  regex.FindContentOn = true;
  regex.PhraseText = QStringLiteral("colou?r");
  regex.Mode = PhraseMode::Regex;
  const std::string path = tree.Path("regex.rules");
  // The state is written as a rules record and not directly, so the regex switches have to survive
  // the record as well as the file.
  ASSERT_TRUE(WriteRules(QString::fromStdString(path), RulesFromSearchFormState(regex)));
  const QString text = FileText(path);
  EXPECT_TRUE(text.contains(QStringLiteral("FileNameRegex=1")));
  EXPECT_TRUE(text.contains(QStringLiteral("FindRegex=1")));
  // A reader that knows only the older keys sees a plain text phrase.
  EXPECT_TRUE(text.contains(QStringLiteral("FindMode=0")));

  // Hex is a deliberate contrast: if Regex comes back, it was read from the file and not carried
  // over from this state.
  SearchFormState current;
  current.Mode = PhraseMode::Hex;
  const std::optional<SearchFormState> back =
      ReadSearchFormStateFromRules(QString::fromStdString(path), current);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(back->NameRegex);
  EXPECT_EQ(back->Mode, PhraseMode::Regex);
  EXPECT_FALSE(back->PhraseIsHex);
  EXPECT_EQ(back->PhraseText, regex.PhraseText);
  EXPECT_EQ(back->FileNameText, regex.FileNameText);

  // Without the switches the file holds exactly the keys it always held.
  SearchFormState plain = regex;
  // Only the two switches change. The texts still look like regular expressions, so the keys must
  // follow the switches and not the content.
  plain.NameRegex = false;
  plain.Mode = PhraseMode::Unicode;
  ASSERT_TRUE(WriteRules(QString::fromStdString(path), RulesFromSearchFormState(plain)));
  const QString plainText = FileText(path);
  EXPECT_FALSE(plainText.contains(QStringLiteral("Regex")));
  // This also shows that the file was really read, since the check above would pass on an empty
  // text too.
  EXPECT_TRUE(plainText.contains(QStringLiteral("FindMode=1")));
}

TEST(SearchFormState, MissingSectionsKeepTheBaseAndNonRulesFilesAreRefused) {
  testing::TempTree tree;
  WriteText(tree.Path("standard-only.rules"),
            "[Standard]\nFileName=*.c\nPath=/src\nIncludeSubDirs=1\n");
  // The same key under a foreign section name: a FileName entry alone does not make this a rules
  // file.
  WriteText(tree.Path("other.ini"), "[Settings]\nFileName=*.c\n");
  SearchFormState base;
  base.AdvancedMode = true;
  base.SizeOn = true;
  // Set to true so that the false below can only come from reading the file.
  base.IgnoreCase = true;

  const std::optional<SearchFormState> state =
      ReadSearchFormStateFromRules(QString::fromStdString(tree.Path("standard-only.rules")), base);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->FileNameText, QStringLiteral("*.c"));
  EXPECT_TRUE(state->AdvancedMode);  // no [Mode]
  EXPECT_TRUE(state->SizeOn);        // no [Advanced]
  EXPECT_FALSE(state->IgnoreCase);   // missing key of a present section reads false

  // A refusal is an empty optional and not the base state, so the caller can tell a bad file from
  // one that changed nothing.
  EXPECT_FALSE(ReadSearchFormStateFromRules(QString::fromStdString(tree.Path("other.ini")), base));
  EXPECT_FALSE(ReadSearchFormStateFromRules(QString::fromStdString(tree.Path("missing")), base));
}

}  // namespace
}  // namespace trawlix
