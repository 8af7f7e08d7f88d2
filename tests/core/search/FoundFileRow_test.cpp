// Result rows: the texts a match shows in each column, the size and date
// formats, and the paths file operations receive, with real files as the
// oracle for names that are not valid UTF-8.
#include "core/search/FoundFileRow.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "core/search/RowFixtures.h"
#include "engine/FindFile.h"
#include "platform/FileTimes.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

using testing::FormatWithExtensionColumn;
using testing::kKB;
using testing::MatchEntry;
using testing::PackedDosTime;

// Checks how a search match turns into the texts of a list row. MatchEntry builds a search record,
// MakeFoundFileRow joins it to a folder from MakeFoundFolder, and the column functions read the
// row together with a RowFormat. Size texts are tested in both directions: KBText writes them and
// SizeValue turns them back into a number that keeps their order. One test runs a real TFindFile
// search over a temporary tree, so raw name bytes are compared with a file on disk.
const QString kNbsp = QString(QChar(0x00A0));

// Size 0 matters here: a folder shown as if it were a file would read "0 KB", so the tests that
// expect the folder word would notice.
TSearchRec FolderEntry(const std::string& name) {
  return MatchEntry(name, 0, PackedDosTime(2021, 6, 1, 12, 0, 0), true);
}

// KBText counts started kilobytes, so 1025 bytes give 2 KB. It puts a separator before the last
// three digits and one more three digits further left, then stops: 1234567890 becomes
// 1234,567,890.
TEST(KBTextTest, RoundsUpAndGroupsAtMostTwice) {
  struct Case {
    const char* name;
    std::int64_t size;
    const char* text;
  };
  // INT64_MAX is 2^63 - 1 bytes, which rounds up to 2^53 = 9007199254740992 KB. Adding 1023 before
  // dividing would overflow at this size, so the case guards how the rounding is done.
  const Case cases[] = {
      {"empty file", 0, "0 KB"},
      {"one byte", 1, "1 KB"},
      {"exactly 1 KB", kKB, "1 KB"},
      {"one byte over", kKB + 1, "2 KB"},
      {"1536 bytes", 1536, "2 KB"},
      {"999 KB has no separator", 999 * kKB, "999 KB"},
      {"1 MB", 1048576, "1,024 KB"},
      {"12,345,678 KB", 12345678 * kKB, "12,345,678 KB"},
      {"123,456,789 KB", 123456789 * kKB, "123,456,789 KB"},
      {"ten digits keep four together", 1234567890 * kKB, "1234,567,890 KB"},
      {"5 GiB", 5 * kKB * kKB * kKB, "5,242,880 KB"},
      {"largest size", INT64_MAX, "9007199254,740,992 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KBText(c.size, ","), QString::fromLatin1(c.text));
  }
  // The locale's separator, whatever it is, takes the comma's place.
  EXPECT_EQ(KBText(12345678 * kKB, "."), "12.345.678 KB");
  EXPECT_EQ(KBText(1234 * kKB, kNbsp), "1" + kNbsp + "234 KB");
  EXPECT_EQ(KBText(1234 * kKB, ""), "1234 KB");
}

// SizeValue reads a separator as a zero digit, so "1,234 KB" gives 10234 and "2147,483,648 KB"
// gives 2147 0 483 0 648. The result serves for comparing sizes and is not the number of kilobytes
// once a separator appears. Folders give -1, below the 0 of an empty file.
TEST(SizeValueTest, ReadsShownSizesAndFolders) {
  struct Case {
    const char* name;
    QString text;
    QString separator;
    std::int64_t value;
  };
  const Case cases[] = {
      {"plain", "17 KB", ",", 17},
      {"separators read as zero", "1,234 KB", ",", 10234},
      {"folder word", "Folder", ",", -1},
      {"beyond 2^31 KB", "2147,483,648 KB", ",", 214704830648},
      {"beyond 2^32 KB, no separator", "4294967296 KB", "", 4294967296},
      {"not a number", "abc KB", ",", 0},
      {"space separator", "1" + kNbsp + "234 KB", kNbsp, 10234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SizeValue(c.text, "Folder", c.separator), c.value);
  }
  EXPECT_EQ(SizeValue("Ordner", "Ordner", ","), -1);
}

// Reading separators as zeros keeps the order because a longer text still gives a larger number:
// 999 stays 999 while "1,000" gives 10000, and "9,999" gives 90999 while "10,000" gives 100000.
TEST(SizeValueTest, KeepsTheOrderOfSizesAcrossEveryGroupingStep) {
  // Sizes around each point where a separator appears, up to beyond 2^31 KB.
  std::vector<std::int64_t> sizes;
  for (std::int64_t kilobytes :
       {0LL, 1LL, 999LL, 1000LL, 9999LL, 10000LL, 999999LL, 1000000LL, 99999999LL, 100000000LL,
        999999999LL, 1000000000LL, 2147483647LL, 2147483648LL, 99999999999LL, 100000000000LL})
    for (std::int64_t delta : {-1LL, 0LL, 1LL})
      if (kilobytes + delta >= 0) sizes.push_back((kilobytes + delta) * kKB);
  // Neighbours are compared below, so the list must be in order first. Duplicates remain, such as
  // 1 KB from both 0 + 1 and 1 + 0, and must give equal values.
  std::sort(sizes.begin(), sizes.end());
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    SCOPED_TRACE(sizes[i]);
    const auto before = SizeValue(KBText(sizes[i - 1], ","), "Folder", ",");
    const auto after = SizeValue(KBText(sizes[i], ","), "Folder", ",");
    if (sizes[i - 1] == sizes[i])
      EXPECT_EQ(before, after);
    else
      EXPECT_LT(before, after);
  }
}

