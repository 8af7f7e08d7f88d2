// The main window's wiring, on the offscreen platform: a search from filled
// controls against GNU find and grep, the locking while a search runs and
// stopping it, the mode and view switches, sorting refused while searching,
// and the settings and search-box lists surviving a close and a new window.
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <QAbstractButton>
#include <QAction>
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
#include <QtTest>
#include <memory>

#include "app/MainForm.h"
#include "app/RibbonWidget.h"
#include "app/TaskMessageDialog.h"
#include "config/MRUComboBoxWidget.h"
#include "engine/FindFile.h"
#include "search/FoundFileRow.h"
#include "search/FoundFilesModel.h"
#include "search/FoundFilesView.h"

using namespace trawlix;

namespace {

// Drives a real main window by clicking, typing and filling controls found by name, and compares
// the outcome with find and grep, with the log file or with a second window. One temporary home
// holds settings, log and file trees, and the environment points there before the first window is
// made. A responder answers message boxes and records their text, so no test waits on one. Each
// test builds its own window after init has cleared the stored settings, and reads final results
// only once the search has ended.
void WriteFile(const QString& path, const QByteArray& contents, int year) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  // A failing check returns from this helper only; the failure is recorded, but the calling test
  // carries on.
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(contents);
  // Closing must come before the time is set: data still in the buffer would otherwise be written
  // later and move the modification time to now.
  file.close();
  // Far from any bound the tests use, so no time zone can move a file across.
  const QDateTime stamp(QDate(year, 6, 15), QTime(12, 0));
  utimbuf times{};
  times.actime = static_cast<time_t>(stamp.toSecsSinceEpoch());
  times.modtime = times.actime;
  QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

// A set, because the order in which a search finds files is not part of what the tests compare.
// Duplicate rows would collapse here, so a test that cares about them must compare the row count
// as well.
QSet<QString> RowPaths(TMainForm& window) {
  QSet<QString> paths;
  for (const FoundFileRow& row : window.FoundFiles().List().Rows())
    paths << RowFullPath(row);
  return paths;
}

// Lines of a command's standard output.
QSet<QString> CommandLines(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(60000);
  QSet<QString> lines;
  // Output ending in a newline leaves an empty last piece, which is skipped. A program that fails
  // to start prints nothing and so gives an empty set, the same as one that found nothing.
  for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
    if (!line.isEmpty()) lines << QString::fromUtf8(line);
  }
  return lines;
}

}  // namespace

class MainFormTest : public QObject {
  Q_OBJECT

 private:
  // Owns the folder on disk, which is removed together with the test object; all the paths below
  // lie in it.
  std::unique_ptr<QTemporaryDir> home_;
  // Ends with a slash, so names are simply appended to it.
  QString base_;
  // Counts the restarts the window asked for; the callback given to it in MakeWindow does nothing
  // else.
  int restarts_ = 0;
  // Texts of the message boxes raised since init, oldest first, filled by the responder.
  QStringList messages_;

  // The program's folders in the temporary home; `portable` creates the
  // Portable folder, which selects the INI store.
  TAppFolders Folders(bool portable) {
    // Apart from Portable, the folders are only named here and not created. Passing false does not
    // delete a Portable folder left by an earlier window of the same test; only init removes it.
    TAppFolders folders;
    folders.Base = base_;
    folders.Config = base_ + QStringLiteral("Config/");
    folders.Help = base_ + QStringLiteral("Help/");
    folders.Languages = base_ + QStringLiteral("Languages/");
    folders.Plugins = base_ + QStringLiteral("Plugins/");
    folders.Rules = base_ + QStringLiteral("Rules/");
    folders.Portable = folders.Config + QStringLiteral("Portable/");
    if (portable) QDir().mkpath(folders.Portable);
    return folders;
  }

  std::unique_ptr<TMainForm> MakeWindow(bool portable = true) {
    MainFormEnvironment environment;
    environment.Folders = Folders(portable);
    // A fixed size, in place of the one of the machine that runs the tests.
    environment.Screen = ScreenSize{1280, 1024};
    environment.RestartApplication = [this] { ++restarts_; };
    auto window = std::make_unique<TMainForm>(environment);
    // Needed by the visibility checks: isVisible is true only when the widget's ancestors are
    // shown as well.
    window->show();
    return window;
  }

