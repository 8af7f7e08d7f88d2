// List text for the clipboard and the text file, the export grid's filling,
// and the rows an export takes from the found-files list.
#include "core/actions/ExportLayout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/actions/ExportFixtures.h"
#include "core/actions/ExportGrid.h"
#include "core/actions/ExportRows.h"

namespace trawlix {
namespace {

using testing::Columns;
using testing::EnglishCaptions;
using testing::FullPaths;
using testing::Row;
using testing::VisibleCells;

// The rows differ where the output could go wrong: a date with and without a time, a size with a
// comma in it, and a folder whose last-changes text is empty.
std::vector<ExportRowValues> ThreeRows() {
  return {Row("/a/", "one.txt", "1 KB", "01/01/2024 10:00:00"),
          Row("/a/b/", "two.doc", "2,048 KB", "02/02/2024"), Row("/c/", "three", "Folder", "")};
}

// Compares whole strings, so a missing tab, an extra line end or a stray header fails a case.
TEST(ListText, IsExactForEveryLayout) {
  struct Case {
    const char* name;
    ExportLayout layout;
    std::vector<ExportRowValues> rows;
    QString expected;
  };
  // Tabs stand between cells and each line ends in CR LF, the last one too. An empty last value
  // keeps its tab, as in "three\t/c/\tFolder\t\r\n", so the columns stay aligned. With no column
  // ticked the header line is dropped although its box is on, and three rows give three bare line
  // ends.
  const Case cases[] = {
      {"name and size with headers", Columns(true, false, true, false), ThreeRows(),
       "Name\tSize\r\none.txt\t1 KB\r\ntwo.doc\t2,048 KB\r\nthree\tFolder\r\n"},
      {"all columns without headers", Columns(true, true, true, true, false), ThreeRows(),
       "one.txt\t/a/\t1 KB\t01/01/2024 10:00:00\r\ntwo.doc\t/a/b/\t2,048 KB\t02/02/2024\r\n"
       "three\t/c/\tFolder\t\r\n"},
      {"last changes alone keeps an empty value", Columns(false, false, false, true), ThreeRows(),
       "Last changes\r\n01/01/2024 10:00:00\r\n02/02/2024\r\n\r\n"},
      {"full paths ignore the header box", FullPaths(), ThreeRows(),
       "/a/one.txt\r\n/a/b/two.doc\r\n/c/three\r\n"},
      {"no column ticked gives empty lines and no header", Columns(false, false, false, false),
       ThreeRows(), "\r\n\r\n\r\n"},
      {"no rows leaves the header alone",
       Columns(true, true, false, false),
       {},
       "Name\tLocation\r\n"},
      {"no rows and no header is empty", Columns(true, true, true, true, false), {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ListText(c.layout, EnglishCaptions(), c.rows), c.expected);
  }
}

TEST(ListText, FullPathIsLocationFollowedByName) {
  // The full-paths line is built from location and name, not from the row's
  // full path, so both must agree for it to name the file.
  ExportRowValues row = Row("/x/", "y.txt", "", "");
  // Row() had set the full path to "/x/y.txt"; making the two disagree shows which of them the
  // text is built from.
  row.FullPath = "/elsewhere/y.txt";
  EXPECT_EQ(ListText(FullPaths(), EnglishCaptions(), {&row, 1}), "/x/y.txt\r\n");
}

// With the extension column shown, the captions after Name sit one place further on: Location
// moves from index 1 to index 2. Both lists must therefore give the same four captions.
TEST(CaptionsFromListColumns, SkipsTheExtensionColumn) {
  const QStringList withExtension = {"Name", "Ext", "Location", "Size", "Last changes"};
  const QStringList without = {"Name", "Location", "Size", "Last changes"};
  for (const auto& [columns, shown] : {std::pair{withExtension, true}, std::pair{without, false}}) {
    SCOPED_TRACE(shown ? "extension column shown" : "extension column hidden");
    const ExportCaptions captions = CaptionsFromListColumns(columns, shown);
    EXPECT_EQ(captions.Name, "Name");
    EXPECT_EQ(captions.Location, "Location");
    EXPECT_EQ(captions.Size, "Size");
    EXPECT_EQ(captions.LastChanges, "Last changes");
  }
  // A list too short to have a size column gives an empty caption instead of reading past its end.
  EXPECT_EQ(CaptionsFromListColumns({"Name"}, false).Size, QString());
}

// A selection is treated as a set of row indexes, not as an order to export in.
TEST(ChooseExportedRows, KeepsListOrderForSelections) {
  const std::vector<ExportRowValues> rows = ThreeRows();
  ExportLayout layout;
  // A new layout has SelectedItemsOnly off, so the empty selection is ignored and all three rows
  // are taken.
  EXPECT_EQ(ChooseExportedRows(rows, {}, layout).size(), 3u);

  layout.SelectedItemsOnly = true;
  // Index 2 appears twice but is taken once, and 99 lies past the last row and is dropped. That
  // leaves rows 0 and 2 in list order, "one.txt" before "three", although 2 was selected first.
  const std::vector<std::size_t> selection = {2, 0, 2, 99};
  const std::vector<ExportRowValues> chosen = ChooseExportedRows(rows, selection, layout);
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0].FileName, "one.txt");
  EXPECT_EQ(chosen[1].FileName, "three");
  // With SelectedItemsOnly on, an empty selection exports nothing; it does not fall back to the
  // whole list.
  EXPECT_TRUE(ChooseExportedRows(rows, {}, layout).empty());
}

// Each test gets a fresh temporary folder, which is deleted together with the fixture, so file
// names can repeat between tests.
class ListTextFile : public ::testing::Test {
 protected:
  QString PathOf(const QString& name) const { return QDir(folder_.path()).filePath(name); }
  QTemporaryDir folder_;
};

// The file holds what ListText returns plus one more CR LF. The awkward rows bring in non-ASCII
// names, which makes the UTF-8 comparison meaningful.
TEST_F(ListTextFile, HoldsTheTextAndOneMoreLineEndAsUtf8) {
  const std::vector<ExportRowValues> rows = testing::AwkwardRows();
  for (const ExportLayout& layout :
       {Columns(true, false, true, false), FullPaths(), Columns(false, false, false, false)}) {
    // The path is the same for each layout, so the second and third rounds also write over an
    // existing file.
    const QString path = PathOf("list.txt");
    QString error;
    ASSERT_TRUE(WriteListTextFile(path, layout, EnglishCaptions(), rows, &error))
        << error.toStdString();
    const QByteArray bytes = testing::ReadBytes(path);
    EXPECT_EQ(bytes, (ListText(layout, EnglishCaptions(), rows) + "\r\n").toUtf8());
    // These three bytes are the UTF-8 byte order mark, which the file must not start with.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // The last row's own line end and the added one make two. With no columns, the five rows give
    // five bare line ends and the file six.
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n"));
  }
}

// Without rows, the first layout still writes its header line and then the extra line end. Full
// paths have no header, so ListText is empty and the file is just two bytes.
TEST_F(ListTextFile, EmptySelectionGivesHeaderOrJustALineEnd) {
  const QString path = PathOf("empty.txt");
  ASSERT_TRUE(WriteListTextFile(path, Columns(true, false, true, false), EnglishCaptions(), {}));
  EXPECT_EQ(testing::ReadBytes(path), "Name\tSize\r\n\r\n");
  ASSERT_TRUE(WriteListTextFile(path, FullPaths(), EnglishCaptions(), {}));
  EXPECT_EQ(testing::ReadBytes(path), "\r\n");
}

TEST_F(ListTextFile, ReplacesAnExistingFileWhole) {
  const QString path = PathOf("old.txt");
  // The old file is 10000 bytes and the new text 38, so any part of the old content left behind
  // would show in the comparison.
  ASSERT_TRUE(testing::WriteBytes(path, QByteArray(10000, 'x')));
  const std::vector<ExportRowValues> rows = ThreeRows();
  ASSERT_TRUE(WriteListTextFile(path, FullPaths(), EnglishCaptions(), rows));
  EXPECT_EQ(testing::ReadBytes(path), "/a/one.txt\r\n/a/b/two.doc\r\n/c/three\r\n\r\n");
}

TEST_F(ListTextFile, FailureIsReportedAndLeavesTheOldFile) {
  QString error;
  // The parent folders do not exist and are not created for the export; the error text has to
  // contain the file name.
  EXPECT_FALSE(WriteListTextFile(PathOf("missing/folder/list.txt"), FullPaths(), EnglishCaptions(),
                                 ThreeRows(), &error));
  EXPECT_TRUE(error.contains("list.txt")) << error.toStdString();

  // Permission bits do not stop root, so the write below would succeed. The missing-folder check
  // above has already run by then.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const QString path = PathOf("kept.txt");
  ASSERT_TRUE(testing::WriteBytes(path, "precious"));
  // Only the folder loses its write permission; kept.txt itself stays writable. A writer that
  // opened the old file in place would succeed and destroy it, so the failure expected here
  // depends on the writer having to create a new file in the folder first.
  QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::ExeOwner);
  error.clear();
  EXPECT_FALSE(WriteListTextFile(path, FullPaths(), EnglishCaptions(), ThreeRows(), &error));
  // Write permission has to come back before the fixture goes, or the temporary folder could not
  // be emptied. The check above is an EXPECT and not an ASSERT so that this line runs even when it
  // fails.
  QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(testing::ReadBytes(path), "precious");
}

