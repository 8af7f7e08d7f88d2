// Copying and exporting the found-files list through the application menu:
// the enabling rule, the layout dialog answered as a user would, the
// clipboard text, the save dialog's defaults, the overwrite question and
// DialogBusy, and the written files read back by independent readers
// (python3-xlrd for the workbook, Python's HTML parser for the page).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "core/search/RowFixtures.h"
#include "gui/actions/ClipBrdForm.h"
#include "gui/mainform/ListOutputController.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/widgets/FileNameDialog.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

using namespace trawlix;

namespace {

using testing::MenuEntry;

// A file that cannot be opened reads as empty, just like an empty one, so callers compare with
// contents that are not empty.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a layout dialog answer does before it confirms or cancels.
using LayoutAnswer = std::function<void(TClipBrdForm&)>;

// Presses a button of the layout dialog by its object name. On a check box this flips the state,
// so a column that starts ticked is taken off. A name that is not found fails the test but leaves
// only this function.
void Click(TClipBrdForm& form, const char* name) {
  auto* button = form.findChild<QAbstractButton*>(QLatin1String(name));
  QVERIFY2(button, name);
  button->click();
}

// The system's python3 first: python3-xlrd is a Debian package.
QString PythonProgram() {
  // The bare name is looked up along PATH.
  return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                           : QStringLiteral("python3");
}

// Also false when Python cannot be started or takes longer than a minute, so a caller can skip its
// test on this one answer.
bool PythonCanImport(const QString& module) {
  QProcess python;
  python.start(PythonProgram(), {QStringLiteral("-c"), QStringLiteral("import ") + module});
  return python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit &&
         python.exitCode() == 0;
}

// Runs a Python script on `path` and returns its standard output.
QString RunPython(const QString& script, const QString& path) {
  QProcess python;
  // With -c the script sees the path as sys.argv[1].
  python.start(PythonProgram(), {QStringLiteral("-c"), script, path});
  if (!python.waitForFinished(60000)) return QStringLiteral("python3 did not finish");
  // Errors follow the normal output, so a traceback ends up in the text the caller compares and
  // shows in the failure message.
  return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError());
}

}  // namespace

