// The HTML export read back by python3's HTML parser: exactly the visible
// cells, in order, with every character of the names intact.
#include "core/actions/HtmlExport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "core/actions/ExportFixtures.h"
#include "core/actions/ExportGrid.h"

namespace trawlix {
namespace {

using testing::AwkwardRows;
using testing::EnglishCaptions;
using testing::VisibleCells;

// Prints {"charset": ..., "rows": [[cell, ...], ...]} for the document given.
constexpr char kTableReader[] = R"PY(
import html.parser, json, sys

class TableReader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell, self.charset = [], None, None
    def handle_starttag(self, tag, attrs):
        if tag == "meta":
            self.charset = dict(attrs).get("charset", self.charset)
        elif tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.cell = ""
    def handle_endtag(self, tag):
        if tag in ("td", "th"):
            self.rows[-1].append(self.cell)
            self.cell = None
    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data

raw = open(sys.argv[1], "rb").read()
reader = TableReader()
reader.feed(raw.decode("utf-8"))
reader.close()
json.dump({"charset": reader.charset, "rows": reader.rows}, sys.stdout)
)PY";

// Sends each grid through the writer and then through a separate HTML parser, so the tests compare
// what a reader of the page would get and not how the markup is spelled.
class HtmlExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    python_ = testing::PythonWith("html.parser");
    // Skipping in SetUp also keeps the test body from running, so the tests can rely on python_
    // and script_ being set.
    if (python_.isEmpty()) GTEST_SKIP() << "python3 is needed to read the HTML back";
    script_ = QDir(folder_.path()).filePath("read_table.py");
    ASSERT_TRUE(testing::WriteBytes(script_, kTableReader));
  }

  // Writes the grid and parses it back.
  QJsonObject WriteAndParse(const ExportGrid& grid) {
    // The name is fixed, so each call replaces the last export, and a test can open the file again
    // afterwards to look at its raw bytes.
    const QString path = QDir(folder_.path()).filePath("Trawlix.html");
    QString error;
    EXPECT_TRUE(WriteHtmlExport(grid, path, &error)) << error.toStdString();
    const testing::ProcessResult result = testing::RunProgram(python_, {script_, path});
    // If the script fails, its output is no valid JSON and the object below is empty, which reads
    // as a table without rows. This check is what tells that apart from a table that is rightly
    // empty.
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return QJsonDocument::fromJson(result.out).object();
  }

  static std::vector<QStringList> RowsOf(const QJsonObject& document) {
    return testing::TextRows(document["rows"]);
  }

  // Holds both the reader script and the exported page, and is deleted with the fixture.
  QTemporaryDir folder_;
  QString python_;
  QString script_;
};

// The grid's own visible cells are the expected result, so hidden rows and columns must be missing
// from the page, and blanks, tabs and quotes in names must come back unchanged.
TEST_F(HtmlExportTest, HoldsExactlyTheVisibleCellsAsText) {
  const std::vector<ExportRowValues> rows = AwkwardRows();
  for (const testing::NamedLayout& c : testing::SampleLayouts()) {
    SCOPED_TRACE(c.name);
    ExportGrid grid;
    FillExportGrid(grid, c.layout, EnglishCaptions(), rows);
    const QJsonObject document = WriteAndParse(grid);
    EXPECT_EQ(document["charset"].toString().toLower(), "utf-8");
    EXPECT_EQ(RowsOf(document), VisibleCells(grid));
  }
}

TEST_F(HtmlExportTest, MarkupInANameStaysText) {
  ExportGrid grid;
  grid.SetSize(1, 1);
  grid.SetCell(0, 0, "<b>&x.txt");
  EXPECT_EQ(RowsOf(WriteAndParse(grid)), (std::vector<QStringList>{{"<b>&x.txt"}}));
  EXPECT_EQ(EscapeHtmlText("<b>&x.txt"), "&lt;b&gt;&amp;x.txt");

  // Looks at the raw bytes as well: the name may appear only in its escaped form, and the page
  // must declare its character set.
  const QByteArray bytes = testing::ReadBytes(QDir(folder_.path()).filePath("Trawlix.html"));
  EXPECT_FALSE(bytes.contains("<b>"));
  EXPECT_TRUE(bytes.contains("<meta charset=\"utf-8\">"));
}

TEST_F(HtmlExportTest, EmptyGridGivesAnEmptyTable) {
  ExportGrid grid;
  // The only row is hidden, as for an export with neither header nor files, so the page may not
  // contain even an empty table row.
  grid.SetSize(1, 5);
  grid.HideRow(0);
  EXPECT_TRUE(RowsOf(WriteAndParse(grid)).empty());
}

TEST_F(HtmlExportTest, FailureIsReportedAndLeavesTheOldFile) {
  ExportGrid grid;
  // One blank cell is enough, since only the writing itself is meant to fail.
  grid.SetSize(1, 1);
  QString error;
  EXPECT_FALSE(WriteHtmlExport(grid, QDir(folder_.path()).filePath("no/such/dir.html"), &error));
  EXPECT_TRUE(error.contains("dir.html")) << error.toStdString();
  // A folder where the file should go cannot be replaced by it.
  const QString folderPath = QDir(folder_.path()).filePath("taken.html");
  // The folder takes the exact path of the export, so the write must fail and the folder must
  // still be there afterwards.
  ASSERT_TRUE(QDir().mkpath(folderPath));
  EXPECT_FALSE(WriteHtmlExport(grid, folderPath, &error));
  EXPECT_TRUE(QFileInfo(folderPath).isDir());
}

}  // namespace
}  // namespace trawlix
