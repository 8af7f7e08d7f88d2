// The list tools of the main window, offscreen: the filter box narrows the
// list and the status bar counts the shown rows, exports take the shown
// rows; "Compare with Last Run" is disabled with a reason until a rules file
// is saved, then marks what changed in the tree between two runs.
#include <fcntl.h>
#include <sys/stat.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "core/actions/ExportRows.h"
#include "core/search/FoundFileRow.h"
#include "gui/mainform/FileActionsController.h"
#include "gui/mainform/ListOutputController.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormTestWindow.h"
#include "gui/mainform/MainStatusBar.h"
#include "gui/mainform/RulesController.h"
#include "gui/mainform/RunChangesReport.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/widgets/FileNameDialog.h"
#include "gui/widgets/TaskMessageDialog.h"

using namespace trawlix;
using trawlix::testing::MainFormTestHome;

namespace {

// Drives the main window offscreen through its list tools and checks the rows, the status bar, the
// exports and the messages that follow. One home serves the whole run, and tests that need a
// window make their own in it. Dialogs never wait for a user: a file name request is answered from
// `nextFileName_`, and the text of each message lands in `messages_`. So a test sets the name
// before the click that asks for it, and empties the messages before the action it counts them
// for. A search goes on after the click that starts it, so WaitForListToolsSearch has to come
// before the rows are read.
void WriteListToolsFile(const QString& path, const QByteArray& contents) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(contents);
}

// Sets the modification time to a whole second and, through UTIME_OMIT, leaves the access time
// alone.
void SetModifiedAt(const QString& path, std::time_t when) {
  const timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
  QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Returns at once when the search is already over, since waiting for a signal that has gone by
// would run into the timeout. Otherwise the spy runs the event loop until SearchFinished, for two
// minutes at most.
void WaitForListToolsSearch(TMainForm& window) {
  if (!window.SearchRun().IsRunning() && !window.SearchRun().IsSearching()) return;
  QSignalSpy finished(&window, &TMainForm::SearchFinished);
  QVERIFY(finished.wait(120000));
}

// Row numbers of the model count shown rows only, so ListIndex turns each into its place in the
// full list before the name is read. The names are sorted, so callers compare against a sorted
// list whatever order the window shows.
QStringList ShownFileNames(TMainForm& window) {
  FoundFilesModel& model = testing::FoundRows(window);
  QStringList names;
  for (int row = 0; row < model.rowCount(); ++row)
    names << RowFileName(model.List().Row(model.ListIndex(row)));
  names.sort();
  return names;
}

}  // namespace

class MainFormListToolsTest : public QObject {
  Q_OBJECT

 private:
  // Outlives every window, since the windows are locals of the tests.
  std::unique_ptr<MainFormTestHome> home_;
  QString base_;
  // The answer to the next file name dialog; empty stands for a cancelled one.
  QString nextFileName_;
  // Message texts in the order shown, since the last clear().
  QStringList messages_;

