// The print settings' store: the starting values, each key written under its
// own name and read back into its own field, the title-line encoding, texts
// with surrounding blanks, and damaged or missing files.
#include "core/actions/PrintSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <functional>

namespace trawlix {
namespace {

// Gives each test a fresh temporary folder for its ini file, so nothing carries over between
// tests. The file can be written as raw bytes and read back by a small parser of its own, which
// lets the tests check the stored text separately from what LoadPrintSettings makes of it.
class PrintSettingsTest : public ::testing::Test {
 protected:
  // Only names the file; it does not exist until a test writes or saves it.
  QString Ini() const { return dir_.filePath(QStringLiteral("PrintOptions.ini")); }

  // A failed ASSERT here leaves only this helper, not the calling test, which would then go on
  // without the file.
  void WriteIni(const QByteArray& bytes) const {
    QFile file(Ini());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

  QByteArray IniBytes() const {
    QFile file(Ini());
    // A file that cannot be opened reads as empty, so SectionLines then finds no lines and ValueOf
    // answers "<missing>".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The key=value lines of the [PRINTSETTINGS] section, in file order.
  QList<QPair<QString, QString>> SectionLines() const {
    QList<QPair<QString, QString>> lines;
    bool inside = false;
    for (const QByteArray& raw : IniBytes().split('\n')) {
      // Dropping the carriage return lets files with either line ending parse alike; otherwise the
      // section header would not compare equal.
      const QString line = QString::fromUtf8(raw).remove(u'\r');
      if (line.startsWith(u'[')) {
        // Any other header switches collecting off again, so equal keys in other sections are not
        // picked up.
        inside = line == QLatin1String("[PRINTSETTINGS]");
      } else if (inside && line.contains(u'=')) {
        // Splits at the first "=" only: "a=b=c" gives the key "a" and the value "b=c".
        lines.append({line.section(u'=', 0, 0), line.section(u'=', 1)});
      }
    }
    return lines;
  }

  QString ValueOf(const QString& key) const {
    for (const auto& [k, v] : SectionLines()) {
      if (k == key) return v;
    }
    // A visible marker, so that a key that is absent can be told from one stored with an empty
    // value.
    return QStringLiteral("<missing>");
  }

  QTemporaryDir dir_;
};

TEST_F(PrintSettingsTest, StartingValues) {
  const PrintSettings s;
  EXPECT_EQ(s.HeaderSize, 50);
  EXPECT_EQ(s.FooterSize, 50);
  EXPECT_EQ(s.LeftSize, 50);
  EXPECT_EQ(s.RightSize, 50);
  EXPECT_EQ(s.TitleSpacing, 10);
  EXPECT_EQ(s.RowSpacing, 0);
  EXPECT_EQ(s.ColumnSpacing, 0);
  EXPECT_EQ(s.Title, kPositionTopCenter);
  EXPECT_EQ(s.TitleLines, QStringList{QStringLiteral("Search result")});
  EXPECT_EQ(s.Date, kPositionNone);
  EXPECT_EQ(s.Time, kPositionNone);
  EXPECT_EQ(s.DateFormat, QStringLiteral("dd/mm/yyyy"));
  EXPECT_EQ(s.PageNr, kPositionBottomCenter);
  EXPECT_EQ(s.PagePrefix, QString());
  EXPECT_EQ(s.PageNumSep, QStringLiteral("/"));
  EXPECT_EQ(s.PageSuffix, QString());
  EXPECT_EQ(s.Borders, kBordersNone);
  EXPECT_EQ(s.BorderStyle, kBorderSolid);
  EXPECT_EQ(s.BorderColor, 0);
  EXPECT_EQ(s.FitToPage, kFitShrink);
  EXPECT_FALSE(s.Centered);
  EXPECT_FALSE(s.NoAutoSize);
  EXPECT_FALSE(s.NoAutoSizeRow);
  EXPECT_FALSE(s.UseDisplayFont);
  EXPECT_EQ(s.Orientation, kPortrait);
  for (const PrintFont* font : {&s.Font, &s.HeaderFont, &s.FooterFont}) {
    EXPECT_EQ(font->Name, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(font->Size, 8);
    EXPECT_EQ(font->Color, 0);
  }
  // The styles are checked outside the loop because they differ: the body font is plain, the two
  // others are bold.
  EXPECT_EQ(s.Font.Style, 0);
  EXPECT_EQ(s.HeaderFont.Style, kFontBold);
  EXPECT_EQ(s.FooterFont.Style, kFontBold);
}

// One key: how to change its field from the starting value, and the text the
// file must then hold under that key.
struct KeyCase {
  const char* Key;
  // Must set a value other than the starting one, or the round trip would prove nothing.
  std::function<void(PrintSettings&)> Change;
  const char* Stored;
};

// One row for each key, in the order the file must hold them, since the order test compares this
// list with the written section. A new key needs its row at the same position. Flags are stored as
// Y or N and colours as decimal numbers, for example 0x00FF00 as 65280. Font styles are sums of
// bits: italic and underline together give 6.
const std::vector<KeyCase>& KeyCases() {
  static const std::vector<KeyCase> cases = {
      {"ColumnSpacing", [](PrintSettings& s) { s.ColumnSpacing = 7; }, "7"},
      {"RowSpacing", [](PrintSettings& s) { s.RowSpacing = 3; }, "3"},
      {"TitleSpacing", [](PrintSettings& s) { s.TitleSpacing = 25; }, "25"},
      {"FixedHeight", [](PrintSettings& s) { s.FixedHeight = 12; }, "12"},
      {"FixedWidth", [](PrintSettings& s) { s.FixedWidth = 14; }, "14"},
      {"Centered", [](PrintSettings& s) { s.Centered = true; }, "Y"},
      {"NoAutoSize", [](PrintSettings& s) { s.NoAutoSize = true; }, "Y"},
      {"UseFixedHeight", [](PrintSettings& s) { s.UseFixedHeight = true; }, "Y"},
      {"UseFixedWidth", [](PrintSettings& s) { s.UseFixedWidth = true; }, "Y"},
      {"RepeatFixedRows", [](PrintSettings& s) { s.RepeatFixedRows = true; }, "Y"},
      {"RepeatFixedCols", [](PrintSettings& s) { s.RepeatFixedCols = true; }, "Y"},
      {"UseDisplFont", [](PrintSettings& s) { s.UseDisplayFont = true; }, "Y"},
      {"UseDefOrientation", [](PrintSettings& s) { s.UseDefOrientation = true; }, "Y"},
      {"Borders", [](PrintSettings& s) { s.Borders = kBordersAroundHorizontal; }, "7"},
      {"BorderColor", [](PrintSettings& s) { s.BorderColor = 0x0000FF; }, "255"},
      {"BorderStyle", [](PrintSettings& s) { s.BorderStyle = kBorderDashDotDot; }, "4"},
      {"Date", [](PrintSettings& s) { s.Date = kPositionTopLeft; }, "1"},
      {"PageNr", [](PrintSettings& s) { s.PageNr = kPositionBottomRight; }, "5"},
      {"Title", [](PrintSettings& s) { s.Title = kPositionNone; }, "0"},
      {"Time", [](PrintSettings& s) { s.Time = kPositionTopRight; }, "2"},
      {"DateFormat", [](PrintSettings& s) { s.DateFormat = QStringLiteral("yyyy-mm-dd"); },
       "yyyy-mm-dd"},
      {"TitleText", [](PrintSettings& s) { s.TitleText = QStringLiteral("Old title"); },
       "Old title"},
      {"FooterSize", [](PrintSettings& s) { s.FooterSize = 101; }, "101"},
      {"HeaderSize", [](PrintSettings& s) { s.HeaderSize = 102; }, "102"},
      {"LeftSize", [](PrintSettings& s) { s.LeftSize = 103; }, "103"},
      {"RightSize", [](PrintSettings& s) { s.RightSize = 104; }, "104"},
      {"FitToPage", [](PrintSettings& s) { s.FitToPage = kFitAlways; }, "3"},
      {"FontName", [](PrintSettings& s) { s.Font.Name = QStringLiteral("DejaVu Sans"); },
       "DejaVu Sans"},
      {"FontSize", [](PrintSettings& s) { s.Font.Size = 11; }, "11"},
      {"FontStyle", [](PrintSettings& s) { s.Font.Style = kFontItalic | kFontUnderline; }, "6"},
      {"FontColor", [](PrintSettings& s) { s.Font.Color = 0x00FF00; }, "65280"},
      {"HeaderFontName", [](PrintSettings& s) { s.HeaderFont.Name = QStringLiteral("Serif"); },
       "Serif"},
      {"HeaderFontSize", [](PrintSettings& s) { s.HeaderFont.Size = 14; }, "14"},
      {"HeaderFontStyle", [](PrintSettings& s) { s.HeaderFont.Style = kFontStrikeOut; }, "8"},
      {"HeaderFontColor", [](PrintSettings& s) { s.HeaderFont.Color = 0x800000; }, "8388608"},
      {"FooterFontName", [](PrintSettings& s) { s.FooterFont.Name = QStringLiteral("Mono"); },
       "Mono"},
      {"FooterFontSize", [](PrintSettings& s) { s.FooterFont.Size = 6; }, "6"},
      {"FooterFontStyle", [](PrintSettings& s) { s.FooterFont.Style = 0; }, "0"},
      {"FooterFontColor", [](PrintSettings& s) { s.FooterFont.Color = 0x808080; }, "8421504"},
      {"PageNumSep", [](PrintSettings& s) { s.PageNumSep = QStringLiteral("of"); }, "of"},
      {"PageSuffix", [](PrintSettings& s) { s.PageSuffix = QStringLiteral(")"); }, ")"},
      {"PagePrefix", [](PrintSettings& s) { s.PagePrefix = QStringLiteral("Page"); }, "Page"},
      {"Orientation", [](PrintSettings& s) { s.Orientation = kLandscape; }, "1"},
      {"TitleLines",
       [](PrintSettings& s) {
         // The two lines become one value joined by a backslash and the letter n, two characters
         // and not a real line feed, which would split the ini line.
         s.TitleLines = {QStringLiteral("Found files"), QStringLiteral("in /home")};
       },
       "Found files\\nin /home"},
      {"PrintGraphics", [](PrintSettings& s) { s.PrintGraphics = true; }, "Y"},
  };
  return cases;
}

TEST_F(PrintSettingsTest, TheSectionHoldsExactlyItsKeysInOrder) {
  // Saves untouched settings, so keys that still have their starting value must be written as
  // well.
  ASSERT_TRUE(SavePrintSettings(Ini(), PrintSettings()));
  QStringList written;
  for (const auto& [key, value] : SectionLines())
    written << key;
  QStringList expected;
  for (const KeyCase& c : KeyCases())
    expected << QLatin1String(c.Key);
  // Comparing whole lists finds a missing, additional, repeated or misplaced key in one step.
  EXPECT_EQ(written, expected);
  EXPECT_EQ(ValueOf(QStringLiteral("Centered")), QStringLiteral("N"));
  EXPECT_EQ(ValueOf(QStringLiteral("TitleLines")), QStringLiteral("Search result"));
  EXPECT_EQ(ValueOf(QStringLiteral("HeaderFontStyle")), QStringLiteral("1"));
}

// Each field alone: a key written under another name, or read into another
// field, shows here as a wrong text or a record that differs.
TEST_F(PrintSettingsTest, EveryKeyRoundTripsIntoItsOwnField) {
  for (const KeyCase& c : KeyCases()) {
    SCOPED_TRACE(c.Key);
    PrintSettings changed;
    c.Change(changed);
    // Fails if a row repeats the starting value, and also if the comparison of two records ignores
    // this field.
    ASSERT_NE(changed, PrintSettings());
    // The same file is used for every row, so each save must also put the previous row's key back
    // to its starting value; a leftover would show in the comparison with the loaded record.
    ASSERT_TRUE(SavePrintSettings(Ini(), changed));
    EXPECT_EQ(ValueOf(QLatin1String(c.Key)), QString::fromUtf8(c.Stored));
    PrintSettings loaded;
    EXPECT_TRUE(LoadPrintSettings(Ini(), loaded));
    EXPECT_EQ(loaded, changed);
  }
}

TEST_F(PrintSettingsTest, AllKeysChangedTogetherRoundTrip) {
  PrintSettings changed;
  // The rows change separate fields, so they can be applied one after another to the same record.
  for (const KeyCase& c : KeyCases())
    c.Change(changed);
  ASSERT_TRUE(SavePrintSettings(Ini(), changed));
  PrintSettings loaded;
  ASSERT_TRUE(LoadPrintSettings(Ini(), loaded));
  EXPECT_EQ(loaded, changed);
}

TEST_F(PrintSettingsTest, TitleLinesAreOneTextWithBackslashN) {
  EXPECT_EQ(EncodeTitleLines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
            QStringLiteral("a\\nb\\nc"));
  // A carriage return inside a line breaks it; a lone line feed is dropped.
  EXPECT_EQ(EncodeTitleLines({QStringLiteral("a\rb"), QStringLiteral("c\nd")}),
            QStringLiteral("a\\nb\\ncd"));
  // Two separators in a row enclose an empty line, which must be kept.
  EXPECT_EQ(DecodeTitleLines(QStringLiteral("x\\n\\ny")),
            QStringList({QStringLiteral("x"), QString(), QStringLiteral("y")}));
  // An empty text means no title lines at all, not one empty line.
  EXPECT_TRUE(DecodeTitleLines(QString()).isEmpty());
}

TEST_F(PrintSettingsTest, TextsKeepTheirSurroundingBlanksAndQuotes) {
  PrintSettings s;
  s.PagePrefix = QStringLiteral("Page ");
  s.PageNumSep = QStringLiteral(" of ");
  // A text that has quotes of its own must come back with them, so the loader must be able to tell
  // them from quotes added on saving.
  s.PageSuffix = QStringLiteral("\"quoted\"");
  s.TitleLines = {QStringLiteral("  indented"), QStringLiteral("last ")};
  ASSERT_TRUE(SavePrintSettings(Ini(), s));
  // The trailing blank is protected by quotes in the file.
  EXPECT_EQ(ValueOf(QStringLiteral("PagePrefix")), QStringLiteral("\"Page \""));
  PrintSettings loaded;
  ASSERT_TRUE(LoadPrintSettings(Ini(), loaded));
  EXPECT_EQ(loaded, s);
}

TEST_F(PrintSettingsTest, MissingFileChangesNothingAndIsCreatedAtTheFirstSave) {
  PrintSettings s;
  // A value other than the starting one, so that a load which reset the record would be noticed.
  s.LeftSize = 77;
  const PrintSettings before = s;
  EXPECT_FALSE(LoadPrintSettings(Ini(), s));
  EXPECT_EQ(s, before);
  ASSERT_TRUE(SavePrintSettings(Ini(), s));
  EXPECT_TRUE(QFile::exists(Ini()));
}

TEST_F(PrintSettingsTest, DamagedValuesKeepTheCurrentSettings) {
  // Only HeaderSize=120 and the lower-case NoAutoSize=y can be used. The others are negative, not
  // numeric, empty, or outside their range; FontStyle=16, for instance, lies above the style bits,
  // whose highest is 8. Each bad value must be passed over by itself without stopping the good
  // ones.
  WriteIni(
      "[Other]\r\nkeep=me\r\n"
      "[PRINTSETTINGS]\r\n"
      "LeftSize=-5\r\nRightSize=abc\r\nHeaderSize=120\r\n"
      "Borders=8\r\nTitle=-1\r\nPageNr=9\r\nOrientation=2\r\nFitToPage=4\r\n"
      "FontSize=0\r\nFontStyle=16\r\nFontName=\r\nCentered=maybe\r\nNoAutoSize=y\r\n"
      "BorderStyle=\r\n");
  PrintSettings s;
  // RightSize and Centered differ from their starting values and have bad entries in the file.
  // This shows that a bad entry keeps the current value and does not fall back to the starting
  // one.
  s.RightSize = 60;
  s.Centered = true;
  PrintSettings expected = s;
  expected.HeaderSize = 120;
  expected.NoAutoSize = true;
  // The result is true although many values were refused: it does not promise that each value was
  // usable.
  ASSERT_TRUE(LoadPrintSettings(Ini(), s));
  EXPECT_EQ(s, expected);

  // Saving keeps the other sections of the file.
  ASSERT_TRUE(SavePrintSettings(Ini(), s));
  EXPECT_TRUE(IniBytes().startsWith("[Other]\r\nkeep=me\r\n"));
  // The refused -5 is replaced on disk, because saving writes the value held in the record.
  EXPECT_EQ(ValueOf(QStringLiteral("LeftSize")), QStringLiteral("50"));
}

TEST_F(PrintSettingsTest, AFileWithoutTheSectionChangesNothing) {
  WriteIni("[Something]\r\nLeftSize=99\r\n");
  PrintSettings s;
  // A file that can be read but lacks the section still counts as loaded, unlike a missing file,
  // which gives false.
  EXPECT_TRUE(LoadPrintSettings(Ini(), s));
  EXPECT_EQ(s, PrintSettings());
}

TEST_F(PrintSettingsTest, AFailedWriteSaysWhy) {
  // A regular file stands where the path needs a folder. Nothing can be created below it, even by
  // root, so the failure does not depend on permissions.
  const QString blocked = dir_.filePath(QStringLiteral("file"));
  {
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QString error;
  EXPECT_FALSE(
      SavePrintSettings(blocked + QStringLiteral("/PrintOptions.ini"), PrintSettings(), &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace trawlix