  // The type has to fit as well as the name: a combo box asked for as a button gives null. Callers
  // use the result directly, so the warning is what names the missing control.
  template <typename T = QAbstractButton>
  static T* Find(QWidget& window, const char* name) {
    T* control = window.findChild<T*>(QLatin1String(name));
    if (!control) qWarning("no control %s", name);
    return control;
  }

  // Clicks instead of calling setChecked, so the button also sends its clicked signal as it does
  // for a user. A button already in the wanted state is left alone, since a click would toggle it
  // away.
  static void SetDown(QWidget& window, const char* name, bool down) {
    QAbstractButton* button = Find(window, name);
    if (button->isChecked() != down) button->click();
  }

  // A tree where each condition of the form rules out exactly one file.
  QString MakeTree() {
    // Rewrites the same eight files on each call, so tests can share the folder. Under the form
    // filled in below, five are ruled out and a.txt, sub/c.txt and sub/deep/e.txt remain.
    const QString root = base_ + QStringLiteral("tree/");
    WriteFile(root + "a.txt", "the needle is here", 2020);
    WriteFile(root + "plain.txt", "nothing to see", 2020);  // no phrase
    WriteFile(root + "b.log", "needle in a log", 2020);     // name
    // Belongs to the result only because case is ignored; a case-sensitive search would lose it.
    WriteFile(root + "sub/c.txt", "another NEEDLE, upper case", 2021);
    // 9000 bytes and the six of the phrase make 9006, above the 4096 allowed. The phrase is there
    // so that size alone rules the file out.
    WriteFile(root + "sub/big.txt", QByteArray(9000, 'x') + "needle", 2020);  // size
    WriteFile(root + "sub/deep/old.txt", "needle from long ago", 2001);       // date
    WriteFile(root + "sub/deep/.hidden.txt", "hidden needle", 2020);          // attribute
    WriteFile(root + "sub/deep/e.txt", "needle deep down", 2022);
    return root;
  }

