// Rename and Delete on found files through the window: the enabling rule,
// F2 through the rename dialog (a change of letter case included), and
// Delete to the trash with the row gone and the status bar's count with it.
#include <fcntl.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "core/search/RowFixtures.h"
#include "gui/mainform/EditForm.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/widgets/TaskMessageDialog.h"

using namespace trawlix;

namespace {

// Creates the file or empties an existing one, and the QFile destructor flushes and closes it. A
// failed open marks the test as failed but returns only from this function, not from the caller.
void Touch(const QString& path, const QByteArray& content = "x") {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(content);
}

// Selects the rows, gives the list the focus and sends `key` to it.
void PressOnRows(FoundFilesView& view, const QList<int>& rows, int key) {
  view.clearSelection();
  // Select adds to what is already selected, so {0, 2} ends with both rows chosen and row 1 left
  // out. That is why the old selection is cleared first.
  for (int row : rows)
    view.selectionModel()->select(view.model()->index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  view.setFocus();
  QVERIFY(view.hasFocus());
  // If the key opens a modal dialog, this call returns only once the dialog has closed. Tests that
  // expect one therefore queue a timer before calling, and the dialog's event loop runs it.
  QTest::keyClick(&view, Qt::Key(key));
}

}  // namespace

// Each test gets a fresh home folder and a window whose list is filled straight from the model or
// by a real search. Questions the program asks go to the responder set in init, which counts them,
// keeps their text and returns answer_, so no message box waits for a user.
class MainFormFileActionsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<testing::MainFormTestHome> home_;
  QString root_;
  // The same folder as root_, as the bytes that Append and the POSIX calls take. Names that are
  // not valid UTF-8 are joined to this one, since a QString cannot carry them unchanged. Both
  // forms end in a slash, so a name can be added directly.
  std::string rawRoot_;
  int questions_ = 0;
  // The button id returned for every question: 100 accepts, as the delete tests rely on, and 101
  // declines. It is reset for each test.
  int answer_ = 100;
  // One text per question in the order asked, so contents_[0] belongs to the first.
  QStringList contents_;

  // Makes one real file and one row for each name, in the order given, so the row number equals
  // the position in `names`. No search runs, and the status bar's count is therefore tested
  // elsewhere.
  std::unique_ptr<TMainForm> WindowWithRows(const QStringList& names) {
    auto window = home_->MakeWindow();
    // QVERIFY contains a plain return, which a function returning a pointer cannot have. The
    // lambda returns void and gives it a place to go; after a failure the rest of this function
    // still runs.
    [&] { QVERIFY(QTest::qWaitForWindowActive(window.get())); }();
    testing::Find(*window, "CB_Classic")->click();  // the list under the boxes
    FoundFilesModel& model = testing::FoundRows(*window);
    for (const QString& name : names) {
      Touch(root_ + name);
      model.Append(rawRoot_, testing::MatchEntry(name.toStdString(), 1));
    }
    return window;
  }