// Runs the list commands on a real main window with three rows, while hooks stand in for the user.
// Run queues an answer for the layout dialog, arms a timer that gives it, and calls the command,
// which returns once its dialogs are done. The file name and task message responders, installed by
// init, record each request and reply from nextFileName_ and answer_. A test therefore sets those
// fields before Run and checks the clipboard, the files and the records after it.
class MainFormCopyExportTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::MainFormTestHome> home_;
  // Goes before home_, in cleanup and by the order of the fields, because it was made from that
  // home.
  std::unique_ptr<TMainForm> window_;
  // Ends with a slash, so expected full paths are made by simply adding a file name.
  QString root_;
  // The layout dialog's answers, one per command, in order.
  QList<LayoutAnswer> layoutAnswers_;
  int layoutDialogs_ = 0;
  // File dialogs: what was asked, and whether DialogBusy was set meanwhile.
  QList<FileNameRequest> fileDialogs_;
  // Written at each file dialog, so it tells of the latest one.
  bool busyDuringFileDialog_ = false;
  // The path the file dialog returns. Empty stands for a cancelled dialog.
  QString nextFileName_;
  QStringList messages_;
  // The reply to a question with two buttons: 100 is Yes and 101 is No. A message with one button
  // gets 100 whatever stands here.
  int answer_ = 101;

  // Answers the next layout dialog when it is up.
  void ArmLayoutDialog() {
    // A zero timer waits for the next event loop, which is the one the modal dialog runs. So it
    // has to be armed before the command that opens the dialog.
    QTimer::singleShot(0, this, [this] {
      auto* form = qobject_cast<TClipBrdForm*>(QApplication::activeModalWidget());
      if (!form) {
        qWarning("no layout dialog");
        return;
      }
      ++layoutDialogs_;
      // Taken off the list, so each answer serves one dialog.
      const LayoutAnswer answer =
          layoutAnswers_.isEmpty() ? LayoutAnswer() : layoutAnswers_.takeFirst();
      if (answer) answer(*form);
    });
  }

  // The command is a pointer to a controller method, so one helper serves the copy and all three
  // exports. The answer is queued and the timer set before the call, since the call blocks until
  // the dialog is closed.
  void Run(void (ListOutputController::*command)(), const LayoutAnswer& answer) {
    layoutAnswers_ << answer;
    ArmLayoutDialog();
    (window_->ListOutput().*command)();
  }

  // Confirms with whichever confirm button the kind shows.
  static void Confirm(TClipBrdForm& form) {
    for (const char* name : {"B_Ok", "B_Ok2", "B_OK3"}) {
      auto* button = form.findChild<QPushButton*>(QLatin1String(name));
      // Only one of the three names is on show for a given kind, and the hidden ones are passed
      // over.
      if (button->isVisible()) {
        button->click();
        return;
      }
    }
  }

  // Reads the texts the list shows, in row order, so expected sizes and dates follow the window's
  // own format instead of being written out here.
  QStringList ColumnTexts(int column) const {
    QStringList texts;
    const FoundFilesModel& model = testing::FoundRows(*window_);
    for (int row = 0; row < model.rowCount(); ++row)
      texts << model.data(model.index(row, column)).toString();
    return texts;
  }
  QString Caption(int column) const {
    return testing::FoundRows(*window_).headerData(column, Qt::Horizontal).toString();
  }

 private slots:
  // Gives each test a new home, a shown window and three rows put straight into the model without
  // a search. The records are emptied and both replies go back to their defaults: a cancelled file
  // dialog and No.
  void init() {
    home_ = std::make_unique<testing::MainFormTestHome>();
    root_ = home_->Base() + QStringLiteral("found/");
    QVERIFY(QDir().mkpath(root_));
    window_ = home_->MakeWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    FoundFilesModel& model = testing::FoundRows(*window_);
    const std::string folder = root_.toStdString();
    model.Append(folder, testing::MatchEntry("alpha.txt", 10));
    // The & and <b> test the escaping: written raw into a page, <b> would be read as a tag and
    // vanish from the name.
    model.Append(folder, testing::MatchEntry("beta & <b>.log", 2048));
    model.Append(folder, testing::MatchEntry("gamma", 5 * 1024 * 1024));
    layoutAnswers_.clear();
    layoutDialogs_ = 0;
    fileDialogs_.clear();
    messages_.clear();
    answer_ = 101;
    nextFileName_.clear();
    SetFileNameResponder([this](const FileNameRequest& request) {
      fileDialogs_ << request;
      // Sampled while the dialog would be open, as the flag is cleared again by the time the
      // command returns.
      busyDuringFileDialog_ = DialogBusy();
      return nextFileName_.isEmpty() ? std::optional<QString>() : std::optional(nextFileName_);
    });
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      messages_ << request.Content;
      return TaskMessageResponse{request.SecondButton.isEmpty() ? 100 : answer_, false};
    });
  }
  // The responders capture this object and use its fields, so they are taken out before the window
  // and its home go.
  void cleanup() {
    SetFileNameResponder({});
    SetTaskMessageResponder({});
    window_.reset();
    home_.reset();
  }

  void MenuEntriesNeedRows() {
    for (const char* name : {"M_CopyList", "M_ExportList"}) {
      QAction* entry = MenuEntry(*window_, QLatin1String(name));
      QVERIFY2(entry && entry->isEnabled(), name);
    }
    QVERIFY(MenuEntry(*window_, QStringLiteral("M_ExportText")));
    QVERIFY(MenuEntry(*window_, QStringLiteral("M_ExportExcel")));
    QVERIFY(MenuEntry(*window_, QStringLiteral("M_ExportHTML")));
    // Clear takes a format, and the current one is handed back so that only the rows change.
    testing::FoundRows(*window_).Clear(testing::FoundRows(*window_).List().Format());
    for (const char* name : {"M_CopyList", "M_ExportList"})
      QVERIFY2(!MenuEntry(*window_, QLatin1String(name))->isEnabled(), name);
  }

  void ClipboardHoldsTheChosenColumnsWithHeader() {
    // Known text put there first, so a command that copies nothing cannot pass on leftovers.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Name and Size ticked: Location and Last changes taken off.
    Run(&ListOutputController::B_CopyListToClipboardClick, [](TClipBrdForm& form) {
      Click(form, "CB_ColPath");
      Click(form, "CB_ColChanges");
      Click(form, "B_Ok");
    });
    QCOMPARE(layoutDialogs_, 1);
    QVERIFY(fileDialogs_.isEmpty());  // the clipboard needs no file
    // A shown extension column moves the later ones right by one: size is column 3 with it and 2
    // without. The expected text has no extension column in either case.
    const bool extension = testing::FoundRows(*window_).List().Format().ExtensionColumnShown;
    const int sizeColumn = extension ? 3 : 2;
    // Cells are parted by a tab and each line ends in CR LF, the header and the last row included.
    // Unlike the text file, no empty line follows.
    QString expected = Caption(0) + '\t' + Caption(sizeColumn) + QStringLiteral("\r\n");
    const QStringList sizes = ColumnTexts(sizeColumn);
    const QStringList names = {"alpha.txt", "beta & <b>.log", "gamma"};
    for (int row = 0; row < 3; ++row)
      expected += names[row] + '\t' + sizes[row] + QStringLiteral("\r\n");
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QVERIFY(!DialogBusy());
  }

  void ClipboardFullPathsOfTheSelectedRowsOnly() {
    FoundFilesView& view = testing::FoundList(*window_);
    // Starts from no selection, so exactly rows 0 and 2 are chosen and the middle row has to be
    // missing from the result.
    view.clearSelection();
    for (int row : {0, 2})
      view.selectionModel()->select(view.model()->index(row, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Run(&ListOutputController::B_CopyListToClipboardClick, [](TClipBrdForm& form) {
      // The choice is open to the user only because rows are selected.
      QVERIFY(form.findChild<QRadioButton*>(QStringLiteral("RB_SelectedItems"))->isEnabled());
      Click(form, "RB_SelectedItems");
      Click(form, "RB_FullPath");
      Click(form, "B_Ok");
    });
    // A full paths list has no header line, just one path per row.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             root_ + QStringLiteral("alpha.txt\r\n") + root_ + QStringLiteral("gamma\r\n"));
  }

  void CancelledLayoutWritesNothing() {
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    Run(&ListOutputController::B_CopyListToClipboardClick,
        [](TClipBrdForm& form) { Click(form, "B_Cancel"); });
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    // A usable name is set on purpose: had the export gone on after the cancel, it would have
    // written this file.
    nextFileName_ = root_ + QStringLiteral("never.txt");
    Run(&ListOutputController::B_ExportTextClick,
        [](TClipBrdForm& form) { Click(form, "B_Cancel"); });
    QVERIFY(fileDialogs_.isEmpty());
    QVERIFY(!QFile::exists(nextFileName_));
  }

  void SaveDialogDefaultsPerKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("filter");
    // The number is the index into the command table of the test, and the title is expected in
    // both the layout dialog and the file dialog.
    QTest::newRow("text") << 1 << "Export List to Plain Text File"
                          << "txt"
                          << "Text Files (*.txt)";
    QTest::newRow("xls") << 2 << "Export List to MS Excel File"
                         << "xls"
                         << "MS Excel Files (*.xls)";
    QTest::newRow("html") << 3 << "Export List to HTML File"
                          << "html"
                          << "HTML Files (*.html)";
  }
  void SaveDialogDefaultsPerKind() {
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, extension);
    QFETCH(QString, filter);
    // The null at index 0 lets kinds 1 to 3 index the table directly. No row uses 0.
    void (ListOutputController::*commands[])() = {nullptr, &ListOutputController::B_ExportTextClick,
                                                  &ListOutputController::B_ExportExcelClick,
                                                  &ListOutputController::B_ExportHTMLClick};
    Run(commands[kind], [&title](TClipBrdForm& form) {
      QCOMPARE(form.findChild<QLabel*>(QStringLiteral("L_Title"))->text(), title);
      QVERIFY(form.findChild<QPushButton*>(QStringLiteral("B_Ok2"))->isVisible());
      Confirm(form);
    });
    // nextFileName_ is still empty, so the file dialog is asked once and counts as cancelled.
    QCOMPARE(fileDialogs_.size(), 1);
    const FileNameRequest& request = fileDialogs_.first();
    QVERIFY(request.Save);
    QCOMPARE(request.Title, title);
    // The suggested name has no extension; that travels separately in DefaultExtension.
    QCOMPARE(request.FileName, QStringLiteral("Trawlix"));
    QCOMPARE(request.DefaultExtension, extension);
    QCOMPARE(request.Filters, QStringList({filter, QStringLiteral("All Files (*)")}));
    QVERIFY(busyDuringFileDialog_);
    QVERIFY(!DialogBusy());  // the dialog was cancelled: busy cleared again
  }

  // Never the working folder or the root: Documents (the home folder without
  // one) until an export was written, then that export's folder, also after
  // a restart; a folder that has gone since falls back again.
  void ExportsStartInDocumentsThenWhereTheLastOneWent() {
    // Without the trailing slash, as the dialog's folder is expected in that form.
    const QString home = QDir::cleanPath(home_->Base());
    // Runs one text export and returns the folder its file dialog was opened in. With
    // nextFileName_ empty the dialog is cancelled, so asking changes nothing. If no dialog came,
    // the marker text makes the comparison fail readably.
    const auto startFolder = [this] {
      fileDialogs_.clear();
      Run(&ListOutputController::B_ExportTextClick, [](TClipBrdForm& form) { Confirm(form); });
      return fileDialogs_.isEmpty() ? QStringLiteral("<no dialog>") : fileDialogs_.first().Folder;
    };
    // The new home has no Documents folder yet, so the home itself is expected.
    QCOMPARE(startFolder(), home);
    QVERIFY(QDir().mkpath(home + QStringLiteral("/Documents")));
    QCOMPARE(startFolder(), home + QStringLiteral("/Documents"));

    const QString elsewhere = home_->Base() + QStringLiteral("exports/");
    QVERIFY(QDir().mkpath(elsewhere));
    nextFileName_ = elsewhere + QStringLiteral("list.txt");
    // Run for its effect this time: with a name set, the export is written and its folder
    // remembered.
    startFolder();
    QVERIFY(QFileInfo::exists(nextFileName_));
    // Back to cancelling, so the next call only asks for the folder and does not export over the
    // file.
    nextFileName_.clear();
    QCOMPARE(startFolder(), QDir::cleanPath(elsewhere));

    window_.reset();
    // A second window on the same home plays the restart. What it knows of the last export must
    // come from what was stored there.
    window_ = home_->MakeWindow(ScreenSize{1280, 1024}, false);
    // The new window's list starts without rows, and an export needs some.
    testing::FoundRows(*window_).Append(root_.toStdString(), testing::MatchEntry("alpha.txt", 10));
    QCOMPARE(startFolder(), QDir::cleanPath(elsewhere));
    // The remembered folder is now gone, while Documents from above still exists, so the fallback
    // leads there and not to the home.
    QVERIFY(QDir(elsewhere).removeRecursively());
    QCOMPARE(startFolder(), home + QStringLiteral("/Documents"));
  }

  void TextFileEndsWithTwoLineEndsAndAsksBeforeReplacing() {
    const QString path = root_ + QStringLiteral("list.txt");
    nextFileName_ = path;
    const LayoutAnswer fullPaths = [](TClipBrdForm& form) {
      Click(form, "RB_FullPath");
      Click(form, "B_Ok2");
    };
    Run(&ListOutputController::B_ExportTextClick, fullPaths);
    // Each row ends in CR LF and one more follows the last, so the file closes with gamma, CR LF,
    // CR LF.
    const QByteArray expected =
        (root_ + "alpha.txt\r\n" + root_ + "beta & <b>.log\r\n" + root_ + "gamma\r\n\r\n").toUtf8();
    QCOMPARE(ReadBytes(path), expected);
    QVERIFY(messages_.isEmpty());

    // The file exists now: "No" keeps it, "Yes" replaces it.
    QFile::remove(path);
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Contents no export would produce, so a kept file and a replaced one are told apart.
    old.write("old");
    // Closing flushes the bytes to disk before the export meets the file.
    old.close();
    answer_ = 101;
    Run(&ListOutputController::B_ExportTextClick, fullPaths);
    // Just the question: declining it is not reported as a failure.
    QCOMPARE(messages_.size(), 1);
    // The question opens with the bare file name, without its folder, followed by two carriage
    // returns.
    QVERIFY(messages_.first().startsWith(QStringLiteral("list.txt\r\r")));
    QVERIFY(messages_.first().contains(QStringLiteral("File Already Exists... Overwrite?")));
    QCOMPARE(ReadBytes(path), QByteArray("old"));
    // The same export with Yes must leave exactly the bytes of the first one, with nothing of the
    // old contents.
    answer_ = 100;
    Run(&ListOutputController::B_ExportTextClick, fullPaths);
    QCOMPARE(ReadBytes(path), expected);
    QVERIFY(!DialogBusy());
  }

  void WorkbookHoldsTheShownCellsUnderTheSheetName() {
    // The reader is an optional package, so its absence skips the test instead of failing it.
    if (!PythonCanImport(QStringLiteral("xlrd")))
      QSKIP("python3-xlrd is needed to read the workbook back");
    const QString path = root_ + QStringLiteral("list.xls");
    nextFileName_ = path;
    // Headers on, Size taken off.
    Run(&ListOutputController::B_ExportExcelClick, [](TClipBrdForm& form) {
      Click(form, "CB_ColSize");
      Click(form, "B_Ok2");
    });
    QVERIFY(QFile::exists(path));
    // Prints each sheet's name and then its rows with the cells joined by a bar. The join takes
    // strings only, so a cell stored as a number would raise an error and show up in the output.
    const QString script = QStringLiteral(
        "import sys, xlrd\n"
        "book = xlrd.open_workbook(sys.argv[1])\n"
        "for sheet in book.sheets():\n"
        "  print('SHEET ' + sheet.name)\n"
        "  for r in range(sheet.nrows):\n"
        "    print('|'.join(sheet.cell_value(r, c) for c in range(sheet.ncols)))\n");
    const bool extension = testing::FoundRows(*window_).List().Format().ExtensionColumnShown;
    // Location follows the name, or the extension if that is shown. Size comes next and the last
    // changes after it, so their column is location + 2: 4 with the extension, 3 without.
    const int location = extension ? 2 : 1;
    const QStringList changes = ColumnTexts(location + 2);
    QStringList expected{QStringLiteral("SHEET Trawlix"),
                         Caption(0) + '|' + Caption(location) + '|' + Caption(location + 2)};
    const QStringList names = {"alpha.txt", "beta & <b>.log", "gamma"};
    // The location cell is the folder with its trailing slash, as root_ holds it.
    for (int row = 0; row < 3; ++row)
      expected << names[row] + '|' + root_ + '|' + changes[row];
    const QString output = RunPython(script, path);
    // Checked before the comparison so that a Python error is printed whole instead of as a
    // difference between lists.
    QVERIFY2(output.startsWith(QStringLiteral("SHEET")), qPrintable(output));
    QCOMPARE(output.trimmed().split(QLatin1Char('\n')), expected);
  }

  void HtmlPageHoldsTheShownCells() {
    const QString path = root_ + QStringLiteral("list.html");
    nextFileName_ = path;
    Run(&ListOutputController::B_ExportHTMLClick, [](TClipBrdForm& form) {
      Click(form, "RB_FullPath");
      Click(form, "B_Ok2");
    });
    // Collects the text inside td and th cells, row by row. The parser turns character references
    // back into characters, so the names must come out as they went in. Reading as UTF-8 also
    // fails on a page in another encoding that is not valid UTF-8.
    const QString script = QStringLiteral(
        "import sys\n"
        "from html.parser import HTMLParser\n"
        "class P(HTMLParser):\n"
        "  def __init__(s):\n"
        "    super().__init__(); s.rows = []; s.cell = None\n"
        "  def handle_starttag(s, tag, a):\n"
        "    if tag == 'tr': s.rows.append([])\n"
        "    if tag in ('td', 'th'): s.cell = ''\n"
        "  def handle_endtag(s, tag):\n"
        "    if tag in ('td', 'th'): s.rows[-1].append(s.cell); s.cell = None\n"
        "  def handle_data(s, d):\n"
        "    if s.cell is not None: s.cell += d\n"
        "p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read())\n"
        "for r in p.rows: print('|'.join(r))\n");
    // "Full Paths list": one column, no header row.
    QCOMPARE(RunPython(script, path).trimmed().split('\n'),
             QStringList({root_ + "alpha.txt", root_ + "beta & <b>.log", root_ + "gamma"}));
  }

  void AFailedWriteIsReportedAndLeavesNoFile() {
    // The folder is never made, so the file cannot be opened for writing although the dialog
    // returned a name.
    nextFileName_ = root_ + QStringLiteral("missing-folder/list.txt");
    Run(&ListOutputController::B_ExportTextClick, &MainFormCopyExportTest::Confirm);
    // One message means the failure alone, as there is no existing file to ask about. It has to
    // name the full path.
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_.first().contains(nextFileName_));
    QVERIFY(!QFile::exists(nextFileName_));
    // The busy flag must be cleared on the failure path too.
    QVERIFY(!DialogBusy());
  }
};

QTEST_MAIN(MainFormCopyExportTest)
#include "MainFormCopyExport_qtest.moc"
