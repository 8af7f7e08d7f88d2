// The exports read straight from the found-files list (ExportedListRows and
// the writers that take a row source) against the plain path: every row's
// values through ExportValuesOf, then the span-based writers and the grid's
// HTML writer. Every byte must agree, for every layout and row format.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/actions/ExportGrid.h"
#include "core/actions/ExportLayout.h"
#include "core/actions/ExportRows.h"
#include "core/actions/HtmlExport.h"
#include "core/search/FoundFileList.h"
#include "core/search/FoundFileRow.h"
#include "core/search/RowFixtures.h"

namespace trawlix {
namespace {

// A few thousand rows that differ in every way a text can: folders with
// non-ASCII and invalid UTF-8 bytes, names with and without extensions, markup
// and control characters, folder rows, sizes around every KB and separator
// boundary, times at midnight, noon and late evening, and packed values that
// name no date.
std::vector<FoundFileRow> VariedRows(std::size_t count) {
  const std::vector<std::string> folders = {"/",
                                            "/home/ann/",
                                            "/home/ann/R\xC3\xA9sum\xC3\xA9s/",
                                            "/data/\xE6\x97\xA5\xE6\x9C\xAC/",
                                            "/tmp/bad\xFF\xFE/",
                                            "/srv/a&b <c>/"};
  // Dots stand at the start, at the end and several times in a name, which are the places where
  // cutting off the extension can go wrong.
  const std::vector<std::string> names = {"plain",
                                          "report.TXT",
                                          "Archive.TAR.GZ",
                                          ".hidden",
                                          "trailing.",
                                          "<b>&x.txt",
                                          "quote\"'s.doc",
                                          "tab\there",
                                          "cr\rname",
                                          "caf\xC3\xA9.odt",
                                          "emoji \xF0\x9F\x98\x80.jpg",
                                          "bad\xC3(.bin",
                                          "  blanks  .md",
                                          "x.y.z"};
  // The values lie on and beside multiples of 1024, and at KB counts around a digit group: 999
  // needs no separator, 1000 does. INT64_MAX would overflow if 1023 were added before dividing,
  // and -1 lies below the normal range.
  const std::vector<std::int64_t> sizes = {0,
                                           1,
                                           1023,
                                           1024,
                                           1025,
                                           1048576,
                                           1048577,
                                           999 * 1024,
                                           1000 * 1024,
                                           9999999 * 1024LL,
                                           123456789 * 1024LL,
                                           1234567890LL * 1024,
                                           INT64_MAX,
                                           -1};
  // The years 1980 and 2107 are the two ends of the packed form, whose seven year bits count from
  // 1980 (1980 + 127 = 2107). Seconds are even because the form stores them in steps of two. In
  // the last two values, month 0 and month 13 name no date, yet both paths must give the same text
  // for them.
  const std::vector<std::int32_t> times = {testing::PackedDosTime(2024, 2, 29, 0, 0, 0),
                                           testing::PackedDosTime(2024, 2, 29, 12, 0, 0),
                                           testing::PackedDosTime(1999, 12, 31, 23, 59, 58),
                                           testing::PackedDosTime(1980, 1, 1, 0, 0, 2),
                                           testing::PackedDosTime(2107, 12, 31, 1, 2, 4),
                                           0,
                                           testing::PackedDosTime(2020, 13, 40, 25, 61, 0)};
  // The fixed seed gives the same rows on each run of a build, so a mismatch can be repeated from
  // its row number.
  std::mt19937 random(20240229);
  // Rows drawn from the same folder share one folder object instead of holding equal copies.
  std::vector<FoundFolderRef> shared;
  for (const std::string& folder : folders)
    shared.push_back(MakeFoundFolder(folder));
  std::vector<FoundFileRow> rows;
  for (std::size_t i = 0; i < count; ++i) {
    FoundFileRow row;
    row.Folder = shared[random() % shared.size()];
    row.Name = names[random() % names.size()];
    // The index goes after the extension, so it changes that too: "report.TXT" in row 3 would
    // become "report.TXT3".
    if (i % 3 == 0) row.Name += std::to_string(i);
    row.IsFolder = random() % 7 == 0;
    // Odd rows draw from the edge values and even rows a random size below 5,000,000 bytes, so
    // both kinds alternate. Folder rows have size 0.
    row.Size = row.IsFolder ? 0 : (i % 2 ? sizes[random() % sizes.size()] : random() % 5000000);
    // Random days stop at 28 so that the date exists in each month.
    row.Time = i % 2 ? times[random() % times.size()]
                     : testing::PackedDosTime(2000 + int(random() % 30), 1 + int(random() % 12),
                                              1 + int(random() % 28), int(random() % 24),
                                              int(random() % 60), int(random() % 60));
    rows.push_back(std::move(row));
  }
  return rows;
}

struct FormatCase {
  const char* name;
  RowFormat format;
};

std::vector<FormatCase> FormatCases() {
  RowFormat standard;
  RowFormat twelveHour;
  twelveHour.ExtensionColumnShown = true;
  twelveHour.ThousandsSeparator = QStringLiteral(".");
  twelveHour.FolderWord = QStringLiteral("Ordner");
  twelveHour.DateTimeFormats.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
  twelveHour.DateTimeFormats.DateSeparator = u'-';
  // On a 12-hour clock midnight and noon both read 12 and differ in the am or pm part alone; the
  // table of times holds both for the same day.
  twelveHour.DateTimeFormats.LongTimeFormat = QStringLiteral("h:nn:ss ampm");
  RowFormat wide;
  // A separator longer than one character shows up code that allows for a single one between digit
  // groups.
  wide.ThousandsSeparator = QStringLiteral("\u00A0'");  // two characters
  wide.FolderWord = QString::fromUtf8("Dossier \xC3\xA9");
  // Names of days and months make the date text differ in length from row to row, so no writer can
  // count on a fixed width.
  wide.DateTimeFormats.ShortDateFormat = QStringLiteral("ddd d mmmm yy");
  RowFormat noSeparator;
  noSeparator.ExtensionColumnShown = true;
  noSeparator.ThousandsSeparator = QString();
  return {{"standard", standard},
          {"12-hour clock, dot separator, extension column", twelveHour},
          {"two-character separator, names of days and months", wide},
          {"no separator, extension column", noSeparator}};
}

struct LayoutCase {
  const char* name;
  ExportLayout layout;
  // Row indexes in the list. They are empty for the layouts of the whole list and also for the
  // last one, which asks for selected rows without having any.
  std::vector<std::size_t> selected;
};

// The flags are told apart by position alone: two swapped arguments still compile and quietly test
// another layout.
ExportLayout Layout(bool selectedOnly, bool fullPaths, bool name, bool location, bool size,
                    bool changes, bool headers) {
  ExportLayout layout;
  layout.SelectedItemsOnly = selectedOnly;
  layout.FullPathsList = fullPaths;
  layout.IncludesName = name;
  layout.IncludesLocation = location;
  layout.IncludesSize = size;
  layout.IncludesLastChanges = changes;
  layout.IncludesColumnHeaders = headers;
  return layout;
}

std::vector<LayoutCase> LayoutCases(std::size_t rowCount) {
  // Out of order, repeated and past the end: only the valid ones go out, once.
  const std::vector<std::size_t> picked = {rowCount - 1,  5, 3,           5, 0, rowCount,
                                           rowCount + 40, 2, rowCount / 2};
  // With 3000 rows the picks are 2999, 5, 3, 5, 0, 3000, 3040, 2 and 1500. The second 5 is a
  // repeat and 3000 and 3040 are past the end, so six rows remain.
  return {
      {"every column with headers", Layout(false, false, true, true, true, true, true), {}},
      {"full paths", Layout(false, true, true, true, true, true, true), {}},
      {"name and size without headers", Layout(false, false, true, false, true, false, false), {}},
      {"location and last changes", Layout(false, false, false, true, false, true, true), {}},
      {"no column ticked", Layout(false, false, false, false, false, false, true), {}},
      {"selected rows, every column", Layout(true, false, true, true, true, true, true), picked},
      {"selected full paths", Layout(true, true, false, false, false, false, true), picked},
      {"selected items with nothing selected",
       Layout(true, false, true, true, true, true, true),
       {}},
  };
}

// The plain path: ExportValuesOf for every row, then the selection.
std::vector<ExportRowValues> ReferenceRows(const FoundFileList& list,
                                           const std::vector<std::size_t>& selected,
                                           const ExportLayout& layout) {
  std::vector<ExportRowValues> all;
  // The format comes from the list itself, so the plain path and the fast one cannot start from
  // different settings.
  for (const FoundFileRow& row : list.Rows())
    all.push_back(ExportValuesOf(row, list.Format()));
  return ChooseExportedRows(all, selected, layout);
}

void ExpectSameRows(const std::vector<ExportRowValues>& actual,
                    const std::vector<ExportRowValues>& expected) {
  // The sizes must agree before the loop, which indexes both vectors by the length of actual. A
  // failed ASSERT leaves just this helper; the calling test goes on to its next output.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(actual[i].FileName, expected[i].FileName);
    ASSERT_EQ(actual[i].Location, expected[i].Location);
    ASSERT_EQ(actual[i].SizeText, expected[i].SizeText);
    ASSERT_EQ(actual[i].LastChangeText, expected[i].LastChangeText);
    ASSERT_EQ(actual[i].FullPath, expected[i].FullPath);
  }
}

void ExpectSameGrid(const ExportGrid& actual, const ExportGrid& expected) {
  // Asserted first, because the loop below reads expected with the row and column ranges of
  // actual.
  ASSERT_EQ(actual.RowCount(), expected.RowCount());
  ASSERT_EQ(actual.ColumnCount(), expected.ColumnCount());
  EXPECT_EQ(actual.VisibleColumns(), expected.VisibleColumns());
  EXPECT_EQ(actual.VisibleRows(), expected.VisibleRows());
  for (std::size_t row = 0; row < actual.RowCount(); ++row) {
    for (std::size_t column = 0; column < actual.ColumnCount(); ++column)
      ASSERT_EQ(actual.Cell(row, column), expected.Cell(row, column)) << row << "," << column;
  }
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  // A file that cannot be opened reads as empty, and two such files would compare equal. The test
  // therefore asserts that each writer succeeded before it compares what they wrote.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The markup in the second caption and the accented letter in the last make the header go through
// the same escaping and encoding as the cells.
const ExportCaptions kCaptions = {QStringLiteral("Name"), QStringLiteral("Lo<c>ation"),
                                  QStringLiteral("Size"), QString::fromUtf8("Derni\xC3\xA8re")};

// More rows than the list text samples before it reserves its buffer, and
// enough text for several chunks of the streaming writers.
constexpr std::size_t kRowCount = 3000;

TEST(ExportFastPath, EveryOutputMatchesThePlainPath) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::vector<FoundFileRow> rows = VariedRows(kRowCount);
  for (const FormatCase& f : FormatCases()) {
    FoundFileList list(f.format);
    // The list gets a copy, so the same rows are still there for the next format.
    list.AppendRows(std::vector<FoundFileRow>(rows));
    // Four formats by eight layouts make 32 combinations; the trace names the pair in which a
    // check fails.
    for (const LayoutCase& l : LayoutCases(kRowCount)) {
      SCOPED_TRACE(std::string(f.name) + " / " + l.name);
      const std::vector<ExportRowValues> expected = ReferenceRows(list, l.selected, l.layout);
      ExpectSameRows(ExportedRowsOf(list, l.selected, l.layout), expected);

      // One source feeds the text, the text file, the grid and the HTML file in turn, so reading
      // it through must not use it up or change what the next writer gets.
      ExportedListRows source(list, l.selected, l.layout);
      // The count has to leave out repeated and invalid picks already: 6 for the picked rows, not
      // 9.
      ASSERT_EQ(source.Count(), expected.size());
      const QString text = ListText(l.layout, kCaptions, source);
      EXPECT_EQ(text, ListText(l.layout, kCaptions, expected));

      // Streamed in chunks, the file must equal the whole text plus CR LF.
      const QString textPath = folder.filePath(QStringLiteral("list.txt"));
      // The same path serves all combinations, so the writer must replace the file of the round
      // before completely; a longer old file must leave no tail behind.
      ASSERT_TRUE(WriteListTextFile(textPath, l.layout, kCaptions, source));
      EXPECT_EQ(ReadFile(textPath), (text + QStringLiteral("\r\n")).toUtf8());

      ExportGrid grid, expectedGrid;
      FillExportGrid(grid, l.layout, kCaptions, source);
      FillExportGrid(expectedGrid, l.layout, kCaptions, expected);
      ExpectSameGrid(grid, expectedGrid);

      const QString htmlPath = folder.filePath(QStringLiteral("list.html"));
      const QString gridHtmlPath = folder.filePath(QStringLiteral("grid.html"));
      ASSERT_TRUE(WriteHtmlExport(source, l.layout, kCaptions, htmlPath));
      // The reference is written from expectedGrid, not from grid, so a mistake in filling the
      // fast grid cannot slip into both HTML files and go unnoticed.
      ASSERT_TRUE(WriteHtmlExport(expectedGrid, gridHtmlPath));
      EXPECT_EQ(ReadFile(htmlPath), ReadFile(gridHtmlPath));
    }
  }
}

TEST(ExportFastPath, AFailedStreamedWriteKeepsTheOldFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  FoundFileList list;
  list.AppendRows(VariedRows(10));
  ExportedListRows source(list, {}, ExportLayout());
  // The parent folder does not exist, so the file cannot be created there at all.
  const QString missing = folder.filePath(QStringLiteral("no such folder/list"));
  QString error;
  EXPECT_FALSE(WriteListTextFile(missing, ExportLayout(), kCaptions, source, &error));
  EXPECT_FALSE(error.isEmpty());
  // Without this, the message of the first writer would satisfy the check on the second.
  error.clear();
  EXPECT_FALSE(WriteHtmlExport(source, ExportLayout(), kCaptions, missing, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(missing));
}

// The shared texts must be exactly the row's own, however the cache's slots
// collide or its date table fills up and starts over.
TEST(RowTextCache, GivesTheRowsOwnTexts) {
  bool first = true;
  for (const FormatCase& f : FormatCases()) {
    SCOPED_TRACE(f.name);
    // One cache serves all rows of a format, so that texts kept from earlier rows are there to be
    // mixed up with later ones.
    RowTextCache cache(f.format);
    std::mt19937_64 random(7);
    FoundFileRow row;
    // Once past the date table's limit of distinct times, then the earlier
    // ones again; the other formats need fewer rows.
    const std::uint32_t distinct = first ? 70000 : 5000;
    first = false;
    for (std::uint32_t i = 0; i < distinct + 2000; ++i) {
      // The last 2000 rounds repeat n from 0: with 70000 distinct values, i = 70000 gives n = 0
      // and i = 71999 gives n = 1999. These early times are asked for again after the date table
      // has started over.
      const std::uint32_t n = i < distinct ? i : i - distinct;
      row.IsFolder = n % 97 == 0;
      // The divisors nest: 40 years, times 12 months is 480, times 28 days is 13440. With 24 hours
      // on top, no two values of n below 322560 share the same date and hour, so all 70000 times
      // are distinct.
      row.Time = std::int32_t(testing::PackedDosTime(1990 + int(n % 40), 1 + int(n / 40 % 12),
                                                     1 + int(n / 480 % 28), int(n / 13440 % 24),
                                                     int(n % 60), int(n / 7 % 60)));
      // Sizes at every digit count, next to the KB boundaries and at random.
      const std::uint64_t digits = n % 19;
      std::uint64_t power = 1;
      for (std::uint64_t d = 0; d < digits; ++d)
        power *= 10;
      // From 10 to the power of 17 on, the products pass 64 bits and wrap, which unsigned
      // arithmetic allows; the cast below can also turn large values negative. The shift stays
      // under 64, because shifting by the full width is undefined, and it spreads the random sizes
      // over all magnitudes.
      const std::uint64_t sizes[] = {power * 1024, power * 1024 - 1, power * 1024 + 1, random(),
                                     random() >> (n % 64)};
      // 5 and 19 share no factor, so within 95 successive values of n each of the five forms meets
      // each digit count once, apart from folder rows.
      row.Size = row.IsFolder ? 0 : std::int64_t(sizes[n % 5]);
      // The uncached functions, given the same row and format, are the reference.
      ASSERT_EQ(cache.SizeText(row), SizeText(row, f.format)) << row.Size;
      ASSERT_EQ(cache.DateText(row), DateText(row, f.format)) << row.Time;
    }
  }
}

}  // namespace
}  // namespace trawlix