 private slots:
  void init() {
    home_ = std::make_unique<testing::MainFormTestHome>();
    root_ = home_->Base() + QStringLiteral("found/");
    QVERIFY(QDir().mkpath(root_));
    rawRoot_ = root_.toStdString();
    questions_ = 0;
    answer_ = 100;
    contents_.clear();
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      ++questions_;
      contents_ << request.Content;
      return TaskMessageResponse{answer_, false};
    });
  }
  void cleanup() {
    // The responder holds `this` and would go on answering for whatever runs next, so it is taken
    // out after each test.
    SetTaskMessageResponder({});
    home_.reset();
  }

  void renameAndDeleteFollowTheSelection() {
    auto window = WindowWithRows({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    QAction* remove = testing::Find<QAction>(*window, "B_Delete");
    QAction* rename = testing::Find<QAction>(*window, "B_Rename");
    // The list has rows at this point but none selected: it is the selection that enables the
    // actions, not the presence of rows.
    QVERIFY(!remove->isEnabled());
    QVERIFY(!rename->isEnabled());
    QVERIFY(!remove->toolTip().isEmpty());
    FoundFilesView& view = testing::FoundList(*window);
    view.selectRow(1);
    QVERIFY(remove->isEnabled());
    QVERIFY(rename->isEnabled());
    view.clearSelection();
    QVERIFY(!remove->isEnabled());
  }

  void f2RenamesThroughTheDialogAndTheRowFollows() {
    auto window = WindowWithRows({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    bool cancelAllShown = false;
    // The timer has to be queued before F2 is pressed, because PressOnRows does not return while
    // the rename dialog is open. Clicking B_Ok inside it is what lets the test go on.
    QTimer::singleShot(0, window.get(), [&] {
      auto* form = qobject_cast<TEditForm*>(QApplication::activeModalWidget());
      QVERIFY(form != nullptr);
      cancelAllShown = form->findChild<QPushButton*>(QStringLiteral("B_CancelAll"))->isVisible();
      // The new name has no extension, so the file must become plain "c"; an extension put back
      // from "a.txt" would fail the checks below.
      form->findChild<QLineEdit*>(QStringLiteral("E_To"))->setText(QStringLiteral("c"));
      form->findChild<QPushButton*>(QStringLiteral("B_Ok"))->click();
    });
    PressOnRows(testing::FoundList(*window), {0}, Qt::Key_F2);
    QVERIFY(cancelAllShown);  // two rows in the list
    QVERIFY(QFile::exists(root_ + QStringLiteral("c")));
    QVERIFY(!QFile::exists(root_ + QStringLiteral("a.txt")));
    const FoundFileRow& row = testing::FoundRows(*window).List().Row(0);
    QCOMPARE(row.Name, std::string("c"));
    // The stored row and the text the list shows are checked separately, as a rename could update
    // one and not the other.
    QCOMPARE(testing::FoundRows(*window).data(testing::FoundRows(*window).index(0, 0)).toString(),
             QStringLiteral("c"));
  }

  void renameKeepsBytesThatAreNotUtf8() {
    auto window = home_->MakeWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    testing::Find(*window, "CB_Classic")->click();
    // The hex escape takes in every hex digit that follows it, and here the dot ends it. A name
    // with a letter from a to f right after \xe9 would have to be split into two literals.
    const std::string oldName = "d\xe9.txt";  // Latin-1, not UTF-8
    // Opened with the POSIX call because QFile takes a QString and would encode the name again,
    // giving a file with other bytes.
    const int fd = ::open((rawRoot_ + oldName).c_str(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    testing::FoundRows(*window).Append(rawRoot_, testing::MatchEntry(oldName, 1));
    QTimer::singleShot(0, window.get(), [&] {
      auto* form = qobject_cast<TEditForm*>(QApplication::activeModalWidget());
      QVERIFY(form != nullptr);
      auto* edit = form->findChild<QLineEdit*>(QStringLiteral("E_To"));
      // Changes only the ending of the text the dialog itself filled in. However the odd byte is
      // shown there, it has to come back as the same byte when the text is turned into a file
      // name.
      edit->setText(edit->text().replace(QStringLiteral(".txt"), QStringLiteral(".md")));
      form->findChild<QPushButton*>(QStringLiteral("B_Ok"))->click();
    });
    PressOnRows(testing::FoundList(*window), {0}, Qt::Key_F2);
    QCOMPARE(testing::FoundRows(*window).List().Row(0).Name, std::string("d\xe9.md"));
    QCOMPARE(::access((rawRoot_ + "d\xe9.md").c_str(), F_OK), 0);
    ::unlink((rawRoot_ + "d\xe9.md").c_str());  // QTemporaryDir cannot remove such names
  }

  void renameNeverReplacesAnotherFile() {
    auto window = WindowWithRows({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    QTimer::singleShot(0, window.get(), [&] {
      auto* form = qobject_cast<TEditForm*>(QApplication::activeModalWidget());
      QVERIFY(form != nullptr);
      // "b.txt" exists on disk as well as in the list, so this rename would overwrite it if it
      // went through.
      form->findChild<QLineEdit*>(QStringLiteral("E_To"))->setText(QStringLiteral("b.txt"));
      form->findChild<QPushButton*>(QStringLiteral("B_Ok"))->click();
    });
    PressOnRows(testing::FoundList(*window), {0}, Qt::Key_F2);
    QCOMPARE(questions_, 1);  // the error is shown
    QVERIFY(QFile::exists(root_ + QStringLiteral("a.txt")));
    QCOMPARE(testing::FoundRows(*window).List().Row(0).Name, std::string("a.txt"));
  }

  void renameMayChangeOnlyTheLetterCase() {
    auto window = WindowWithRows({QStringLiteral("notes.txt")});
    QTimer::singleShot(0, window.get(), [&] {
      auto* form = qobject_cast<TEditForm*>(QApplication::activeModalWidget());
      QVERIFY(form != nullptr);
      form->findChild<QLineEdit*>(QStringLiteral("E_To"))->setText(QStringLiteral("Notes.TXT"));
      QVERIFY(form->findChild<QPushButton*>(QStringLiteral("B_Ok"))->isEnabled());
      form->findChild<QPushButton*>(QStringLiteral("B_Ok"))->click();
    });
    PressOnRows(testing::FoundList(*window), {0}, Qt::Key_F2);
    // On a file system that ignores case, "Notes.TXT" already seems to exist because it is the
    // file being renamed. No question here means it was not taken for another file.
    QCOMPARE(questions_, 0);
    // The whole listing is compared, since an existence check could succeed for either spelling
    // where case is ignored. One entry also shows that no second file was made.
    QCOMPARE(QDir(root_).entryList(QDir::Files), QStringList({QStringLiteral("Notes.TXT")}));
    QCOMPARE(testing::FoundRows(*window).List().Row(0).Name, std::string("Notes.TXT"));
  }

  // The search's summary in the status bar counts the rows left after a
  // delete, as if the search had found only those.
  void theStatusBarCountFollowsDeletedRows() {
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
      Touch(root_ + QLatin1String(name));
    auto window = home_->MakeWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    testing::Find(*window, "CB_Classic")->click();
    window->findChild<QComboBox*>(QStringLiteral("MRU_CB1"))->setEditText(QStringLiteral("*.txt"));
    window->findChild<QComboBox*>(QStringLiteral("MRU_CB4"))->setEditText(root_);
    // The spy is set up before the click so that a search ending within the click is counted too.
    // QSignalSpy::wait looks only for a new signal, hence the test of count() ahead of it.
    QSignalSpy finished(window.get(), &TMainForm::SearchFinished);
    testing::Find(*window, "B_Find")->click();
    QVERIFY(finished.count() > 0 || finished.wait(60000));
    auto* status = window->findChild<QLabel*>(QStringLiteral("StatusText"));
    // Only the end of the text is compared; what the summary says before the count is left open.
    QVERIFY2(status->text().endsWith(QStringLiteral("3 file(s) found")),
             qPrintable(status->text()));

    // Three rows less rows 0 and 2 leaves one, and the status text must change without another
    // search.
    PressOnRows(testing::FoundList(*window), {0, 2}, Qt::Key_Delete);
    QCOMPARE(testing::FoundRows(*window).rowCount(), 1);
    QVERIFY2(status->text().endsWith(QStringLiteral("1 file(s) found")),
             qPrintable(status->text()));
  }

  void deleteKeyMovesOneRowToTheTrash() {
    auto window = WindowWithRows({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    PressOnRows(testing::FoundList(*window), {1}, Qt::Key_Delete);
    QCOMPARE(questions_, 1);
    // The trash is looked for under the test's own home folder, so the user's real trash stays out
    // of it.
    const QString trash = home_->Base() + QStringLiteral("xdg-data/Trash/");
    QVERIFY(QFile::exists(trash + QStringLiteral("files/b.txt")));
    QFile info(trash + QStringLiteral("info/b.txt.trashinfo"));
    QVERIFY(info.open(QIODevice::ReadOnly));
    // The path in a trashinfo file is percent-encoded with its slashes kept. The line breaks on
    // both sides make this match a whole line and not part of a longer one.
    QVERIFY(info.readAll().contains("\nPath=" + QUrl::toPercentEncoding(root_, "/") + "b.txt\n"));
    QCOMPARE(testing::FoundRows(*window).rowCount(), 1);
    QCOMPARE(testing::FoundRows(*window).List().Row(0).Name, std::string("a.txt"));
  }

  void deleteAnsweredNoKeepsTheRow() {
    auto window = WindowWithRows({QStringLiteral("a.txt")});
    answer_ = 101;
    PressOnRows(testing::FoundList(*window), {0}, Qt::Key_Delete);
    QVERIFY(QFile::exists(root_ + QStringLiteral("a.txt")));
    QCOMPARE(testing::FoundRows(*window).rowCount(), 1);
  }

  void deleteSeveralRowsAsksOnceAndRemovesTheirRows() {
    auto window =
        WindowWithRows({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    PressOnRows(testing::FoundList(*window), {0, 2}, Qt::Key_Delete);
    QCOMPARE(questions_, 1);
    QVERIFY(!QFile::exists(root_ + QStringLiteral("a.txt")));
    QVERIFY(!QFile::exists(root_ + QStringLiteral("c.txt")));
    QCOMPARE(testing::FoundRows(*window).rowCount(), 1);
    // Taking out row 0 moves the old row 2 up to 1. With "b.txt" left over, the removal is known
    // to have allowed for that shift.
    QCOMPARE(testing::FoundRows(*window).List().Row(0).Name, std::string("b.txt"));
    QVERIFY(QFile::exists(home_->Base() + QStringLiteral("xdg-data/Trash/files/c.txt")));
  }

  void shiftDeleteDeletesPermanentlyAfterAQuestionThatSaysSo() {
    auto window =
        WindowWithRows({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    FoundFilesView& view = testing::FoundList(*window);
    // The selection is made by hand here because PressOnRows sends its key without a modifier.
    view.clearSelection();
    for (int row : {0, 2})
      view.selectionModel()->select(view.model()->index(row, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(questions_, 1);
    QVERIFY2(contents_[0].contains(QStringLiteral("deleted permanently")),
             qPrintable(contents_[0]));
    QVERIFY(!QFile::exists(root_ + QStringLiteral("a.txt")));
    QVERIFY(!QFile::exists(root_ + QStringLiteral("c.txt")));
    QVERIFY(!QFile::exists(home_->Base() + QStringLiteral("xdg-data/Trash/files/c.txt")));
    QCOMPARE(testing::FoundRows(*window).rowCount(), 1);

    // One row too, where plain Delete would use the trash.
    view.selectionModel()->select(view.model()->index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // "b.txt" is now row 0 and the only row left, so this is the case of a single item.
    QTest::keyClick(&view, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(questions_, 2);
    // For one item the question names the file itself. It is the second entry, because contents_
    // is not cleared between the two deletes.
    QVERIFY2(contents_[1].startsWith(QStringLiteral("Delete permanently: b.txt")),
             qPrintable(contents_[1]));
    QVERIFY(!QFile::exists(root_ + QStringLiteral("b.txt")));
    QVERIFY(!QFile::exists(home_->Base() + QStringLiteral("xdg-data/Trash/files/b.txt")));
    QCOMPARE(testing::FoundRows(*window).rowCount(), 0);
  }
};

QTEST_MAIN(MainFormFileActionsTest)
#include "MainFormFileActions_qtest.moc"
