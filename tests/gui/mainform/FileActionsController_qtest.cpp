// The commands on found files without the main window: a found-files model
// with rows of a temporary tree, a view, the commands as plain actions, and
// the controller between them.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "core/search/RowFixtures.h"
#include "gui/mainform/EditForm.h"
#include "gui/mainform/FileActionsController.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/widgets/DialogForm.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

namespace {

QByteArray Read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

// Fills the next rename dialog with `name` and presses OK.
void AnswerRename(QObject* context, const QString& name) {
  QTimer::singleShot(0, context, [name] {
    auto* form = qobject_cast<TEditForm*>(QApplication::activeModalWidget());
    QVERIFY(form != nullptr);
    form->findChild<QLineEdit*>(QStringLiteral("E_To"))->setText(name);
    form->findChild<QPushButton*>(QStringLiteral("B_Ok"))->click();
  });
}

}  // namespace

class FileActionsControllerTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> home_;
  QString root_;
  std::unique_ptr<QWidget> window_;
  FoundFilesModel* model_ = nullptr;
  FoundFilesView* view_ = nullptr;
  QCheckBox* moveToTrash_ = nullptr;
  FoundFileCommands commands_;
  FileActionsController* controller_ = nullptr;
  QList<TaskMessageRequest> messages_;
  int answer_ = kFirstButtonId;
  // The wait box the controller asked for: its texts, and whether it is up.
  QStringList waitTexts_;
  bool waitShown_ = false;
  TDialogForm* waitBox_ = nullptr;
  QProgressBar* waitBar_ = nullptr;

  // A file of the tree with its row in the list.
  void AddFileRow(const QString& name, const QByteArray& content = "x") {
    QFile file(root_ + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    model_->Append(root_.toStdString(), testing::MatchEntry(name.toStdString(), content.size()));
  }
  QString RowName(int row) const {
    return QString::fromStdString(model_->List().Row(static_cast<std::size_t>(row)).Name);
  }

 private slots:
  void init() {
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    qputenv("XDG_DATA_HOME", (home_->path() + QStringLiteral("/xdg-data")).toUtf8());
    root_ = home_->path() + QStringLiteral("/found/");
    QVERIFY(QDir().mkpath(root_));

    window_ = std::make_unique<QWidget>();
    model_ = new FoundFilesModel(window_.get());
    view_ = new FoundFilesView(window_.get());
    view_->setModel(model_);
    moveToTrash_ = new QCheckBox(window_.get());
    moveToTrash_->setChecked(true);
    QAction** fields[] = {&commands_.SelectAll, &commands_.Open,   &commands_.Explore,
                          &commands_.Copy,      &commands_.Delete, &commands_.Rename,
                          &commands_.Properties};
    const char* captions[] = {"Select All", "Open",   "E&xplore",  "&Copy...",
                              "Delete",     "Rename", "Properties"};
    for (std::size_t i = 0; i < std::size(fields); ++i)
      *fields[i] = new QAction(QLatin1String(captions[i]), window_.get());
    waitBox_ = new TDialogForm(window_.get());
    waitBar_ = waitBox_->ProgressBar();

    FileActionsParts parts;
    parts.Window = window_.get();
    parts.Model = model_;
    parts.View = view_;
    parts.Commands = commands_;
    parts.MoveToTrashBox = moveToTrash_;
    parts.ShowWaitBox = [this](const QString& text) {
      waitTexts_ << text;
      waitShown_ = true;
      return waitBox_;
    };
    parts.HideWaitBox = [this] { waitShown_ = false; };
    controller_ = new FileActionsController(std::move(parts), window_.get());

    messages_.clear();
    answer_ = kFirstButtonId;
    waitTexts_.clear();
    waitShown_ = false;
    SetTaskMessageResponder([this](const TaskMessageRequest& request) {
      messages_ << request;
      return TaskMessageResponse{answer_, false};
    });
  }
  void cleanup() {
    SetTaskMessageResponder({});
    window_.reset();
    home_.reset();
  }

  void commandsFollowTheSelection() {
    AddFileRow(QStringLiteral("a.txt"));
    AddFileRow(QStringLiteral("b.txt"));
    const QList<QAction*> rowCommands = {commands_.Open,   commands_.Explore, commands_.Copy,
                                         commands_.Delete, commands_.Rename,  commands_.Properties};
    for (QAction* command : rowCommands) {
      QVERIFY(!command->isEnabled());
      QCOMPARE(command->toolTip(), QStringLiteral("Select one or more found files first"));
    }
    view_->selectRow(1);
    QCOMPARE(controller_->SelectedRows(), std::vector<std::size_t>{1});
    for (QAction* command : rowCommands)
      QVERIFY(command->isEnabled());
    QCOMPARE(commands_.Copy->toolTip(), QStringLiteral("Copy..."));
    commands_.SelectAll->trigger();
    QCOMPARE(controller_->SelectedRows(), (std::vector<std::size_t>{0, 1}));
    // A new search empties the list with a reset and no selection signal.
    model_->Clear(RowFormat{});
    for (QAction* command : rowCommands)
      QVERIFY(!command->isEnabled());
  }

  void renameMovesTheFileOrRefusesToReplaceAnother_data() {
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("rowAfter");
    QTest::addColumn<int>("errors");
    QTest::newRow("a free name") << "c.txt"
                                 << "c.txt" << 0;
    QTest::newRow("the name of another file") << "b.txt"
                                              << "a.txt" << 1;
  }

  void renameMovesTheFileOrRefusesToReplaceAnother() {
    QFETCH(QString, newName);
    QFETCH(QString, rowAfter);
    QFETCH(int, errors);
    AddFileRow(QStringLiteral("a.txt"), "first");
    AddFileRow(QStringLiteral("b.txt"), "second");
    view_->selectRow(0);
    AnswerRename(this, newName);
    commands_.Rename->trigger();
    QCOMPARE(RowName(0), rowAfter);
    QCOMPARE(Read(root_ + rowAfter), QByteArray("first"));
    QCOMPARE(QFile::exists(root_ + QStringLiteral("a.txt")), rowAfter == QLatin1String("a.txt"));
    QCOMPARE(Read(root_ + QStringLiteral("b.txt")), QByteArray("second"));  // never replaced
    QCOMPARE(messages_.size(), errors);
    if (errors > 0) {
      QCOMPARE(messages_.front().Icon, TaskIcon::Error);
      QVERIFY(messages_.front().Content.contains(
          QStringLiteral("A file or folder of that name already exists.")));
    }
  }

  void deleteSeveralRowsPermanentlyWithProgress() {
    moveToTrash_->setChecked(false);
    AddFileRow(QStringLiteral("a.txt"));
    AddFileRow(QStringLiteral("b.txt"));
    AddFileRow(QStringLiteral("c.txt"));
    view_->selectionModel()->select(model_->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view_->selectionModel()->select(model_->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    commands_.Delete->trigger();
    QCOMPARE(messages_.size(), 1);  // one question for both
    QVERIFY(messages_.front().Content.startsWith(QStringLiteral("Items to be deleted: 2")));
    QCOMPARE(waitTexts_, QStringList{QStringLiteral("Permanently deleting files...")});
    QVERIFY(!waitShown_);
    QCOMPARE(waitBar_->value(), 2);
    QVERIFY(!QFile::exists(root_ + QStringLiteral("a.txt")));
    QVERIFY(!QFile::exists(root_ + QStringLiteral("c.txt")));
    QVERIFY(!QDir(home_->path() + QStringLiteral("/xdg-data/Trash/files"))
                 .exists(QStringLiteral("a.txt")));
    QCOMPARE(model_->rowCount(), 1);
    QCOMPARE(RowName(0), QStringLiteral("b.txt"));
    QVERIFY(!commands_.Delete->isEnabled());
  }

  void deleteWithTheTrashOffSaysPermanentlyAndReportsWhatStayed() {
    moveToTrash_->setChecked(false);
    AddFileRow(QStringLiteral("a.txt"));
    // A file no one may delete, root included: an entry of /proc.
    model_->Append("/proc/self/", testing::MatchEntry("status", 1));
    view_->selectAll();
    commands_.Delete->trigger();
    QCOMPARE(messages_.size(), 2);
    QVERIFY2(messages_[0].Content.contains(QStringLiteral("deleted permanently")),
             qPrintable(messages_[0].Content));
    QCOMPARE(messages_[1].Icon, TaskIcon::Error);
    QVERIFY2(messages_[1].Content.startsWith(QStringLiteral("Items not deleted: 1")),
             qPrintable(messages_[1].Content));
    QVERIFY(messages_[1].Content.contains(QStringLiteral("/proc/self/status")));
    QVERIFY(!QFile::exists(root_ + QStringLiteral("a.txt")));
    QCOMPARE(model_->rowCount(), 1);
  }

  void trashFallbackAsksOnceForAllAndNamesTheItemsKept_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("report");
    QTest::newRow("yes to all") << kFirstButtonId + 2 << 2 << true << QString();
    QTest::newRow("no to all") << kFirstButtonId + 3 << 3 << false
                               << QStringLiteral("Items not deleted: 3");
    QTest::newRow("cancel") << kFirstButtonId + 4 << 3 << false
                            << QStringLiteral("Items not deleted: 3");
  }
  void trashFallbackAsksOnceForAllAndNamesTheItemsKept() {
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(bool, deleted);
    QFETCH(QString, report);
    // No trash can be made: its parent is a file.
    QFile blocker(home_->path() + QStringLiteral("/blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", (home_->path() + QStringLiteral("/blocker/data")).toUtf8());
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
      AddFileRow(QLatin1String(name));
    view_->selectAll();
    SetTaskMessageResponder([this, answer](const TaskMessageRequest& request) {
      messages_ << request;
      // The delete question is answered Yes, the fallback with `answer`.
      return TaskMessageResponse{messages_.size() == 1 ? kFirstButtonId : answer, false};
    });
    commands_.Delete->trigger();
    QCOMPARE(messages_.size(), questions);
    QCOMPARE(messages_[1].FifthButton, QStringLiteral("Cancel"));
    QVERIFY(messages_[1].Content.contains(QStringLiteral("cannot be moved to the Trash")));
    QCOMPARE(QFile::exists(root_ + QStringLiteral("b.txt")), !deleted);
    QCOMPARE(model_->rowCount(), deleted ? 0 : 3);
    if (!report.isEmpty()) {
      QVERIFY2(messages_.back().Content.startsWith(report), qPrintable(messages_.back().Content));
      QVERIFY(messages_.back().Content.contains(root_ + QStringLiteral("a.txt")));
    }
  }

  void deleteOfAFileGoneSinceTheSearchTakesOnlyItsRow() {
    AddFileRow(QStringLiteral("a.txt"));
    AddFileRow(QStringLiteral("gone.txt"));
    QVERIFY(QFile::remove(root_ + QStringLiteral("gone.txt")));
    view_->selectRow(1);
    commands_.Delete->trigger();
    QCOMPARE(messages_.size(), 1);  // the question, and no error
    QVERIFY(messages_.front().Content.startsWith(QStringLiteral("Move to Trash: gone.txt")));
    QCOMPARE(model_->rowCount(), 1);
    QCOMPARE(RowName(0), QStringLiteral("a.txt"));
    QVERIFY(QFile::exists(root_ + QStringLiteral("a.txt")));
  }

  void deleteAnsweredNoKeepsFileAndRow() {
    AddFileRow(QStringLiteral("a.txt"));
    view_->selectRow(0);
    answer_ = kFirstButtonId + 1;
    commands_.Delete->trigger();
    QVERIFY(QFile::exists(root_ + QStringLiteral("a.txt")));
    QCOMPARE(model_->rowCount(), 1);
  }

  void propertiesOfItemsThatAreGoneAreReported() {
    AddFileRow(QStringLiteral("gone.txt"));
    QVERIFY(QFile::remove(root_ + QStringLiteral("gone.txt")));
    view_->selectRow(0);
    commands_.Properties->trigger();
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_.front().Icon, TaskIcon::Error);
    QVERIFY(messages_.front().Content.startsWith(
        QStringLiteral("The selected items no longer exist.")));
  }
};

}  // namespace trawlix

QTEST_MAIN(trawlix::FileActionsControllerTest)
#include "FileActionsController_qtest.moc"
