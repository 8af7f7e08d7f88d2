// The search-rules commands of the main window, on the offscreen platform:
// a search saved, the form reset, the file reopened and the search run again
// against GNU find; the overwrite question; a write that fails; the caption;
// the recent list across a restart; the commands locked while a search runs.
#include <sys/stat.h>
#include <utime.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "core/config/RulesFile.h"
#include "core/search/FoundFileRow.h"
#include "engine/FindFile.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/mainform/RulesController.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/widgets/FileNameDialog.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

using namespace trawlix;
using trawlix::testing::CommandLines;
using trawlix::testing::MainFormTestHome;

namespace {

using testing::MenuEntry;

// An existing file is truncated, which lets a test replace the stored settings as well as create
// fixtures. Missing parent folders are made first, since opening a file does not create them.
void WriteFile(const QString& path, const QByteArray& contents) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(contents);
}

// The file is read without text translation, so checks can look for the exact "\r\n" line ends. A
// file that cannot be opened reads as empty.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Searches the whole tree of children by object name and type. Callers use the result without a
// check, so the warning is what tells which name was missing. Buttons are the default type; boxes
// need the type spelled out.
template <typename T = QAbstractButton>
T* Find(QWidget& window, const char* name) {
  T* control = window.findChild<T*>(QLatin1String(name));
  if (!control) qWarning("no control %s", name);
  return control;
}

// Acts only on a difference, because a click on a checkable button flips it.
void SetDown(QWidget& window, const char* name, bool down) {
  QAbstractButton* button = Find(window, name);
  if (button->isChecked() != down) button->click();
}

QString BoxText(QWidget& window, const char* name) {
  return Find<QComboBox>(window, name)->currentText();
}

// Unlike a search limited to files, this keeps every row, so a folder in the results would show up
// as a difference from find -type f.
QSet<QString> FoundPaths(TMainForm& window) {
  QSet<QString> paths;
  for (const FoundFileRow& row : testing::FoundRows(window).List().Rows())
    paths << QDir::cleanPath(RowFullPath(row));
  return paths;
}

// Returns at once when no search is active, since the signal has then already been sent and
// waiting would run into the timeout. Call it after the click that starts or stops the search.
void WaitForSearchEnd(TMainForm& window) {
  if (!window.SearchRun().IsRunning() && !window.SearchRun().IsSearching()) return;
  QSignalSpy finished(&window, &TMainForm::SearchFinished);
  QVERIFY(finished.wait(120000));
}

// Emits aboutToShow by hand, so the menu is brought up to date as if it were about to open,
// without popping up. The recent entries share one object name and carry their path as the
// action's data.
QStringList RecentPane(TMainForm& window) {
  QStringList paths;
  QMenu* menu = testing::RibbonOf(window).ApplicationMenu();
  emit menu->aboutToShow();
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("M_RecentRule")) paths << action->data().toString();
  }
  return paths;
}

}  // namespace