TEST(FoundFileRowTest, ColumnTextsOfFilesAndFolders) {
  const auto folder = MakeFoundFolder("/data/Docs/");
  struct Case {
    const char* name;
    TSearchRec entry;
    bool extensionColumn;
    const char* caption;
    const char* extension;
    const char* sizeText;
    const char* fileName;
  };
  const Case cases[] = {
      {"last extension split off", MatchEntry("Archive.TAR.GZ", 1536), true, "Archive.TAR", "gz",
       "2 KB", "Archive.TAR.GZ"},
      {"whole name without the Ext column", MatchEntry("Archive.TAR.GZ", 1536), false,
       "Archive.TAR.GZ", "", "2 KB", "Archive.TAR.GZ"},
      {"no extension", MatchEntry("README", 0), true, "README", "", "0 KB", "README"},
      // A leading dot hides the file; it starts no extension.
      {"hidden file is all name", MatchEntry(".bashrc", 10), true, ".bashrc", "", "1 KB",
       ".bashrc"},
      {"hidden file with an extension", MatchEntry(".config.OLD", 10), true, ".config", "old",
       "1 KB", ".config.OLD"},
      {"trailing dot", MatchEntry("name.", 10), true, "name", "", "1 KB", "name."},
      {"folder keeps its dots", FolderEntry("my.folder"), true, "my.folder", "", "Folder",
       "my.folder"},
      {"folder without the Ext column", FolderEntry("src"), false, "src", "", "Folder", "src"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RowFormat format = FormatWithExtensionColumn(c.extensionColumn);
    // The row is built without a format, so the same row can be shown with or without the Ext
    // column when the setting changes.
    const FoundFileRow row = MakeFoundFileRow(folder, c.entry);
    EXPECT_EQ(Caption(row, format), QString::fromUtf8(c.caption));
    // The extension is shown in lower case, "GZ" as "gz", while the caption and the file name keep
    // the case of the entry.
    EXPECT_EQ(Extension(row, format), QString::fromUtf8(c.extension));
    EXPECT_EQ(Location(row), "/data/Docs/");
    EXPECT_EQ(SizeText(row, format), QString::fromUtf8(c.sizeText));
    EXPECT_EQ(RowFileName(row), QString::fromUtf8(c.fileName));
    EXPECT_EQ(RowFullPath(row), "/data/Docs/" + QString::fromUtf8(c.fileName));
    EXPECT_EQ(RowRawFullPath(row), std::string("/data/Docs/") + c.fileName);
    EXPECT_EQ(IsFolderRow(row), (c.entry.Attr & FILE_ATTRIBUTE_DIRECTORY) != 0);
  }
}

// Without the Ext column the later columns move down by one: index 1 is the location instead of
// the extension. A column number therefore has a meaning only together with its format.
TEST(FoundFileRowTest, ColumnsFollowTheExtensionColumnSetting) {
  const FoundFileRow row = MakeFoundFileRow(
      MakeFoundFolder("/d/"), MatchEntry("a.TXT", 2048, PackedDosTime(2020, 1, 2, 3, 4, 6)));
  const RowFormat with = FormatWithExtensionColumn(true);
  const RowFormat without = FormatWithExtensionColumn(false);
  EXPECT_EQ(ColumnCount(with), 5);
  EXPECT_EQ(ColumnCount(without), 4);
  const QStringList shownWith = {"a", "txt", "/d/", "2 KB", "02/01/2020 03:04:06"};
  const QStringList shownWithout = {"a.TXT", "/d/", "2 KB", "02/01/2020 03:04:06"};
  for (int column = 0; column < 5; ++column)
    EXPECT_EQ(ColumnText(row, with, column), shownWith[column]);
  for (int column = 0; column < 4; ++column)
    EXPECT_EQ(ColumnText(row, without, column), shownWithout[column]);
  EXPECT_EQ(ColumnText(row, with, 5), "");
}

TEST(FoundFileRowTest, TranslatedFolderWordAndSeparator) {
  RowFormat format = FormatWithExtensionColumn(true);
  format.FolderWord = "Ordner";
  format.ThousandsSeparator = ".";
  const auto folder = MakeFoundFolder("/x/");
  const FoundFileRow folderRow = MakeFoundFileRow(folder, FolderEntry("sub"));
  const FoundFileRow fileRow = MakeFoundFileRow(folder, MatchEntry("big.iso", 1048576));
  EXPECT_EQ(SizeText(folderRow, format), "Ordner");
  EXPECT_EQ(SizeText(fileRow, format), "1.024 KB");
  EXPECT_TRUE(IsFolderRow(folderRow));
  EXPECT_FALSE(IsFolderRow(fileRow));
}

// A time of exactly midnight is left out, so the date stands alone. A packed value without a valid
// day, whether 0 or 31 February, gives an empty text. DOS times store seconds in steps of two, so
// the cases use even seconds.
TEST(FoundFileRowTest, DateTextFromThePackedTime) {
  struct Case {
    const char* name;
    std::int32_t packed;
    const char* dateFormat;
    const char* timeFormat;
    const char* text;
  };
  const Case cases[] = {
      {"default formats", PackedDosTime(2023, 11, 5, 14, 7, 58), "dd/mm/yyyy", "hh:mm:ss",
       "05/11/2023 14:07:58"},
      {"midnight shows the date alone", PackedDosTime(2023, 11, 5, 0, 0, 0), "dd/mm/yyyy",
       "hh:mm:ss", "05/11/2023"},
      {"two seconds after midnight", PackedDosTime(2023, 11, 5, 0, 0, 2), "dd/mm/yyyy", "hh:mm:ss",
       "05/11/2023 00:00:02"},
      {"other formats", PackedDosTime(1999, 12, 31, 23, 59, 58), "yyyy-mm-dd", "hh.nn",
       "1999-12-31 23.59"},
      {"no date in the packed value", 0, "dd/mm/yyyy", "hh:mm:ss", ""},
      {"day 31 of February", PackedDosTime(2021, 2, 31, 1, 0, 0), "dd/mm/yyyy", "hh:mm:ss", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RowFormat format = FormatWithExtensionColumn(false);
    format.DateTimeFormats.ShortDateFormat = c.dateFormat;
    format.DateTimeFormats.DateSeparator = SeparatorOfFormat(c.dateFormat, '/');
    format.DateTimeFormats.LongTimeFormat = c.timeFormat;
    format.DateTimeFormats.TimeSeparator = SeparatorOfFormat(c.timeFormat, ':');
    const FoundFileRow row = MakeFoundFileRow(MakeFoundFolder("/"), MatchEntry("f", 1, c.packed));
    EXPECT_EQ(DateText(row, format), QString::fromLatin1(c.text));
  }
}

TEST(FoundFileRowTest, ExtensionTextIsCutAt255Characters) {
  // The name is 302 characters long; its extension of 300 is cut to 255 and lower-cased.
  const std::string name = "x." + std::string(300, 'E');
  const FoundFileRow row = MakeFoundFileRow(MakeFoundFolder("/"), MatchEntry(name, 1));
  EXPECT_EQ(Extension(row, FormatWithExtensionColumn(true)), QString(255, u'e'));
  EXPECT_EQ(RowRawFileName(row), name);  // the name itself is never cut
}

// A name that is not UTF-8 shows replacement characters but keeps its bytes
// for file operations: the row found by a real search opens the real file.
TEST(FoundFileRowTest, NonUtf8NameShowsDecodedAndOpensByRawBytes) {
  testing::TempTree tree;
  const std::string root = tree.Root();
  // 0xE9 opens a three-byte UTF-8 sequence but a blank follows, and 0xFF occurs nowhere in UTF-8,
  // so both bytes fail to decode.
  const std::string badName = "caf\xE9 \xFF.TXT";
  tree.File(badName, "12345");
  TFindFile findFile;
  findFile.Criteria.Files.Location = root;
  // The lower-case mask must find the upper-case ".TXT", and its star has to span the bytes that
  // do not decode.
  findFile.Criteria.Files.FileName = "*.txt";
  std::vector<FoundFileRow> rows;
  findFile.OnFileMatch = [&](TFindFile&, const std::string& folder, const TSearchRec& entry,
                             const TMatchInfo&) {
    rows.push_back(MakeFoundFileRow(MakeFoundFolder(folder), entry));
  };
  findFile.StartSearch();
  ASSERT_EQ(rows.size(), 1u);
  const FoundFileRow& row = rows[0];
  const RowFormat format = FormatWithExtensionColumn(true);

  EXPECT_TRUE(Caption(row, format).contains(QChar(0xFFFD)));
  EXPECT_TRUE(Caption(row, format).startsWith("caf"));
  EXPECT_EQ(Extension(row, format), "txt");
  EXPECT_EQ(SizeText(row, format), "1 KB");
  EXPECT_EQ(RowRawFullPath(row), root + badName);
  EXPECT_EQ(RowFullPathBytes(row).toStdString(), root + badName);

  // The decoded text names no file; the raw bytes name the one found.
  EXPECT_NE(RowFullPath(row).toStdString(), root + badName);
  const int fd = ::open(RowRawFullPath(row).c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  char buffer[8] = {};
  EXPECT_EQ(::read(fd, buffer, sizeof buffer), 5);
  ::close(fd);
}

// sizeof counts the row itself and not heap memory it may point to: at 64 bytes, a million rows
// take 64 MB before anything held on the heap. A new field counts against this limit.
TEST(FoundFileRowTest, RowStaysCompact) {
  // The list must hold a million rows in well under 400 bytes each.
  EXPECT_LE(sizeof(FoundFileRow), 64u);
}

}  // namespace
}  // namespace trawlix
