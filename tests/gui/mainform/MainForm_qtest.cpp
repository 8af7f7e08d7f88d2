// The main window's wiring, on the offscreen platform: a search from filled
// controls against GNU find and grep, the locking while a search runs and
// stopping it, the mode and view switches, sorting refused while searching,
// the settings and search-box lists surviving a close and a new window, and
// the search locations: the predefined-locations pop-up, the folder browser,
// the recycle-bin search and the excluded-paths tree.
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "core/search/FoundFileRow.h"
#include "engine/FindFile.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormRibbon.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/search/FolderBrowserDialog.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/search/PredefinedLocationsWidget.h"
#include "gui/widgets/MRUComboBoxWidget.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

using namespace trawlix;

namespace {

using testing::Find;

// Creates the missing parent folders, writes the contents and sets both file times to noon on 15
// June of the given year. A failed QVERIFY leaves only this helper: the test is marked as failed,
// but the caller runs on.
void WriteFile(const QString& path, const QByteArray& contents, int year) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(contents);
  // Closing comes before the time stamp, because QFile buffers its writes: data flushed after
  // utime() would set the modification time back to now.
  file.close();
  // Far from any bound the tests use, so no time zone can move a file across.
  const QDateTime stamp(QDate(year, 6, 15), QTime(12, 0));
  utimbuf times{};
  times.actime = static_cast<time_t>(stamp.toSecsSinceEpoch());
  times.modtime = times.actime;
  QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

// Collects the full path of every row the window currently lists, folder rows included. Being a
// set, it drops the order and would hide a path listed twice, so checks on order or row count must
// go to Rows() itself.
QSet<QString> RowPaths(TMainForm& window) {
  QSet<QString> paths;
  for (const FoundFileRow& row : testing::FoundRows(window).List().Rows())
    paths << RowFullPath(row);
  return paths;
}

// The found regular files, without the folder rows that simple mode adds.
QSet<QString> FoundFilePaths(TMainForm& window) {
  // The disk decides what is a file, so the found files must still exist when this runs. Paths are
  // cleaned so that they compare equal to the cleaned output of find.
  QSet<QString> files;
  for (const QString& path : RowPaths(window)) {
    if (QFileInfo(path).isFile()) files << QDir::cleanPath(path);
  }
  return files;
}

// The item of the excluded-paths tree whose text is `text`.
QTreeWidgetItem* TreeItem(TMainForm& window, const QString& text) {
  // Returns null both when the window has no such tree and when no item has that text. The search
  // goes through nested items too and compares the whole text of the first column; of several
  // equal items the first one wins.
  auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("HTW_Exclude"));
  if (!tree) return nullptr;
  const QList<QTreeWidgetItem*> items =
      tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return items.isEmpty() ? nullptr : items.first();
}

}  // namespace

// All tests share one temporary home and the program-wide responders for message boxes and the
// folder browser. initTestCase() prepares them once, and init() clears the records and the stored
// settings before each test. Folders that tests fill stay on disk until the run ends, so a test
// that counts files needs a folder whose contents it knows.
class MainFormTest : public QObject {
  Q_OBJECT

 private:
  // Owns the folder on disk, which is removed together with this object; every path the tests use
  // lies below it.
  std::unique_ptr<QTemporaryDir> home_;
  // Ends in a slash, so relative paths are appended to it directly.
  QString base_;
  // Raised by the window's restart callback in place of a real restart, so a test can check
  // whether one was asked for.
  int restarts_ = 0;
  // The content of every message box in the order they came, which lets a test check both that a
  // box appeared and that none did.
  QStringList messages_;
  // The start folder of each folder-browser request, recorded only while AnswerFolderBrowser() has
  // its responder set.
  QStringList browserStarts_;

  // The program's folders in the temporary home; `portable` creates the
  // Portable folder, which selects the INI store.
  TAppFolders Folders(bool portable) {
    const TAppFolders folders = AppFoldersUnder(base_);
    if (portable) QDir().mkpath(folders.Portable);
    return folders;
  }

  // Builds and shows a window on the temporary home with a fixed screen size, so results do not
  // depend on the machine. The window reads whatever store is there: the first one after init() is
  // a first run, a second one in the same test finds what the first one saved.
  std::unique_ptr<TMainForm> MakeWindow(bool portable = true) {
    MainFormEnvironment environment;
    environment.Folders = Folders(portable);
    environment.Screen = ScreenSize{1280, 1024};
    environment.RestartApplication = [this] { ++restarts_; };
    environment.FirstRunOffers = false;
    auto window = std::make_unique<TMainForm>(environment);
    window->show();
    return window;
  }

  // Goes through click() so that the window's own handlers run as for a user, and only when the
  // state differs, because a click on a toggle already in place would flip it. click() does
  // nothing on a disabled button, so whatever enables a button has to be set before it.
  static void SetDown(QWidget& window, const char* name, bool down) {
    QAbstractButton* button = Find(window, name);
    if (button->isChecked() != down) button->click();
  }

  // A tree where each condition of the form rules out exactly one file.
  QString MakeTree() {
    // The returned root ends in a slash. Under the conditions of FillAdvancedForm() three files
    // remain: a.txt, sub/c.txt and sub/deep/e.txt. Calling this again rewrites the same files, so
    // several tests can share the tree.
    const QString root = base_ + QStringLiteral("tree/");
    WriteFile(root + "a.txt", "the needle is here", 2020);
    WriteFile(root + "plain.txt", "nothing to see", 2020);  // no phrase
    WriteFile(root + "b.log", "needle in a log", 2020);     // name
    // Upper case on purpose: this file is found only if the search really ignores case.
    WriteFile(root + "sub/c.txt", "another NEEDLE, upper case", 2021);
    // 9000 + 6 = 9006 bytes, above the 4096 that the form allows. The phrase is present, at the
    // very end, so nothing but the size keeps this file out.
    WriteFile(root + "sub/big.txt", QByteArray(9000, 'x') + "needle", 2020);  // size
    WriteFile(root + "sub/deep/old.txt", "needle from long ago", 2001);       // date
    WriteFile(root + "sub/deep/.hidden.txt", "hidden needle", 2020);          // attribute
    WriteFile(root + "sub/deep/e.txt", "needle deep down", 2022);
    return root;
  }

  // Sets the conditions that MakeTree() is built around. Toggles that open a group come before the
  // controls inside it: RB_Hex, for one, is disabled while CB_FindContent is off, and a click on a
  // disabled button is lost.
  void FillAdvancedForm(TMainForm& window, const QString& root, bool threaded) {
    SetDown(window, "CB_Advanced", true);
    Find<QComboBox>(window, "MRU_CB1")->setEditText(QStringLiteral("*.txt"));
    Find<QComboBox>(window, "MRU_CB4")->setEditText(root);
    SetDown(window, "CB_FindContent", true);
    Find<QComboBox>(window, "MRU_CB3")->setEditText(QStringLiteral("needle"));
    SetDown(window, "RB_Text", true);
    SetDown(window, "CB_IgnoreCase", true);
    SetDown(window, "CB_Exclude", false);
    SetDown(window, "GB_FileSize", true);
    Find<QCheckBox>(window, "L_SizeMax")->setChecked(true);
    // Counted in units of 1024 bytes: 4 x 1024 = 4096, which is why the find command it is
    // compared with asks for less than 4097 bytes.
    Find<QLineEdit>(window, "SE_SizeMax")->setText(QStringLiteral("4"));
    SetDown(window, "TS_DateTime", true);
    Find<QComboBox>(window, "CB_DateRangeChoice")->setCurrentIndex(1);  // Modification
    Find<QCheckBox>(window, "CB_AD")->setChecked(true);
    Find<QDateEdit>(window, "DTP_AfterDate")->setDate(QDate(2010, 1, 1));
    SetDown(window, "GB_Attributes", true);
    Find<QCheckBox>(window, "CB_Hidden")->setCheckState(Qt::Unchecked);
    Find<QCheckBox>(window, "CB_Threaded")->setChecked(threaded);
  }

