// The window's life on the desktop, offscreen: the help command from each of
// its places, the hot-key editor and its "Not Available" warning, the
// hand-over from a later start, the command line of the start (a folder, or
// "auto" with "Start Minimized"), the autostart entry, and the keys that hide,
// end, rename and search.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "core/desktop/DesktopEntry.h"
#include "core/desktop/FileManagerActions.h"
#include "core/desktop/StartCommand.h"
#include "core/search/RowFixtures.h"
#include "gui/mainform/AboutController.h"
#include "gui/mainform/DesktopQuestionForm.h"
#include "gui/mainform/LangForm.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

using namespace trawlix;

namespace {

// Looks the child up by object name and by type, through the whole tree below `parent`, so a
// widget of another type under the same name counts as missing. qFatal then ends the test program,
// which is why callers use the result without a null check.
template <typename T = QWidget>
T* Find(const QObject& parent, const char* name) {
  T* child = parent.findChild<T*>(QLatin1String(name));
  if (!child) qFatal("no %s", name);
  return child;
}

// Leaves an empty file at `path`. The parent folders come first because QFile creates the file but
// not its folders, and WriteOnly empties a file that is already there.
void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  file.open(QIODevice::WriteOnly);
}

}  // namespace

// Each test function, and each row of a data-driven one, gets a fresh home folder from init() and
// builds its windows over it. What would leave the window is caught instead: help files to open
// land in `opened_`, task messages in `messages_`, and the tests compare those lists. Windows are
// locals of the tests, so they are gone before cleanup() removes the home.
class MainFormDesktopLifeTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::MainFormTestHome> home_;
  // Filled by the OpenHelpFile hook that MakeWindow() installs, in the order of the calls.
  QStringList opened_;
  // Filled by the responder that init() installs; the count shows whether a step raised a message
  // at all.
  QList<TaskMessageRequest> messages_;

  // The mode is chosen by what is on disk: the Portable folder is created for portable mode and
  // removed for registry mode. A test may therefore switch modes between two windows over the same
  // home, as theCommandLineOfTheStart() does.
  TAppFolders Folders(bool portable) const {
    const TAppFolders folders = AppFoldersUnder(home_->Base());
    if (portable) {
      QDir().mkpath(folders.Portable);
    } else {
      QDir(folders.Portable).removeRecursively();
    }
    return folders;
  }

  // Builds the window but does not show it, so tests can look at what construction alone did or
  // call ShowAtStart() themselves. The help hook captures `this`, so the window must not outlive
  // the test object.
  std::unique_ptr<TMainForm> MakeWindow(const QStringList& arguments = {}, bool portable = true,
                                        std::function<bool()> trayAvailable = {}) {
    MainFormEnvironment environment;
    environment.TrayAvailable = std::move(trayAvailable);
    // This has to run before the window is constructed, since it creates or removes the folder
    // that decides the mode.
    environment.Folders = Folders(portable);
    environment.Screen = ScreenSize{1280, 1024};
    environment.RestartApplication = [] {};
    environment.Arguments = arguments;
    environment.OpenHelpFile = [this](const QString& path) { opened_ << path; };
    return std::make_unique<TMainForm>(environment);
  }

  // A portable-mode window that is shown and active. Tests send keys to
  // QApplication::focusWidget(), which is null as long as no window of the program is active.
  std::unique_ptr<TMainForm> ShownWindow(std::function<bool()> trayAvailable = {}) {
    auto window = MakeWindow({}, true, std::move(trayAvailable));
    window->show();
    // QVERIFY leaves its function with a plain `return;`, which does not compile where a pointer
    // is returned, hence the void lambda. A timeout is recorded as a failure, yet the window is
    // still handed back.
    [&] { QVERIFY(QTest::qWaitForWindowActive(window.get())); }();
    return window;
  }

  // The registry-mode store of the next window: the settings `values` hold.
  void WriteHive(const QStringList& values) {
    const QString path = home_->Base() + QStringLiteral("xdg-config/Velmora/registry.reg");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate makes each call replace the earlier settings as a whole, so values from a previous
    // block of the same test do not linger.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Velmora\\Trawlix]\r\n");
    // Each value is a finished line of the file, such as "AutoStart"=dword:00000001 with its
    // quotes; only the line end is added here.
    for (const QString& value : values)
      file.write(value.toUtf8() + "\r\n");
  }

 private slots:
  void init() {
    home_ = std::make_unique<testing::MainFormTestHome>();
    opened_.clear();
    messages_.clear();
    // Answers every request at once with a default response, so a message is recorded and the test
    // runs on without anyone to click it.
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      messages_ << request;
      return TaskMessageResponse{};
    });
  }
  // Qt Test calls this after each test function or data row, also after a failed one. The
  // responder captures `this`, so it is taken out here and does not outlast the test that used it.
  void cleanup() {
    SetTaskMessageResponder({});
    home_.reset();
  }

  // The name decides how the row is run: "F1" is a key press, a "B_" prefix means a tool button to
  // click, and the others are actions to trigger.
  void helpOpensTheGuideOrSaysItIsMissing_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"F1", "B_Help", "B_Manual", "M_Manual", "Help1"})
      QTest::newRow(how) << QString::fromLatin1(how);
  }

  // Runs the same command twice on one window: first with no guide on disk, which must give one
  // error and open nothing, then with the guide in place. The guide is created after the window,
  // so it must be looked for at each call and not just at the start.
  void helpOpensTheGuideOrSaysItIsMissing() {
    QFETCH(QString, how);
    auto window = ShownWindow();
    // The QVERIFY checks in here leave only the lambda; the comparisons after each run() then fail
    // as well, because nothing was opened or reported.
    const auto run = [&] {
      if (how == QLatin1String("F1")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
      } else if (how.startsWith(QLatin1String("B_"))) {
        auto* button = Find<QToolButton>(*window, how.toLatin1().constData());
        QVERIFY2(button->isEnabled(), qPrintable(how));
        button->click();
      } else {
        auto* action = Find<QAction>(*window, how.toLatin1().constData());
        QVERIFY(action->isEnabled());
        action->trigger();
      }
    };
    run();
    QCOMPARE(opened_.size(), 0);
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].Icon, TaskIcon::Error);
    QCOMPARE(messages_[0].Instruction, QStringLiteral("Please Note:"));
    QVERIFY2(messages_[0].Content.startsWith(
                 QStringLiteral("Unable to locate the Trawlix.html help file")),
             qPrintable(messages_[0].Content));
    QCOMPARE(messages_[0].FirstButton, QStringLiteral("OK"));

    const QString english = home_->Folders().Help + QStringLiteral("English/Trawlix.html");
    Touch(english);
    run();
    QCOMPARE(opened_, QStringList{english});
    // Still the one message of the first run: opening the guide adds none.
    QCOMPARE(messages_.size(), 1);
  }

  void hotKeyEditorTakesEveryKeyAndShowsItsName() {
    auto window = ShownWindow();
    // A widget on a page that is not selected is not visible, so the isVisible() check on the
    // warning needs this tab in front.
    testing::RibbonOf(*window).SelectTab(testing::TabOf(*window, TMainForm::TabExtras));
    auto* edit = Find<QLineEdit>(*window, "E_Shortcut");
    auto* warning = Find<QLabel>(*window, "L_HotKey");
    QCOMPARE(edit->text(), QStringLiteral(" F"));  // the stored default
    // Offscreen there is no X11 session: the combination cannot be registered.
    QVERIFY(!window->DesktopLife().IsHotKeyRegistered(DesktopLifeController::HotKeyCustom));
    QVERIFY(warning->isVisible());
    QCOMPARE(warning->text(), QStringLiteral("Not Available"));

    edit->setFocus();
    // Set up before the keys are sent, so that a search started by Return would be counted.
    QSignalSpy searches(window.get(), &TMainForm::SearchStarted);
    const struct {
      Qt::Key key;
      const char* shown;
      int code;
    } cases[] = {
        {Qt::Key_G, " G", 71},        {Qt::Key_F7, " F7", 118}, {Qt::Key_Return, " ENT", 13},
        {Qt::Key_Escape, " ESC", 27}, {Qt::Key_F1, " F1", 112}, {Qt::Key_Control, " ", 0},
    };
    // Each key replaces the one before it, in the text and in the stored code. F7, for example,
    // shows " F7" and stores 118, six above the 112 of F1. Control alone is no key to register: it
    // leaves a single space and code 0.
    for (const auto& c : cases) {
      QTest::keyClick(edit, c.key);
      QCOMPARE(edit->text(), QString::fromLatin1(c.shown));
      QCOMPARE(window->CollectSettings().ShortcutK, c.code);
    }
    // Enter, Esc and F1 went to the editor: no search, no close, no guide.
    QCOMPARE(searches.count(), 0);
    QVERIFY(window->isVisible() && !window->isMinimized());
    QCOMPARE(messages_.size(), 0);

    Find<QCheckBox>(*window, "CB_Shift")->click();
    // ShortcutB is a set of bits. It starts at 3; the click on Shift adds 4 and gives 7, and the
    // click on Alt below takes 1 away and leaves 6.
    QCOMPARE(window->CollectSettings().ShortcutB, 3 | 4);
    Find<QCheckBox>(*window, "CB_Alt")->click();
    QCOMPARE(window->CollectSettings().ShortcutB, 2 | 4);

    // Released, the hot keys are off: the controls disable, the warning goes.
    Find<QToolButton>(*window, "CB_HotKey")->click();
    QVERIFY(!edit->isEnabled());
    QVERIFY(!Find<QCheckBox>(*window, "CB_Win")->isEnabled());
    QVERIFY(!warning->isVisible());
    QVERIFY(!window->CollectSettings().cbHotKey);
  }

  void aClickOnTheHotKeyWarningOpensTheLanguageChooser() {
    auto window = ShownWindow();
    testing::RibbonOf(*window).SelectTab(testing::TabOf(*window, TMainForm::TabExtras));
    bool chooserShown = false;
    // The click below does not return while the chooser is open, so the check is queued first and
    // runs inside the chooser's own event loop. reject() ends that loop; without it the test would
    // hang. If no chooser opens, `chooserShown` is still false when it is checked.
    QTimer::singleShot(0, this, [&] {
      chooserShown = window->Languages().LangForm()->isVisible();
      window->Languages().LangForm()->reject();
    });
    QTest::mouseClick(Find<QLabel>(*window, "Img_Hotkey"), Qt::LeftButton);
    QVERIFY(chooserShown);
  }

  void aLaterStartHandsOverItsFolder() {
    auto window = ShownWindow();
    auto* location = Find<QComboBox>(*window, "MRU_CB4");
    const QString folder = home_->Base() + QStringLiteral("Some Folder");
    Touch(folder + QStringLiteral("/File.txt"));
    // A known starting value, so that a changed location can be told from an untouched one.
    location->setEditText(QStringLiteral("/"));

    // No argument: only the window comes back.
    window->hide();
    window->DesktopLife().ReceiveActivation(ActivationText(QStringLiteral("/p/trawlix"), {}));
    QVERIFY(window->isVisible());
    QCOMPARE(location->currentText(), QStringLiteral("/"));

    // The cases run in order over one window and build on each other: the missing path expects
    // `folder` because the second case left it in the box. The file gives its folder with a
    // closing slash, while the folder is taken as it was handed over.
    const struct {
      const char* name;
      QString argument;
      QString location;
    } cases[] = {
        {"a file gives its folder", folder + "/File.txt", folder + "/"},
        {"a folder gives itself", folder, folder},
        {"a missing path changes nothing", folder + "/missing", folder},
    };
    for (const auto& c : cases) {
      // Minimized anew for each case, so each one shows that the hand-over brings the window back,
      // even when its path is missing.
      window->showMinimized();
      window->DesktopLife().ReceiveActivation(
          ActivationText(QStringLiteral("/p/trawlix"), {c.argument}));
      QVERIFY2(location->currentText() == c.location, c.name);
      QVERIFY2(window->isVisible() && !window->isMinimized(), c.name);
    }
  }

  void theCommandLineOfTheStart() {
    const QString folder = home_->Base() + QStringLiteral("Start Here");
    QDir().mkpath(folder);
    {
      // The folder is already in the box after construction, without the window being shown. Each
      // window of this test lives in its own block, so it is destroyed before the next store is
      // written.
      auto window = MakeWindow({folder});
      QCOMPARE(Find<QComboBox>(*window, "MRU_CB4")->currentText(), folder);
      QVERIFY(!window->DesktopLife().StartsHidden());
    }
    // Registry mode: "Start Minimized" and "auto" keep the window hidden, and
    // "Start with the desktop session" writes the autostart entry.
    WriteHive({"\"Language\"=\"English\"", "\"Minimized\"=dword:00000001",
               "\"AutoStart\"=dword:00000001", "\"Location\"=\"auto\"",
               "\"cbCheckUpd\"=dword:00000000", "\"LastWizard\"=dword:00000001"});
    const QString autostart = AutostartEntryPath(ConfigHomeFolder());
    {
      // Upper case on purpose: the argument is recognised whatever its case.
      auto window = MakeWindow({QStringLiteral("AUTO")}, false);
      QVERIFY(window->DesktopLife().StartsHidden());
      // A location box that reads "auto" after loading holds the root.
      QCOMPARE(Find<QComboBox>(*window, "MRU_CB4")->currentText(), QStringLiteral("/"));
      window->DesktopLife().ShowAtStart();
      // Either way of staying out of sight is accepted, hidden or minimized.
      QVERIFY(!window->isVisible() || window->isMinimized());
      QVERIFY(QFile::exists(autostart));
    }
    // Without "auto" the window shows, "Start Minimized" or not.
    WriteHive({"\"Language\"=\"English\"", "\"Minimized\"=dword:00000001",
               "\"AutoStart\"=dword:00000001", "\"Location\"=\"/\"",
               "\"LastWizard\"=dword:00000001"});
    {
      auto window = MakeWindow({}, false);
      QVERIFY(!window->DesktopLife().StartsHidden());
    }
    WriteHive({"\"Language\"=\"English\"", "\"AutoStart\"=dword:00000000",
               "\"LastWizard\"=dword:00000001"});
    { auto window = MakeWindow({}, false); }
    // Constructing a window over a store with AutoStart off is enough to remove the entry the
    // earlier window wrote; ShowAtStart() was not called for this one.
    QVERIFY(!QFile::exists(autostart));
  }

  void theFirstStartAsksBeforeWritingToTheDesktop_data() {
    QTest::addColumn<bool>("autoStart");
    QTest::addColumn<bool>("folderActions");
    QTest::newRow("neither") << false << false;
    QTest::newRow("both") << true << true;
    // The mixed row shows that the two answers are independent: one file is written and the other
    // is not.
    QTest::newRow("the folder actions only") << false << true;
  }
  void theFirstStartAsksBeforeWritingToTheDesktop() {
    QFETCH(bool, autoStart);
    QFETCH(bool, folderActions);
    const QString autostart = AutostartEntryPath(ConfigHomeFolder());
    const QString dolphin = DolphinKde6ActionPath(DataHomeFolder());
    // A fresh registry-mode store: the window is made, nothing written yet.
    auto window = MakeWindow({}, false);
    QVERIFY(!QFile::exists(autostart));
    QVERIFY(!QFile::exists(dolphin));
    bool asked = false;
    bool bothOffAtFirst = false;
    // Queued before ShowAtStart(), which waits for the answer. If some other window or none is
    // modal when this runs, `asked` stays false and the test fails at the first check after the
    // call.
    QTimer::singleShot(0, [&] {
      auto* question = qobject_cast<DesktopQuestionForm*>(QApplication::activeModalWidget());
      if (!question) return;
      asked = true;
      // Read before the boxes are set below; it proves that neither is ticked unless the user does
      // it.
      bothOffAtFirst =
          !question->AutoStartBox()->isChecked() && !question->FolderActionsBox()->isChecked();
      question->AutoStartBox()->setChecked(autoStart);
      question->FolderActionsBox()->setChecked(folderActions);
      question->accept();
    });
    window->DesktopLife().ShowAtStart();
    QVERIFY(asked);
    QVERIFY(bothOffAtFirst);
    QCOMPARE(QFile::exists(autostart), autoStart);
    QCOMPARE(QFile::exists(dolphin), folderActions);
    auto* autoStartBox = Find<QCheckBox>(*window, "CB_AutoStart");
    auto* shellBox = Find<QCheckBox>(*window, "CB_Shell");
    QCOMPARE(autoStartBox->isChecked(), autoStart);
    QCOMPARE(shellBox->isChecked(), folderActions);

    // Setup turns each off again, and what was written goes with it.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (QCheckBox* box : {autoStartBox, shellBox}) {
      // Only ticked boxes are clicked, since a click on the other would switch it on and write its
      // file.
      if (box->isChecked()) box->click();
    }
    QVERIFY(!QFile::exists(autostart));
    QVERIFY(!QFile::exists(dolphin));
  }

  void escHidesWithCloseToTrayAndEndsWithout_data() {
    QTest::addColumn<bool>("tray");
    QTest::newRow("a tray") << true;
    QTest::newRow("no tray") << false;
  }
  void escHidesWithCloseToTrayAndEndsWithout() {
    QFETCH(bool, tray);
    // The answer to "is there a tray" comes from the row, so both cases run on a desktop of any
    // kind.
    auto window = ShownWindow([tray] { return tray; });
    QSignalSpy closed(window.get(), &TMainForm::Closed);
    auto* toTray = Find<QCheckBox>(*window, "CB_CloseToTray");
    toTray->setChecked(true);
    Find<QComboBox>(*window, "MRU_CB1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    if (!tray) {
      // Nothing to come back from: Esc ends the program as the close button
      // does, and the option says why it cannot be used here.
      QCOMPARE(closed.count(), 1);
      QVERIFY(!toTray->isEnabled());
      QVERIFY(!window->DesktopLife().CloseToTrayNote().isEmpty());
      return;
    }
    QVERIFY(toTray->isEnabled());
    QVERIFY(window->DesktopLife().CloseToTrayNote().isEmpty());
    QVERIFY(!window->isVisible());
    QCOMPARE(closed.count(), 0);
    window->DesktopLife().ShowMainWindow();
    QVERIFY(window->isVisible() && !window->isMinimized());

    // Closing the window the same way hides it too; without the option it ends.
    window->close();
    // Still no Closed signal, although close() was called: with the option on, the window is only
    // hidden.
    QCOMPARE(closed.count(), 0);
    window->DesktopLife().ShowMainWindow();
    toTray->setChecked(false);
    // After being shown again the window has to become active before focusWidget() can be used for
    // the next key.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    Find<QComboBox>(*window, "MRU_CB1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The first and only Closed signal of the test, so the two earlier hides did not count as an
    // end.
    QCOMPARE(closed.count(), 1);
  }

  void trayMenuHasItsItemsInOrder() {
    auto window = ShownWindow();
    QStringList names;
    for (QAction* action : window->DesktopLife().TrayMenu()->actions())
      names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    QCOMPARE(names, (QStringList{"Show1", "-", "Help1", "-", "About1", "-", "Exit1"}));
    // About opens the about box.
    bool aboutShown = false;
    // As with the language chooser, the check is queued because About holds the trigger() call
    // until its box is closed; the click on B_OK lets it return.
    QTimer::singleShot(0, this, [&] {
      aboutShown = window->About().IsAboutVisible();
      window->findChild<QWidget*>(QStringLiteral("AboutForm"))
          ->findChild<QAbstractButton*>(QStringLiteral("B_OK"))
          ->click();
    });
    Find<QAction>(*window, "About1")->trigger();
    QVERIFY(aboutShown);
    QSignalSpy closed(window.get(), &TMainForm::Closed);
    Find<QCheckBox>(*window, "CB_CloseToTray")->setChecked(true);
    Find<QAction>(*window, "Exit1")->trigger();  // ends even with close to tray
    QCOMPARE(closed.count(), 1);
  }

  void theAboutBoxKeepsTheTrayAndALaterStartAway() {
    auto window = ShownWindow();
    window->hide();
    QMenu* tray = window->DesktopLife().TrayMenu();
    auto* show = Find<QAction>(*window, "Show1");
    auto* about = Find<QAction>(*window, "About1");
    // Each flag starts at the value that fails the test, so a lambda that never ran cannot pass
    // for a success.
    bool ran = false, showOffered = true, aboutOffered = true, windowBack = true;
    QTimer::singleShot(0, this, [&] {
      ran = window->About().IsAboutVisible();
      // The signal is sent by hand in place of opening the menu; the state of both entries is read
      // right after it.
      emit tray->aboutToShow();
      showOffered = show->isEnabled();
      aboutOffered = about->isEnabled();
      window->DesktopLife().ReceiveActivation(ActivationText(QStringLiteral("/p/trawlix"), {}));
      windowBack = window->isVisible();
      window->findChild<QWidget*>(QStringLiteral("AboutForm"))
          ->findChild<QAbstractButton*>(QStringLiteral("B_OK"))
          ->click();
    });
    about->trigger();
    QVERIFY(ran);
    QVERIFY(!showOffered);
    QVERIFY(!aboutOffered);
    QVERIFY(!windowBack);
    // Closed: both entries are offered again, and a later start shows the window.
    emit tray->aboutToShow();
    QVERIFY(show->isEnabled() && about->isEnabled());
    window->DesktopLife().ReceiveActivation(ActivationText(QStringLiteral("/p/trawlix"), {}));
    QVERIFY(window->isVisible());
  }

  void f5SearchesAgainOnlyWithRows() {
    auto window = ShownWindow();
    const QString folder = home_->Base() + QStringLiteral("tree/");
    Touch(folder + QStringLiteral("a.txt"));
    Find<QComboBox>(*window, "MRU_CB4")->setEditText(folder);
    QSignalSpy searches(window.get(), &TMainForm::SearchFinished);
    Find<QComboBox>(*window, "MRU_CB1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QCOMPARE(searches.count(), 0);  // an empty list: F5 does nothing
    // A row put in by hand gives F5 something to act on without a search having run before, so the
    // single finished search counted below is the one F5 started.
    testing::FoundRows(*window).Append(folder.toStdString(), testing::MatchEntry("a.txt", 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QTRY_COMPARE(searches.count(), 1);
  }
};

// Supplies main() with a QApplication, which widgets need. The .moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(MainFormDesktopLifeTest)
#include "MainFormDesktopLife_qtest.moc"
