// The .xls export read back by python3-xlrd and opened by LibreOffice: every
// visible cell in order, non-ASCII names intact, long lists continued on
// further worksheets without losing a row; and the compound-file container
// read back by xlrd's own container reader, including files large enough to
// need extra allocation-table sectors.
#include "core/actions/XlsExport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <random>

#include "core/actions/CompoundFile.h"
#include "core/actions/ExportFile.h"
#include "core/actions/ExportFixtures.h"
#include "core/actions/ExportGrid.h"

namespace trawlix {
namespace {

using testing::AwkwardRows;
using testing::Columns;
using testing::EnglishCaptions;
using testing::VisibleCells;

using Sheet = std::vector<QStringList>;
struct Workbook {
  QStringList names;
  std::vector<Sheet> sheets;
};

// Prints {"names": [...], "sheets": [[[cell, ...], ...], ...]} for a workbook.
constexpr char kWorkbookReader[] = R"PY(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
sheets = []
for sheet in book.sheets():
    rows = []
    for r in range(sheet.nrows):
        row = []
        for value in sheet.row_values(r):
            if not isinstance(value, str):
                raise SystemExit("cell %r in %s row %d is not text" % (value, sheet.name, r))
            row.append(value)
        rows.append(row)
    sheets.append(rows)
json.dump({"names": book.sheet_names(), "sheets": sheets}, sys.stdout)
)PY";

// Prints the SHA-256 of the named stream of a compound file.
constexpr char kStreamReader[] = R"PY(
import hashlib, sys
from xlrd import compdoc
doc = compdoc.CompDoc(open(sys.argv[1], "rb").read(), logfile=sys.stderr)
stream = doc.get_named_stream(sys.argv[2])
print(len(stream), hashlib.sha256(stream).hexdigest())
)PY";

// Cells past the last non-empty one in a row, and empty rows at the end of a
// sheet, are not stored; readers differ in whether they show them.
QStringList Trimmed(QStringList row) {
  while (!row.isEmpty() && row.last().isEmpty())
    row.removeLast();
  return row;
}

Sheet Trimmed(Sheet sheet) {
  for (QStringList& row : sheet)
    row = Trimmed(row);
  while (!sheet.empty() && sheet.back().isEmpty())
    sheet.pop_back();
  return sheet;
}

// The visible cells of the grid, cut into worksheets of kRowsPerWorksheet rows.
std::vector<Sheet> ExpectedSheets(const ExportGrid& grid, bool trimmed = true) {
  std::vector<Sheet> sheets(WorksheetCount(grid.VisibleRowCount()));
  std::size_t ordinal = 0;
  for (QStringList& cells : VisibleCells(grid))
    sheets[ordinal++ / kRowsPerWorksheet].push_back(std::move(cells));
  if (trimmed) {
    for (Sheet& sheet : sheets)
      sheet = Trimmed(sheet);
  }
  return sheets;
}

class XlsExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    python_ = testing::PythonWith("xlrd");
    if (python_.isEmpty()) GTEST_SKIP() << "python3-xlrd is needed to read the workbook back";
    workbookReader_ = PathOf("read_workbook.py");
    streamReader_ = PathOf("read_stream.py");
    ASSERT_TRUE(testing::WriteBytes(workbookReader_, kWorkbookReader));
    ASSERT_TRUE(testing::WriteBytes(streamReader_, kStreamReader));
  }

  QString PathOf(const QString& name) const { return QDir(folder_.path()).filePath(name); }

  Workbook Read(const QString& path) {
    const testing::ProcessResult result = testing::RunProgram(python_, {workbookReader_, path});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject document = QJsonDocument::fromJson(result.out).object();
    Workbook book;
    for (const QJsonValue& name : document["names"].toArray())
      book.names << name.toString();
    for (const QJsonValue& sheet : document["sheets"].toArray())
      book.sheets.push_back(Trimmed(testing::TextRows(sheet)));
    return book;
  }

  Workbook WriteAndRead(const ExportGrid& grid, const QString& name = "Trawlix.xls") {
    QString error;
    EXPECT_TRUE(WriteXlsExport(grid, PathOf(name), &error)) << error.toStdString();
    return Read(PathOf(name));
  }

  QTemporaryDir folder_;
  QString python_;
  QString workbookReader_;
  QString streamReader_;
};

TEST_F(XlsExportTest, HoldsExactlyTheVisibleCellsAsText) {
  const std::vector<ExportRowValues> rows = AwkwardRows();
  for (const testing::NamedLayout& c : testing::SampleLayouts()) {
    SCOPED_TRACE(c.name);
    ExportGrid grid;
    FillExportGrid(grid, c.layout, EnglishCaptions(), rows);
    const Workbook book = WriteAndRead(grid);
    EXPECT_EQ(book.names, QStringList{"Trawlix"});
    EXPECT_EQ(book.sheets, ExpectedSheets(grid));
  }
}