  // Opens the predefined-locations panel with "Predefined..." and runs `act`
  // while it waits; the panel is closed afterwards however `act` ended, so a
  // failed check cannot leave the test hanging in the panel's loop.
  static void InPredefinedPanel(TMainForm& window, const std::function<void(QWidget&)>& act) {
    auto* panel = window.findChild<PredefinedLocationsWidget*>(QStringLiteral("P_Predefined"));
    QVERIFY(panel);
    bool ran = false;
    // The timer has to be set before the click below, since that click returns only once the panel
    // is closed. The zero delay makes it fire from the panel's own event loop.
    QTimer::singleShot(0, panel, [&] {
      ran = true;
      if (panel->isVisible()) act(*panel);
      // `act` may have closed the panel itself, as a successful "B_Fill" does, so it is closed
      // here only if it is still open.
      if (panel->isVisible()) panel->close();
    });
    Find(window, "B_Predefined")->click();
    // Shows that the timer fired before the click returned; otherwise the checks inside `act`
    // would have been passed over in silence.
    QVERIFY(ran);
    QVERIFY(!panel->isVisible());
    QVERIFY(Find(window, "B_Predefined")->isEnabled());
  }

  // Drive letters for the panel: C: is "/", D: the given folder, which
  // always answers the probe.
  static void UseOneExtraDrive(TMainForm& window, const QString& mountPoint) {
    auto* panel = window.findChild<PredefinedLocationsWidget*>(QStringLiteral("P_Predefined"));
    // The folder is captured by value, because the panel calls this source later, when the
    // argument may be gone.
    panel->SetDriveTableSource([mountPoint] { return AssignDriveLetters({mountPoint}); });
    panel->SetVolumeReader([](const std::string&) { return true; }, std::chrono::seconds(30));
  }

  // Answers the folder browser with `folder` and records where it started.
  void AnswerFolderBrowser(const QString& folder) {
    // Replaces the responder for the whole program, not for one window. It stays until the next
    // call, or until init() puts the cancelling one back.
    SetFolderBrowserResponder([this, folder](const FolderBrowserRequest& request) {
      browserStarts_ << request.Start;
      return std::optional<QString>(folder);
    });
  }

  static void WaitForSearchEnd(TMainForm& window) {
    // A search on the window's own thread can be over by the time the click returns. Its signal
    // would then be missed, and waiting for it would run into the timeout, so the state is asked
    // first.
    if (!window.SearchRun().IsRunning() && !window.SearchRun().IsSearching()) return;
    // The end of a threaded search arrives through the event loop, which does not run between the
    // check above and this line, so the signal cannot slip through in between. wait() then runs
    // the loop, for two minutes at most.
    QSignalSpy finished(&window, &TMainForm::SearchFinished);
    QVERIFY(finished.wait(120000));
  }