// The tests talk to the dialogs through the fields below: nextFileName_ and answer_ are set before
// a click and read by the responders during it, while dialogs_ and messages_ collect what was
// asked. A test that counts requests clears the lists first if earlier steps have filled them.
class MainFormRulesTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainFormTestHome> home_;
  QString base_;
  // Every file dialog is answered from here; empty: cancelled.
  QString nextFileName_;
  // In the order the dialogs came, so last() is the one the latest click opened.
  QList<FileNameRequest> dialogs_;
  // Every message box: its content, and the button that answers it.
  QStringList messages_;
  // Used only for a box that has a second button. 100 is the first button and 101 the second, so
  // by default an overwrite question is answered with "No".
  int answer_ = 101;

  // Only a.txt is both a .txt file and at the top level. A search that wrongly went into
  // subfolders would also return c.txt and d.txt, and one that ignored the mask would return
  // b.log.
  QString MakeTree() {
    const QString root = base_ + QStringLiteral("tree/");
    WriteFile(root + "a.txt", "a");
    WriteFile(root + "b.log", "b");
    WriteFile(root + "sub/c.txt", "c");
    WriteFile(root + "sub/deep/d.txt", "d");
    return root;
  }

 private slots:
  void initTestCase() {
    home_ = std::make_unique<MainFormTestHome>();
    base_ = home_->Base();
    // Both responders read the fields when a dialog is asked for, not when they are installed, so
    // one installation here serves all tests.
    SetFileNameResponder([this](const FileNameRequest& request) {
      dialogs_ << request;
      return nextFileName_.isEmpty() ? std::optional<QString>() : std::optional(nextFileName_);
    });
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      messages_ << request.Content;
      return TaskMessageResponse{request.SecondButton.isEmpty() ? 100 : answer_, false};
    });
  }

  // Qt Test calls this before each test function. Removing the Rules folder makes sure that a "New
  // Search.rules" found later was written by the test itself.
  void init() {
    nextFileName_.clear();
    dialogs_.clear();
    messages_.clear();
    answer_ = 101;
    QDir(base_ + QStringLiteral("Rules")).removeRecursively();
  }

  void savedRulesReopenAndRunTheSameSearch() {
    const QString root = MakeTree();
    auto window = home_->MakeWindow();
    // Advanced mode comes first, because simple mode turns subfolders and smart search on and
    // would undo the two switches set below.
    SetDown(*window, "CB_Advanced", true);
    Find<QComboBox>(*window, "MRU_CB1")->setEditText(QStringLiteral("*.txt"));
    Find<QComboBox>(*window, "MRU_CB4")->setEditText(root);
    SetDown(*window, "CB_Subfolders", false);
    SetDown(*window, "CB_Smart", false);
    QCOMPARE(window->windowTitle(), QStringLiteral("Trawlix"));

    // First save without a current file: the dialog asks where.
    const QString saved = base_ + QStringLiteral("saved/Top level texts.rules");
    QDir().mkpath(base_ + QStringLiteral("saved"));
    nextFileName_ = saved;
    Find(*window, "B_SaveRules")->click();
    QCOMPARE(dialogs_.size(), 1);
    QVERIFY(dialogs_[0].Save);
    QCOMPARE(dialogs_[0].Title, QStringLiteral("Save Search Rules"));
    QCOMPARE(dialogs_[0].DefaultExtension, QStringLiteral("rules"));
    QCOMPARE(dialogs_[0].Folder, base_ + QStringLiteral("Rules/English/"));
    QVERIFY(dialogs_[0].Filters.value(0).endsWith(QStringLiteral("(*.rules)")));
    QVERIFY(messages_.isEmpty());  // a new file needs no question
    QVERIFY(QFileInfo::exists(saved));
    QCOMPARE(window->Rules().CurrentRulesPath(), saved);
    QCOMPARE(window->windowTitle(), QStringLiteral("Top level texts - Trawlix"));
    QCOMPARE(window->Rules().RecentRules().value(0), saved);
    // The switch is stored as 0 or 1 under its own key, and lines end with CR LF.
    QVERIFY(ReadBytes(saved).contains("IncludeSubDirs=0\r\n"));

    // "New Search" resets the form and becomes the current file.
    Find(*window, "B_NewSearch")->click();
    const QString newSearch = base_ + QStringLiteral("Rules/English/New Search.rules");
    QCOMPARE(window->Rules().CurrentRulesPath(), newSearch);
    QVERIFY(QFileInfo::exists(newSearch));
    QCOMPARE(window->windowTitle(), QStringLiteral("New Search - Trawlix"));
    QCOMPARE(BoxText(*window, "MRU_CB1"), QStringLiteral("*"));
    QVERIFY(Find(*window, "CB_Subfolders")->isChecked());
    QVERIFY(!Find(*window, "CB_Advanced")->isChecked());
    // The latest file comes first.
    QCOMPARE(window->Rules().RecentRules(), QStringList({newSearch, saved}));

    // Opening the saved file brings the form back, and the search matches find.
    nextFileName_ = saved;
    Find(*window, "B_OpenRules")->click();
    QVERIFY(!dialogs_.last().Save);
    QCOMPARE(dialogs_.last().Title, QStringLiteral("Open Search Rules..."));
    QCOMPARE(BoxText(*window, "MRU_CB1"), QStringLiteral("*.txt"));
    QCOMPARE(BoxText(*window, "MRU_CB4"), root);
    QVERIFY(Find(*window, "CB_Advanced")->isChecked());
    QVERIFY(!Find(*window, "CB_Subfolders")->isChecked());
    QCOMPARE(window->windowTitle(), QStringLiteral("Top level texts - Trawlix"));
    // Reopening a listed file moves it to the front without a second entry: {newSearch, saved}
    // becomes {saved, newSearch}.
    QCOMPARE(window->Rules().RecentRules(), QStringList({saved, newSearch}));
    Find(*window, "B_Find")->click();
    WaitForSearchEnd(*window);
    const QSet<QString> expected = CommandLines(
        QStringLiteral("find"),
        {root, QStringLiteral("-maxdepth"), QStringLiteral("1"), QStringLiteral("-type"),
         QStringLiteral("f"), QStringLiteral("-name"), QStringLiteral("*.txt")});
    // Confirms that find itself sees just a.txt, so the comparison below really tests that the
    // subfolder switch came back off.
    QCOMPARE(expected.size(), 1);
    QCOMPARE(FoundPaths(*window), expected);

    // The recent list comes back with the next window, and an entry opens.
    window.reset();
    // The first window is destroyed before the second is made, as at a real restart. The checks
    // below need this call to keep the settings that the first window stored.
    window = home_->MakeWindow(ScreenSize{1280, 1024}, false);
    QCOMPARE(window->Rules().RecentRules(), QStringList({saved, newSearch}));
    QCOMPARE(RecentPane(*window), QStringList({saved, newSearch}));
    // The recent list survives a restart but the current file does not, so the caption is plain
    // again until an entry is opened.
    QCOMPARE(window->Rules().CurrentRulesPath(), QString());
    QCOMPARE(window->windowTitle(), QStringLiteral("Trawlix"));
    QAction* entry = MenuEntry(*window, QStringLiteral("M_RecentRule"));
    QVERIFY(entry && entry->isEnabled());
    entry->trigger();
    QCOMPARE(window->Rules().CurrentRulesPath(), saved);
    QCOMPARE(BoxText(*window, "MRU_CB1"), QStringLiteral("*.txt"));
    QVERIFY(!Find(*window, "CB_Subfolders")->isChecked());
  }

  // Simple mode turns subfolders and smart search on; a file's own values win.
  void fileValuesWinOverTheModesForcedToggles() {
    const QString path = base_ + QStringLiteral("simple.rules");
    // SmartSearch=0 contradicts simple mode outright, while the subfolder key is left out
    // altogether. Both must end up off, which fails if the mode's own switching runs after the
    // file's values are applied.
    WriteFile(path,
              "[Mode]\r\nAdvancedMode=0\r\n[Standard]\r\nFileName=*.c\r\nSmartSearch=0\r\n"
              "Path=/tmp\r\n");
    auto window = home_->MakeWindow();
    nextFileName_ = path;
    Find(*window, "B_OpenRules")->click();
    QCOMPARE(BoxText(*window, "MRU_CB1"), QStringLiteral("*.c"));
    QVERIFY(!Find(*window, "CB_Advanced")->isChecked());
    // Missing keys read as off.
    QVERIFY(!Find(*window, "CB_Subfolders")->isChecked());
    QVERIFY(!Find(*window, "CB_IgnoreCase")->isChecked());
    QVERIFY(!Find(*window, "CB_Directory")->isChecked());
    QVERIFY(!Find(*window, "CB_Smart")->isChecked());
    // The record must agree with the button, so the forced value may not linger behind a form that
    // looks right.
    QCOMPARE(window->Rules().RulesRecord().IncludeSubDirs, false);
  }

  void savingOverAFileAsksFirst() {
    const QString path = base_ + QStringLiteral("asked.rules");
    // A leftover file would raise the overwrite question on the first save, and the default answer
    // 101 would then refuse it.
    QFile::remove(path);
    auto window = home_->MakeWindow();
    Find<QComboBox>(*window, "MRU_CB1")->setEditText(QStringLiteral("first"));
    nextFileName_ = path;
    Find(*window, "B_SaveRulesAs")->click();
    QVERIFY(ReadBytes(path).contains("FileName=first\r\n"));

    // "Save" with a current file shows no dialog but asks; "No" writes nothing.
    Find<QComboBox>(*window, "MRU_CB1")->setEditText(QStringLiteral("second"));
    // The "Save As" above has recorded a dialog. Clearing the list lets the check below show that
    // "Save" opened none.
    dialogs_.clear();
    answer_ = 101;
    Find(*window, "B_SaveRules")->click();
    QVERIFY(dialogs_.isEmpty());
    QCOMPARE(messages_.size(), 1);
    // The question names the file without its folder, followed by two carriage returns.
    QVERIFY2(messages_[0].startsWith(QStringLiteral("asked.rules\r\r")), qPrintable(messages_[0]));
    QVERIFY(messages_[0].contains(QStringLiteral("File Already Exists... Overwrite?")));
    QVERIFY(ReadBytes(path).contains("FileName=first\r\n"));
    QCOMPARE(window->Rules().CurrentRulesPath(), path);

    // The first button accepts, so the same click that wrote nothing before now replaces the
    // contents.
    answer_ = 100;
    Find(*window, "B_SaveRules")->click();
    QVERIFY(ReadBytes(path).contains("FileName=second\r\n"));

    // "Save As" proposes the current file where it is, and Cancel ends it.
    nextFileName_.clear();
    // Two overwrite questions have been recorded by now. With the list cleared, an empty list
    // proves that a cancelled dialog leads to no question.
    messages_.clear();
    Find(*window, "B_SaveRulesAs")->click();
    QCOMPARE(dialogs_.last().FileName, path);
    QVERIFY(messages_.isEmpty());
  }

  void failedWriteIsReportedAndDoesNotBecomeCurrent() {
    auto window = home_->MakeWindow();
    const QString good = base_ + QStringLiteral("good.rules");
    QFile::remove(good);
    // A successful save comes first, so there is a current file, a caption and a list that the
    // failed save must leave as they were.
    nextFileName_ = good;
    Find(*window, "B_SaveRulesAs")->click();
    QCOMPARE(window->Rules().CurrentRulesPath(), good);

    // A folder that is a file: no user can write there, root included.
    WriteFile(base_ + QStringLiteral("plainfile"), "x");
    const QString bad = base_ + QStringLiteral("plainfile/bad.rules");
    nextFileName_ = bad;
    messages_.clear();
    Find(*window, "B_SaveRulesAs")->click();
    // Exactly one message, the failure: the target does not exist, so no overwrite question comes
    // before it.
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(bad), qPrintable(messages_[0]));
    QVERIFY2(messages_[0].contains(QStringLiteral("could not be saved")), qPrintable(messages_[0]));
    // The reason follows the name.
    QVERIFY2(messages_[0].section(bad, 1).trimmed().size() > 3, qPrintable(messages_[0]));
    QCOMPARE(window->Rules().CurrentRulesPath(), good);
    QCOMPARE(window->windowTitle(), QStringLiteral("good - Trawlix"));
    QVERIFY(!window->Rules().RecentRules().contains(bad));
  }

  void recentListTakesOnlyFilesThatExist() {
    const QString there = base_ + QStringLiteral("there.rules");
    const QString gone = base_ + QStringLiteral("gone.rules");
    WriteFile(there, "[Standard]\r\nFileName=there\r\n");
    QFile::remove(gone);
    auto window = home_->MakeWindow();
    // Written while the first window is still open, so the test also relies on that window leaving
    // the file alone when it is destroyed. The missing file is listed first, and skipping it must
    // not lose the entry after it.
    WriteFile(base_ + QStringLiteral("Config/Options.ini"),
              ("[Recent documents]\r\nMRU0=" + gone + "\r\nMRU1=" + there + "\r\n").toUtf8());
    window.reset();
    window = home_->MakeWindow(ScreenSize{1280, 1024}, false);
    QCOMPARE(window->Rules().RecentRules(), QStringList({there}));

    // Opening a file that is not there names it in the caption but not in the list.
    nextFileName_ = gone;
    Find(*window, "B_OpenRules")->click();
    QCOMPARE(window->Rules().CurrentRulesPath(), gone);
    QCOMPARE(window->windowTitle(), QStringLiteral("gone - Trawlix"));
    QCOMPARE(window->Rules().RecentRules(), QStringList({there}));
    QVERIFY(!ReadBytes(base_ + QStringLiteral("Config/Options.ini")).contains("gone"));
  }

  void emptyRecentListShowsTheNewSearchFile() {
    auto window = home_->MakeWindow();
    QVERIFY(window->Rules().RecentRules().isEmpty());
    Find(*window, "B_NewSearch")->click();
    window.reset();
    // Deleting the settings removes the stored list, so the new window has no entries to read. The
    // rules file written by "New Search" is still on disk and takes their place.
    QFile::remove(base_ + QStringLiteral("Config/Options.ini"));
    window = home_->MakeWindow(ScreenSize{1280, 1024}, false);
    QCOMPARE(window->Rules().RecentRules(),
             QStringList({base_ + QStringLiteral("Rules/English/New Search.rules")}));
  }

  void commandsAreLockedWhileASearchRuns() {
    const QString root = base_ + QStringLiteral("big/");
    // arg() replaces both places with the same number, so i = 7 gives d7/e/f7.txt. That makes 40
    // files in 40 separate branches, 80 folders in all, for the search to walk.
    for (int i = 0; i < 40; ++i)
      WriteFile(root + QStringLiteral("d%1/e/f%1.txt").arg(i), "x");
    const QString recent = base_ + QStringLiteral("recent.rules");
    WriteFile(recent, "[Standard]\r\nFileName=from-recent\r\n");
    auto window = home_->MakeWindow();
    nextFileName_ = recent;
    Find(*window, "B_OpenRules")->click();
    // Replaces the name that the opened rules put in the box. If the recent entry were loaded
    // during the search, "from-recent" would come back and be noticed.
    Find<QComboBox>(*window, "MRU_CB1")->setEditText(QStringLiteral("*"));
    Find<QComboBox>(*window, "MRU_CB4")->setEditText(root);
    // The checks after the click on Find need a search that is still going when the click returns,
    // which the IsRunning check confirms before anything else is tested.
    Find<QAbstractButton>(*window, "CB_Threaded")->setChecked(true);

    QAction* rulesEntry = MenuEntry(*window, QStringLiteral("M_SearchRules"));
    QVERIFY(rulesEntry && rulesEntry->isEnabled() && rulesEntry->menu());
    QVERIFY(!MenuEntry(*window, QStringLiteral("M_CopyList"))->isEnabled());

    Find(*window, "B_Find")->click();
    QVERIFY(window->SearchRun().IsRunning());
    for (const char* name : {"B_NewSearch", "B_OpenRules", "B_SaveRules", "B_SaveRulesAs"})
      QVERIFY2(!Find(*window, name)->isEnabled(), name);
    QVERIFY(!MenuEntry(*window, QStringLiteral("M_SearchRules"))->isEnabled());
    QVERIFY(!MenuEntry(*window, QStringLiteral("B_SetupOptions"))->isEnabled());
    QVERIFY(!MenuEntry(*window, QStringLiteral("B_Exit"))->isEnabled());
    // A recent entry is ignored meanwhile.
    window->Rules().RecentRulesClick(recent);
    QCOMPARE(BoxText(*window, "MRU_CB1"), QStringLiteral("*"));
    Find(*window, "B_Stop")->click();
    // The search may already be over when Stop is clicked; the helper then returns without
    // waiting.
    WaitForSearchEnd(*window);

    for (const char* name : {"B_NewSearch", "B_OpenRules", "B_SaveRules", "B_SaveRulesAs"})
      QVERIFY2(Find(*window, name)->isEnabled(), name);
    QVERIFY(MenuEntry(*window, QStringLiteral("M_SearchRules"))->isEnabled());
    // The sub-menu runs the same commands as the quick-access bar.
    dialogs_.clear();
    // With no file name the dialog counts as cancelled, so the command can be shown to reach the
    // dialog without loading anything.
    nextFileName_.clear();
    MenuEntry(*window, QStringLiteral("M_OpenRules"))->trigger();
    QCOMPARE(dialogs_.size(), 1);
    QCOMPARE(dialogs_[0].Title, QStringLiteral("Open Search Rules..."));
  }
};

// Supplies main(), which runs the private slots in the order they are declared, with initTestCase
// first. The generated .moc is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_MAIN(MainFormRulesTest)
#include "MainFormRules_qtest.moc"
