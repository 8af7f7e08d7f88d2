// Printing the found-files list through the application menu's "Print..."
// entries, with the window's printer sending to PDF (read back with
// pdftotext): the enabling rule, Print in the layout last chosen for a copy,
// the printer-problem message, the setup dialogs storing their choices, and
// Print from the print settings window.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include "core/actions/PrintSettings.h"
#include "core/search/RowFixtures.h"
#include "gui/actions/ClipBrdForm.h"
#include "gui/actions/PrintSettingsForm.h"
#include "gui/actions/PrintSystemDialogs.h"
#include "gui/mainform/ListOutputController.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

using namespace trawlix;

namespace {

using testing::MenuEntry;

// Prints the found-files list into PDF files and reads their text back, so the tests judge the
// printout itself. Each test has its own home and window, whose three rows are put straight into
// the model without a search. PrintToPdf turns the window's own printer to a file and has to be
// called before the action that prints. A modal window holds up the code that opens it, so
// WhenModal is called first and leaves its work waiting. Messages and the system's print dialogs
// are answered by responders, which cleanup() takes out again.
QString PdfText(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, "-"});
  // Waits a minute at most. If no PDF was written the text comes back empty, and the caller's
  // checks for names in it fail.
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Runs `act` on the modal window of type T once it is up.
template <typename T>
void WhenModal(QObject* context, std::function<void(T&)> act) {
  // The timer fires in the event loop that the modal window runs, so it has to be set before that
  // window opens. If another window or none is up by then, `act` is not run and only a warning is
  // left in the log.
  QTimer::singleShot(0, context, [act] {
    auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!window) {
      qWarning("the expected window is not up");
      return;
    }
    act(*window);
  });
}

}  // namespace

class MainFormPrintTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::MainFormTestHome> home_;
  // Declared after the home, so it is destroyed first.
  std::unique_ptr<TMainForm> window_;
  QString root_;
  QStringList messages_;

  // Returns the full path for reading the file back. A folder within `name` is not created, which
  // one test uses to make a print job fail.
  QString PrintToPdf(const QString& name) {
    const QString path = root_ + name;
    window_->ListOutput().Printer().setOutputFormat(QPrinter::PdfFormat);
    window_->ListOutput().Printer().setOutputFileName(path);
    return path;
  }

 private slots:
  void initTestCase() {
    // Skipping here skips every test of the class, since none of the printouts could be read.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      QSKIP("poppler-utils is needed to read the printout back");
  }
  void init() {
    home_ = std::make_unique<testing::MainFormTestHome>();
    root_ = home_->Base() + QStringLiteral("found/");
    QVERIFY(QDir().mkpath(root_));
    window_ = home_->MakeWindow();
    // The window must really be up before menu entries and modal windows are tried on it.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    const std::string folder = root_.toStdString();
    // Only rows are made, no files: the list prints from what the model holds.
    for (const char* name : {"alpha.txt", "beta.log", "gamma"})
      testing::FoundRows(*window_).Append(folder, testing::MatchEntry(name, 100));
    messages_.clear();
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      messages_ << request.Content;
      return TaskMessageResponse{100, false};
    });
    // The print dialog is confirmed as it opens, on the printer already chosen.
    SetPrintSystemDialogResponder([](PrintSystemDialog, QPrinter&) { return true; });
  }
  void cleanup() {
    SetTaskMessageResponder({});
    SetPrintSystemDialogResponder({});
    window_.reset();
    home_.reset();
  }

  void PrintEntriesNeedRows() {
    for (const char* name :
         {"M_Print", "M_PrinterSetup", "M_PageSetup", "M_PrintPreview", "M_PrintList"}) {
      QAction* entry = MenuEntry(*window_, QLatin1String(name));
      QVERIFY2(entry && entry->isEnabled(), name);
    }
    // Hands the list its own present format back, so only the rows go.
    testing::FoundRows(*window_).Clear(testing::FoundRows(*window_).List().Format());
    // Setting up the printer makes sense without rows, so those entries stay enabled; the preview
    // and the direct print do not.
    QVERIFY(MenuEntry(*window_, QStringLiteral("M_Print"))->isEnabled());
    QVERIFY(MenuEntry(*window_, QStringLiteral("M_PrinterSetup"))->isEnabled());
    QVERIFY(!MenuEntry(*window_, QStringLiteral("M_PrintPreview"))->isEnabled());
    QVERIFY(!MenuEntry(*window_, QStringLiteral("M_PrintList"))->isEnabled());
  }

  void PrintUsesTheLayoutOfTheLastCopy() {
    // A copy with "Full Paths list"; Print then shows no dialog and prints that.
    WhenModal<TClipBrdForm>(this, [](TClipBrdForm& form) {
      form.findChild<QAbstractButton*>(QStringLiteral("RB_FullPath"))->click();
      form.findChild<QAbstractButton*>(QStringLiteral("B_Ok"))->click();
    });
    // Returns only after the waiting step above has picked the layout and pressed OK, so the
    // choice is stored when Print is triggered.
    window_->ListOutput().B_CopyListToClipboardClick();
    const QString path = PrintToPdf(QStringLiteral("full.pdf"));
    MenuEntry(*window_, QStringLiteral("M_PrintList"))->trigger();
    QVERIFY(messages_.isEmpty());
    QStringList printed;
    for (const QString& line : PdfText(path).split(QLatin1Char('\n'))) {
      // Page text other than the list is passed over: in this layout each row is a full path and
      // so begins with a slash.
      if (line.trimmed().startsWith(QLatin1Char('/'))) printed << line.trimmed();
    }
    QCOMPARE(printed, QStringList({root_ + "alpha.txt", root_ + "beta.log", root_ + "gamma"}));
    // A column heading would mean that the table was printed instead of the plain paths.
    QVERIFY(!PdfText(path).contains(QStringLiteral("Location")));
  }

  void APrinterThatFailsIsReported() {
    // A printer the system does not know: the job cannot start.
    window_->ListOutput().Printer().setOutputFormat(QPrinter::NativeFormat);
    window_->ListOutput().Printer().setPrinterName(QStringLiteral("trawlix-test-no-such-printer"));
    window_->ListOutput().B_PrintClick();
    QCOMPARE(messages_.size(), 1);
    // A second way to fail: the printer is fine, but the folder for the PDF does not exist. Each
    // failed job adds one message.
    PrintToPdf(QStringLiteral("no-such-folder/list.pdf"));
    window_->ListOutput().B_PrintClick();
    QCOMPARE(messages_.size(), 2);
    QVERIFY(messages_.first().startsWith(
        QStringLiteral("A Printer problem occours. Check your printer configuration.")));
    // The failed job does not keep the next print from working.
    const QString path = PrintToPdf(QStringLiteral("after.pdf"));
    window_->ListOutput().B_PrintClick();
    // Still the two messages from before, so the third job went through without one.
    QCOMPARE(messages_.size(), 2);
    QVERIFY(PdfText(path).contains(QStringLiteral("alpha.txt")));
  }

  void SetupDialogsStoreTheirChoices() {
    const QString ini = home_->Folders().Config + QLatin1String(kPrintOptionsFileName);
    SetPrintSystemDialogResponder([](PrintSystemDialog which, QPrinter& printer) {
      // One responder serves both dialogs and tells them apart by `which`.
      if (which == PrintSystemDialog::PrinterSetup) {
        printer.setPageOrientation(QPageLayout::Landscape);
      } else {
        // The dialog starts from the stored margins, in millimetres.
        const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
        // Returning false counts as a cancelled dialog. If the margins did not start at 5 mm,
        // nothing would be stored and the checks below would fail.
        if (qAbs(margins.left() - 5.0) > 0.01) return false;
        // The order is left, top, right, bottom, and all four differ, so a mix-up of two sides
        // shows.
        printer.setPageMargins(QMarginsF(12.3, 7, 8, 9), QPageLayout::Millimeter);
      }
      return true;
    });
    window_->ListOutput().B_PrintSetupClick();
    PrintSettings stored;
    QVERIFY(LoadPrintSettings(ini, stored));
    QCOMPARE(stored.Orientation, int(kLandscape));
    window_->ListOutput().B_PageSetupClick();
    QVERIFY(LoadPrintSettings(ini, stored));
    // Margins are stored in tenths of a millimetre: 12.3 mm becomes 123. The top margin is kept as
    // HeaderSize (7 mm, 70) and the bottom one as FooterSize (9 mm, 90).
    QCOMPARE(stored.LeftSize, 123);
    QCOMPARE(stored.HeaderSize, 70);
    QCOMPARE(stored.RightSize, 80);
    QCOMPARE(stored.FooterSize, 90);
    // The page setup must not undo the orientation that the printer setup stored before it.
    QCOMPARE(stored.Orientation, int(kLandscape));
    // Cancelled: nothing changes.
    SetPrintSystemDialogResponder([](PrintSystemDialog, QPrinter& printer) {
      // Changes the printer and then cancels, so the check below shows that the stored settings
      // follow the answer and not the state of the printer.
      printer.setPageOrientation(QPageLayout::Portrait);
      return false;
    });
    window_->ListOutput().B_PrintSetupClick();
    QVERIFY(LoadPrintSettings(ini, stored));
    QCOMPARE(stored.Orientation, int(kLandscape));
  }

  void PrintFromTheSettingsWindowSavesThenPrints() {
    // The file has to be set before the window opens, since its Print button uses the same
    // printer.
    const QString path = PrintToPdf(QStringLiteral("preview.pdf"));
    WhenModal<TPrintSettingsForm>(this, [](TPrintSettingsForm& form) {
      // The title is typed before Print is pressed, and it has to turn up both in the printout and
      // in the stored settings.
      form.findChild<QPlainTextEdit*>(QStringLiteral("TitleMemo"))
          ->setPlainText(QStringLiteral("Holiday photos"));
      form.findChild<QPushButton*>(QStringLiteral("B_Print"))->click();
    });
    MenuEntry(*window_, QStringLiteral("M_PrintPreview"))->trigger();
    QVERIFY(messages_.isEmpty());
    const QString text = PdfText(path);
    QVERIFY2(text.contains(QStringLiteral("Holiday photos")), qPrintable(text));
    for (const char* name : {"alpha.txt", "beta.log", "gamma"})
      QVERIFY(text.contains(QLatin1String(name)));
    PrintSettings stored;
    QVERIFY(
        LoadPrintSettings(home_->Folders().Config + QLatin1String(kPrintOptionsFileName), stored));
    // Read from the file on disk, so printing from this window also saved the title for the next
    // time.
    QCOMPARE(stored.TitleLines, QStringList({"Holiday photos"}));
  }
};

QTEST_MAIN(MainFormPrintTest)
#include "MainFormPrint_qtest.moc"