 private slots:
  // Runs once, before any window exists. The environment has to be in place by then, so that
  // settings, trash and log land in the temporary home and not in the home of whoever runs the
  // tests.
  void initTestCase() {
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    base_ = home_->path() + QLatin1Char('/');
    // The row without the Portable folder expects its registry file below this folder, and init()
    // empties it between tests.
    qputenv("XDG_CONFIG_HOME", (base_ + "xdg-config").toUtf8());
    // The trash test places its deleted files below this folder, in Trash/files.
    qputenv("XDG_DATA_HOME", (base_ + "xdg-data").toUtf8());
    // The search log goes to the desktop folder of this home.
    qputenv("HOME", home_->path().toUtf8());
    QVERIFY(QDir().mkpath(base_ + QStringLiteral("Desktop")));
    // Every box is answered without showing; a question gets "Cancel".
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      // The answer depends on the buttons: a box with a second button gets 101, which is the
      // Cancel that the restart question relies on, and a box with a single button gets 100.
      messages_ << request.Content;
      return TaskMessageResponse{request.SecondButton.isEmpty() ? 100 : 101, false};
    });
  }

  // Qt Test calls this before every test function and again for every data row, so the portable
  // row and the registry row of one test never see each other's settings.
  void init() {
    messages_.clear();
    browserStarts_.clear();
    // No test may open a real folder dialog: unanswered, the browser is cancelled.
    SetFolderBrowserResponder([](const FolderBrowserRequest&) { return std::optional<QString>(); });
    restarts_ = 0;
    // Every test starts from a first run in portable mode.
    QDir(base_ + QStringLiteral("Config")).removeRecursively();
    // Clears the store of windows made without the Portable folder; removing Config alone would
    // leave their settings for the next test.
    QDir(base_ + QStringLiteral("xdg-config")).removeRecursively();
  }

  void searchFromFilledFormMatchesFindAndGrep_data() {
    QTest::addColumn<bool>("threaded");
    QTest::newRow("on the window's thread") << false;
    QTest::newRow("threaded") << true;
  }

  // Fills the form, searches, and lets find and grep work out the expected set from the same tree.
  // "! -name .*" stands for the unticked hidden attribute, "-size -4097c" for at most 4096 bytes,
  // and "-newermt" for the lower date bound. Both threading modes must give the same result.
  void searchFromFilledFormMatchesFindAndGrep() {
    QFETCH(bool, threaded);
    const QString root = MakeTree();
    auto window = MakeWindow();
    FillAdvancedForm(*window, root, threaded);
    Find(*window, "B_Find")->click();
    WaitForSearchEnd(*window);

    // The same conditions as find and grep state them.
    const QSet<QString> candidates = testing::CommandLines(
        QStringLiteral("find"),
        {root, QStringLiteral("-type"), QStringLiteral("f"), QStringLiteral("-name"),
         QStringLiteral("*.txt"), QStringLiteral("!"), QStringLiteral("-name"),
         QStringLiteral(".*"), QStringLiteral("-size"), QStringLiteral("-4097c"),
         QStringLiteral("-newermt"), QStringLiteral("2010-01-01")});
    QSet<QString> expected;
    for (const QString& file : candidates) {
      // With -l grep prints the file's name if the phrase occurs and nothing otherwise, so empty
      // output means no match; -i matches the form's CB_IgnoreCase.
      if (!testing::CommandLines(QStringLiteral("grep"),
                                 {QStringLiteral("-il"), QStringLiteral("needle"), file})
               .isEmpty()) {
        expected << QDir::cleanPath(file);
      }
    }
    // The fixed number guards the comparison itself: if find failed and returned nothing, an empty
    // search result would otherwise count as a match.
    QCOMPARE(expected.size(), 3);  // a.txt, sub/c.txt, sub/deep/e.txt
    // Takes all rows, not just regular files, so a folder row turning up in advanced mode would
    // fail the comparison.
    QSet<QString> found;
    for (const QString& path : RowPaths(*window))
      found << QDir::cleanPath(path);
    QCOMPARE(found, expected);
    QVERIFY(
        Find<QLabel>(*window, "StatusText")->text().contains(QStringLiteral("3 file(s) found")));
    QVERIFY(Find(*window, "B_Find")->isEnabled());
    QVERIFY(!Find(*window, "B_Stop")->isEnabled());
    QVERIFY(window->findChild<QAction*>(QStringLiteral("B_SelectAll"))->isEnabled());
  }

  // Searches in simple mode, where the typed "e.txt" is widened to the pattern "*e*.*txt*". Of the
  // names in the tree only e.txt and .hidden.txt have an "e" with a later ".txt"; the folder
  // "deep" has the "e" but no dot.
  void loggedSearchWritesTheLogOnTheDesktop() {
    const QString root = MakeTree();
    auto window = MakeWindow();
    Find<QComboBox>(*window, "MRU_CB1")->setEditText(QStringLiteral("e.txt"));
    Find<QComboBox>(*window, "MRU_CB4")->setEditText(root);
    Find<QCheckBox>(*window, "CB_CreateLOG")->setChecked(true);
    Find<QCheckBox>(*window, "CB_Threaded")->setChecked(true);
    Find(*window, "B_Find")->click();
    WaitForSearchEnd(*window);
    QFile log(base_ + QStringLiteral("Desktop/Trawlix.LOG"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // The log is compared byte for byte, including the spelling and the CRLF line ends, so any
    // change to the text the program writes has to be made here as well.
    QVERIFY(text.startsWith("KVO Debug LOG file (Rel. 1.2)\r\n"));
    QVERIFY(text.contains("- Smart Search=\"*e*.*txt*\"\r\n"));
    QVERIFY(text.contains("- Threaded search mode, pririty level:3\r\n"));
    // Smart Search finds every name with an "e" before the extension.
    QCOMPARE(text.count("\r\nMatch: "), 2);
    QVERIFY(text.contains("Name=\"e.txt\""));
    // No attribute condition is set in this form, so the hidden file counts as a match, unlike in
    // the search with the advanced form.
    QVERIFY(text.contains("Name=\".hidden.txt\""));
    QVERIFY(text.endsWith("\r\n[End Of File]\r\n"));
  }

  // Runs two searches in one window: the first with a location that does not exist, the second
  // without it, to see that the note appears in all three places and then goes away again.
  void missingLocationIsNamedInTheStatusBarAndTheLog() {
    const QString root = MakeTree();
    const QString missing = base_ + QStringLiteral("no-such-folder");
    auto window = MakeWindow();
    Find<QComboBox>(*window, "MRU_CB1")->setEditText(QStringLiteral("*.txt"));
    // The missing folder comes first in the semicolon-separated list, so the search has to carry
    // on past it to reach the tree.
    Find<QComboBox>(*window, "MRU_CB4")->setEditText(missing + QLatin1Char(';') + root);
    Find<QCheckBox>(*window, "CB_CreateLOG")->setChecked(true);
    Find(*window, "B_Find")->click();
    WaitForSearchEnd(*window);
    // The other location is searched all the same.
    QVERIFY(RowPaths(*window).contains(root + QStringLiteral("a.txt")));
    const QString note =
        QStringLiteral("Could not search \"") + missing + QStringLiteral("\" (not found)");
    auto* status = Find<QLabel>(*window, "StatusText");
    QVERIFY2(status->text().endsWith(QStringLiteral(" found - ") + note),
             qPrintable(status->text()));
    QCOMPARE(status->toolTip(), note);
    QFile log(base_ + QStringLiteral("Desktop/Trawlix.LOG"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The line ends on both sides make sure that the note has a line of its own in the log.
    QVERIFY(log.readAll().contains("\r\n" + note.toUtf8() + "\r\n"));

    // A search that reaches every location leaves no note behind.
    Find<QComboBox>(*window, "MRU_CB4")->setEditText(root);
    Find(*window, "B_Find")->click();
    WaitForSearchEnd(*window);
    QVERIFY(status->text().endsWith(QStringLiteral(" file(s) found")));
    QVERIFY(status->toolTip().isEmpty());
  }

  // The built-in English texts name the Linux places: no Recycle Bin, My
  // Documents or Windows start-up in any caption or tooltip of the window.
  void builtInTextsNameTheLinuxCounterparts() {
    // Checks a few captions exactly, then goes through every text it can collect and looks for
    // Windows names in it.
    auto window = MakeWindow();
    QCOMPARE(Find(*window, "CB_AutoStart")->text(),
             QStringLiteral("Start with the desktop session"));
    QCOMPARE(Find(*window, "CB_Delete")->text(), QStringLiteral("Move to Trash instead of delete"));
    QCOMPARE(Find(*window, "CB_RecycleBin")->text(), QStringLiteral("Search in Trash"));
    QCOMPARE(Find(*window, "CB_MyDocuments")->text(), QStringLiteral("Documents"));
    QVERIFY(TreeItem(*window, QStringLiteral("Documents")));
    // findChildren() goes down through all levels and also returns hidden widgets, so texts on
    // pages that are not showing are covered as well.
    QStringList texts;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
      texts << button->text() << button->toolTip();
    for (const QLabel* label : window->findChildren<QLabel*>())
      texts << label->text() << label->toolTip();
    for (const QAction* action : window->findChildren<QAction*>())
      texts << action->text() << action->toolTip();
    for (const QTreeWidget* tree : window->findChildren<QTreeWidget*>()) {
      for (const QTreeWidgetItem* item :
           tree->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
        texts << item->text(0);
    }
    // Guards the loop below, which would pass without checking anything if the collection came
    // back empty.
    QVERIFY(texts.size() > 100);
    for (const QString& text : texts) {
      for (const char* windowsName : {"Recycle Bin", "My Documents", "My Music", "My Videos",
                                      "My Pictures", "Start with Windows", "Explorer"})
        QVERIFY2(!text.contains(QLatin1String(windowsName)), qPrintable(text));
    }
  }

  void searchLocksTheWindowAndStopEndsIt_data() {
    QTest::addColumn<bool>("threaded");
    QTest::newRow("on the window's thread") << false;
    QTest::newRow("threaded") << true;
  }

  // Both rows run the same checks in the middle of a search but get there differently: a threaded
  // search leaves the test in control after the click, while a search on the window's thread has
  // to be interrupted from within.
  void searchLocksTheWindowAndStopEndsIt() {
    QFETCH(bool, threaded);
    const QString root = base_ + QStringLiteral("big/");
    for (int i = 0; i < 40; ++i) {
      // arg() replaces both places of %1 with the same number, giving d0/e/f0.txt up to
      // d39/e/f39.txt: 40 small files in 80 folders.
      WriteFile(root + QStringLiteral("d%1/e/f%1.txt").arg(i), "x", 2020);
    }
    auto window = MakeWindow();
    Find<QComboBox>(*window, "MRU_CB1")->setEditText(QStringLiteral("*"));
    Find<QComboBox>(*window, "MRU_CB4")->setEditText(root);
    Find<QCheckBox>(*window, "CB_Threaded")->setChecked(threaded);
    RibbonWidget& ribbon = testing::RibbonOf(*window);

    // Set by the lambda and checked at the end, since a queued call that never came would
    // otherwise leave the test passing with nothing tested.
    bool checked = false;
    // A failed check returns from this lambda only. The caller still stops the search afterwards,
    // so a failure here does not leave it running.
    const auto checkLockedAndStop = [&] {
      checked = true;
      QVERIFY(window->SearchRun().IsRunning());
      for (const char* name : {"B_Find", "CB_Advanced", "CB_Exclude", "B_FindNew"}) {
        QVERIFY2(!Find(*window, name)->isEnabled(), name);
      }
      for (const char* name : {"MRU_CB1", "MRU_CB2", "MRU_CB3", "MRU_CB4"}) {
        QVERIFY2(!Find<QWidget>(*window, name)->isEnabled(), name);
      }
      QVERIFY(Find(*window, "B_Stop")->isEnabled());
      QVERIFY(!window->findChild<QAction*>(QStringLiteral("B_SelectAll"))->isEnabled());
      // SelectTab() returns false when the window refuses the switch. During a search the found
      // list stays within reach, while the setup and search pages do not.
      QVERIFY(!ribbon.SelectTab(testing::TabOf(*window, TMainForm::TabSetup)));
      QVERIFY(!ribbon.SelectTab(testing::TabOf(*window, TMainForm::TabSearch)));
      QVERIFY(ribbon.SelectTab(testing::TabOf(*window, TMainForm::TabList)));
    };
    if (threaded) {
      // The end of a threaded search comes through the event loop, so the
      // window stays locked until events run.
      Find(*window, "B_Find")->click();
      checkLockedAndStop();
      Find(*window, "B_Stop")->click();
    } else {
      // Runs from inside the search, when it first lets the window breathe;
      // Enter in the file-name box starts the search and Esc stops it.
      connect(
          window.get(), &TMainForm::SearchStarted, window.get(),
          [&] {
            checkLockedAndStop();
            QTest::keyClick(Find<QWidget>(*window, "MRU_CB1"), Qt::Key_Escape);
          },
          Qt::QueuedConnection);
      // The connection above has to exist before this key press, because the whole search runs
      // inside it. The queued call is delivered when the search processes events, not at the
      // moment the signal is emitted.
      QTest::keyClick(Find<QWidget>(*window, "MRU_CB1"), Qt::Key_Return);
    }
    WaitForSearchEnd(*window);
    QVERIFY(checked);
    QVERIFY(!window->SearchRun().IsRunning());
    QVERIFY(Find<QLabel>(*window, "StatusText")
                ->text()
                .startsWith(QStringLiteral("Search stopped - ")));
    QVERIFY(Find(*window, "B_Find")->isEnabled());
    QVERIFY(Find<QWidget>(*window, "MRU_CB1")->isEnabled());
    QVERIFY(!Find(*window, "B_Stop")->isEnabled());
    QVERIFY(ribbon.SelectTab(testing::TabOf(*window, TMainForm::TabSetup)));
  }

  // Language files and these tests reach a ribbon command by its object name,
  // the window's handlers by its typed field: both must be one control, on its
  // tab, behaving as its row says. Each row fills a field of its own, so no
  // field ends up holding another row's control.
  void everyRibbonCommandIsOneNamedControlOnItsTab() {
    // Pairs every command of the ribbon table with the widget that must contain it, then checks
    // for each pair that name, typed field and position lead to the same button.
    auto window = MakeWindow();
    const RibbonLayout& layout = TMainForm::RibbonTable();
    const MainFormCommands typed = testing::CommandsOf(*window);
    std::vector<std::pair<const RibbonCommandEntry*, QWidget*>> commands;  // and where each sits
    for (int index = 0; index < static_cast<int>(layout.Tabs.size()); ++index) {
      const RibbonTabEntry& tab = layout.Tabs[index];
      // The tabs sit in the table's order, which the window's tab ids follow.
      QCOMPARE(testing::TabOf(*window, tab.Id), index);
      QWidget* page = testing::RibbonOf(*window).TabPage(index);
      QCOMPARE(page->objectName(), QString::fromLatin1(tab.ObjectName));
      for (const RibbonGroupEntry& group : tab.Groups) {
        for (const RibbonCommandEntry& command : group.Commands)
          commands.emplace_back(&command, page);
      }
    }
    // Quick-access commands belong to no tab page, so the ribbon as a whole is the area they must
    // lie in.
    for (const RibbonCommandEntry& command : layout.QuickAccess)
      commands.emplace_back(&command, &testing::RibbonOf(*window));

    QSet<QString> names;
    // Holds pointers to members, not buttons: what must not repeat is the field a row fills,
    // whatever button it currently points to.
    std::vector<QToolButton * MainFormCommands::*> fields;
    for (const auto& [command, area] : commands) {
      QVERIFY2(std::find(fields.begin(), fields.end(), command->Field) == fields.end(),
               command->ObjectName);
      fields.push_back(command->Field);
      const QString name = QString::fromLatin1(command->ObjectName);
      QVERIFY(!name.isEmpty());
      QVERIFY2(!names.contains(name), qPrintable(name));
      names << name;
      // Searches for any QObject, so an action or widget of another type with the same name also
      // counts as a second holder and fails the check.
      const QList<QObject*> named = window->findChildren<QObject*>(name);
      QVERIFY2(named.size() == 1, qPrintable(name));
      QToolButton* button = typed.*command->Field;
      QVERIFY2(named.first() == button, qPrintable(name));
      QVERIFY2(area->isAncestorOf(button), qPrintable(name));
      // Only Push commands cannot be checked. Only Choice commands sit in an exclusive group; any
      // other kind can be checked but must stay independent of its neighbours.
      QCOMPARE(button->isCheckable(), command->Kind != RibbonCommandKind::Push);
      const bool exclusive = button->group() && button->group()->exclusive();
      QCOMPARE(exclusive, command->Kind == RibbonCommandKind::Choice);
    }
  }

  // First puts the options into the opposite of what simple mode demands, so that each check after
  // the switch shows a real change and not a value that happened to fit.
  void simpleModeForcesTheNameSearchAndHidesPanels() {
    auto window = MakeWindow();
    SetDown(*window, "CB_Advanced", true);
    SetDown(*window, "CB_Exclude", true);
    SetDown(*window, "CB_FindContent", true);
    SetDown(*window, "CB_Directory", false);
    SetDown(*window, "CB_Subfolders", false);
    Find<QCheckBox>(*window, "CB_Smart")->setChecked(false);
    QVERIFY(Find<QWidget>(*window, "P_Exclude")->isVisible());
    QVERIFY(Find<QWidget>(*window, "P_FindContent")->isVisible());
    // The two mode buttons take each other's place: in advanced mode CB_Simple is shown and
    // CB_Advanced is hidden, though it stays checked.
    QVERIFY(!Find(*window, "CB_Advanced")->isVisible());

    Find(*window, "CB_Simple")->click();
    QVERIFY(!Find(*window, "CB_Advanced")->isChecked());
    QVERIFY(Find<QCheckBox>(*window, "CB_Smart")->isChecked());
    QVERIFY(Find(*window, "CB_Directory")->isChecked());
    QVERIFY(Find(*window, "CB_Subfolders")->isChecked());
    QVERIFY(!Find(*window, "CB_RecycleBin")->isChecked());
    QVERIFY(!Find<QWidget>(*window, "P_Exclude")->isVisible());
    QVERIFY(!Find<QWidget>(*window, "P_FindContent")->isVisible());
    QVERIFY(Find<QWidget>(*window, "P_Path")->isVisible());
    // The toggles keep their state for the next switch to advanced mode.
    QVERIFY(Find(*window, "CB_Exclude")->isChecked());
    // Simple mode also closes the way to the advanced page: the ribbon refuses the tab.
    QVERIFY(!testing::RibbonOf(*window).SelectTab(testing::TabOf(*window, TMainForm::TabAdvanced)));
  }

  // A form set by code (a rules file opened) shows and enables its controls
  // as the same toggles clicked would, and sets them back just as well.
  void aFormSetByCodeFollowsTheSameRulesAsClicks() {
    auto window = MakeWindow();
    // Starts from the form as it stands, so only the four fields set below differ from a fresh
    // window; the content search, for example, is still off.
    SearchFormState state = window->ReadSearchForm();
    state.AdvancedMode = true;
    state.ExcludeOn = true;
    state.RecycleBinScan = true;
    state.SizeOn = true;
    window->WriteSearchForm(state);
    QVERIFY(Find<QWidget>(*window, "P_Exclude")->isVisible());
    QVERIFY(Find<QWidget>(*window, "MRU_CB2")->isEnabled());
    QVERIFY(!Find<QWidget>(*window, "P_FindContent")->isVisible());
    QVERIFY(!Find<QWidget>(*window, "MRU_CB3")->isEnabled());
    QVERIFY(!Find(*window, "RB_Hex")->isEnabled());
    // Follows from RecycleBinScan: a search in the trash has no location to type, so the path
    // panel is hidden and "B_Browse" is disabled.
    QVERIFY(!Find<QWidget>(*window, "P_Path")->isVisible());
    QVERIFY(!Find<QWidget>(*window, "B_Browse")->isEnabled());
    QVERIFY(Find(*window, "CB_Simple")->isVisible());
    QVERIFY(Find<QCheckBox>(*window, "L_SizeMin")->isEnabled());
    QVERIFY(testing::RibbonOf(*window).SelectTab(testing::TabOf(*window, TMainForm::TabAdvanced)));

    // The same fields are now cleared, because a handler that only ever shows and enables would
    // pass the first half.
    state.AdvancedMode = false;
    state.ExcludeOn = false;
    state.RecycleBinScan = false;
    state.SizeOn = false;
    window->WriteSearchForm(state);
    QVERIFY(testing::RibbonOf(*window).SelectTab(testing::TabOf(*window, TMainForm::TabSearch)));
    QVERIFY(!Find<QWidget>(*window, "P_Exclude")->isVisible());
    QVERIFY(!Find<QWidget>(*window, "MRU_CB2")->isEnabled());
    QVERIFY(Find<QWidget>(*window, "P_Path")->isVisible());
    QVERIFY(Find<QWidget>(*window, "B_Browse")->isEnabled());
    QVERIFY(Find(*window, "CB_Advanced")->isVisible());
    QVERIFY(!Find<QCheckBox>(*window, "L_SizeMin")->isEnabled());
  }

  void phraseBoxFollowsTheContentMode() {
    auto window = MakeWindow();
    SetDown(*window, "CB_Advanced", true);
    SetDown(*window, "CB_FindContent", true);
    QComboBox* phrase = Find<QComboBox>(*window, "MRU_CB3");
    QVERIFY(phrase->isEnabled());
    QVERIFY(Find(*window, "RB_Hex")->isEnabled());
    phrase->setEditText(QStringLiteral("AB"));
    Find(*window, "RB_Hex")->click();
    // The text is converted in place: "A" is 0x41 and "B" is 0x42, so "AB" becomes "4142", and
    // switching back has to restore the letters.
    QCOMPARE(phrase->currentText(), QStringLiteral("4142"));
    QVERIFY(window->ReadSearchForm().PhraseIsHex);
    Find(*window, "RB_Text")->click();
    QCOMPARE(phrase->currentText(), QStringLiteral("AB"));
    QVERIFY(!window->ReadSearchForm().PhraseIsHex);
    SetDown(*window, "CB_FindContent", false);
    QVERIFY(!phrase->isEnabled());
    QVERIFY(!Find(*window, "RB_Hex")->isEnabled());
    QVERIFY(!Find<QWidget>(*window, "P_FindContent")->isVisible());
  }

  void classicViewMovesTheListOntoTheSearchPage() {
    auto window = MakeWindow();
    // One and the same list widget moves between the pages, so this pointer stays valid and the
    // name of its parent tells where it is.
    QWidget* list = Find<QWidget>(*window, "LV_FoundFiles");
    QCOMPARE(list->parentWidget()->objectName(), QStringLiteral("TS_List"));
    Find(*window, "CB_Classic")->click();
    QCOMPARE(list->parentWidget()->objectName(), QStringLiteral("P_List"));
    // With the list on the search page its own tab is of no use, and the ribbon refuses it until
    // the other view is back.
    QVERIFY(!testing::RibbonOf(*window).SelectTab(testing::TabOf(*window, TMainForm::TabList)));
    QVERIFY(Find(*window, "CB_XT")->isVisible());
    QVERIFY(Find(*window, "B_Stop2")->isVisible());
    Find(*window, "CB_XT")->click();
    QCOMPARE(list->parentWidget()->objectName(), QStringLiteral("TS_List"));
    QVERIFY(testing::RibbonOf(*window).SelectTab(testing::TabOf(*window, TMainForm::TabList)));
    QVERIFY(!Find(*window, "B_Stop2")->isVisible());
  }

  // Clicks a column header once in the middle of a search and once after it. The first click must
  // change nothing and bring up one message; the second must sort without a message.
  void sortingIsRefusedWhileSearchingAndWorksAfter() {
    const QString root = MakeTree();
    auto window = MakeWindow();
    Find<QComboBox>(*window, "MRU_CB1")->setEditText(QStringLiteral("*"));
    Find<QComboBox>(*window, "MRU_CB4")->setEditText(root);
    // On the window's thread the search stands still while the queued lambda runs, so no row can
    // be added between the values it takes and the values it compares.
    Find<QCheckBox>(*window, "CB_Threaded")->setChecked(false);
    FoundFilesView& view = testing::FoundList(*window);

    bool clicked = false;
    connect(
        window.get(), &TMainForm::SearchStarted, window.get(),
        [&] {
          clicked = true;
          const auto before = RowPaths(*window);
          const auto order = testing::FoundRows(*window).List().Rows().size();
          emit view.ColumnClicked(0);
          QCOMPARE(messages_.size(), 1);
          QVERIFY(
              messages_.first().contains(QStringLiteral("Sorting not allowed while searching.")));
          // -1 means that no column is sorted; the refused click must not leave column 0 marked
          // either.
          QCOMPARE(testing::FoundRows(*window).List().Sort().SortColumn, -1);
          QCOMPARE(testing::FoundRows(*window).List().Rows().size(), order);
          QCOMPARE(RowPaths(*window), before);
        },
        Qt::QueuedConnection);
    Find(*window, "B_Find")->click();
    WaitForSearchEnd(*window);
    QVERIFY(clicked);

    emit view.ColumnClicked(0);
    // Still the one message from the refused click: sorting after the search asks and reports
    // nothing.
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(testing::FoundRows(*window).List().Sort().SortColumn, 0);
    const auto& rows = testing::FoundRows(*window).List().Rows();
    // Makes sure that there are enough neighbours to compare; a list of one row would count as
    // sorted whatever the click did.
    QVERIFY(rows.size() > 5);
    const RowFormat& format = testing::FoundRows(*window).List().Format();
    // Starts at 1 because each row is compared with the one before it; "<= 0" allows equal
    // captions next to each other. The captions are built with the list's own format, as they are
    // shown.
    for (std::size_t i = 1; i < rows.size(); ++i) {
      QVERIFY(CompareTextAsciiCase(Caption(rows[i - 1], format), Caption(rows[i], format)) <= 0);
    }
  }

  void settingsAndListsComeBackInTheNextWindow_data() {
    QTest::addColumn<bool>("portable");
    QTest::newRow("portable INI file") << true;
    QTest::newRow("registry hive") << false;
  }

  // Changes settings of many kinds in a first window, closes it, checks the files of the store in
  // use, and expects a second window to come up with the same state.
  void settingsAndListsComeBackInTheNextWindow() {
    QFETCH(bool, portable);
    QSize size;
    {
      // The inner block destroys the first window before the second is built, so everything the
      // second one knows must have come from the store.
      auto window = MakeWindow(portable);
      QCOMPARE(PortableMode(Folders(portable)), portable);  // as the window decides it
      SetDown(*window, "CB_Advanced", true);
      SetDown(*window, "CB_Exclude", true);
      SetDown(*window, "CB_White", true);
      Find<QComboBox>(*window, "MRU_CB1")->setEditText(QStringLiteral("*.cpp;*.h"));
      Find<QComboBox>(*window, "MRU_CB4")->setEditText(QStringLiteral("/srv/projects"));
      Find<TMRUComboBox>(*window, "MRU_CB2")->AddItem(QStringLiteral("*.o"));
      Find<QCheckBox>(*window, "CB_Threaded")->setChecked(false);
      Find<QComboBox>(*window, "CB_Pri")->setCurrentIndex(1);
      Find<QCheckBox>(*window, "CB_None")->click();
      Find(*window, "B_SkinBlue7")->click();
      // Never below the window's minimum, or Qt would enlarge it and the later comparison would
      // fail. If the minimum is smaller than 860 x 640, the result is 891 x 663, a size unlikely
      // to be met by chance.
      size = window->minimumSizeHint().expandedTo(QSize(860, 640)) + QSize(31, 23);
      window->resize(size);
      window->close();
    }
    if (portable) {
      // The first run stored the language it started in.
      QFile ini(base_ + QStringLiteral("Config/Portable/Trawlix.ini"));
      QVERIFY(ini.open(QIODevice::ReadOnly));
      QVERIFY(ini.readAll().contains("Language=English"));
      QVERIFY(QFile::exists(base_ + QStringLiteral("Config/Portable/Trawlix_MRU.ini")));
    } else {
      QVERIFY(QFile::exists(base_ + QStringLiteral("xdg-config/Velmora/registry.reg")));
    }

    auto window = MakeWindow(portable);
    QVERIFY(Find(*window, "CB_Advanced")->isChecked());
    QVERIFY(Find(*window, "CB_Exclude")->isChecked());
    QVERIFY(Find<QWidget>(*window, "P_Exclude")->isVisible());
    QVERIFY(Find(*window, "CB_White")->isChecked());
    // The restored toggle must also have taken effect on the list, not merely look pressed.
    QVERIFY(testing::FoundList(*window).AreGridLinesShown());
    QCOMPARE(Find<QComboBox>(*window, "MRU_CB1")->currentText(), QStringLiteral("*.cpp;*.h"));
    QCOMPARE(Find<QComboBox>(*window, "MRU_CB4")->currentText(), QStringLiteral("/srv/projects"));
    QVERIFY(Find<TMRUComboBox>(*window, "MRU_CB2")->List().Items().contains(QStringLiteral("*.o")));
    QVERIFY(!Find<QCheckBox>(*window, "CB_Threaded")->isChecked());
    QCOMPARE(Find<QComboBox>(*window, "CB_Pri")->currentIndex(), 1);
    QVERIFY(Find<QCheckBox>(*window, "CB_None")->isChecked());
    QVERIFY(!Find<QCheckBox>(*window, "CB_SPath")->isChecked());
    QVERIFY(Find(*window, "B_SkinBlue7")->isChecked());
    QVERIFY(!Find(*window, "B_SkinBlack")->isChecked());
    QCOMPARE(window->size(), size);
    // A second start is no first run: a portable copy keeps "start minimized"
    // off, which the first run's default turned on.
    if (portable) QVERIFY(!Find<QCheckBox>(*window, "CB_Minimized")->isChecked());
  }

  // Changes a format on the setup page and leaves it by two routes. Going to the list asks nothing
  // and keeps the change pending; going on to the search page brings up the question.
  void leavingSetupWithChangedFormatsAsksToRestart() {
    auto window = MakeWindow();
    RibbonWidget& ribbon = testing::RibbonOf(*window);
    QVERIFY(ribbon.SelectTab(testing::TabOf(*window, TMainForm::TabSetup)));
    QComboBox* dateFormat = Find<QComboBox>(*window, "CB_DateFormat");
    dateFormat->setEditText(QStringLiteral("yyyy-mm-dd"));
    // The list may be looked at without the question.
    QVERIFY(ribbon.SelectTab(testing::TabOf(*window, TMainForm::TabList)));
    QVERIFY(messages_.isEmpty());
    // The responder answers Cancel: the old format comes back, no restart.
    QVERIFY(ribbon.SelectTab(testing::TabOf(*window, TMainForm::TabSearch)));
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(dateFormat->currentText(), QStringLiteral("dd/mm/yyyy"));
    // The restart callback only counts, so zero shows that Cancel really held the restart back.
    QCOMPARE(restarts_, 0);
  }
  void excludedCustomFolderIsNotSearched_data() {
    QTest::addColumn<bool>("tickPath");
    QTest::addColumn<bool>("tickGroup");
    QTest::addColumn<bool>("exclusionsOn");
    QTest::addColumn<bool>("excluded");
    QTest::newRow("path ticked") << true << false << true << true;
    QTest::newRow("group ticked stands for every path") << false << true << true << true;
    QTest::newRow("nothing ticked") << false << false << true << false;
    QTest::newRow("ticked, but exclusions off") << true << false << false << false;
  }

  // The expected outcome of a row is (tickPath or tickGroup) and exclusionsOn. So a ticked path
  // with exclusions off is searched all the same, and a new path that nobody ticked has no effect
  // yet.
  void excludedCustomFolderIsNotSearched() {
    QFETCH(bool, tickPath);
    QFETCH(bool, tickGroup);
    QFETCH(bool, exclusionsOn);
    QFETCH(bool, excluded);
    const QString root = base_ + QStringLiteral("excl/");
    // Clears what an earlier row may have left, so that the totals of 2 and 4 files below hold.
    QDir(root).removeRecursively();
    WriteFile(root + "keep/a.txt", "a", 2020);
    WriteFile(root + "top.txt", "t", 2020);
    WriteFile(root + "skip/b.txt", "b", 2020);
    WriteFile(root + "skip/deep/c.txt", "c", 2020);

    auto window = MakeWindow();
    SetDown(*window, "CB_ExcludePath", true);
    AnswerFolderBrowser(root + QStringLiteral("skip"));
    Find(*window, "B_AddPath")->click();
    // Exactly one browser was opened, and adding an exclusion gives it no start folder, unlike
    // "B_Browse", which starts in the current location.
    QCOMPARE(browserStarts_, QStringList{QString()});
    QTreeWidgetItem* path = TreeItem(*window, root + QStringLiteral("skip"));
    QVERIFY(path);
    QCOMPARE(path->checkState(0), Qt::Unchecked);  // a new path starts unticked
    if (tickPath) path->setCheckState(0, Qt::Checked);
    if (tickGroup) TreeItem(*window, QStringLiteral("Custom Paths"))->setCheckState(0, Qt::Checked);
    SetDown(*window, "CB_ExcludePath", exclusionsOn);
    // isVisibleTo() asks whether the mark would show inside the window, whether or not the window
    // itself is on screen. It stands only for exclusions in force: both switched on and ticked.
    QCOMPARE(Find<QWidget>(*window, "I_Filter")->isVisibleTo(window.get()), excluded);

    Find<QComboBox>(*window, "MRU_CB1")->setEditText(QStringLiteral("*"));
    Find<QComboBox>(*window, "MRU_CB4")->setEditText(root);
    Find(*window, "B_Find")->click();
    WaitForSearchEnd(*window);

    QStringList findArguments{root};
    if (excluded) {
      // -prune keeps find from entering the folder, and -o passes everything else on to the
      // conditions after it.
      findArguments << QStringLiteral("-path") << root + QStringLiteral("skip")
                    << QStringLiteral("-prune") << QStringLiteral("-o");
    }
    // The explicit -print matters: without any action find would print whatever the whole
    // expression accepts, the pruned folder itself included.
    findArguments << QStringLiteral("-type") << QStringLiteral("f") << QStringLiteral("-print");
    QSet<QString> expected;
    for (const QString& file : testing::CommandLines(QStringLiteral("find"), findArguments))
      expected << QDir::cleanPath(file);
    // With "skip" left out keep/a.txt and top.txt remain; otherwise skip/b.txt and skip/deep/c.txt
    // are added.
    QCOMPARE(expected.size(), excluded ? 2 : 4);
    // The window is in simple mode, which also lists folders, so only the regular files are
    // compared.
    QCOMPARE(FoundFilePaths(*window), expected);
  }

  void exclusionsAndLocationTicksComeBackInTheNextWindow_data() {
    QTest::addColumn<bool>("portable");
    QTest::newRow("portable INI file") << true;
    QTest::newRow("registry hive") << false;
  }

  // Goes through three windows on one store: the first sets exclusions and location ticks, the
  // second must show them and deletes a path, the third must no longer have that path but still
  // keep the other one.
  void exclusionsAndLocationTicksComeBackInTheNextWindow() {
    QFETCH(bool, portable);
    const QString volume = base_ + QStringLiteral("volume");
    const QString first = base_ + QStringLiteral("custom/first");
    const QString second = base_ + QStringLiteral("custom/second");
    QVERIFY(QDir().mkpath(first) && QDir().mkpath(second) && QDir().mkpath(volume));
    {
      auto window = MakeWindow(portable);
      SetDown(*window, "CB_ExcludePath", true);
      for (const QString& folder : {first, second}) {
        AnswerFolderBrowser(folder);
        Find(*window, "B_AddPath")->click();
      }
      TreeItem(*window, second)->setCheckState(0, Qt::Checked);
      TreeItem(*window, QStringLiteral("Add-on Programs (/opt)"))->setCheckState(0, Qt::Checked);
      TreeItem(*window, QStringLiteral("Music"))->setCheckState(0, Qt::Checked);
      Find<QCheckBox>(*window, "CB_WarnIfDeleteCustom")->setChecked(false);

      UseOneExtraDrive(*window, volume);
      InPredefinedPanel(*window, [](QWidget& panel) {
        // CB_Online is clicked before the drive, since a click on a box that is still disabled
        // would be lost.
        Find<QCheckBox>(panel, "CB_Online")->click();
        Find<QCheckBox>(panel, "CB_D")->click();
        Find<QCheckBox>(panel, "CB_Windows")->click();
        Find(panel, "B_Fill")->click();
      });
      // Each chosen place ends in a slash and a semicolon, drives before folders: the folder
      // behind D: gives the first entry and CB_Windows gives "/usr/".
      QCOMPARE(Find<QComboBox>(*window, "MRU_CB4")->currentText(),
               volume + QStringLiteral("/;/usr/;"));
      window->close();
    }
    if (portable) {
      QFile store(base_ + QStringLiteral("Config/Portable/Trawlix_Excluded.ini"));
      QVERIFY(store.open(QIODevice::ReadOnly));
      const QByteArray text = store.readAll();
      // The tick is stored behind the path: "<!-0->" for the first path, left unticked, and
      // "<!-1->" for the second, which was ticked.
      QVERIFY(text.contains((first + QStringLiteral("<!-0->")).toUtf8()));
      QVERIFY(text.contains((second + QStringLiteral("<!-1->")).toUtf8()));
    }

    auto window = MakeWindow(portable);
    QVERIFY(Find(*window, "CB_ExcludePath")->isChecked());
    QVERIFY(Find<QWidget>(*window, "HTW_Exclude")->isEnabled());
    QVERIFY(Find<QWidget>(*window, "I_Filter")->isVisibleTo(window.get()));
    // Ticked items stand next to ones that were never touched, so ticks restored to the wrong item
    // would be noticed, not only lost ones.
    const struct {
      QString Text;
      Qt::CheckState State;
    } items[] = {{first, Qt::Unchecked},
                 {second, Qt::Checked},
                 {QStringLiteral("Add-on Programs (/opt)"), Qt::Checked},
                 {QStringLiteral("Local Programs (/usr/local)"), Qt::Unchecked},
                 {QStringLiteral("Music"), Qt::Checked},
                 {QStringLiteral("Documents"), Qt::Unchecked},
                 {QStringLiteral("Custom Paths"), Qt::Unchecked}};
    for (const auto& item : items) {
      QTreeWidgetItem* found = TreeItem(*window, item.Text);
      QVERIFY2(found, qPrintable(item.Text));
      QVERIFY2(found->checkState(0) == item.State, qPrintable(item.Text));
    }
    QVERIFY(!Find<QCheckBox>(*window, "CB_WarnIfDeleteCustom")->isChecked());
    // The drive and folder ticks are what "Copy Path(s)" left.
    QVERIFY(Find<QCheckBox>(*window, "CB_Online")->isChecked());
    QVERIFY(Find<QCheckBox>(*window, "CB_D")->isChecked());
    QVERIFY(Find<QCheckBox>(*window, "CB_Windows")->isChecked());
    QVERIFY(!Find<QCheckBox>(*window, "CB_C")->isChecked());
    QVERIFY(!Find<QCheckBox>(*window, "CB_ProgramFiles")->isChecked());

    // Without the question, deleting the first path takes it out of the store.
    auto* deleteFirst = TreeItem(*window, first);
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("HTW_Exclude"));
    // The second column of a custom path holds its delete button as an item widget. Neither the
    // item nor this button may be used once the row is gone.
    qobject_cast<QAbstractButton*>(tree->itemWidget(deleteFirst, 1))->click();
    // Runs the event loop and asks again until the row has gone, so the test does not depend on
    // the removal being finished when the click returns.
    QTRY_VERIFY(!TreeItem(*window, first));
    QVERIFY(messages_.isEmpty());
    // Closing has to come before the assignment below: the new window is built first and the old
    // one destroyed only afterwards, so the change must already be in the store.
    window->close();
    window = MakeWindow(portable);
    QVERIFY(!TreeItem(*window, first));
    QVERIFY(TreeItem(*window, second));
    QCOMPARE(TreeItem(*window, second)->checkState(0), Qt::Checked);
  }

  // Covers the two ways to fill the location box without typing: the panel, once refused and once
  // accepted, and the folder browser.
  void predefinedPanelAndBrowseWriteTheLocation() {
    const QString volume = base_ + QStringLiteral("volume");
    QVERIFY(QDir().mkpath(volume));
    auto window = MakeWindow();
    QComboBox* location = Find<QComboBox>(*window, "MRU_CB4");
    UseOneExtraDrive(*window, volume);

    // Exclusions on with Windows excluded: ticking Windows is refused with
    // the note, and the closed panel leaves the text and the ticks alone.
    SetDown(*window, "CB_ExcludePath", true);
    TreeItem(*window, QStringLiteral("System Programs (/usr)"))->setCheckState(0, Qt::Checked);
    location->setEditText(QStringLiteral("/before"));
    InPredefinedPanel(*window, [](QWidget& panel) {
      Find<QCheckBox>(panel, "CB_Windows")->click();
      Find(panel, "B_Fill")->click();
      // A refused "B_Fill" keeps the panel open with the note. InPredefinedPanel() then closes it,
      // which counts as leaving without a choice.
      QVERIFY(panel.isVisible());
      QCOMPARE(Find<QLabel>(panel, "L_Predefined")->text(),
               QStringLiteral("One or more selected search paths matches with one or more "
                              "excluded paths!"));
    });
    QCOMPARE(location->currentText(), QStringLiteral("/before"));
    QVERIFY(!Find<QCheckBox>(*window, "CB_Windows")->isChecked());

    // With exclusions off the same choice goes through, drives first.
    SetDown(*window, "CB_ExcludePath", false);
    InPredefinedPanel(*window, [](QWidget& panel) {
      Find<QCheckBox>(panel, "CB_Online")->click();
      QVERIFY(Find<QCheckBox>(panel, "CB_D")->isEnabled());
      QVERIFY(!Find<QCheckBox>(panel, "CB_E")->isEnabled());  // no volume behind E:
      Find<QCheckBox>(panel, "CB_Windows")->click();
      Find<QCheckBox>(panel, "CB_D")->click();
      Find(panel, "B_Fill")->click();
    });
    QCOMPARE(location->currentText(), volume + QStringLiteral("/;/usr/;"));

    // Browse starts in the first entry and replaces every entry.
    const QString chosen = base_ + QStringLiteral("chosen");
    // Two entries, so that the checks can tell the first from the rest: the browser must start in
    // the first, and its answer must replace both. The chosen folder is never created, as only the
    // text counts here.
    location->setEditText(volume + QStringLiteral(";/usr"));
    AnswerFolderBrowser(chosen);
    Find(*window, "B_Browse")->click();
    QCOMPARE(browserStarts_, QStringList{volume});
    QCOMPARE(location->currentText(), chosen);
  }

  // Searches the trash first and the typed location second, in the same window, and checks both
  // times that the other place contributes nothing.
  void recycleBinSearchWalksTheTrashInsteadOfTheLocation() {
    const QString trash = base_ + QStringLiteral("xdg-data/Trash/files/");
    const QString typed = base_ + QStringLiteral("typed/");
    WriteFile(trash + "trashed-needle.txt", "x", 2020);
    WriteFile(trash + "old folder/inner-needle.txt", "x", 2020);
    // Matches the name pattern too, so it would show up in the first result if the typed location
    // were searched along with the trash.
    WriteFile(typed + "typed-needle.txt", "x", 2020);
    auto window = MakeWindow();
    SetDown(*window, "CB_Advanced", true);
    Find<QComboBox>(*window, "MRU_CB1")->setEditText(QStringLiteral("*needle*.txt"));
    Find<QComboBox>(*window, "MRU_CB4")->setEditText(typed);
    // Has to come before CB_RecycleBin is pressed: from then on CB_Subfolders is disabled and a
    // click would no longer reach it.
    SetDown(*window, "CB_Subfolders", false);
    SetDown(*window, "CB_RecycleBin", true);

    // Selects the search tab first, because nothing on a page behind another tab counts as visible
    // and P_Path would then seem hidden in either state.
    const auto pathControlsUsable = [&](bool usable) {
      QVERIFY(testing::RibbonOf(*window).SelectTab(testing::TabOf(*window, TMainForm::TabSearch)));
      QCOMPARE(Find<QWidget>(*window, "P_Path")->isVisible(), usable);
      for (const char* name : {"MRU_CB4", "B_Predefined", "B_Browse", "CB_Subfolders", "L_Path"})
        QVERIFY2(Find<QWidget>(*window, name)->isEnabled() == usable, name);
    };
    pathControlsUsable(false);
    Find(*window, "B_Find")->click();
    WaitForSearchEnd(*window);
    // The deleted folder is searched through although subfolders are off.
    QCOMPARE(FoundFilePaths(*window),
             (QSet<QString>{QDir::cleanPath(trash + "trashed-needle.txt"),
                            QDir::cleanPath(trash + "old folder/inner-needle.txt")}));
    pathControlsUsable(false);  // the end of the search does not free them

    SetDown(*window, "CB_RecycleBin", false);
    pathControlsUsable(true);
    Find(*window, "B_Find")->click();
    WaitForSearchEnd(*window);
    QCOMPARE(FoundFilePaths(*window), QSet<QString>{QDir::cleanPath(typed + "typed-needle.txt")});
  }
};

// Creates the application object and runs the private slots as tests. The class is declared in a
// .cpp file, so the generated moc code is included below it, where the full declaration is known.
QTEST_MAIN(MainFormTest)
#include "MainForm_qtest.moc"