  // Must agree with both MakeTree and the find and grep arguments in the test: a condition changed
  // here has to be changed there too.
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
    // 4 KB, that is 4096 bytes, the same bound that find is given as fewer than 4097.
    Find<QLineEdit>(window, "SE_SizeMax")->setText(QStringLiteral("4"));
    SetDown(window, "TS_DateTime", true);
    Find<QComboBox>(window, "CB_DateRangeChoice")->setCurrentIndex(1);  // Modification
    Find<QCheckBox>(window, "CB_AD")->setChecked(true);
    // Lies between the 2001 of old.txt and the 2020 to 2022 of the other files.
    Find<QDateEdit>(window, "DTP_AfterDate")->setDate(QDate(2010, 1, 1));
    SetDown(window, "GB_Attributes", true);
    // Unchecked asks for files that are not hidden, which drops .hidden.txt; find states it as a
    // name that does not begin with a dot.
    Find<QCheckBox>(window, "CB_Hidden")->setCheckState(Qt::Unchecked);
    Find<QCheckBox>(window, "CB_Threaded")->setChecked(threaded);
  }

  static void WaitForSearchEnd(TMainForm& window) {
    // A search that is already over has sent its signal, and a spy made now would wait for the
    // full two minutes in vain. Both the window and the search object must be idle for the early
    // return.
    if (!window.IsSearchRunning() && !window.FindFile().IsSearching()) return;
    QSignalSpy finished(&window, &TMainForm::SearchFinished);
    // Waiting runs the event loop, which the end of a threaded search needs in order to arrive.
    QVERIFY(finished.wait(120000));
  }

 private slots:
  void initTestCase() {
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    base_ = home_->path() + QLatin1Char('/');
    // These variables are set before any window exists, so that settings and data land in the
    // temporary home and not in that of the person running the tests.
    qputenv("XDG_CONFIG_HOME", (base_ + "xdg-config").toUtf8());
    qputenv("XDG_DATA_HOME", (base_ + "xdg-data").toUtf8());
    // The search log goes to the desktop folder of this home.
    qputenv("HOME", home_->path().toUtf8());
    QVERIFY(QDir().mkpath(base_ + QStringLiteral("Desktop")));
    // Every box is answered without showing; a question gets "Cancel".
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      // Recorded before the answer is chosen, so tests can check both how many boxes came up and
      // what they said.
      messages_ << request.Content;
      return TaskMessageResponse{request.SecondButton.isEmpty() ? 100 : 101, false};
    });
  }

  // Qt Test calls this before every test function and again before each of its data rows, so the
  // second row does not see the settings of the first. The file trees stay.
  void init() {
    messages_.clear();
    restarts_ = 0;
    // Every test starts from a first run in portable mode.
    QDir(base_ + QStringLiteral("Config")).removeRecursively();
    QDir(base_ + QStringLiteral("xdg-config")).removeRecursively();
  }

  // Qt Test pairs this function with the test of the same name and runs that test once for each
  // row.
  void searchFromFilledFormMatchesFindAndGrep_data() {
    QTest::addColumn<bool>("threaded");
    QTest::newRow("on the window's thread") << false;
    QTest::newRow("threaded") << true;
  }

  // The bound -4097c counts single bytes and so includes a file of exactly 4096. Written as -4k,
  // find would round sizes up to whole kilobytes and leave out everything above 3 KB.
  void searchFromFilledFormMatchesFindAndGrep() {
    QFETCH(bool, threaded);
    const QString root = MakeTree();
    auto window = MakeWindow();
    FillAdvancedForm(*window, root, threaded);
    Find(*window, "B_Find")->click();
    WaitForSearchEnd(*window);

    // The same conditions as find and grep state them.
    const QSet<QString> candidates =
        CommandLines(QStringLiteral("find"),
                     {root, QStringLiteral("-type"), QStringLiteral("f"), QStringLiteral("-name"),
                      QStringLiteral("*.txt"), QStringLiteral("!"), QStringLiteral("-name"),
                      QStringLiteral(".*"), QStringLiteral("-size"), QStringLiteral("-4097c"),
                      QStringLiteral("-newermt"), QStringLiteral("2010-01-01")});
    QSet<QString> expected;
    for (const QString& file : candidates) {
      // Greps one file at a time: -l prints the name if the phrase occurs, so any output at all
      // means a match.
      if (!CommandLines(QStringLiteral("grep"),
                        {QStringLiteral("-il"), QStringLiteral("needle"), file})
               .isEmpty()) {
        // Both sides go through cleanPath, so a doubled slash in one of them makes no difference.
        expected << QDir::cleanPath(file);
      }
    }
    // Guards the comparison below: if find or grep did not run, the expected set would be empty
    // and could equal an empty result.
    QCOMPARE(expected.size(), 3);  // a.txt, sub/c.txt, sub/deep/e.txt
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

  // Uses the untouched form apart from name, folder, log and threading, so hidden files are not
  // excluded here as they are in the filled form.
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
    // The log is compared as bytes, with its CR LF line ends and its exact wording; any change to
    // the log's text has to be made here too.
    QVERIFY(text.startsWith("KVO Debug LOG file (Rel. 1.2)\r\n"));
    // Smart Search turns the typed e.txt into this wider pattern. Of the tree's files it fits
    // e.txt and .hidden.txt; a.txt has no e before its dot, and old.txt has none either.
    QVERIFY(text.contains("- Smart Search=\"*e*.*txt*\"\r\n"));
    QVERIFY(text.contains("- Threaded search mode, pririty level:3\r\n"));
    // Smart Search finds every name with an "e" before the extension.
    QCOMPARE(text.count("\r\nMatch: "), 2);
    QVERIFY(text.contains("Name=\"e.txt\""));
    QVERIFY(text.contains("Name=\".hidden.txt\""));
    QVERIFY(text.endsWith("\r\n[End Of File]\r\n"));
  }

  void searchLocksTheWindowAndStopEndsIt_data() {
    QTest::addColumn<bool>("threaded");
    QTest::newRow("on the window's thread") << false;
    QTest::newRow("threaded") << true;
  }

  void searchLocksTheWindowAndStopEndsIt() {
    QFETCH(bool, threaded);
    const QString root = base_ + QStringLiteral("big/");
    // Each file gets a folder chain of its own. The marker %1 stands twice and both are replaced:
    // 7 gives d7/e/f7.txt.
    for (int i = 0; i < 40; ++i) {
      WriteFile(root + QStringLiteral("d%1/e/f%1.txt").arg(i), "x", 2020);
    }
    auto window = MakeWindow();
    Find<QComboBox>(*window, "MRU_CB1")->setEditText(QStringLiteral("*"));
    Find<QComboBox>(*window, "MRU_CB4")->setEditText(root);
    Find<QCheckBox>(*window, "CB_Threaded")->setChecked(threaded);
    RibbonWidget& ribbon = window->Ribbon();

    // Shows that the lambda ran at all. In the unthreaded case it depends on events being handled
    // during the search, and without this flag the test could pass with nothing checked.
    bool checked = false;
    // A check that fails in here leaves only the lambda; the test goes on to stop the search and
    // fails in the end.
    const auto checkLockedAndStop = [&] {
      checked = true;
      QVERIFY(window->IsSearchRunning());
      for (const char* name : {"B_Find", "CB_Advanced", "CB_Exclude", "B_FindNew"}) {
        QVERIFY2(!Find(*window, name)->isEnabled(), name);
      }
      // Looked up as plain widgets because these boxes are not buttons, the default type of Find.
      for (const char* name : {"MRU_CB1", "MRU_CB2", "MRU_CB3", "MRU_CB4"}) {
        QVERIFY2(!Find<QWidget>(*window, name)->isEnabled(), name);
      }
      QVERIFY(Find(*window, "B_Stop")->isEnabled());
      QVERIFY(!window->findChild<QAction*>(QStringLiteral("B_SelectAll"))->isEnabled());
      // SelectTab answers false when the ribbon refuses the tab. During a search only the list may
      // be opened, and the ribbon is left on it.
      QVERIFY(!ribbon.SelectTab(window->TabIndex(TMainForm::TabSetup)));
      QVERIFY(!ribbon.SelectTab(window->TabIndex(TMainForm::TabSearch)));
      QVERIFY(ribbon.SelectTab(window->TabIndex(TMainForm::TabList)));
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
            // The queued connection delays this until events are handled, so it does not run
            // inside the emit itself. It captures local variables by reference, which is sound as
            // long as the search ends before the test returns.
            checkLockedAndStop();
            QTest::keyClick(Find<QWidget>(*window, "MRU_CB1"), Qt::Key_Escape);
          },
          Qt::QueuedConnection);
      QTest::keyClick(Find<QWidget>(*window, "MRU_CB1"), Qt::Key_Return);
    }
    WaitForSearchEnd(*window);
    QVERIFY(checked);
    QVERIFY(!window->IsSearchRunning());
    // Tells a stopped search from one that ran to its end, which would also have unlocked the
    // window.
    QVERIFY(Find<QLabel>(*window, "StatusText")
                ->text()
                .startsWith(QStringLiteral("Search stopped - ")));
    QVERIFY(Find(*window, "B_Find")->isEnabled());
    QVERIFY(Find<QWidget>(*window, "MRU_CB1")->isEnabled());
    QVERIFY(!Find(*window, "B_Stop")->isEnabled());
    QVERIFY(ribbon.SelectTab(window->TabIndex(TMainForm::TabSetup)));
  }

  // First puts the toggles into the state opposite to the one simple mode forces, so the checks
  // after the click can only pass if the switch changed them.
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
    // The two mode buttons replace each other: in advanced mode CB_Advanced is hidden, and
    // CB_Simple is the way back.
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
    QVERIFY(!window->Ribbon().SelectTab(window->TabIndex(TMainForm::TabAdvanced)));
  }

  // Switching to hex rewrites the phrase as the hex digits of its bytes: A is 41 and B is 42, so
  // AB becomes 4142. Switching back must give the same text again.
  void phraseBoxFollowsTheContentMode() {
    auto window = MakeWindow();
    SetDown(*window, "CB_Advanced", true);
    SetDown(*window, "CB_FindContent", true);
    QComboBox* phrase = Find<QComboBox>(*window, "MRU_CB3");
    QVERIFY(phrase->isEnabled());
    QVERIFY(Find(*window, "RB_Hex")->isEnabled());
    phrase->setEditText(QStringLiteral("AB"));
    Find(*window, "RB_Hex")->click();
    QCOMPARE(phrase->currentText(), QStringLiteral("4142"));
    // Reads the form as well as the box, because the digits 4142 could equally be typed as text.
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
    // The pointer is kept across both switches, so the test shows one and the same widget changing
    // its parent, not a second list being made.
    QWidget* list = Find<QWidget>(*window, "LV_FoundFiles");
    QCOMPARE(list->parentWidget()->objectName(), QStringLiteral("TS_List"));
    Find(*window, "CB_Classic")->click();
    QCOMPARE(list->parentWidget()->objectName(), QStringLiteral("P_List"));
    // With the list on the search page its own tab has nothing to show and is refused, until CB_XT
    // moves the list back.
    QVERIFY(!window->Ribbon().SelectTab(window->TabIndex(TMainForm::TabList)));
    QVERIFY(Find(*window, "CB_XT")->isVisible());
    QVERIFY(Find(*window, "B_Stop2")->isVisible());
    Find(*window, "CB_XT")->click();
    QCOMPARE(list->parentWidget()->objectName(), QStringLiteral("TS_List"));
    QVERIFY(window->Ribbon().SelectTab(window->TabIndex(TMainForm::TabList)));
    QVERIFY(!Find(*window, "B_Stop2")->isVisible());
  }

  void sortingIsRefusedWhileSearchingAndWorksAfter() {
    const QString root = MakeTree();
    auto window = MakeWindow();
    Find<QComboBox>(*window, "MRU_CB1")->setEditText(QStringLiteral("*"));
    Find<QComboBox>(*window, "MRU_CB4")->setEditText(root);
    // On the window's thread, the queued slot below has to be served from within the search, while
    // rows may already be in the list.
    Find<QCheckBox>(*window, "CB_Threaded")->setChecked(false);
    FoundFilesView& view = window->FoundFilesList();

    bool clicked = false;
    connect(
        window.get(), &TMainForm::SearchStarted, window.get(),
        [&] {
          clicked = true;
          const auto before = RowPaths(*window);
          const auto order = window->FoundFiles().List().Rows().size();
          // Sends the view's signal directly, as a click on the first column's header would.
          emit view.ColumnClicked(0);
          QCOMPARE(messages_.size(), 1);
          QVERIFY(
              messages_.first().contains(QStringLiteral("Sorting not allowed while searching.")));
          // No column has been sorted by yet, and a refused click must leave it so.
          QCOMPARE(window->FoundFiles().List().Sort().SortColumn, -1);
          QCOMPARE(window->FoundFiles().List().Rows().size(), order);
          QCOMPARE(RowPaths(*window), before);
        },
        Qt::QueuedConnection);
    Find(*window, "B_Find")->click();
    WaitForSearchEnd(*window);
    QVERIFY(clicked);

    emit view.ColumnClicked(0);
    // Still the one message from the refusal: a click after the search must raise no box.
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(window->FoundFiles().List().Sort().SortColumn, 0);
    const auto& rows = window->FoundFiles().List().Rows();
    // Makes sure there are enough rows for the order to mean something.
    QVERIFY(rows.size() > 5);
    const RowFormat& format = window->FoundFiles().List().Format();
    // Starts at 1 because each row is compared with the one before it; equal captions are allowed.
    for (std::size_t i = 1; i < rows.size(); ++i) {
      QVERIFY(CompareTextAsciiCase(Caption(rows[i - 1], format), Caption(rows[i], format)) <= 0);
    }
  }

  void settingsAndListsComeBackInTheNextWindow_data() {
    QTest::addColumn<bool>("portable");
    QTest::newRow("portable INI file") << true;
    QTest::newRow("registry hive") << false;
  }

  // The first window lives in a block of its own, so it is closed and destroyed before the second
  // is built. What the second one shows can then only come from the files on disk.
  void settingsAndListsComeBackInTheNextWindow() {
    QFETCH(bool, portable);
    QSize size;
    {
      auto window = MakeWindow(portable);
      QVERIFY(window->IsPortableMode() == portable);
      SetDown(*window, "CB_Advanced", true);
      SetDown(*window, "CB_Exclude", true);
      SetDown(*window, "CB_White", true);
      Find<QComboBox>(*window, "MRU_CB1")->setEditText(QStringLiteral("*.cpp;*.h"));
      Find<QComboBox>(*window, "MRU_CB4")->setEditText(QStringLiteral("/srv/projects"));
      // Goes straight into the box's list, unlike the two texts set above, so stored lists and
      // stored edit texts are both covered.
      Find<TMRUComboBox>(*window, "MRU_CB2")->AddItem(QStringLiteral("*.o"));
      Find<QCheckBox>(*window, "CB_Threaded")->setChecked(false);
      Find<QComboBox>(*window, "CB_Pri")->setCurrentIndex(1);
      Find<QCheckBox>(*window, "CB_None")->click();
      Find(*window, "B_SkinBlue7")->click();
      // Takes the larger of the hint and 860 by 640 and adds an odd amount, so the size is
      // reachable and unlikely to be a default. A hint of 900 by 600 gives 931 by 663.
      size = window->minimumSizeHint().expandedTo(QSize(860, 640)) + QSize(31, 23);
      window->resize(size);
      window->close();
    }
    if (portable) {
      // The first run stored the language it started in.
      QFile ini(base_ + QStringLiteral("Config/Portable/Trawlix.ini"));
      QVERIFY(ini.open(QIODevice::ReadOnly));
      QVERIFY(ini.readAll().contains("Language=English"));
      // The lists of the search boxes have a file of their own beside the settings.
      QVERIFY(QFile::exists(base_ + QStringLiteral("Config/Portable/Trawlix_MRU.ini")));
    } else {
      QVERIFY(QFile::exists(base_ + QStringLiteral("xdg-config/Velmora/registry.reg")));
    }

    auto window = MakeWindow(portable);
    QVERIFY(Find(*window, "CB_Advanced")->isChecked());
    QVERIFY(Find(*window, "CB_Exclude")->isChecked());
    QVERIFY(Find<QWidget>(*window, "P_Exclude")->isVisible());
    QVERIFY(Find(*window, "CB_White")->isChecked());
    QVERIFY(window->FoundFilesList().AreGridLinesShown());
    QCOMPARE(Find<QComboBox>(*window, "MRU_CB1")->currentText(), QStringLiteral("*.cpp;*.h"));
    QCOMPARE(Find<QComboBox>(*window, "MRU_CB4")->currentText(), QStringLiteral("/srv/projects"));
    QVERIFY(Find<TMRUComboBox>(*window, "MRU_CB2")->List().Items().contains(QStringLiteral("*.o")));
    QVERIFY(!Find<QCheckBox>(*window, "CB_Threaded")->isChecked());
    QCOMPARE(Find<QComboBox>(*window, "CB_Pri")->currentIndex(), 1);
    QVERIFY(Find<QCheckBox>(*window, "CB_None")->isChecked());
    // Not touched by the test itself: it has to come back unchecked along with the checked
    // CB_None.
    QVERIFY(!Find<QCheckBox>(*window, "CB_SPath")->isChecked());
    QVERIFY(Find(*window, "B_SkinBlue7")->isChecked());
    QVERIFY(!Find(*window, "B_SkinBlack")->isChecked());
    QCOMPARE(window->size(), size);
    // The second window must recognise the settings that the first one stored.
    QVERIFY(!window->IsFirstRun());
  }

  // The question depends on where the user goes: from Setup to the list it is put off, and on the
  // way to the search page it comes up. Cancelling undoes the edit but still lets the tab change.
  void leavingSetupWithChangedFormatsAsksToRestart() {
    auto window = MakeWindow();
    RibbonWidget& ribbon = window->Ribbon();
    QVERIFY(ribbon.SelectTab(window->TabIndex(TMainForm::TabSetup)));
    QComboBox* dateFormat = Find<QComboBox>(*window, "CB_DateFormat");
    dateFormat->setEditText(QStringLiteral("yyyy-mm-dd"));
    // The list may be looked at without the question.
    QVERIFY(ribbon.SelectTab(window->TabIndex(TMainForm::TabList)));
    QVERIFY(messages_.isEmpty());
    // The responder answers Cancel: the old format comes back, no restart.
    QVERIFY(ribbon.SelectTab(window->TabIndex(TMainForm::TabSearch)));
    QCOMPARE(messages_.size(), 1);
    // The format the box held before the edit, which is the default since init removed all stored
    // settings.
    QCOMPARE(dateFormat->currentText(), QStringLiteral("dd/mm/yyyy"));
    QCOMPARE(restarts_, 0);
  }
};

// With QtTestRegistry.h included ahead of this file, this registers the class under the name
// MainForm_qtest instead of defining main(). The moc file is included after it because the class
// is declared in this source file, and the code moc generates needs to see that declaration.
QTEST_MAIN(MainFormTest)
#include "MainForm_qtest.moc"