TEST_F(XlsExportTest, LongAndWideTextsCrossRecordBoundaries) {
  // Cells larger than one record, two-byte and one-byte texts mixed, so that
  // the string table continues in the middle of texts of both widths.
  ExportGrid grid;
  grid.SetSize(40, 2);
  for (std::size_t row = 0; row < grid.RowCount(); ++row) {
    const QString unit = row % 2 ? QString::fromUtf8("日本") : QStringLiteral("ab");
    grid.SetCell(row, 0, unit.repeated(qsizetype(350 + 400 * row)));
    grid.SetCell(row, 1, QStringLiteral("r%1é").arg(row));
  }
  grid.SetCell(3, 0, QStringLiteral("x").repeated(kMaximumXlsCellLength + 100));
  const Workbook book = WriteAndRead(grid);
  ASSERT_EQ(book.sheets.size(), 1u);
  ASSERT_EQ(book.sheets[0].size(), grid.RowCount());
  for (std::size_t row = 0; row < grid.RowCount(); ++row) {
    SCOPED_TRACE(row);
    const QString expected =
        row == 3 ? grid.Cell(row, 0).left(kMaximumXlsCellLength) : grid.Cell(row, 0);
    EXPECT_EQ(book.sheets[0][row].value(0), expected);
    EXPECT_EQ(book.sheets[0][row].value(1), grid.Cell(row, 1));
  }
}

TEST_F(XlsExportTest, EmptyExportsStillOpen) {
  struct Case {
    const char* name;
    std::size_t rows;
    bool hideHeader;
  };
  for (const Case& c : {Case{"hidden header only", 1, true}, Case{"empty cells", 3, false}}) {
    SCOPED_TRACE(c.name);
    ExportGrid grid;
    grid.SetSize(c.rows, 5);
    if (c.hideHeader) grid.HideRow(0);
    const Workbook book = WriteAndRead(grid);
    EXPECT_EQ(book.names, QStringList{"Trawlix"});
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_TRUE(book.sheets[0].empty());
  }
}

// Many rows of distinct texts: every row index and a few non-ASCII names.
ExportGrid ManyRows(std::size_t count) {
  std::vector<ExportRowValues> rows;
  rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const QString folder = QStringLiteral("/srv/archive/projects/%1/ünïcödé/").arg(i % 997);
    const QString name = i % 1000 == 7 ? QString::fromUtf8("файл-%1.txt").arg(i)
                                       : QStringLiteral("file-%1.dat").arg(i);
    rows.push_back(
        testing::Row(folder, name, QStringLiteral("%1 KB").arg(i),
                     QStringLiteral("01/02/2024 03:04:%1").arg(i % 60, 2, 10, QChar('0'))));
  }
  ExportGrid grid;
  FillExportGrid(grid, ExportLayout{}, EnglishCaptions(), rows);
  return grid;
}

TEST_F(XlsExportTest, LongListsContinueOnFurtherWorksheets) {
  const ExportGrid grid = ManyRows(70000);  // plus the header row
  const Workbook book = WriteAndRead(grid);
  EXPECT_EQ(book.names, (QStringList{"Trawlix", "Trawlix 2"}));
  const std::vector<Sheet> expected = ExpectedSheets(grid);
  ASSERT_EQ(book.sheets.size(), 2u);
  EXPECT_EQ(book.sheets[0].size(), kRowsPerWorksheet);
  EXPECT_EQ(book.sheets[1].size(), 70001 - kRowsPerWorksheet);
  for (std::size_t sheet = 0; sheet < 2; ++sheet) {
    SCOPED_TRACE(sheet);
    EXPECT_TRUE(book.sheets[sheet] == expected[sheet]);
  }
  EXPECT_EQ(book.sheets[1].front().value(0), "file-65535.dat");
  EXPECT_EQ(book.sheets[1].back().value(0), "file-69999.dat");
}

TEST_F(XlsExportTest, ReplacesAnExistingFileAndKeepsItOnFailure) {
  const QString path = PathOf("Trawlix.xls");
  ASSERT_TRUE(testing::WriteBytes(path, "not a workbook"));
  ExportGrid grid;
  grid.SetSize(1, 1);
  grid.SetCell(0, 0, "fresh");
  EXPECT_EQ(WriteAndRead(grid).sheets, (std::vector<Sheet>{{{"fresh"}}}));

  QString error;
  EXPECT_FALSE(WriteXlsExport(grid, PathOf("missing/Trawlix.xls"), &error));
  EXPECT_TRUE(error.contains("Trawlix.xls")) << error.toStdString();
}

