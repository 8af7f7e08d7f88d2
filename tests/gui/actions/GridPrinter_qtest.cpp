// The printed list, printed to PDF through Qt's printing system and read back
// with pdftotext and pdfinfo: title, header row, every row once, page numbers
// with their texts, portrait and landscape, the "Full Paths list" layout, and
// fit-to-page shrinking that keeps a long cell whole.
#include <QDate>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

#include "core/actions/ExportGrid.h"
#include "core/text/DateTimeFormat.h"
#include "gui/actions/GridPrinter.h"

using namespace trawlix;

namespace {

// The header checks below search the printed text for these words, so row values must not contain
// them.
const ExportCaptions kCaptions{QStringLiteral("Name"), QStringLiteral("Location"),
                               QStringLiteral("Size"), QStringLiteral("Last changes")};

// Builds rows that can be told apart by their zero-padded number. With a count of 150 the last has
// i = 149: file0149.txt in /data/f2/ (149 % 7), "150 KB" (i + 1) and minute 29 (149 % 60).
std::vector<ExportRowValues> Rows(int count, const QString& longName = {}) {
  std::vector<ExportRowValues> rows;
  for (int i = 0; i < count; ++i) {
    ExportRowValues row;
    row.FileName = QStringLiteral("file%1.txt").arg(i, 4, 10, QLatin1Char('0'));
    row.Location = QStringLiteral("/data/f%1/").arg(i % 7);
    row.SizeText = QStringLiteral("%1 KB").arg(i + 1);
    row.LastChangeText = QStringLiteral("03/04/2026 10:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
    row.FullPath = row.Location + row.FileName;
    rows.push_back(row);
  }
  // A long name replaces that of the first row, and the full path is rebuilt to match. It needs a
  // count of at least 1, because front() on an empty vector is undefined.
  if (!longName.isEmpty()) {
    rows.front().FileName = longName;
    rows.front().FullPath = rows.front().Location + longName;
  }
  return rows;
}

// Gives the program's standard output, or an empty string if it can't start or takes longer than
// 60 seconds. The exit code isn't looked at; a failed run shows up as missing text in the caller's
// checks.
QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The starting values stay when printing fails, so a test that compares the page count fails on 0
// pages.
struct PrintedPdf {
  QString Text;   // pdftotext -layout, pages separated by form feeds
  int Pages = 0;  // pdfinfo
  bool Landscape = false;
};

}  // namespace

// The PDFs of all tests go to one temporary folder, which is removed with the test object. Each
// printout therefore needs a file name of its own.
class GridPrinterTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  PrintedPdf Print(const ExportGrid& grid, const PrintSettings& settings, const QString& name) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The size must agree with the kA4Paper that the tests give to GridPageLayout, or the page
    // counts couldn't be compared. The orientation isn't set here: it has to reach the printer
    // from the settings through PrintGrid.
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QString path = dir_.filePath(name);
    printer.setOutputFileName(path);
    QString error;
    const bool printed = PrintGrid(printer, grid, settings, &error);
    if (!printed) qWarning("%s", qPrintable(error));
    PrintedPdf pdf;
    if (!printed) return pdf;
    // The "-" sends the text to standard output, where Run collects it. The -layout option keeps
    // the cells of a row on one line, which the row patterns rely on.
    pdf.Text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, "-"});
    const QString info = Run(QStringLiteral("pdfinfo"), {path});
    // Without a match the captured text is empty and toInt() gives 0, so unreadable output counts
    // as no pages.
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    pdf.Pages = pages.captured(1).toInt();
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    // pdfinfo gives width before height, so a page wider than it is high is landscape. Without a
    // match both are 0 and the result is false.
    pdf.Landscape = size.captured(1).toDouble() > size.captured(2).toDouble();
    return pdf;
  }

 private slots:
  // A QSKIP in initTestCase skips all tests of the class, so a machine without the two tools
  // reports a skip instead of failures.
  void initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
      QSKIP("poppler-utils is needed to read the printout back");
    QVERIFY(dir_.isValid());
  }

  void EveryRowOnceWithTitleHeaderAndPageNumbers_data() {
    QTest::addColumn<int>("orientation");
    QTest::newRow("portrait") << int(kPortrait);
    QTest::newRow("landscape") << int(kLandscape);
  }
  void EveryRowOnceWithTitleHeaderAndPageNumbers() {
    QFETCH(int, orientation);
    const std::vector<ExportRowValues> rows = Rows(150);
    ExportGrid grid;
    FillExportGrid(grid, ExportLayout{}, kCaptions, rows);
    PrintSettings settings;
    settings.Orientation = orientation;
    settings.Borders = kBordersSingle;
    // The layout is worked out here apart from the printing, so the page count it predicts can be
    // compared with that of the real PDF.
    const GridPageLayout layout(grid, settings, kA4Paper);
    const PrintedPdf pdf = Print(grid, settings, QStringLiteral("list%1.pdf").arg(orientation));
    QVERIFY(layout.PageCount() > 1);
    QCOMPARE(pdf.Pages, layout.PageCount());
    QCOMPARE(pdf.Landscape, orientation == kLandscape);
    // pdftotext ends each page with a form feed, so a plain split would leave an empty part after
    // the last page.
    const QStringList pages = pdf.Text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), pdf.Pages);
    for (int page = 0; page < pages.size(); ++page) {
      QVERIFY2(pages[page].contains(QStringLiteral("Search result")), qPrintable(pages[page]));
      // Pages count from 0 here but from 1 on paper: with 4 pages, the first one must show "1/4".
      const QString number = QStringLiteral("%1/%2").arg(page + 1).arg(pdf.Pages);
      QVERIFY2(pages[page].contains(number), qPrintable(number));
    }
    // The header row once, on the first page.
    QVERIFY(pages[0].contains(
        QRegularExpression(QStringLiteral("Name\\s+Location\\s+Size\\s+Last changes"))));
    // Counted over the whole text, so a header repeated on a later page fails here.
    QCOMPARE(pdf.Text.count(QStringLiteral("Last changes")), 1);
    for (const ExportRowValues& row : rows) {
      // The names are escaped because a "." would match any character, and the \s+ bridges the
      // gaps between columns, whose width depends on the layout. A count of 1 catches both a lost
      // row and one printed again after a page break.
      const QRegularExpression line(QRegularExpression::escape(row.FileName) + "\\s+" +
                                    QRegularExpression::escape(row.Location) + "\\s+" +
                                    QRegularExpression::escape(row.SizeText));
      QCOMPARE(pdf.Text.count(line), 1);
    }
    // Landscape holds fewer rows a page than portrait.
    PrintSettings portrait = settings;
    portrait.Orientation = kPortrait;
    if (orientation == kLandscape)
      QVERIFY(layout.PageCount() > GridPageLayout(grid, portrait, kA4Paper).PageCount());
  }

  void FullPathsListPrintsOneColumnWithoutHeader() {
    const std::vector<ExportRowValues> rows = Rows(20);
    ExportLayout full;
    full.FullPathsList = true;
    ExportGrid grid;
    FillExportGrid(grid, full, kCaptions, rows);
    const PrintedPdf pdf = Print(grid, PrintSettings{}, QStringLiteral("full.pdf"));
    QCOMPARE(pdf.Pages, 1);
    QVERIFY(!pdf.Text.contains(QStringLiteral("Location")));
    QStringList lines;
    // Only rows start with a slash; the title and a page number such as "1/1" don't. Comparing
    // whole lists below checks the order of the rows as well.
    for (const QString& line : pdf.Text.split(QLatin1Char('\n'))) {
      if (line.trimmed().startsWith(QLatin1Char('/'))) lines << line.trimmed();
    }
    QStringList expected;
    for (const ExportRowValues& row : rows)
      expected << row.FullPath;
    QCOMPARE(lines, expected);
  }

  void ALongCellShrinksTheFontInsteadOfBeingCut() {
    QString longName;
    // 40 parts of 7 characters and the 7 of "end.txt" make a name of 287 characters, too wide for
    // the page at full size.
    for (int i = 0; i < 40; ++i)
      longName += QStringLiteral("part%1_").arg(i, 2, 10, QLatin1Char('0'));
    longName += QStringLiteral("end.txt");
    const std::vector<ExportRowValues> rows = Rows(5, longName);
    ExportGrid grid;
    FillExportGrid(grid, ExportLayout{}, kCaptions, rows);
    PrintSettings settings;
    const GridPageLayout shrunk(grid, settings, kA4Paper);
    QVERIFY(shrunk.FontScale() < 1.0);
    QVERIFY(shrunk.TableWidth() <= shrunk.AvailableWidth());
    const PrintedPdf pdf = Print(grid, settings, QStringLiteral("long.pdf"));
    // The extracted text may have gaps or breaks inside a cell, so all white space is removed
    // before the search. The name itself has none, while the caption "Last changes" becomes
    // "Lastchanges".
    QString joined = pdf.Text;
    joined.remove(QRegularExpression(QStringLiteral("\\s")));
    QVERIFY2(joined.contains(longName), qPrintable(pdf.Text));
    QVERIFY(joined.contains(QStringLiteral("Lastchanges")));

    // "Never" keeps the size and lets the table run past the margin.
    settings.FitToPage = kFitNever;
    const GridPageLayout never(grid, settings, kA4Paper);
    QCOMPARE(never.FontScale(), 1.0);
    QVERIFY(never.TableWidth() > never.AvailableWidth());
  }

  void PageNumberTextsDateAndTime() {
    const std::vector<ExportRowValues> rows = Rows(150);
    ExportGrid grid;
    FillExportGrid(grid, ExportLayout{}, kCaptions, rows);
    PrintSettings settings;
    settings.PagePrefix = QStringLiteral("Page ");
    settings.PageNumSep = QStringLiteral(" of ");
    settings.PageSuffix = QStringLiteral(".");
    settings.PageNr = kPositionTopRight;
    settings.Date = kPositionBottomLeft;
    settings.DateFormat = QStringLiteral("yyyy-mm-dd");
    settings.Title = kPositionNone;
    // The date is taken before and after printing, and either is accepted on the page, so a run
    // across midnight doesn't fail.
    const QString before = FormatDateTime(settings.DateFormat, NowDateTime());
    const PrintedPdf pdf = Print(grid, settings, QStringLiteral("numbers.pdf"));
    const QString after = FormatDateTime(settings.DateFormat, NowDateTime());
    QVERIFY(pdf.Pages > 1);
    QVERIFY(!pdf.Text.contains(QStringLiteral("Search result")));
    const QStringList pages = pdf.Text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (int page = 0; page < pages.size(); ++page) {
      const QString number = QStringLiteral("Page %1 of %2.").arg(page + 1).arg(pdf.Pages);
      QVERIFY2(pages[page].contains(number), qPrintable(number));
      QVERIFY(pages[page].contains(before) || pages[page].contains(after));
    }
    // Without a separator the total is left out.
    settings.PageNumSep.clear();
    // PageNumberText counts pages from 0, so index 1 is the second page. The suffix stays when the
    // separator and the total are gone.
    QCOMPARE(GridPageLayout(grid, settings, kA4Paper).PageNumberText(1), QStringLiteral("Page 2."));
  }

  void PreviewDrawsTheSamePageScaled() {
    ExportGrid grid;
    FillExportGrid(grid, ExportLayout{}, kCaptions, Rows(10));
    // One pixel stands for a millimetre of A4. The grey fill makes sure that white found later was
    // painted by the preview.
    QImage image(210, 297, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    DrawPrintPreview(painter, QRect(0, 0, 210, 297), grid, PrintSettings{}, kA4Paper);
    // The painter has to finish before the image is read.
    painter.end();
    // White paper with some ink on it.
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
    // Every pixel that isn't pure white adds 1, so the soft edges of small text count as ink too.
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        ink += image.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY(ink > 50);
  }
};

QTEST_MAIN(GridPrinterTest)
#include "GridPrinter_qtest.moc"
