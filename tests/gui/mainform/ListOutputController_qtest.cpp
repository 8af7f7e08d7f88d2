// The list output controller on its own, with a plain widget for a window,
// a found-files model of three rows and a menu: the menu entries' enabling,
// a text export of the selected rows, an export that cannot be written, the
// page setup stored in a Config folder that did not exist yet, a print job
// that cannot start followed by one that can, and the print dialog's choice
// kept for the next run.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "core/actions/PrintSettings.h"
#include "core/search/RowFixtures.h"
#include "gui/actions/ClipBrdForm.h"
#include "gui/actions/PrintSystemDialogs.h"
#include "gui/mainform/ListOutputController.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/widgets/FileNameDialog.h"
#include "gui/widgets/TaskMessageDialog.h"

using namespace trawlix;

namespace {

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Click(TClipBrdForm& form, const char* name) {
  auto* button = form.findChild<QAbstractButton*>(QLatin1String(name));
  QVERIFY2(button, name);
  button->click();
}

}  // namespace

class ListOutputControllerTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> home_;
  QString root_;  // the found rows' folder
  std::unique_ptr<QWidget> window_;
  FoundFilesModel* model_ = nullptr;
  QMenu* menu_ = nullptr;
  ListOutputParts parts_;
  std::unique_ptr<ListOutputController> output_;
  std::vector<std::size_t> selected_;
  bool searchRunning_ = false;
  QList<QWidget*> translated_;
  QString nextFileName_;
  QStringList messages_;

  QAction* SubEntry(QAction* entry, const char* name) const {
    for (QAction* action : entry->menu()->actions()) {
      if (action->objectName() == QLatin1String(name)) return action;
    }
    return nullptr;
  }

  // Runs `command` with the layout dialog answered by `answer` once it is up.
  void WithLayoutAnswer(const std::function<void(TClipBrdForm&)>& answer,
                        const std::function<void()>& command) {
    QTimer::singleShot(0, this, [answer] {
      auto* form = qobject_cast<TClipBrdForm*>(QApplication::activeModalWidget());
      if (!form) {
        qWarning("no layout dialog");
        return;
      }
      answer(*form);
    });
    command();
  }

 private slots:
  void init() {
    home_ = std::make_unique<QTemporaryDir>();
    root_ = home_->path() + QStringLiteral("/found/");
    QVERIFY(QDir().mkpath(root_));
    window_ = std::make_unique<QWidget>();
    model_ = new FoundFilesModel(window_.get());
    for (const char* name : {"alpha.txt", "beta.log", "gamma"})
      model_->Append(root_.toStdString(), testing::MatchEntry(name, 100));
    menu_ = new QMenu(window_.get());

    parts_ = ListOutputParts{};
    parts_.Window = window_.get();
    parts_.Model = model_;
    parts_.ApplicationMenu = menu_;
    parts_.CopyListEntry = menu_->addAction(QStringLiteral("Copy List to Clipboard"));
    parts_.ExportListEntry = menu_->addAction(QStringLiteral("Export List To..."));
    parts_.PrintEntry = menu_->addAction(QStringLiteral("Print..."));
    // Not made yet: the first stored setting makes it.
    parts_.ConfigFolder = home_->path() + QStringLiteral("/Config/");
    parts_.SelectedRows = [this] { return selected_; };
    parts_.SearchRunning = [this] { return searchRunning_; };
    parts_.WindowColor = [] { return QColor(Qt::white); };
    parts_.TranslateWindow = [this](QWidget* window) { translated_ << window; };
    selected_.clear();
    searchRunning_ = false;
    translated_.clear();
    nextFileName_.clear();
    messages_.clear();
    output_ = std::make_unique<ListOutputController>(parts_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));

    SetFileNameResponder([this](const FileNameRequest&) {
      return nextFileName_.isEmpty() ? std::optional<QString>() : std::optional(nextFileName_);
    });
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      messages_ << request.Content;
      return TaskMessageResponse{100, false};
    });
    // The print dialog is confirmed as it opens, on the printer already chosen.
    SetPrintSystemDialogResponder([](PrintSystemDialog, QPrinter&) { return true; });
  }
  void cleanup() {
    SetFileNameResponder({});
    SetTaskMessageResponder({});
    SetPrintSystemDialogResponder({});
    output_.reset();
    window_.reset();
    home_.reset();
  }

  void menuEntriesNeedRowsAndNoSearch_data() {
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("idle with rows") << false << true << true;
    QTest::newRow("searching") << true << true << false;
    QTest::newRow("empty list") << false << false << false;
  }
  void menuEntriesNeedRowsAndNoSearch() {
    QFETCH(bool, running);
    QFETCH(bool, rows);
    QFETCH(bool, enabled);
    searchRunning_ = running;
    if (!rows) model_->Clear(model_->List().Format());
    output_->UpdateMenuEntries();
    QAction* preview = SubEntry(parts_.PrintEntry, "M_PrintPreview");
    QAction* print = SubEntry(parts_.PrintEntry, "M_PrintList");
    for (QAction* entry : {parts_.CopyListEntry, parts_.ExportListEntry, preview, print})
      QCOMPARE(entry->isEnabled(), enabled);
    // A disabled entry says why (an empty tooltip shows the entry's text).
    QCOMPARE(print->toolTip() == QStringLiteral("The list is empty"), !enabled);
    // The setup dialogs need no rows.
    QVERIFY(SubEntry(parts_.PrintEntry, "M_PageSetup")->isEnabled());
    QVERIFY(SubEntry(parts_.ExportListEntry, "M_ExportText"));
  }

  void textExportHoldsTheSelectedRowsFullPaths() {
    selected_ = {0, 2};
    const QString path = root_ + QStringLiteral("list.txt");
    nextFileName_ = path;
    WithLayoutAnswer(
        [](TClipBrdForm& form) {
          Click(form, "RB_SelectedItems");
          Click(form, "RB_FullPath");
          Click(form, "B_Ok2");
        },
        [this] { SubEntry(parts_.ExportListEntry, "M_ExportText")->trigger(); });
    QCOMPARE(ReadBytes(path), (root_ + "alpha.txt\r\n" + root_ + "gamma\r\n\r\n").toUtf8());
    QVERIFY(messages_.isEmpty());
    // The layout dialog is the window's, translated once when it was made.
    TClipBrdForm* layout = output_->MadeClipBrdForm();
    QVERIFY(layout);
    QCOMPARE(layout->parentWidget(), window_.get());
    QCOMPARE(translated_, QList<QWidget*>({layout}));
  }

  void anExportThatCannotBeWrittenIsReported() {
    const QString path = root_ + QStringLiteral("missing-folder/list.txt");
    nextFileName_ = path;
    WithLayoutAnswer([](TClipBrdForm& form) { Click(form, "B_Ok2"); },
                     [this] { output_->B_ExportTextClick(); });
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(QStringLiteral("could not be exported")),
             qPrintable(messages_[0]));
    QVERIFY(messages_[0].contains(path));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!DialogBusy());
  }

  void pageSetupIsStoredInTheConfigFolder() {
    SetPrintSystemDialogResponder([](PrintSystemDialog, QPrinter& printer) {
      printer.setPageOrientation(QPageLayout::Landscape);
      printer.setPageMargins(QMarginsF(12.3, 7, 8, 9), QPageLayout::Millimeter);
      return true;
    });
    output_->B_PageSetupClick();
    PrintSettings stored;
    QVERIFY(LoadPrintSettings(parts_.ConfigFolder + QLatin1String(kPrintOptionsFileName), stored));
    QCOMPARE(stored.Orientation, int(kLandscape));
    QCOMPARE(stored.LeftSize, 123);
    QCOMPARE(stored.FooterSize, 90);
    // A search running: the dialog is not even asked.
    searchRunning_ = true;
    bool asked = false;
    SetPrintSystemDialogResponder([&asked](PrintSystemDialog, QPrinter&) {
      asked = true;
      return true;
    });
    output_->B_PrintSetupClick();
    QVERIFY(!asked);
  }

  void aPrintThatCannotStartIsReportedAndTheNextOneWorks() {
    QPrinter& printer = output_->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(root_ + QStringLiteral("no-such-folder/list.pdf"));
    output_->B_PrintClick();
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_[0].startsWith(QStringLiteral("A Printer problem occours.")));
    // The failed printer was replaced by one with the same choices.
    QCOMPARE(output_->Printer().outputFormat(), QPrinter::PdfFormat);
    const QString path = root_ + QStringLiteral("list.pdf");
    output_->Printer().setOutputFileName(path);
    output_->B_PrintClick();
    QCOMPARE(messages_.size(), 1);
    QVERIFY(ReadBytes(path).startsWith("%PDF"));
  }

  void aPdfTargetIsKeptForTheNextRun() {
    const QString path = root_ + QStringLiteral("kept.pdf");
    QList<PrintSystemDialog> asked;
    SetPrintSystemDialogResponder([&](PrintSystemDialog which, QPrinter& printer) {
      asked << which;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path);
      return true;
    });
    output_->B_PrintClick();
    QCOMPARE(asked, QList<PrintSystemDialog>({PrintSystemDialog::Print}));
    QVERIFY(ReadBytes(path).startsWith("%PDF"));
    QVERIFY(messages_.isEmpty());
    // A new run's printer starts on the same file.
    output_ = std::make_unique<ListOutputController>(parts_);
    QCOMPARE(output_->Printer().outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(output_->Printer().outputFileName(), path);
    // A cancelled print dialog prints nothing and keeps the choice as it was.
    QVERIFY(QFile::remove(path));
    SetPrintSystemDialogResponder([](PrintSystemDialog, QPrinter& printer) {
      printer.setOutputFileName(QStringLiteral("/elsewhere/other.pdf"));
      return false;
    });
    output_->B_PrintClick();
    QVERIFY(!QFile::exists(path));
    output_ = std::make_unique<ListOutputController>(parts_);
    QCOMPARE(output_->Printer().outputFileName(), path);
  }

  void aFailedPrintSaysWhatToDo() {
    SetPrintSystemDialogResponder([this](PrintSystemDialog, QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(root_ + QStringLiteral("no-such-folder/list.pdf"));
      return true;
    });
    output_->B_PrintClick();
    QCOMPARE(messages_.size(), 1);
    // The target and a way forward, not only that something went wrong.
    QVERIFY2(messages_[0].contains(root_ + QStringLiteral("no-such-folder/list.pdf")),
             qPrintable(messages_[0]));
    QVERIFY(messages_[0].contains(QStringLiteral("Print to File (PDF)")));
  }
};

QTEST_MAIN(ListOutputControllerTest)
#include "ListOutputController_qtest.moc"
