// Rules files: every field through a file and back, the exact file layout,
// defaults, sections of other writers, the float text and damaged files.
#include "core/config/RulesFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "QtTestHelpers.h"
#include "core/config/RulesFileCheck.h"

namespace trawlix {
namespace {

// 1 January 2010, 18:00.
constexpr TDateTime kNow = 40179.75;

using testing::ReadBytes;

// The ASSERT macros return from this helper only. A failure here marks the running test as failed,
// but the test body goes on after the call.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // QFile::write returns -1 or a smaller count when the bytes don't fit, so the length is
  // compared. The QFile destructor then closes and flushes the file, so the test can read the path
  // right after the call.
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// The file as sections with their "key=value" lines, parsed here on its own so
// the layout is checked without the INI class that wrote it.
using Section = std::pair<std::string, std::vector<std::string>>;
// Keeps sections and lines in file order and keeps repeated headers as separate entries, which
// lets callers check the order and count duplicates. Lines before the first header are dropped,
// because there is no section to hold them.
std::vector<Section> ParseLayout(const QByteArray& bytes) {
  std::vector<Section> sections;
  for (const QByteArray& raw : bytes.split('\n')) {
    QByteArray line = raw;
    // Splitting at LF leaves the CR of a CR LF pair on the line. One is cut off, so both line
    // endings give the same text. A lone CR does not split a line here.
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) continue;
    if (line.startsWith('[') && line.endsWith(']')) {
      // For "[Mode]" the size is 6, so mid(1, 4) gives "Mode". The name keeps its case, and "[]"
      // gives an empty name.
      sections.push_back({line.mid(1, line.size() - 2).toStdString(), {}});
    } else if (!sections.empty()) {
      sections.back().second.push_back(line.toStdString());
    }
  }
  return sections;
}

std::vector<std::string> KeysOf(const Section& section) {
  std::vector<std::string> keys;
  // The key ends at the first '=', so "a=b=c" gives "a". For a line without '=' find returns npos
  // and substr keeps the whole line, which then shows up as an unexpected key.
  for (const std::string& line : section.second)
    keys.push_back(line.substr(0, line.find('=')));
  return keys;
}

// These two lists are compared as whole vectors, so names, count and order must all match what
// WriteRules puts in the file. A key added to the writer has to be added here at the same
// position.
const std::vector<std::string> kStandardKeys = {
    "FileName",    "AndOrFolders", "SmartSearch",    "Exclude",      "ExcludeS",
    "FindContent", "FindContentS", "FindMode",       "WholeWord",    "IgnoreCase",
    "UseWildcard", "Path",         "IncludeSubDirs", "SearchRecycle"};
const std::vector<std::string> kAdvancedKeys = {
    "DateTime",     "DateType",    "AfterDate",  "AfterDateT",  "AfterTime", "AfterTimeT",
    "BeforeDate",   "BeforeDateT", "BeforeTime", "BeforeTimeT", "FileSize",  "SizeMinE",
    "SizeMin",      "SizeMaxE",    "SizeMax",    "Attributes",  "Archive",   "ReadOnly",
    "Hidden",       "System",      "Directory",  "Compressed",  "Encrypted", "Offline",
    "ReparsePoint", "SparseFile",  "Temporary"};

// Every field away from its default, each boolean true and each number distinct.
TRulesStruct EveryFieldSet() {
  TRulesStruct r;
  r.AdvancedMode = true;
  r.FileName = QStringLiteral("*.txt;*.doc");
  r.AndOrFolders = true;
  r.SmartSearch = true;
  r.Exclude = true;
  // The blanks around the semicolons have to come back as they are, since the list is stored as
  // one plain text.
  r.ExcludeS = QStringLiteral("*.tmp ; *.bak ; *.~*");
  r.FindContent = true;
  // Holds characters that have a meaning in INI files, namely '=', brackets, a semicolon and
  // quotes, plus a non-ASCII letter. None of them may end the value or change it.
  r.FindContentS = QStringLiteral("caf\u00e9 = [x]; \"quoted\"");
  r.FindMode = 2;
  r.WholeWord = true;
  r.IgnoreCase = true;
  r.UseWildcard = true;
  r.Path = QStringLiteral("/home/user;/srv/data folder");
  r.IncludeSubDirs = true;
  r.SearchRecycle = true;
  r.DateTime = true;
  r.DateType = 1;
  r.AfterDate = true;
  r.AfterDateT = 40179;
  r.AfterTime = true;
  r.AfterTimeT = 0.5;
  r.BeforeDate = true;
  r.BeforeDateT = 45000.123456789;
  r.BeforeTime = true;
  // One second as a fraction of a day. It is small enough to be written with an exponent, as
  // 1.1574074074074073E-5, so the exponent form goes through the file too.
  r.BeforeTimeT = 1.0 / 86400;
  r.FileSize = true;
  r.SizeMinE = true;
  // The size limits are texts, so the comma is kept and not taken as a decimal or thousands
  // separator.
  r.SizeMin = QStringLiteral("1,024");
  r.SizeMaxE = true;
  r.SizeMax = QStringLiteral("2048");
  r.Attributes = true;
  // The eleven attribute states alternate between 0 and 1 in the order of their keys, so two
  // neighbouring keys that were swapped would change the record.
  r.Archive = 0;
  r.ReadOnly = 1;
  r.Hidden = 0;
  r.System = 1;
  r.Directory = 0;
  r.Compressed = 1;
  r.Encrypted = 0;
  r.Offline = 1;
  r.ReparsePoint = 0;
  r.SparseFile = 1;
  r.Temporary = 0;
  return r;
}

// What a read gives for a section that exists but holds no keys.
TRulesStruct ReadDefaults() {
  TRulesStruct r;
  // Derived from kNow = 40179.75: the whole part 40179 is the day and the fraction 0.75 is 18:00.
  // The other fields keep the values a new TRulesStruct starts with.
  r.AfterDateT = r.BeforeDateT = 40179;
  r.AfterTimeT = r.BeforeTimeT = 0.75;
  return r;
}

// GoogleTest builds a new fixture object for each test, so each one has its own folder.
// QTemporaryDir deletes the folder with its contents when the fixture is destroyed.
class RulesFileTest : public ::testing::Test {
 protected:
  // Only joins the names. The file need not exist, and no folder is created for a name that
  // contains a slash.
  QString PathOf(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
  QTemporaryDir dir_;
};

TEST_F(RulesFileTest, EveryFieldSurvivesAWriteAndARead) {
  TRulesStruct unusual;
  // Mode numbers outside the usual choices go through the file unchanged. The rules file does not
  // clamp them, so code that uses the record must cope with such values.
  unusual.FindMode = 7;
  unusual.DateType = -1;
  unusual.Archive = 255;
  unusual.AfterDateT = -693593;  // 1 January 0001
  // About one second before midnight on 31 December 9999, near the upper end of the dates that the
  // reader accepts.
  unusual.BeforeDateT = 2958465.9999884;
  unusual.AfterTimeT = 0.1 + 0.2;
  // Only the first '=' of the line FileName=a=b=c separates key and value, so the rest stays part
  // of the name.
  unusual.FileName = QStringLiteral("a=b=c");
  unusual.Path = QStringLiteral("/\u65e5\u672c/[x]");
  // A null QString has no text to write and reads back as an empty one. QString's == treats null
  // and empty as equal, so the records still match.
  unusual.SizeMin = QString();

  const struct {
    const char* name;
    TRulesStruct rules;
  } cases[] = {
      {"every field set", EveryFieldSet()},
      {"read defaults", ReadDefaults()},
      {"new search", NewSearchRules(QStringLiteral("/"), kNow)},
      {"unusual values", unusual},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one path, so from the second case on WriteRules also has to replace the
    // sections left by the case before.
    const QString path = PathOf("round.rules");
    ASSERT_TRUE(WriteRules(path, c.rules));
    // The record starts out full of other values. A field that ReadRules fails to set keeps the
    // old value and shows up in the comparison in the cases where the two differ.
    TRulesStruct read = EveryFieldSet();
    read.FileName = QStringLiteral("stale");
    // Flipped against the expected value, so this field can only match if it was really read from
    // the file, also in the case that writes EveryFieldSet itself.
    read.AdvancedMode = !c.rules.AdvancedMode;
    ASSERT_TRUE(ReadRules(path, read, kNow));
    EXPECT_EQ(read, c.rules);
  }
}

TEST_F(RulesFileTest, HandWrittenFileReadsEveryKeyWhateverItsCaseAndOrder) {
  const QString path = PathOf("hand.rules");
  // The three sections stand in reverse order and each uses its own line ending: LF, then CR LF,
  // then a lone CR in the Mode section. Section and key names vary in case, and a comment line
  // comes before the first header.
  WriteBytes(path,
             "; written by hand\n"
             "[advanced]\n"
             "temporary=1\nSPARSEFILE=0\nReparsePoint=1\nOffline=0\nEncrypted=1\n"
             "Compressed=0\nDirectory=1\nSystem=0\nHidden=1\nReadOnly=0\nArchive=1\n"
             "Attributes=1\nSizeMax=900\nSizeMaxE=1\nSizeMin=  12  \nSizeMinE=1\nFileSize=1\n"
             "BeforeTimeT=0.25\nBeforeTime=1\nBeforeDateT=40200.5\nBeforeDate=1\n"
             "AfterTimeT=1E-5\nAfterTime=1\nAfterDateT=40100\nAfterDate=1\nDateType=2\n"
             "DateTime=-1\n"
             "[STANDARD]\r\n"
             "searchrecycle=1\r\nIncludeSubDirs=1\r\nPath=/data;/home\r\nUseWildcard=1\r\n"
             "IgnoreCase=1\r\nWholeWord=1\r\nFindMode=1\r\nFindContentS=needle = hay\r\n"
             "FindContent=1\r\nExcludeS=*.o\r\nExclude=1\r\nSmartSearch=1\r\n"
             "AndOrFolders=1\r\nFileName=*.cpp;*.h\r\n"
             "[Mode]\rAdvancedMode=1\r");
  TRulesStruct r;
  ASSERT_TRUE(ReadRules(path, r, kNow));

  EXPECT_TRUE(r.AdvancedMode);
  EXPECT_EQ(r.FileName, QStringLiteral("*.cpp;*.h"));
  EXPECT_TRUE(r.AndOrFolders && r.SmartSearch && r.Exclude && r.FindContent);
  EXPECT_EQ(r.ExcludeS, QStringLiteral("*.o"));
  EXPECT_EQ(r.FindContentS, QStringLiteral("needle = hay"));
  EXPECT_EQ(r.FindMode, 1);
  EXPECT_TRUE(r.WholeWord && r.IgnoreCase && r.UseWildcard);
  EXPECT_EQ(r.Path, QStringLiteral("/data;/home"));
  EXPECT_TRUE(r.IncludeSubDirs && r.SearchRecycle);
  EXPECT_TRUE(r.DateTime);  // any non-zero integer is true
  EXPECT_EQ(r.DateType, 2);
  EXPECT_TRUE(r.AfterDate && r.AfterTime && r.BeforeDate && r.BeforeTime);
  EXPECT_EQ(r.AfterDateT, 40100);
  // Compared for exact equality. The text 1E-5 must be rounded to the same double as the literal
  // 1e-5, not merely to a close one.
  EXPECT_EQ(r.AfterTimeT, 1e-5);
  EXPECT_EQ(r.BeforeDateT, 40200.5);
  EXPECT_EQ(r.BeforeTimeT, 0.25);
  EXPECT_TRUE(r.FileSize && r.SizeMinE && r.SizeMaxE && r.Attributes);
  // The file has two blanks on either side of 12. Blanks around a value are trimmed even for a
  // field that is kept as text.
  EXPECT_EQ(r.SizeMin, QStringLiteral("12"));
  EXPECT_EQ(r.SizeMax, QStringLiteral("900"));
  const std::uint8_t states[] = {r.Archive,      r.ReadOnly,   r.Hidden,    r.System,
                                 r.Directory,    r.Compressed, r.Encrypted, r.Offline,
                                 r.ReparsePoint, r.SparseFile, r.Temporary};
  // In the order of the states array, while the file lists the same keys backwards. Since the
  // values alternate, a state read into the neighbouring field fails.
  const std::uint8_t expected[] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(states[i], expected[i]) << "attribute " << i;
}

TEST_F(RulesFileTest, WrittenFileHasTheThreeSectionsWithKeysInOrder) {
  const QString path = PathOf("layout.rules");
  ASSERT_TRUE(WriteRules(path, EveryFieldSet()));
  const QByteArray bytes = ReadBytes(path);
  const auto layout = ParseLayout(bytes);

  // Must be an ASSERT, because the lines below index the first three sections. With fewer sections
  // they would read past the end of the vector.
  ASSERT_EQ(layout.size(), 3u);
  EXPECT_EQ(layout[0].first, "Mode");
  EXPECT_EQ(KeysOf(layout[0]), std::vector<std::string>{"AdvancedMode"});
  EXPECT_EQ(layout[1].first, "Standard");
  EXPECT_EQ(KeysOf(layout[1]), kStandardKeys);
  EXPECT_EQ(layout[2].first, "Advanced");
  EXPECT_EQ(KeysOf(layout[2]), kAdvancedKeys);

  // Values as they stand in the file: booleans 1/0, texts unquoted, floats short.
  const char* lines[] = {"AdvancedMode=1",
                         "FileName=*.txt;*.doc",
                         "ExcludeS=*.tmp ; *.bak ; *.~*",
                         "FindMode=2",
                         "AfterDateT=40179",
                         "AfterTimeT=0.5",
                         "BeforeDateT=45000.123456789",
                         "BeforeTimeT=1.1574074074074073E-5",
                         "SizeMin=1,024",
                         "ReadOnly=1",
                         "Temporary=0"};
  for (const char* line : lines) {
    // The CR LF is part of the search text, so the value has to end where the expected one does.
    // FindMode=2 would not match a line FindMode=20.
    EXPECT_TRUE(bytes.contains(QByteArray(line) + "\r\n")) << line;
  }
  EXPECT_FALSE(bytes.contains("\n\n"));
  // Each CR LF contains one LF, so equal counts mean that no LF stands without a CR before it.
  EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "every line ends with CR LF";
}

TEST_F(RulesFileTest, OtherSectionsSurviveAndTheRulesSectionsComeLast) {
  const QString path = PathOf("mixed.rules");
  // WriteRules has to drop the old [Standard] with its stale key and also [advanced], whose name
  // differs in case. Of the five sections three stay in their order, and the three rules sections
  // are added behind them, which makes six.
  WriteBytes(path,
             "[Before]\r\na=1\r\n"
             "[Standard]\r\nFileName=old\r\nStale=1\r\n"
             "[Middle]\r\nb=two words\r\n"
             "[advanced]\r\nx=1\r\n"
             "[After]\r\nc=3\r\n");
  ASSERT_TRUE(WriteRules(path, EveryFieldSet()));
  const auto layout = ParseLayout(ReadBytes(path));

  std::vector<std::string> names;
  for (const auto& section : layout)
    names.push_back(section.first);
  EXPECT_EQ(names, (std::vector<std::string>{"Before", "Middle", "After", "Mode", "Standard",
                                             "Advanced"}));
  EXPECT_EQ(layout[0].second, std::vector<std::string>{"a=1"});
  EXPECT_EQ(layout[1].second, std::vector<std::string>{"b=two words"});
  EXPECT_EQ(layout[2].second, std::vector<std::string>{"c=3"});
  EXPECT_EQ(KeysOf(layout[4]), kStandardKeys) << "the old section's keys are gone";
  EXPECT_EQ(KeysOf(layout[5]), kAdvancedKeys);
}

TEST_F(RulesFileTest, KeysMissingFromAPresentSectionTakeTheReadDefaults) {
  const QString path = PathOf("empty-sections.rules");
  WriteBytes(path, "[Mode]\r\n[Standard]\r\n[Advanced]\r\n");
  // Starts with the fields set, so the test shows that a present but empty section resets its
  // fields. This is the opposite of a missing section, which leaves them alone.
  TRulesStruct r = EveryFieldSet();
  ASSERT_TRUE(ReadRules(path, r, kNow));
  EXPECT_EQ(r, ReadDefaults());
  // Unlike a fresh search, whose defaults turn these on.
  EXPECT_FALSE(r.IgnoreCase);
  EXPECT_FALSE(r.IncludeSubDirs);
}

TEST_F(RulesFileTest, AMissingSectionLeavesItsFieldsAsTheyWere) {
  const TRulesStruct before = EveryFieldSet();
  const struct {
    const char* name;
    const char* content;  // nullptr: no file at all
    bool found;
    bool modeRead, standardRead, advancedRead;
  } cases[] = {
      {"no file", nullptr, false, false, false, false},
      {"no rules sections", "[Other]\r\nFileName=x\r\n", false, false, false, false},
      {"only standard", "[Standard]\r\nFileName=x\r\n", true, false, true, false},
      {"only mode", "[Mode]\r\nAdvancedMode=0\r\n", true, true, false, false},
      {"only advanced", "[Advanced]\r\n", true, false, false, true},
      {"mode and advanced", "[Mode]\r\n[Advanced]\r\n", true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = PathOf("partial.rules");
    // The cases share one path. Without the removal a case with no content would find the file of
    // the case before it.
    QFile::remove(path);
    if (c.content) WriteBytes(path, c.content);
    TRulesStruct r = before;
    // The result is true as soon as one of the three sections exists, even if it is an empty
    // header. It does not say which sections were read.
    EXPECT_EQ(ReadRules(path, r, kNow), c.found);

    // The flag was true before, and each file that has the section gives false, either through the
    // value 0 or through the default. So the expected value is simply "not read". IgnoreCase and
    // DateTime below work the same way.
    EXPECT_EQ(r.AdvancedMode, !c.modeRead);
    EXPECT_EQ(r.FileName, c.standardRead ? QStringLiteral("x") : before.FileName);
    EXPECT_EQ(r.IgnoreCase, !c.standardRead);
    EXPECT_EQ(r.FindMode, c.standardRead ? 0 : before.FindMode);
    EXPECT_EQ(r.DateTime, !c.advancedRead);
    EXPECT_EQ(r.AfterDateT, c.advancedRead ? 40179 : before.AfterDateT);
    EXPECT_EQ(r.BeforeTimeT, c.advancedRead ? 0.75 : before.BeforeTimeT);
    EXPECT_EQ(r.SizeMin, c.advancedRead ? QStringLiteral("0") : before.SizeMin);
    EXPECT_EQ(r.Archive, c.advancedRead ? std::uint8_t{kAttributeGrayed} : before.Archive);
  }
}

TEST_F(RulesFileTest, UnreadableFloatsFallBackToTodayAndNow) {
  const struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"empty", ""},
      {"words", "tomorrow"},
      {"two points", "1.2.3"},
      {"not a number", "nan"},
      {"infinite", "inf"},
      {"overflow", "1e400"},
      {"after 9999", "3000000"},
      {"before year 1", "-700000"},
      {"hex", "0x10"},
      {"trailing junk", "40179abc"},
      {"two commas", "1,2,3"},
      {"lone sign", "-"},
      {"lone exponent", "1E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = PathOf("bad-float.rules");
    const QByteArray v(c.value);
    // The same text goes into all four float keys, so the dates and the times must refuse the same
    // forms. Archive and DateType get it too, to show that a bad integer beside them does not make
    // the read fail.
    WriteBytes(path, "[Advanced]\r\nAfterDateT=" + v + "\r\nAfterTimeT=" + v +
                         "\r\nBeforeDateT=" + v + "\r\nBeforeTimeT=" + v + "\r\nArchive=" + v +
                         "\r\nDateType=" + v + "\r\n");
    TRulesStruct r = EveryFieldSet();
    ASSERT_TRUE(ReadRules(path, r, kNow));
    EXPECT_EQ(r.AfterDateT, 40179);
    EXPECT_EQ(r.BeforeDateT, 40179);
    // The old record held 0.5 here, so 0.75 proves that a bad value is replaced by the time of
    // kNow and does not leave the field as it was. For 3000000 this also shows that time fields
    // share the date range.
    EXPECT_EQ(r.AfterTimeT, 0.75);
    EXPECT_EQ(r.BeforeTimeT, 0.75);
  }
}

TEST_F(RulesFileTest, UnreadableOrOversizedIntegersReadAsTheirDefaults) {
  const QString path = PathOf("attr.rules");
  // An attribute state is one byte. 256 and -1 lie outside 0..255 and give the default state; cut
  // down to a byte they would have turned into 0 and 255. In-range numbers such as 3 are kept.
  WriteBytes(path,
             "[Advanced]\r\nArchive=256\r\nReadOnly=-1\r\nHidden=255\r\nSystem=3\r\n"
             "Offline=one\r\nDateType=two\r\nCompressed=$1\r\n");
  TRulesStruct r;
  ASSERT_TRUE(ReadRules(path, r, kNow));
  EXPECT_EQ(r.Archive, kAttributeGrayed);
  EXPECT_EQ(r.ReadOnly, kAttributeGrayed);
  EXPECT_EQ(r.Hidden, 255);  // kept: what the form shows for it is its own choice
  EXPECT_EQ(r.System, 3);
  EXPECT_EQ(r.Offline, kAttributeGrayed);
  EXPECT_EQ(r.DateType, 0);
  EXPECT_EQ(r.Compressed, 1) << "integers may be written in hexadecimal";
}

// The table pins both switches to exponent form: 0.0001 stays plain while 0.00001 becomes 1E-5,
// and fifteen digits stay plain while 1e15 becomes 1E15. The exponent has no plus sign and no
// leading zeros, and negative zero loses its sign.
TEST(FloatText, FormatsTheShortestTextThatReadsBack) {
  const struct {
    const char* name;
    double value;
    const char* text;
  } cases[] = {
      {"zero", 0.0, "0"},
      {"negative zero", -0.0, "0"},
      {"a date", 40179, "40179"},
      {"noon", 0.5, "0.5"},
      {"date and time", 40179.75, "40179.75"},
      {"not exact in binary", 0.1 + 0.2, "0.30000000000000004"},
      {"one second", 1.0 / 86400, "1.1574074074074073E-5"},
      {"smallest plain", 0.0001, "0.0001"},
      {"below plain", 0.00001, "1E-5"},
      {"before 1900", -1.25, "-1.25"},
      {"last plain", 999999999999999.0, "999999999999999"},
      {"first exponent", 1e15, "1E15"},
      {"round hundred thousand", 100000, "100000"},
      {"last day", 2958465, "2958465"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatShortestFloat(c.value).toStdString(), c.text);
  }
}

// One comma is accepted as the decimal separator, so 40179,5 reads as 40179.5. Blanks at the ends,
// a sign, and a point without digits on one side are accepted as well.
TEST(FloatText, ParsesPlainExponentAndCommaForms) {
  const struct {
    const char* name;
    const char* text;
    double value;
  } cases[] = {
      {"integer", "40179", 40179},
      {"blanks around", "  0.5\t", 0.5},
      {"plus sign", "+3", 3},
      {"minus sign", "-1.25", -1.25},
      {"leading point", ".25", 0.25},
      {"trailing point", "7.", 7},
      {"upper exponent", "1.5E-5", 1.5e-5},
      {"lower exponent with zeros", "1.5e-05", 1.5e-5},
      {"exponent plus", "4.0179E+4", 40179},
      {"comma separator", "40179,5", 40179.5},
      {"fifteen digits", "0.333333333333333", 0.333333333333333},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto value = ParseDateTimeFloat(QString::fromLatin1(c.text));
    // The optional must hold a value before it is dereferenced below; reading an empty one is
    // undefined behaviour.
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.value);
  }
}

TEST(FloatText, RoundTripsExactlyWhateverTheLocale) {
  // A comma locale must not leak into the file.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied into a string because a later setlocale call may overwrite the buffer that the returned
  // pointer refers to.
  const std::string saved = old ? old : "C";
  // Returns null and changes nothing if this locale is not installed. The QLocale default set
  // below does not depend on installed locales, so Qt's side runs with a decimal comma in either
  // case.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  const QLocale oldDefault;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

  std::mt19937_64 random(20240521);
  // From 1 January 0001 up to, but not including, the day after 2958465, the last day that the
  // reader accepts. The constant seed repeats the same sequence on each run, so a failing value
  // can be found again.
  std::uniform_real_distribution<double> dates(-693593.0, 2958466.0);
  std::uniform_real_distribution<double> times(0.0, 1.0);
  for (int i = 0; i < 20000; ++i) {
    const double value = i % 2 ? dates(random) : times(random);
    const QString text = FormatShortestFloat(value);
    ASSERT_FALSE(text.contains(u',')) << text.toStdString();
    const auto back = ParseDateTimeFloat(text);
    ASSERT_TRUE(back.has_value()) << text.toStdString();
    // Compares the bits and not just the values: the text has to give back the very same double,
    // without an error in the last place.
    ASSERT_EQ(std::memcmp(&*back, &value, sizeof value), 0) << text.toStdString();
  }

  QLocale::setDefault(oldDefault);
  std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(RulesFileTest, LineBreaksInTextsCannotAddLinesToTheFile) {
  TRulesStruct r = EveryFieldSet();
  r.AdvancedMode = false;
  // Each CR and each LF becomes one space, so every CR LF pair leaves two spaces in the text read
  // back. Left as they are, they would start a second [Mode] section that switches AdvancedMode
  // on.
  r.FileName = QStringLiteral("*.txt\r\n[Mode]\r\nAdvancedMode=1");
  r.Path = QStringLiteral("/a\n/b");
  r.SizeMin = QStringLiteral("5\rSizeMax=9");
  const QString path = PathOf("breaks.rules");
  ASSERT_TRUE(WriteRules(path, r));

  TRulesStruct read;
  ASSERT_TRUE(ReadRules(path, read, kNow));
  EXPECT_FALSE(read.AdvancedMode);
  EXPECT_EQ(read.FileName, QStringLiteral("*.txt  [Mode]  AdvancedMode=1"));
  EXPECT_EQ(read.Path, QStringLiteral("/a /b"));
  EXPECT_EQ(read.SizeMin, QStringLiteral("5 SizeMax=9"));
  // Still the 2048 of the record. The text "SizeMax=9" that followed the CR in SizeMin has stayed
  // inside that value.
  EXPECT_EQ(read.SizeMax, r.SizeMax);
  EXPECT_EQ(ParseLayout(ReadBytes(path)).size(), 3u);
}

TEST_F(RulesFileTest, DamagedFilesNeverCrashAndAreReplacedCleanly) {
  std::mt19937 random(7);
  QByteArray noise(64 * 1024, '\0');
  for (char& c : noise)
    c = static_cast<char>(random());
  // The two bytes FF FE are the UTF-16 little-endian byte order mark. The loop below adds a zero
  // byte after each ASCII character to match.
  QByteArray utf16("\xff\xfe", 2);
  for (char c : QByteArray("[Standard]\r\nFileName=x\r\n"))
    utf16 += QByteArray(1, c) + '\0';

  const struct {
    const char* name;
    // Contents that hold a zero byte are built with an explicit length, since a QByteArray made
    // from a bare literal stops at the first zero. In the last case the 26 bytes reach to the end
    // of the final CR LF.
    QByteArray content;
  } cases[] = {
      {"random bytes", noise},
      {"zero bytes", QByteArray(4096, '\0')},
      {"cut inside a key", "[Mode]\r\nAdvancedMode=1\r\n[Standard]\r\nFileNa"},
      {"cut inside a header", "[Mode]\r\nAdvancedMode=1\r\n[Stand"},
      {"only carriage returns", QByteArray(10000, '\r')},
      {"brackets and equals", "[\r\n]\r\n[]\r\n=\r\n[=]\r\n[[Mode]]\r\n==x\r\n"},
      {"utf-16 text", utf16},
      {"one long line", QByteArray(2 * 1024 * 1024, 'x')},
      {"sections twice",
       "[Standard]\r\nFileName=first\r\n[Other]\r\nk=v\r\n"
       "[Standard]\r\nFileName=second\r\n"},
      {"nul inside values", QByteArray("[Standard]\r\nFileName=a\0b\r\n", 26)},
  };
  const TRulesStruct written = EveryFieldSet();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = PathOf("damaged.rules");
    WriteBytes(path, c.content);

    TRulesStruct first = ReadDefaults();
    // The result is not checked, because several of these files contain no rules section and then
    // leave the record at its defaults. What matters is that the record can be written and read
    // back afterwards.
    ReadRules(path, first, kNow);
    // Whatever was read writes back and reads again as the same record.
    const QString copy = PathOf("copy.rules");
    // Removed so that the copy is built from nothing and keeps no section from the case before.
    QFile::remove(copy);
    ASSERT_TRUE(WriteRules(copy, first));
    TRulesStruct again;
    ASSERT_TRUE(ReadRules(copy, again, kNow));
    EXPECT_EQ(again, first);

    // Writing over the damaged file leaves exactly one copy of each section.
    ASSERT_TRUE(WriteRules(path, written));
    TRulesStruct reread;
    ASSERT_TRUE(ReadRules(path, reread, kNow));
    EXPECT_EQ(reread, written);
    int rulesSections = 0;
    for (const auto& section : ParseLayout(ReadBytes(path))) {
      // Names are compared in lower case, so an old section spelt in another case would be counted
      // as a duplicate and push the total above three.
      const QString name = QString::fromStdString(section.first).toLower();
      if (name == u"mode" || name == u"standard" || name == u"advanced") ++rulesSections;
    }
    EXPECT_EQ(rulesSections, 3);
  }
}

TEST_F(RulesFileTest, AHundredMegabyteFileIsReadAndRewrittenWithoutLoss) {
  const QString path = PathOf("huge.rules");
  // One line is 65540 bytes: "k=", 65536 times 'x' and CR LF. The loop below therefore stops after
  // 1600 lines, the first count that reaches 100 MiB.
  const QByteArray line = "k=" + QByteArray(64 * 1024, 'x') + "\r\n";
  qint64 junkLines = 0;
  {
    // The inner block closes the file before its size is taken; bytes still in the buffer of QFile
    // would be missing from it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Junk]\r\n");
    for (qint64 written = 0; written < 100LL * 1024 * 1024; written += line.size()) {
      ASSERT_EQ(file.write(line), line.size());
      ++junkLines;
    }
    file.write("[Standard]\r\nFileName=needle\r\n");
  }
  const qint64 sizeBefore = QFileInfo(path).size();
  TRulesStruct r = EveryFieldSet();
  ReadRules(path, r, kNow);
  // Either the file is read whole or refused whole; never a mix.
  const bool readWhole = r.FileName == QStringLiteral("needle");
  EXPECT_TRUE(readWhole || r == EveryFieldSet());

  // Writing either keeps every line of the other section or touches nothing.
  if (WriteRules(path, EveryFieldSet())) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("[Junk]\r\n" + line));
    // Each line has a single "k=", so a match can't overlap the next one and the count equals the
    // number of whole lines that survived.
    EXPECT_EQ(bytes.count(line), junkLines);
    EXPECT_FALSE(bytes.contains("needle"));
  } else {
    // A file that could be read whole must also be writable, so a refused write is accepted only
    // together with a refused read, and the file must have kept its size.
    EXPECT_FALSE(readWhole);
    EXPECT_EQ(QFileInfo(path).size(), sizeBefore);
  }
}