TEST_F(XlsExportTest, ContainerHoldsTheStreamAtEverySize) {
  struct Case {
    const char* name;
    std::size_t size;
    std::uint32_t difatSectors;
  };
  // 109 FAT sectors cover about 6.8 MB; past that the DIFAT chain begins.
  const Case cases[] = {
      {"below the mini-stream cutoff", 100, 0},
      {"exactly one sector", 512, 0},
      {"just past the cutoff", 4097, 0},
      {"needing the DIFAT", 7 * 1024 * 1024, 1},
  };
  std::mt19937 random(42);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes(c.size, '\0');
    for (char& b : bytes)
      b = char(random());
    const QString path = PathOf("stream.bin");
    ExportFile file(path);
    ASSERT_TRUE(file.Open(nullptr));
    CompoundFileWriter writer(file, "Workbook", bytes.size());
    ASSERT_TRUE(writer.Begin(nullptr));
    writer.WriteStream(bytes);
    ASSERT_TRUE(writer.Finish(nullptr));
    ASSERT_TRUE(file.Commit(nullptr));
    EXPECT_EQ(writer.DifatSectorCount(), c.difatSectors);

    // Short streams come back padded with zeros to the cutoff.
    std::string expected = bytes;
    expected.resize(std::max<std::size_t>(bytes.size(), CompoundFileWriter::kMiniStreamCutoff));
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(expected), QCryptographicHash::Sha256);
    const testing::ProcessResult result =
        testing::RunProgram(python_, {streamReader_, path, "Workbook"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.trimmed(),
              QByteArray::number(qulonglong(expected.size())) + " " + digest.toHex());
  }
}

TEST(CompoundFileWriter, RefusesAStreamOfTheWrongSize) {
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath("short.xls");
  ExportFile file(path);
  ASSERT_TRUE(file.Open(nullptr));
  CompoundFileWriter writer(file, "Workbook", 10000);
  ASSERT_TRUE(writer.Begin(nullptr));
  writer.WriteStream(std::string(9999, 'x'));
  QString error;
  EXPECT_FALSE(writer.Finish(&error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(file.Commit(nullptr));
  EXPECT_FALSE(QFileInfo::exists(path));

  ExportFile huge(QDir(folder.path()).filePath("huge.xls"));
  ASSERT_TRUE(huge.Open(nullptr));
  CompoundFileWriter tooLarge(huge, "Workbook", CompoundFileWriter::kMaximumStreamSize + 1);
  EXPECT_FALSE(tooLarge.Begin(&error));
  huge.Cancel();
}

// LibreOffice as a second, independent reader: every worksheet converted to
// CSV must equal the expected cells. It starts slowly, so one conversion
// covers several cases: the awkward names and a list past one worksheet.
class LibreOfficeTest : public XlsExportTest {};

// LibreOffice keeps every line break inside a cell as LF, so a CR in a name
// (which xlrd reads back as CR) comes out of its CSV as LF.
QString CsvField(const QString& text) {
  if (text.isEmpty()) return {};
  QString quoted = text;
  quoted.replace('"', "\"\"").replace('\r', '\n');
  return '"' + quoted + '"';
}

QString CsvOf(const Sheet& sheet) {
  QString csv;
  for (const QStringList& row : sheet) {
    QStringList fields;
    for (const QString& cell : row)
      fields << CsvField(cell);
    csv += fields.join(',') + '\n';
  }
  return csv;
}

TEST_F(LibreOfficeTest, OpensTheWorkbookWithTheSameCells) {
  const QString soffice = QStandardPaths::findExecutable("soffice");
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is needed to open the workbook";

  ExportGrid awkward;
  FillExportGrid(awkward, Columns(true, true, true, true, true), EnglishCaptions(), AwkwardRows());
  ASSERT_TRUE(WriteXlsExport(awkward, PathOf("awkward.xls")));
  const ExportGrid many = ManyRows(66000);
  ASSERT_TRUE(WriteXlsExport(many, PathOf("many.xls")));

  const QString profile = QUrl::fromLocalFile(PathOf("profile")).toString();
  const QString out = PathOf("csv");
  // UTF-8, every text cell quoted, every worksheet to a file of its own.
  const QString filter =
      "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,false,false,false,-1";
  const testing::ProcessResult result = testing::RunProgram(
      soffice, {"-env:UserInstallation=" + profile, "--headless", "--norestore", "--convert-to",
                filter, "--outdir", out, PathOf("awkward.xls"), PathOf("many.xls")});
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

  struct Expectation {
    const char* file;
    const ExportGrid& grid;
    std::size_t sheet;
  };
  for (const Expectation& e :
       {Expectation{"awkward-Trawlix.csv", awkward, 0}, Expectation{"many-Trawlix.csv", many, 0},
        Expectation{"many-Trawlix 2.csv", many, 1}}) {
    SCOPED_TRACE(e.file);
    const QByteArray csv = testing::ReadBytes(QDir(out).filePath(e.file));
    ASSERT_FALSE(csv.isEmpty()) << result.out.toStdString();
    const QString expected = CsvOf(ExpectedSheets(e.grid, false)[e.sheet]);
    EXPECT_TRUE(QString::fromUtf8(csv) == expected)
        << csv.left(2000).toStdString() << "\n---- expected ----\n"
        << expected.left(2000).toStdString();
  }
}

}  // namespace
}  // namespace trawlix