// The layout decides what is hidden, not what is stored: the grid gets the same size and the same
// full paths in each case.
TEST(FillExportGrid, ShowsExactlyTheChosenCells) {
  struct Case {
    const char* name;
    ExportLayout layout;
    std::vector<QStringList> expected;
  };
  // With no column ticked, four rows stay visible without cells, the header row among them. This
  // differs from ListText, which drops the header then.
  const Case cases[] = {
      {"name and size with headers",
       Columns(true, false, true, false),
       {{"Name", "Size"}, {"one.txt", "1 KB"}, {"two.doc", "2,048 KB"}, {"three", "Folder"}}},
      {"location and last changes without headers",
       Columns(false, true, false, true, false),
       {{"/a/", "01/01/2024 10:00:00"}, {"/a/b/", "02/02/2024"}, {"/c/", ""}}},
      {"full paths hide the header too",
       FullPaths(),
       {{"/a/one.txt"}, {"/a/b/two.doc"}, {"/c/three"}}},
      {"no column ticked", Columns(false, false, false, false), {{}, {}, {}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExportGrid grid;
    FillExportGrid(grid, c.layout, EnglishCaptions(), ThreeRows());
    // One header row and three data rows, counted whether or not the header is hidden.
    EXPECT_EQ(grid.RowCount(), 4u);
    EXPECT_EQ(grid.ColumnCount(), kExportGridColumns);
    EXPECT_EQ(VisibleCells(grid), c.expected);
    // Column 4 holds the full paths and has no caption, so its header cell is empty.
    EXPECT_EQ(grid.Cell(0, 4), QString());
    // Row 0 is the header, so the second file is in row 2. Its full path is there even when the
    // layout hides the column.
    EXPECT_EQ(grid.Cell(2, 4), "/a/b/two.doc");
  }
}

// The first filling hides the header row and shows paths only; the second must bring back the
// header and the four ordinary columns, and shrink the grid from four rows to two.
TEST(FillExportGrid, RefillingForgetsThePreviousExport) {
  ExportGrid grid;
  FillExportGrid(grid, FullPaths(), EnglishCaptions(), ThreeRows());
  const std::vector<ExportRowValues> one = {Row("/z/", "only.txt", "3 KB", "")};
  FillExportGrid(grid, Columns(true, true, true, true), EnglishCaptions(), one);
  EXPECT_EQ(VisibleCells(grid),
            (std::vector<QStringList>{{"Name", "Location", "Size", "Last changes"},
                                      {"only.txt", "/z/", "3 KB", ""}}));
  EXPECT_EQ(grid.Cell(2, 0), QString());  // beyond the new size
}

TEST(ExportGrid, ResizingKeepsCellsAndVisibility) {
  ExportGrid grid;
  grid.SetSize(2, 2);
  grid.SetCell(1, 1, "kept");
  grid.HideColumn(0);
  // Growing the grid must keep the stored text and the hidden column 0, while the added column 2
  // starts out visible.
  grid.SetSize(3, 3);
  EXPECT_EQ(grid.Cell(1, 1), "kept");
  EXPECT_TRUE(grid.IsColumnHidden(0));
  EXPECT_FALSE(grid.IsColumnHidden(2));
  // Setting a cell or hiding a row outside the 3 by 3 grid does nothing and does not enlarge it.
  // Reading there gives an empty string, and the count below stays at three rows.
  grid.SetCell(9, 9, "ignored");
  grid.HideRow(9);
  EXPECT_EQ(grid.Cell(9, 9), QString());
  EXPECT_EQ(grid.VisibleRowCount(), 3u);
}

TEST(ExportedRowsOf, ReadsRowsThroughTheListAccessors) {
  RowFormat format;
  // The extension column is switched on because it is the setting in which an exported name could
  // lose its extension.
  format.ExtensionColumnShown = true;
  FoundFileList list(format);
  // The size goes into both size fields of the record so that they agree, whichever one is read.
  auto entry = [](const char* name, std::uint32_t attributes, std::uint32_t size) {
    TSearchRec rec;
    rec.Name = name;
    rec.Attr = attributes;
    rec.Size = size;
    rec.FindData.nFileSizeLow = size;
    return rec;
  };
  list.Append("/srv/", entry("Archive.TAR.GZ", 0x20, 1536));
  list.Append("/srv/", entry("sub", 0x10, 0));
  list.Append("/srv/x/", entry("plain", 0x20, 0));

  ExportLayout layout;
  const std::vector<ExportRowValues> all = ExportedRowsOf(list, {}, layout);
  ASSERT_EQ(all.size(), 3u);
  // The name keeps its real extension: the export names the file on disk.
  EXPECT_EQ(all[0].FileName, RowFileName(list.Row(0)));
  EXPECT_EQ(all[0].FullPath, "/srv/" + RowFileName(list.Row(0)));
  // 1536 bytes are 1.5 KB, and the text shows whole kilobytes, here 2.
  EXPECT_EQ(all[0].SizeText, "2 KB");
  EXPECT_EQ(all[1].SizeText, "Folder");
  EXPECT_EQ(all[2].Location, "/srv/x/");

  layout.SelectedItemsOnly = true;
  // Index 7 is past the end and dropped. The other two come out in list order, so "plain", row 2,
  // is second although it was selected first.
  const std::vector<std::size_t> selection = {2, 7, 0};
  const std::vector<ExportRowValues> chosen = ExportedRowsOf(list, selection, layout);
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[1].FileName, "plain");
}

}  // namespace
}  // namespace trawlix