TEST_F(RulesFileTest, WritesThatCannotHappenReportFalse) {
  // WriteRules does not create the parent folder. The caller has to make sure that it exists.
  EXPECT_FALSE(WriteRules(PathOf("missing-folder/x.rules"), EveryFieldSet()));
  EXPECT_FALSE(QFile::exists(PathOf("missing-folder/x.rules")));
  EXPECT_FALSE(WriteRules(dir_.path(), EveryFieldSet())) << "a folder is no rules file";
  EXPECT_TRUE(QFileInfo(dir_.path()).isDir());
}

// Saving is allowed over a rules file, an empty file or a name not yet in use. A file with other
// content, such as a picture or an INI file without rules sections, is refused, so a wrong choice
// in a dialog can't overwrite it.
TEST_F(RulesFileTest, OnlyARulesFileOrNoneAtAllTakesRules) {
  struct Case {
    const char* name;
    QByteArray content;  // "-" for no file
    bool isRules;
    bool maySave;
  };
  const Case cases[] = {
      {"picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n", 17), false, false},
      {"settings", "[Options]\nLanguage=English\n", false, false},
      {"only advanced", "[advanced]\nFileSize=1\n", true, true},
      {"rules", "[Standard]\nFileName=x\n", true, true},
      {"empty", "", false, true},
      {"missing", "-", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name is also the file name, so each case has its own path and the file "missing"
    // really does not exist.
    const QString path = PathOf(c.name);
    if (c.content != "-") WriteBytes(path, c.content);
    EXPECT_EQ(IsRulesFile(path), c.isRules);
    EXPECT_EQ(MaySaveRulesOver(path), c.maySave);
    TRulesStruct read;
    EXPECT_EQ(ReadRules(path, read, kNow), c.isRules) << "the same test as reading";
  }
  EXPECT_FALSE(MaySaveRulesOver(dir_.path())) << "a folder";
}

