// The rules controller on its own, with a plain widget for a window, a menu,
// the four quick-access buttons and a search form that is only a record: a
// search saved, replaced by New Search and opened again from the recent pane;
// a save that fails; the commands idle while a search runs.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "gui/mainform/RulesController.h"
#include "gui/widgets/FileNameDialog.h"
#include "gui/widgets/TaskMessageDialog.h"

using namespace trawlix;

namespace {

// Runs a real controller against a temporary folder and clicks its buttons and menu entries as a
// user would. The callbacks in the parts read and write the fixture's own fields, while the two
// responders record dialogs and message boxes and answer them at once, so nothing blocks. Tests
// set those fields first, trigger a command, then compare the form, the window title, the recent
// pane and the bytes on disk. The fixture is built anew before each test and taken down in a fixed
// order after it.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  // A file that can't be opened reads as empty, so a contains() check on it fails instead of
  // crashing.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QToolButton* Button(QWidget* parent, const QString& caption) {
  auto* button = new QToolButton(parent);
  button->setText(caption);
  return button;
}

}  // namespace

class RulesControllerTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> home_;
  // Ends in a slash, so file and folder names are appended to it directly.
  QString base_;
  // Parent of the menu and the four buttons, which are deleted with it; the raw pointers here and
  // in parts_ are valid only while it lives.
  std::unique_ptr<QWidget> window_;
  QMenu* menu_ = nullptr;
  QAction* searchRulesEntry_ = nullptr;
  QAction* recentBefore_ = nullptr;
  RulesControllerParts parts_;
  std::unique_ptr<RulesController> rules_;
  // The search form the controller reads and writes.
  SearchFormState form_;
  // Read through a callback at the time of the call, so a test can switch it after the controller
  // has been built.
  bool searchRunning_ = false;
  int searchTabShown_ = 0;
  // File dialogs answer with this (empty: cancelled); message boxes say yes.
  QString nextFileName_;
  // A request is recorded even when the answer is a cancel, so the size counts dialogs asked for,
  // not files chosen.
  QList<FileNameRequest> dialogs_;
  QStringList messages_;

  // The recent pane as the menu shows it: the header, then the paths.
  QStringList RecentPane() const {
    QStringList pane;
    for (QAction* action : menu_->actions()) {
      if (action->objectName() == QLatin1String("M_RecentRulesHeader")) pane << action->text();
      if (action->objectName() == QLatin1String("M_RecentRule")) pane << action->data().toString();
    }
    return pane;
  }
  // Null when no entry carries the path. The tests look the entry up at each use instead of
  // keeping the pointer across commands.
  QAction* RecentEntry(const QString& path) const {
    for (QAction* action : menu_->actions()) {
      if (action->objectName() == QLatin1String("M_RecentRule") && action->data() == path)
        return action;
    }
    return nullptr;
  }

 private slots:
  void init() {
    home_ = std::make_unique<QTemporaryDir>();
    base_ = home_->path() + u'/';
    window_ = std::make_unique<QWidget>();
    window_->setWindowTitle(QStringLiteral("Trawlix"));
    menu_ = new QMenu(window_.get());
    searchRulesEntry_ = menu_->addAction(QStringLiteral("Search Rules..."));
    // The recent pane has to go above this separator; an entry before it and one after it make a
    // wrong position show.
    recentBefore_ = menu_->addSeparator();
    menu_->addAction(QStringLiteral("Close Menu"));

    parts_ = RulesControllerParts{};
    parts_.Window = window_.get();
    parts_.ApplicationMenu = menu_;
    parts_.SearchRulesEntry = searchRulesEntry_;
    parts_.RecentBefore = recentBefore_;
    parts_.NewSearch = Button(window_.get(), QStringLiteral("New Search"));
    parts_.OpenRules = Button(window_.get(), QStringLiteral("Open Search Rules..."));
    parts_.SaveRules = Button(window_.get(), QStringLiteral("&Save Search Rules"));
    parts_.SaveRulesAs = Button(window_.get(), QStringLiteral("Save Search Rules As..."));
    parts_.RulesFolder = base_ + QStringLiteral("Rules/");
    parts_.ConfigFolder = base_ + QStringLiteral("Config/");
    // Only the config folder is made here. Rules/ is left missing, so a rules file turning up
    // under it shows that the folders are created on demand.
    QVERIFY(QDir().mkpath(parts_.ConfigFolder));
    parts_.CurrentLanguage = [] { return QStringLiteral("English"); };
    parts_.SearchRunning = [this] { return searchRunning_; };
    parts_.ReadForm = [this] { return form_; };
    parts_.WriteForm = [this](const SearchFormState& state) { form_ = state; };
    parts_.ShowSearchTab = [this] { ++searchTabShown_; };
    // Qt Test runs all the test functions on one object, so values left by the previous test must
    // be reset by hand.
    form_ = SearchFormState{};
    searchRunning_ = false;
    searchTabShown_ = 0;
    nextFileName_.clear();
    dialogs_.clear();
    messages_.clear();
    rules_ = std::make_unique<RulesController>(parts_);

    SetFileNameResponder([this](const FileNameRequest& request) {
      dialogs_ << request;
      // An empty name becomes an empty optional, which stands for a cancelled dialog.
      return nextFileName_.isEmpty() ? std::optional<QString>() : std::optional(nextFileName_);
    });
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      messages_ << request.Content;
      return TaskMessageResponse{100, false};
    });
  }
  void cleanup() {
    // The responders capture this and outlive the test unless replaced. The controller then goes
    // before the window whose widgets it was given, and the temporary folder, deleted from disk by
    // its owner, goes last.
    SetFileNameResponder({});
    SetTaskMessageResponder({});
    rules_.reset();
    window_.reset();
    home_.reset();
  }

  void savedRulesComeBackFromTheRecentPane() {
    form_.FileNameText = QStringLiteral("*.txt");
    form_.IncludeSubfolders = false;
    const QString saved = base_ + QStringLiteral("Top level texts.rules");
    nextFileName_ = saved;
    // With no current rules file, plain Save has to ask for a name, hence the one dialog.
    parts_.SaveRules->click();
    QCOMPARE(dialogs_.size(), 1);
    QCOMPARE(dialogs_[0].Title, QStringLiteral("Save Search Rules"));  // mnemonic dropped
    // The folder is RulesFolder, then the name from CurrentLanguage, then a slash.
    QCOMPARE(dialogs_[0].Folder, base_ + QStringLiteral("Rules/English/"));
    QVERIFY(messages_.isEmpty());
    const QByteArray written = ReadBytes(saved);
    // Compared as raw bytes, which pins the CRLF line ends and a false flag written as 0.
    QVERIFY(written.contains("FileName=*.txt\r\n"));
    QVERIFY(written.contains("IncludeSubDirs=0\r\n"));
    QCOMPARE(rules_->CurrentRulesPath(), saved);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Top level texts - Trawlix"));
    QCOMPARE(RecentPane(), QStringList({QStringLiteral("Recent Rules"), saved}));
    // The recent list must already be on disk after the save, without waiting for the controller
    // to be closed.
    QVERIFY(
        ReadBytes(parts_.ConfigFolder + QStringLiteral("Options.ini")).contains(saved.toUtf8()));
    // The pane sits above the separator it was given.
    const QList<QAction*> actions = menu_->actions();
    // A missing entry fails here too: indexOf gives -1, so the left side is 0, a place held by
    // "Search Rules...".
    QCOMPARE(actions.indexOf(RecentEntry(saved)) + 1, actions.indexOf(recentBefore_));

    // New Search writes the language's file, resets the form and shows it.
    parts_.NewSearch->click();
    const QString newSearch = base_ + QStringLiteral("Rules/English/New Search.rules");
    QCOMPARE(rules_->NewSearchRulesFile(), newSearch);
    QVERIFY(QFileInfo::exists(newSearch));
    // Both values differ from the "*.txt" and false set at the start, so the form really was
    // reset.
    QCOMPARE(form_.FileNameText, QStringLiteral("*"));
    QVERIFY(form_.IncludeSubfolders);
    QCOMPARE(searchTabShown_, 1);
    QCOMPARE(rules_->RecentRules(), QStringList({newSearch, saved}));
    QCOMPARE(window_->windowTitle(), QStringLiteral("New Search - Trawlix"));

    // The recent entry opens the saved search again.
    RecentEntry(saved)->trigger();
    QCOMPARE(form_.FileNameText, QStringLiteral("*.txt"));
    QVERIFY(!form_.IncludeSubfolders);
    QCOMPARE(rules_->RulesRecord().FileName, QStringLiteral("*.txt"));
    QCOMPARE(rules_->CurrentRulesPath(), saved);
    // Newest first and without duplicates: reopening moves the saved path from second place to
    // first, and the list stays at two.
    QCOMPARE(rules_->RecentRules(), QStringList({saved, newSearch}));
    QCOMPARE(searchTabShown_, 2);

    // The "Search Rules..." sub-menu runs the buttons' commands.
    QMenu* sub = searchRulesEntry_->menu();
    QVERIFY(sub);
    // The four commands, then a separator and "Compare with Last Run".
    QCOMPARE(sub->actions().size(), 6);
    // Drops the record of the earlier save; the empty name then cancels the dialog, so only the
    // request itself is examined.
    dialogs_.clear();
    nextFileName_.clear();
    sub->actions().at(1)->trigger();
    QCOMPARE(dialogs_.size(), 1);
    QVERIFY(!dialogs_[0].Save);
    QCOMPARE(dialogs_[0].Title, QStringLiteral("Open Search Rules..."));
  }

  void aSaveThatFailsIsReportedAndNotMadeCurrent() {
    // A folder that is a file: no user can write there, root included.
    QFile plain(base_ + QStringLiteral("plainfile"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString bad = base_ + QStringLiteral("plainfile/bad.rules");
    nextFileName_ = bad;
    parts_.SaveRulesAs->click();
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(QStringLiteral("could not be saved")), qPrintable(messages_[0]));
    QVERIFY2(messages_[0].contains(bad), qPrintable(messages_[0]));
    QCOMPARE(rules_->CurrentRulesPath(), QString());
    // The path joins the recent list only after a successful write; likewise the title stays bare
    // and no Options.ini appears.
    QVERIFY(rules_->RecentRules().isEmpty());
    QCOMPARE(window_->windowTitle(), QStringLiteral("Trawlix"));
    QVERIFY(!QFileInfo::exists(parts_.ConfigFolder + QStringLiteral("Options.ini")));
  }

  void aFileThatIsNotRulesIsRefusedAndNeverWritten() {
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    // The section and key lines show that looking like an ini file in places is not enough to be
    // accepted.
    const QByteArray picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n[not]\nkey=value\n", 33);
    const QString path = base_ + QStringLiteral("photo.png");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(picture);
    file.close();
    // A form away from its defaults, so that a refusal which still reset it would be noticed.
    form_.FileNameText = QStringLiteral("*.txt");
    const SearchFormState before = form_;

    // Opened from the dialog and from the recent pane alike.
    nextFileName_ = path;
    parts_.OpenRules->click();
    // Called directly, since a refused file never gets an entry in the menu to trigger.
    rules_->RecentRulesClick(path);
    QCOMPARE(messages_.size(), 2);
    for (const QString& message : messages_) {
      QVERIFY2(message.contains(QStringLiteral("not a search rules file")), qPrintable(message));
      QVERIFY2(message.contains(path), qPrintable(message));
    }
    QCOMPARE(form_, before);
    QCOMPARE(rules_->CurrentRulesPath(), QString());
    QVERIFY(rules_->RecentRules().isEmpty());
    QCOMPARE(window_->windowTitle(), QStringLiteral("Trawlix"));
    QCOMPARE(searchTabShown_, 0);

    // Saving onto it is refused before any overwrite question, and leaves it whole.
    messages_.clear();
    parts_.SaveRulesAs->click();
    // Message boxes are answered with yes, so an overwrite question would add a second message and
    // let the write go ahead.
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(QStringLiteral("not a search rules file")),
             qPrintable(messages_[0]));
    QVERIFY(messages_[0].contains(path));
    QCOMPARE(ReadBytes(path), picture);
    QCOMPARE(rules_->CurrentRulesPath(), QString());
  }

  void commandsWaitWhileASearchRuns() {
    const QString path = base_ + QStringLiteral("other.rules");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A valid rules file whose FileName differs from the default: if the running search did not
    // hold the commands back, opening it would change the form.
    file.write("[Standard]\r\nFileName=other\r\n");
    file.close();
    nextFileName_ = path;
    searchRunning_ = true;
    for (QToolButton* button :
         {parts_.NewSearch, parts_.OpenRules, parts_.SaveRules, parts_.SaveRulesAs})
      button->click();
    rules_->RecentRulesClick(path);
    // A file name is ready as the answer, so an empty list means that no dialog was asked for, not
    // that one was cancelled.
    QVERIFY(dialogs_.isEmpty());
    QCOMPARE(form_, SearchFormState{});
    QCOMPARE(rules_->CurrentRulesPath(), QString());
    QCOMPARE(searchTabShown_, 0);
    // New Search would have written this file, so its absence shows that the command stopped
    // before touching the disk.
    QVERIFY(!QFileInfo::exists(rules_->NewSearchRulesFile()));
  }
};

QTEST_MAIN(RulesControllerTest)
#include "RulesController_qtest.moc"
