// Open, Explore, Copy, Properties, the context menu and drag-out on found
// files through the window, against real files in a temporary tree.
#include <fcntl.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include "core/search/RowFixtures.h"
#include "gui/mainform/EditForm.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/mainform/PropertiesForm.h"
#include "gui/search/FolderBrowserDialog.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/widgets/FileNameDialog.h"
#include "gui/widgets/TaskMessageDialog.h"

using namespace trawlix;

namespace {

using testing::SelectRows;

// Replaces what the file held, so a test can call it again on a row's file to swap the default "x"
// for content of its own.
void Write(const QString& path, const QByteArray& content = "x") {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(content);
}

// A file that cannot be opened gives a marker instead of empty bytes, so a failed comparison tells
// a missing file from an empty one, and a polling comparison can simply try again.
QByteArray Read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

// Takes the URLs the desktop would have opened.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> Urls;
 public slots:
  void Open(const QUrl& url) { Urls << url; }
};

}  // namespace

// Runs the item commands on real files, with every way out of the program replaced: file URLs go
// to urls_, questions to the responder set in init, and the file and folder dialogs to responders
// the tests set themselves. Tests queue their answers, run a command, then look at the files, the
// recorded questions and the rows.
class MainFormItemCommandsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::MainFormTestHome> home_;
  QString root_;
  std::string rawRoot_;
  UrlRecorder urls_;
  QList<int> answers_;  // button ids for the coming questions; 100 when none is left
  // Every request in full and in order, so tests can check the button captions and the text as
  // well as the count.
  QList<TaskMessageRequest> questions_;

  // A name ending in a slash makes a folder: "dir/" creates the directory and adds a row named
  // "dir", marked as a folder. Any other name makes a file holding "x". Rows keep the order of
  // `names`.
  std::unique_ptr<TMainForm> WindowWithRows(const QStringList& names) {
    auto window = home_->MakeWindow();
    // The lambda is there because QVERIFY returns without a value, which this function cannot do.
    [&] { QVERIFY(QTest::qWaitForWindowActive(window.get())); }();
    testing::Find(*window, "CB_Classic")->click();
    for (const QString& name : names) {
      if (name.endsWith(QLatin1Char('/'))) {
        QDir().mkpath(root_ + name);
        testing::FoundRows(*window).Append(
            rawRoot_, testing::MatchEntry(name.chopped(1).toStdString(), 0, 0, true));
      } else {
        Write(root_ + name);
        testing::FoundRows(*window).Append(rawRoot_, testing::MatchEntry(name.toStdString(), 1));
      }
    }
    return window;
  }

  // The URL in the form the program should hand out, with the name percent-encoded: "b c.txt" ends
  // in "b%20c.txt".
  QString Url(const QString& name) const {
    return QUrl::fromLocalFile(root_ + name).toString(QUrl::FullyEncoded);
  }
  QStringList Opened() const {
    QStringList opened;
    for (const QUrl& url : urls_.Urls)
      opened << url.toString(QUrl::FullyEncoded);
    return opened;
  }

  // Right-clicks the list on `rows`; `act` gets the menu while it is open,
  // or nothing when no menu came. The menu is closed afterwards.
  void RightClick(TMainForm& window, const QList<int>& rows,
                  const std::function<void(QMenu*)>& act) {
    FoundFilesView& view = testing::FoundList(window);
    SelectRows(view, rows);
    bool called = false;
    // Queued before the event is sent. If a menu opens, its event loop runs this while sendEvent
    // is still waiting; if none opens, it runs later.
    QTimer::singleShot(0, &window, [&] {
      called = true;
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      act(menu);
      // The action that `act` triggered may have closed the menu already, so only one still
      // showing is closed.
      if (menu != nullptr && menu->isVisible()) menu->close();
    });
    // The click lands on the first of the selected rows, inside the selection, so the command
    // applies to all of them.
    const QPoint at = view.visualRect(view.model()->index(rows.front(), 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &event);
    // The timer's lambda refers to `called` and `act` on this stack frame, so the function must
    // not return before it has run.
    if (!called) QTRY_VERIFY(called);  // no menu: the timer fires after the event
  }

 private slots:
  void initTestCase() {
    // No file manager on the session bus: Explore must fall back to the folder.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/trawlix-test-bus");
    // Takes file URLs for the whole run; without it, Open would start real applications.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls_, "Open");
  }
  void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

  void init() {
    home_ = std::make_unique<testing::MainFormTestHome>();
    root_ = home_->Base() + QStringLiteral("found/");
    QVERIFY(QDir().mkpath(root_));
    rawRoot_ = root_.toStdString();
    // urls_ belongs to the test object, not to the home folder, so it keeps its content between
    // tests unless it is emptied here.
    urls_.Urls.clear();
    answers_.clear();
    questions_.clear();
    // Answers are used up from the front. A test that leaves the list empty accepts every question
    // with 100.
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      questions_ << request;
      return TaskMessageResponse{answers_.isEmpty() ? 100 : answers_.takeFirst(), false};
    });
  }
  void cleanup() {
    SetTaskMessageResponder({});
    // The file name and folder responders refer to local variables of the test that set them, so
    // they must not outlive it.
    SetFileNameResponder({});
    SetFolderBrowserResponder({});
    home_.reset();
  }

  void openEnterAndDoubleClickHandTheFilesToTheDesktop() {
    auto window = WindowWithRows({"a.txt", "b c.txt", "d.txt"});
    FoundFilesView& view = testing::FoundList(*window);
    QVERIFY(!testing::Find<QAction>(*window, "B_Execute")->isEnabled());
    SelectRows(view, {0, 2});
    QVERIFY(testing::Find<QAction>(*window, "B_Execute")->isEnabled());
    testing::Find<QAction>(*window, "B_Execute")->trigger();
    // Row 1 lies between the two selected rows and must be left out, and the files go out in the
    // order of the list.
    QCOMPARE(Opened(), QStringList({Url("a.txt"), Url("d.txt")}));

    urls_.Urls.clear();
    SelectRows(view, {1, 2});
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(Opened(), QStringList({Url("b c.txt"), Url("d.txt")}));

    // A double-click opens the first selected row only.
    urls_.Urls.clear();
    SelectRows(view, {0, 1});
    // The signal is emitted directly. Rows 0 and 1 are selected and the click is on row 1, yet the
    // file opened is that of row 0.
    emit view.doubleClicked(view.model()->index(1, 0));
    QCOMPARE(Opened(), QStringList({Url("a.txt")}));
  }

  void openKeepsBytesThatAreNotUtf8() {
    auto window = WindowWithRows({});
    const std::string name = "caf\xe9.txt";
    // The raw system call keeps the byte as it is; a QFile name would be encoded anew.
    const int fd = ::open((rawRoot_ + name).c_str(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    testing::FoundRows(*window).Append(rawRoot_, testing::MatchEntry(name, 1));
    SelectRows(testing::FoundList(*window), {0});
    testing::Find<QAction>(*window, "B_Execute")->trigger();
    QCOMPARE(urls_.Urls.size(), 1);
    // The single byte E9 has to appear as %E9. Had the name passed through UTF-8 text, other bytes
    // would stand there. Only the folder part is encoded by Qt, with its slashes kept.
    QCOMPARE(
        urls_.Urls.front().toEncoded(),
        QByteArray("file://") + QUrl::toPercentEncoding(root_, "/") + QByteArray("caf%E9.txt"));
    ::unlink((rawRoot_ + name).c_str());
  }

  void exploreOpensOneFolderPerRowWithoutAFileManager() {
    auto window = WindowWithRows({"a.txt", "b.txt"});
    SelectRows(testing::FoundList(*window), {0, 1});
    testing::Find<QAction>(*window, "B_Explore")->trigger();
    const QString folder = QUrl::fromLocalFile(root_).toString(QUrl::FullyEncoded);
    // Both rows lie in the same folder, and it is opened once for each of them: equal folders are
    // not merged.
    QCOMPARE(Opened(), QStringList({folder, folder}));
  }

  void copyOneFileProposesItsPathAndAsksBeforeReplacing() {
    auto window = WindowWithRows({"report.html"});
    Write(root_ + "report.html", "new");
    const QString target = home_->Base() + "copy.html";
    FileNameRequest asked;
    SetFileNameResponder([&](const FileNameRequest& request) -> std::optional<QString> {
      asked = request;
      return target;
    });
    SelectRows(testing::FoundList(*window), {0});
    testing::Find<QAction>(*window, "B_Save")->trigger();
    // The dialog is offered the full path of the source, not just its name.
    QCOMPARE(asked.FileName, root_ + "report.html");
    // The extension proposed for "report.html" has three letters, not four.
    QCOMPARE(asked.DefaultExtension, QStringLiteral("htm"));
    QVERIFY(asked.Save);
    QCOMPARE(Read(target), QByteArray("new"));
    QVERIFY(questions_.isEmpty());

    // An existing target with "No": nothing is copied, and nothing stays busy.
    Write(target, "old");
    // 101 declines the overwrite. The row is still selected from before, so the command can be
    // triggered again as it is.
    answers_ = {101};
    testing::Find<QAction>(*window, "B_Save")->trigger();
    QCOMPARE(questions_.size(), 1);
    QCOMPARE(Read(target), QByteArray("old"));
    // Declining leaves the command early, and the busy state has to be lifted on that way out too.
    QVERIFY(!DialogBusy());
    answers_ = {100};
    testing::Find<QAction>(*window, "B_Save")->trigger();
    QCOMPARE(Read(target), QByteArray("new"));
  }

  void copyRowsAskTheFiveButtonQuestionAndNoToAllCoversLaterItems() {
    auto window = WindowWithRows({"one", "two", "three", "dir/"});
    const QString destination = home_->Base() + "dest/";
    // The destination already holds "dir", "two" and "three", so of the four items only "one" can
    // be copied without a collision.
    QVERIFY(QDir().mkpath(destination + "dir"));
    Write(destination + "two", "old two");
    Write(destination + "three", "old three");
    SetFolderBrowserResponder(
        [&](const FolderBrowserRequest&) -> std::optional<QString> { return destination; });
    answers_ = {103};  // No to All at the first collision
    SelectRows(testing::FoundList(*window), {0, 1, 2, 3});
    testing::Find<QAction>(*window, "B_Save")->trigger();
    // The collision at "two" is asked about, and the answer then covers both "three" and the
    // folder "dir". Had either asked again, the default 100 would have let it be replaced and the
    // count would be higher.
    QCOMPARE(questions_.size(), 1);
    QCOMPARE(questions_.front().FifthButton, QStringLiteral("Cancel"));
    QCOMPARE(Read(destination + "one"), QByteArray("x"));
    QCOMPARE(Read(destination + "two"), QByteArray("old two"));
    QCOMPARE(Read(destination + "three"), QByteArray("old three"));
    QVERIFY(!DialogBusy());
  }

  void copyingAFolderOntoAnExistingOneAsksFirst() {
    auto window = WindowWithRows({"dir/"});
    // The same inner name with different content on both sides shows afterwards which of the two
    // files survived.
    Write(root_ + "dir/inner", "new");
    const QString destination = home_->Base() + "dest/";
    QVERIFY(QDir().mkpath(destination + "dir"));
    Write(destination + "dir/inner", "old");
    SetFolderBrowserResponder(
        [&](const FolderBrowserRequest&) -> std::optional<QString> { return destination; });
    SelectRows(testing::FoundList(*window), {0});

    answers_ = {101};  // No: the existing folder's files stay
    testing::Find<QAction>(*window, "B_Save")->trigger();
    QCOMPARE(questions_.size(), 1);
    QVERIFY2(questions_[0].Content.contains(QStringLiteral("Folder Already Exists")),
             qPrintable(questions_[0].Content));
    QCOMPARE(Read(destination + "dir/inner"), QByteArray("old"));

    answers_ = {100};  // Yes: merged, the file replaced
    testing::Find<QAction>(*window, "B_Save")->trigger();
    // One more question in all: saying yes to the folder also covers the file inside it.
    QCOMPARE(questions_.size(), 2);
    QCOMPARE(Read(destination + "dir/inner"), QByteArray("new"));
    QVERIFY(!DialogBusy());
  }

  void copyingAFolderIntoItselfIsRefusedAndSaid() {
    auto window = WindowWithRows({"dir/"});
    Write(root_ + "dir/inner", "i");
    QVERIFY(QDir().mkpath(root_ + "dir/sub"));
    // The destination lies inside the folder being copied, so a copy that went ahead would keep
    // finding its own output.
    SetFolderBrowserResponder(
        [&](const FolderBrowserRequest&) -> std::optional<QString> { return root_ + "dir/sub"; });
    SelectRows(testing::FoundList(*window), {0});
    testing::Find<QAction>(*window, "B_Save")->trigger();
    QVERIFY(!QFileInfo::exists(root_ + "dir/sub/dir"));
    QCOMPARE(questions_.size(), 1);  // the refusal is shown
  }

  // Copies that cannot go where they were sent say why, item by item, in
  // words that fit a file as well as a folder.
  void copiesOntoThemselvesAreRefusedWithTheirReasons() {
    auto window = WindowWithRows({"a.txt", "b.txt", "dir/"});
    Write(root_ + "a.txt", "a");
    SetFileNameResponder(
        [&](const FileNameRequest&) -> std::optional<QString> { return root_ + "a.txt"; });
    answers_ = {100};  // Yes to "File Already Exists... Overwrite?"
    SelectRows(testing::FoundList(*window), {0});
    testing::Find<QAction>(*window, "B_Save")->trigger();
    // The first question is the overwrite, answered with 100; the second is the message giving the
    // refusal.
    QCOMPARE(questions_.size(), 2);
    QVERIFY2(questions_[1].Content.contains(QStringLiteral("A file cannot be copied onto itself")),
             qPrintable(questions_[1].Content));
    // Opening the target for writing would have emptied the source, as they are the same file. The
    // content shows that the refusal came first.
    QCOMPARE(Read(root_ + "a.txt"), QByteArray("a"));

    questions_.clear();
    SetFolderBrowserResponder(
        [&](const FolderBrowserRequest&) -> std::optional<QString> { return root_; });
    // The one queued answer goes to the first collision and covers the rest. The report that
    // follows finds the list empty and gets the default 100.
    answers_ = {102};  // Yes to All
    SelectRows(testing::FoundList(*window), {0, 1, 2});
    testing::Find<QAction>(*window, "B_Save")->trigger();
    QCOMPARE(questions_.size(), 2);  // the overwrite question, then the report
    const QString report = questions_[1].Content;
    // All three items are counted, the folder with the files, and each has its own line with its
    // own reason.
    QVERIFY2(report.startsWith(QStringLiteral("Items not copied: 3")), qPrintable(report));
    QVERIFY2(report.contains(root_ + "b.txt - A file cannot be copied onto itself."),
             qPrintable(report));
    QVERIFY2(report.contains(root_ + "dir - A folder cannot be copied into itself."),
             qPrintable(report));
    QCOMPARE(Read(root_ + "a.txt"), QByteArray("a"));
  }

  void propertiesShowTheItemsFigures() {
    auto window = WindowWithRows({"a.txt", "b.txt", "gone.txt"});
    Write(root_ + "a.txt", "12345");
    {
      // The time is set after the content is written, because writing would replace it with the
      // current time.
      QFile file(root_ + "a.txt");
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 8)),
                               QFileDevice::FileModificationTime));
    }
    QFile::remove(root_ + "gone.txt");
    QStringList names;
    QStringList sizes;
    QStringList modified;
    auto readDialog = [&] {
      auto* form = qobject_cast<TPropertiesForm*>(QApplication::activeModalWidget());
      QVERIFY(form != nullptr);
      names << form->findChild<QLabel*>(QStringLiteral("L_Name"))->text();
      sizes << form->findChild<QLabel*>(QStringLiteral("L_Size"))->text();
      modified << form->findChild<QLabel*>(QStringLiteral("L_Modified"))->text();
      QVERIFY(form->findChild<QLabel*>(QStringLiteral("L_Permissions")) != nullptr);
      // Ends the dialog's event loop; until then the trigger() that opened it does not return.
      form->accept();
    };
    QTimer::singleShot(0, window.get(), readDialog);
    SelectRows(testing::FoundList(*window), {0});
    testing::Find<QAction>(*window, "B_Properties")->trigger();
    // A single-shot timer fires once, so the second dialog needs one of its own, queued before the
    // command runs.
    QTimer::singleShot(0, window.get(), readDialog);
    SelectRows(testing::FoundList(*window), {0, 1, 2});
    testing::Find<QAction>(*window, "B_Properties")->trigger();
    // Three rows are selected the second time, but "gone.txt" no longer exists and is left out of
    // the count.
    QCOMPARE(names, QStringList({"a.txt", "2 items"}));
    // A size below a kibibyte is said once, not again in brackets.
    QCOMPARE(sizes[0], QStringLiteral("5 bytes"));
    // The sum of 5 bytes in "a.txt" and the 1 byte that WindowWithRows put into "b.txt".
    QCOMPARE(sizes[1], QStringLiteral("6 bytes"));
    // One item's time reads in the program's own format, as the list's
    // dates do, not in the system locale's words; several items' are blank.
    QCOMPARE(modified[0], QStringLiteral("04/03/2021 05:06:08"));
    QCOMPARE(modified[1], QString());

    // Every selected item gone: said, no dialog.
    SelectRows(testing::FoundList(*window), {2});
    testing::Find<QAction>(*window, "B_Properties")->trigger();
    // The single question is the message; the two dialogs before it asked nothing.
    QCOMPARE(questions_.size(), 1);
  }

  void contextMenuOffersTheCommandsAndRunsTheProgramsOwn() {
    auto window = WindowWithRows({"a.txt", "b.txt"});
    QStringList entries;
    // An entry that opens a submenu has its name on the menu and not on the action, which is how
    // "M_OpenWith" gets into the list. Separators are passed over, so the comparison is about the
    // commands and their order.
    RightClick(*window, {0}, [&](QMenu* menu) {
      QVERIFY(menu != nullptr);
      for (QAction* action : menu->actions())
        if (!action->isSeparator())
          entries << (action->menu() ? action->menu()->objectName() : action->objectName());
    });
    QCOMPARE(entries, QStringList({"M_Open", "M_OpenWith", "M_OpenFolder", "M_CopyFiles",
                                   "M_Rename", "M_Trash", "M_Delete", "M_Properties"}));

    // Rename for two rows opens the program's rename dialog twice.
    int renames = 0;
    // Declared as std::function and not auto, because the lambda has to name itself to queue its
    // next run.
    std::function<void()> cancelRename = [&] {
      auto* form = qobject_cast<TEditForm*>(QApplication::activeModalWidget());
      if (form == nullptr) return;
      ++renames;
      // The next run is queued before Cancel is clicked, as the second dialog opens while the same
      // command is still going. At the second dialog `renames` is 2 and nothing more is queued.
      if (renames < 2) QTimer::singleShot(0, window.get(), cancelRename);
      form->findChild<QPushButton*>(QStringLiteral("B_Cancel"))->click();
    };
    RightClick(*window, {0, 1}, [&](QMenu* menu) {
      QTimer::singleShot(0, window.get(), cancelRename);
      menu->findChild<QAction*>(QStringLiteral("M_Rename"))->trigger();
    });
    // Cancelling the first dialog does not cancel the second: B_Cancel gives up one file only.
    QCOMPARE(renames, 2);

    // Delete runs the program's delete: its question, the trash, the row gone.
    answers_ = {100};
    RightClick(*window, {1}, [&](QMenu* menu) {
      menu->findChild<QAction*>(QStringLiteral("M_Delete"))->trigger();
    });
    QCOMPARE(questions_.size(), 1);
    QVERIFY(!QFileInfo::exists(root_ + "b.txt"));
    QVERIFY(QFileInfo::exists(home_->Base() + "xdg-data/Trash/files/b.txt"));
    QCOMPARE(testing::FoundRows(*window).rowCount(), 1);
  }

  void contextMenuCopiesFilesToTheClipboardAndTrashes() {
    auto window = WindowWithRows({"a.txt", "b c.txt", "keep.txt"});
    RightClick(*window, {0, 1}, [&](QMenu* menu) {
      menu->findChild<QAction*>(QStringLiteral("M_CopyFiles"))->trigger();
    });
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    // In a URI list every line ends in CR and LF, the last one too.
    QCOMPARE(data->data(QStringLiteral("text/uri-list")),
             (Url("a.txt") + "\r\n" + Url("b c.txt") + "\r\n").toUtf8());
    // This format starts with the word "copy" and puts a bare line feed between entries, with none
    // at the end.
    QCOMPARE(data->data(QStringLiteral("x-special/gnome-copied-files")),
             ("copy\n" + Url("a.txt") + "\n" + Url("b c.txt")).toUtf8());

    RightClick(*window, {0, 1}, [&](QMenu* menu) {
      menu->findChild<QAction*>(QStringLiteral("M_Trash"))->trigger();
    });
    QVERIFY(questions_.isEmpty());  // the trash can give them back
    QVERIFY(QFileInfo::exists(home_->Base() + "xdg-data/Trash/files/a.txt"));
    QVERIFY(QFileInfo::exists(home_->Base() + "xdg-data/Trash/info/b c.txt.trashinfo"));
    QCOMPARE(testing::FoundRows(*window).rowCount(), 1);
    // Both trashed rows are gone and "keep.txt" has moved from row 2 to row 0.
    QCOMPARE(testing::FoundRows(*window).List().Row(0).Name, std::string("keep.txt"));
  }

  void openWithRunsTheRegisteredApplication() {
    // A desktop of our own: one application for plain text.
    const QString data = home_->Base() + "xdg-data/";
    QVERIFY(QDir().mkpath(data + "applications"));
    const QString script = home_->Base() + "record.sh";
    const QString out = home_->Base() + "opened";
    // The script writes its arguments, one to a line, into a temporary file and then renames it.
    // The rename happens in one step, so the polling below finds either no file or the whole of
    // it.
    Write(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + out.toUtf8() + ".tmp\"\nmv \"" +
                      out.toUtf8() + ".tmp\" \"" + out.toUtf8() + "\"\n");
    // Write makes an ordinary file, and the script needs the execute permission to be started.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // %F in the Exec line stands for all files at once, so a single start of the script gets both
    // paths.
    Write(data + "applications/recorder.desktop",
          "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + script.toUtf8() +
              " %F\nMimeType=text/plain;\n");
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    // Pointing to a folder that does not exist keeps the applications installed on this machine
    // out of the menu, so that the list compared below is the same everywhere.
    qputenv("XDG_DATA_DIRS", (home_->Base() + "no-system-data").toUtf8());
    auto window = WindowWithRows({"a.txt", "b.txt"});
    QStringList offered;
    RightClick(*window, {0, 1}, [&](QMenu* menu) {
      auto* openWith = menu->findChild<QMenu*>(QStringLiteral("M_OpenWith"));
      for (QAction* action : openWith->actions())
        offered << action->objectName();
      openWith->findChild<QAction*>(QStringLiteral("M_OpenWith:recorder.desktop"))->trigger();
    });
    // Put back before the first comparison, because a failed QCOMPARE leaves the function at once
    // and the later tests would run with the changed value.
    qputenv("XDG_DATA_DIRS", dataDirs);
    QCOMPARE(offered, QStringList({"M_OpenWith:recorder.desktop"}));
    // The application runs as a process of its own and may finish after the menu has closed, so
    // the file is polled for.
    QTRY_COMPARE(Read(out), (root_ + "a.txt\n" + root_ + "b.txt\n").toUtf8());
  }

  void noMenuAndNoDragForAFileThatIsGone() {
    auto window = WindowWithRows({"a.txt", "b.txt"});
    FoundFilesView& view = testing::FoundList(*window);
    SelectRows(view, {0, 1});
    // The unique_ptr takes over the returned data, as no drag is started here that would own it.
    std::unique_ptr<QMimeData> data(view.DragData());
    QVERIFY(data != nullptr);
    QCOMPARE(data->data(QStringLiteral("text/uri-list")),
             (Url("a.txt") + "\r\n" + Url("b.txt") + "\r\n").toUtf8());
    QVERIFY(view.dragEnabled());
    QCOMPARE(view.defaultDropAction(), Qt::CopyAction);

    QFile::remove(root_ + "b.txt");
    // Both rows are still selected, and one missing file is enough to refuse the drag for both.
    QVERIFY(view.DragData() == nullptr);
    // Starts as true, so a false below proves that the callback ran and was given no menu.
    bool menuShown = true;
    RightClick(*window, {1}, [&](QMenu* menu) { menuShown = menu != nullptr; });
    QVERIFY(!menuShown);
  }
};

// QTEST_MAIN supplies main() with a QApplication for the widgets. The .moc include after it is
// needed because classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(MainFormItemCommandsTest)
#include "MainFormItemCommands_qtest.moc"