 private slots:
  void initTestCase() {
    home_ = std::make_unique<MainFormTestHome>();
    base_ = home_->Base();
    // Points the XDG state folder into the test home, away from the user's own.
    qputenv("XDG_STATE_HOME", (base_ + "xdg-state").toUtf8());
    SetFileNameResponder([this](const FileNameRequest&) {
      return nextFileName_.isEmpty() ? std::optional<QString>() : std::optional(nextFileName_);
    });
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      messages_ << request.Content;
      return TaskMessageResponse{100, false};
    });
  }

  void filterBoxNarrowsTheListAndTheExportsAndCountsInTheStatusBar() {
    const QString root = base_ + QStringLiteral("filtered/");
    for (const char* name : {"alpha.txt", "beta.txt", "gamma.log", "sub/alpha2.pdf"})
      WriteListToolsFile(root + name, QByteArray(100, 'x'));
    // 20000 bytes lie above 10k whether k is 1000 or 1024, while the other files have 100, so
    // "size>10k" leaves this one alone.
    WriteListToolsFile(root + "big.txt", QByteArray(20000, 'x'));
    auto window = home_->MakeWindow();
    testing::Find<QComboBox>(*window, "MRU_CB4")->setEditText(root);
    testing::Find(*window, "B_Find")->click();
    WaitForListToolsSearch(*window);
    // The four files, big.txt and the folder "sub".
    QCOMPARE(testing::FoundRows(*window).rowCount(), 6);

    auto* box = window->findChild<QLineEdit*>(QStringLiteral("E_ListFilter"));
    QVERIFY(box);
    QVERIFY(box->isVisible());
    // The expected names are in sorted order, as ShownFileNames returns them. "sub/" goes by the
    // place, not the name: it keeps alpha2.pdf inside the folder but not the row of the folder
    // itself.
    const struct {
      const char* text;
      QStringList shown;
    } cases[] = {
        {"alpha", {"alpha.txt", "alpha2.pdf"}},
        {"*.txt", {"alpha.txt", "beta.txt", "big.txt"}},
        {"size>10k", {"big.txt"}},
        {"ext:pdf,log", {"alpha2.pdf", "gamma.log"}},
        {"sub/", {"alpha2.pdf"}},
    };
    for (const auto& c : cases) {
      box->clear();
      // The text is typed key by key and the rows are read right after, with no wait, so the
      // filter has to be applied by the time the last key is handled.
      QTest::keyClicks(box, QString::fromLatin1(c.text));
      QCOMPARE(ShownFileNames(*window), c.shown);
      QLabel* count = window->findChild<MainStatusBar*>()->ShownCountLabel();
      QVERIFY(count->isVisible());
      // The total stays at all 6 rows while the first number follows the filter: "*.txt" gives "3
      // of 6 shown".
      QCOMPARE(count->text(), QStringLiteral("%1 of 6 shown").arg(c.shown.size()));
    }

    // "All Items" of a filtered list are the shown rows; "Selected Items" the selection.
    box->setText(QStringLiteral("*.txt"));
    FoundFilesModel& model = testing::FoundRows(*window);
    ExportLayout layout;
    // With an empty selection and the default layout, the export takes the three shown rows, not
    // the six in the list.
    ExportedListRows all = ShownExportRows(model, {}, layout);
    QCOMPARE(all.Count(), std::size_t{3});
    ExportRowValues values;
    QStringList exported;
    for (std::size_t i = 0; i < all.Count(); ++i) {
      all.Read(i, values);
      exported << values.FileName;
    }
    exported.sort();
    QCOMPARE(exported, (QStringList{"alpha.txt", "beta.txt", "big.txt"}));
    layout.SelectedItemsOnly = true;
    // The selection is handed over as places in the full list, so shown row 1 goes through
    // ListIndex first.
    const std::vector<std::size_t> selected = {model.ListIndex(1)};
    ExportedListRows chosen = ShownExportRows(model, selected, layout);
    QCOMPARE(chosen.Count(), std::size_t{1});

    // Selecting in a filtered list names the shown rows' files.
    testing::SelectRows(testing::FoundList(*window), {0, 2});
    auto* actions = window->findChild<FileActionsController*>();
    QVERIFY(actions);
    // SelectedRows() also returns places in the full list, which is why List().Row takes them as
    // they are. Shown row numbers used here could name gamma.log or the folder instead of a .txt
    // file.
    const std::vector<std::size_t> rows = actions->SelectedRows();
    QCOMPARE(rows.size(), std::size_t{2});
    for (std::size_t index : rows)
      QVERIFY(RowFileName(model.List().Row(index)).endsWith(QStringLiteral(".txt")));

    // Enter in the box moves to the list: it starts no search.
    QApplication::setActiveWindow(window.get());
    box->setFocus();
    // The focus may arrive only after some events, and a key sent too early would not test the
    // box.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    QSignalSpy started(window.get(), &TMainForm::SearchStarted);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(started.count(), 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&testing::FoundList(*window)));
    QCOMPARE(model.rowCount(), 3);
    // Esc empties the box and leaves the window open: every row, and the
    // count leaves the status bar.
    box->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(window->isVisible());
    QCOMPARE(box->text(), QString());
    QCOMPARE(model.rowCount(), 6);
    QVERIFY(!window->findChild<MainStatusBar*>()->ShownCountLabel()->isVisible());
    // The search's summary beside it was never touched.
    QVERIFY(window->findChild<MainStatusBar*>()->StatusLabel()->text().startsWith(
        QStringLiteral("Searched for")));
  }

  void compareIsDisabledWithAReasonUntilARulesFileIsSaved() {
    auto window = home_->MakeWindow();
    QAction* compare = testing::MenuEntry(*window, QStringLiteral("M_CompareLastRun"));
    QVERIFY(compare);
    QVERIFY(!compare->isEnabled());
    QCOMPARE(compare->toolTip(), QStringLiteral("Open or save a search rules file first"));
  }

  void comparingTwoRunsMarksWhatChangedInTheTree() {
    const QString root = base_ + QStringLiteral("compared/");
    const std::time_t t = 1600000000;
    // Writes the file first and sets its time afterwards, because writing moves the modification
    // time to now. With one time for all, two versions of a file differ only where the test wants
    // them to.
    const auto put = [&](const QString& name, int bytes) {
      WriteListToolsFile(root + name, QByteArray(bytes, 'x'));
      SetModifiedAt(root + name, t);
    };
    for (const char* name : {"same.txt", "grows.txt", "touched.txt", "removed.txt", "old.txt"})
      put(QString::fromLatin1(name), 10);
    const QString rules = base_ + QStringLiteral("compared.rules");
    // The rules search everything below the root, subfolders included, so each file put there
    // becomes a row.
    WriteListToolsFile(rules, "[Mode]\r\nAdvancedMode=1\r\n[Standard]\r\nFileName=*\r\nPath=" +
                                  root.toUtf8() + "\r\nAndOrFolders=0\r\nIncludeSubDirs=1\r\n");
    auto window = home_->MakeWindow();
    // Has to be set before the click, which asks for the name while it is being handled.
    nextFileName_ = rules;
    testing::Find(*window, "B_OpenRules")->click();
    QAction* compare = testing::MenuEntry(*window, QStringLiteral("M_CompareLastRun"));
    QVERIFY(compare->isEnabled());

    messages_.clear();
    compare->trigger();
    WaitForListToolsSearch(*window);
    // The first run has nothing to be compared with: it says so once, and still lists its five
    // files.
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].startsWith(QStringLiteral("No earlier run")), qPrintable(messages_[0]));
    QCOMPARE(testing::FoundRows(*window).rowCount(), 5);

    // Each change is of one kind. added.txt is new, grows.txt goes from 10 to 20 bytes with its
    // time kept, touched.txt keeps its size but is 120 seconds younger, and removed.txt is gone.
    // The renamed file counts twice, old.txt as gone and new.txt as new, which makes 2 new, 2
    // changed and 2 gone.
    put(QStringLiteral("added.txt"), 1);
    put(QStringLiteral("grows.txt"), 20);
    SetModifiedAt(root + "touched.txt", t + 120);
    QFile::remove(root + "removed.txt");
    QFile::rename(root + "old.txt", root + "new.txt");
    // The form edited since does not count: the saved file is searched.
    testing::Find<QComboBox>(*window, "MRU_CB1")->setEditText(QStringLiteral("nothing-matches"));

    messages_.clear();
    compare->trigger();
    WaitForListToolsSearch(*window);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].startsWith(QStringLiteral("2 new, 2 changed, 2 gone")),
             qPrintable(messages_[0]));
    QVERIFY(messages_[0].contains(QDir::cleanPath(root + "removed.txt")));
    QVERIFY(messages_[0].contains(QDir::cleanPath(root + "old.txt")));

    FoundFilesModel& model = testing::FoundRows(*window);
    QMap<QString, RunMark> marks;
    for (const FoundFileRow& row : model.List().Rows())
      marks[RowFileName(row)] = model.RowMark(row);
    // Gone files have no row to mark, so five names are left; they appear only in the message.
    const QMap<QString, RunMark> expected = {
        {"same.txt", RunMark::Same},       {"grows.txt", RunMark::Changed},
        {"touched.txt", RunMark::Changed}, {"added.txt", RunMark::New},
        {"new.txt", RunMark::New},
    };
    QCOMPARE(marks, expected);
    // Marked rows are coloured and say why.
    for (int row = 0; row < model.rowCount(); ++row) {
      const RunMark mark = model.RowMark(model.List().Row(model.ListIndex(row)));
      const QString tip = model.data(model.index(row, 0), Qt::ToolTipRole).toString();
      // Compares two truth values, so it fails both for a marked row without a tip and for an
      // unchanged row with one.
      QCOMPARE(tip.isEmpty(), mark == RunMark::Same);
      // An unchanged row keeps the plain RowBackground colour, and a marked one must differ from
      // it.
      QCOMPARE(model.data(model.index(row, 0), Qt::BackgroundRole).value<QBrush>().color() ==
                   model.RowBackground(row),
               mark == RunMark::Same);
    }

    // A plain search afterwards compares nothing and clears the marks.
    messages_.clear();
    testing::Find(*window, "B_Find")->click();
    WaitForListToolsSearch(*window);
    QVERIFY(messages_.isEmpty());
    for (const FoundFileRow& row : model.List().Rows())
      QCOMPARE(model.RowMark(row), RunMark::Same);
  }

  void theReportNamesAtMostSomeGoneRows() {
    QStringList gone;
    for (int i = 0; i < 45; ++i)
      gone << QStringLiteral("/g/%1").arg(i);
    // With 45 names and a limit of 40, /g/0 to /g/39 are written out and the other 5 are only
    // counted. The headline still gives the full 45, and the note comes last.
    const QString text = RunChangesText(true, 1, 2, gone, {QStringLiteral("a note")}, 40);
    QVERIFY(text.startsWith(QStringLiteral("1 new, 2 changed, 45 gone\r\r")));
    QVERIFY(text.contains(QStringLiteral("/g/39")));
    QVERIFY(!text.contains(QStringLiteral("/g/40")));
    QVERIFY(text.contains(QStringLiteral("and 5 more")));
    QVERIFY(text.endsWith(QStringLiteral("a note")));
  }
};

QTEST_MAIN(MainFormListToolsTest)
#include "MainFormListTools_qtest.moc"