TEST_F(RulesFileTest, AReadOnlyFileIsLeftAsItWas) {
  // Root is not bound by the permission bits, so the write would succeed and the test would prove
  // nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  const QString path = PathOf("locked/x.rules");
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("locked")));
  WriteBytes(path, "[Mode]\r\nAdvancedMode=0\r\n");
  // Both the folder and the file lose their write permission. A writer that replaces the file by
  // renaming needs only the folder to be writable, and one that writes in place needs only the
  // file.
  QFile::setPermissions(PathOf("locked"), QFile::ReadOwner | QFile::ExeOwner);
  QFile::setPermissions(path, QFile::ReadOwner);
  EXPECT_FALSE(WriteRules(path, EveryFieldSet()));
  EXPECT_EQ(ReadBytes(path), QByteArray("[Mode]\r\nAdvancedMode=0\r\n"));
  // The folder must be writable again, or QTemporaryDir could not delete the file inside it when
  // the fixture goes.
  QFile::setPermissions(PathOf("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(NewSearch, HoldsTheConditionsOfAFreshSearch) {
  const TRulesStruct r = NewSearchRules(QStringLiteral("/;/media/usb"), kNow);
  // A fresh search differs from the read defaults in the six fields set below. Its dates also come
  // from the time passed in, 40179 and 0.75 for kNow.
  TRulesStruct expected = ReadDefaults();
  expected.FileName = QStringLiteral("*");
  expected.Path = QStringLiteral("/;/media/usb");
  expected.AndOrFolders = true;
  expected.SmartSearch = true;
  expected.IgnoreCase = true;
  expected.IncludeSubDirs = true;
  EXPECT_EQ(r, expected);
}

// A slash, backslash or tab in a name becomes an underscore, so "../../.bashrc" turns into the
// single file name ".._.._.bashrc.rules". A language that is just ".." becomes "_", which keeps
// the path below the rules folder.
TEST(NewSearch, FileLiesInTheLanguageFolderWhateverTheNames) {
  const struct {
    const char* name;
    const char* folder;
    const char* language;
    const char* caption;
    const char* path;
  } cases[] = {
      {"plain", "/opt/t/Rules/", "English", "New Search", "/opt/t/Rules/English/New Search.rules"},
      {"folder without slash", "/r", "Deutsch", "Neue Suche", "/r/Deutsch/Neue Suche.rules"},
      {"slashes in caption", "/r/", "English", "../../.bashrc", "/r/English/.._.._.bashrc.rules"},
      {"parent as language", "/r/", "..", "New", "/r/_/New.rules"},
      {"backslash and tab", "/r/", "a\\b", "x\ty", "/r/a_b/x_y.rules"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NewSearchRulesPath(QString::fromUtf8(c.folder), QString::fromUtf8(c.language),
                                 QString::fromUtf8(c.caption))
                  .toStdString(),
              c.path);
  }
}

}  // namespace
}  // namespace trawlix
