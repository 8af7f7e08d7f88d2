// The commands on found files: their wiring to the list, the rule that
// enables them, and those that change the disk, Rename through the rename
// dialog and Delete (to the trash or permanently). Open, Explore, Copy and
// Properties are in FileActionsOpenCopy.cpp, the context menu and drag-out in
// FileActionsContextMenu.cpp.
#include "gui/mainform/FileActionsController.h"

#include <QAction>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QProgressBar>
#include <algorithm>

#include "core/actions/DeleteFolderTree.h"
#include "core/actions/DeleteRows.h"
#include "core/actions/MoveToTrash.h"
#include "core/actions/RenameEntry.h"
#include "core/text/RawBytes.h"
#include "core/text/Translate.h"
#include "gui/mainform/EditForm.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/widgets/DialogForm.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {
namespace {

// Suspends a widget's repainting for the lifetime of the guard.
class PaintingSuspended {
 public:
  explicit PaintingSuspended(QWidget* widget) : widget_(widget) {
    widget_->setUpdatesEnabled(false);
  }
  ~PaintingSuspended() { widget_->setUpdatesEnabled(true); }
  PaintingSuspended(const PaintingSuspended&) = delete;
  PaintingSuspended& operator=(const PaintingSuspended&) = delete;

 private:
  QWidget* widget_;
};

}  // namespace

FileActionsController::FileActionsController(FileActionsParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
  ConnectCommands();
  LV_FoundFilesSelectItem();
}

FileActionsController::~FileActionsController() = default;

void FileActionsController::ConnectCommands() {
  const FoundFileCommands& c = parts_.Commands;
  connect(c.SelectAll, &QAction::triggered, parts_.View, &QAbstractItemView::selectAll);
  connect(c.Rename, &QAction::triggered, this, [this] { RenameSelected(); });
  connect(c.Delete, &QAction::triggered, this, [this] { DeleteSelected(); });
  // Shift+Delete in the list deletes for good, as on the desktop.
  parts_.View->installEventFilter(this);
  connect(c.Open, &QAction::triggered, this, [this] { OpenSelected(); });
  connect(c.Explore, &QAction::triggered, this, [this] { ExploreSelected(); });
  connect(c.Copy, &QAction::triggered, this, [this] { CopySelected(); });
  connect(c.Properties, &QAction::triggered, this, [this] { ShowProperties(); });
  connect(parts_.View, &QAbstractItemView::doubleClicked, this, [this] { OpenFirstSelected(); });
  parts_.View->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(parts_.View, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
    ShowItemMenu(parts_.View->viewport()->mapToGlobal(position));
  });
  parts_.View->DragData = [this] { return SelectionDragData(); };
  connect(parts_.View->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { LV_FoundFilesSelectItem(); });
  // A reset (a new search) drops the selection without a selection signal.
  connect(parts_.Model, &QAbstractItemModel::modelReset, this,
          [this] { LV_FoundFilesSelectItem(); });
}

bool FileActionsController::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parts_.View && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ShiftModifier) {
      if (parts_.Commands.Delete->isEnabled()) DeletePermanentlySelected();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

bool FileActionsController::SearchRunning() const {
  return parts_.SearchRunning && parts_.SearchRunning();
}

void FileActionsController::TranslateDialog(QWidget* dialog) const {
  if (parts_.TranslateWindow) parts_.TranslateWindow(dialog);
}

TEditForm* FileActionsController::EditForm() {
  if (!editForm_) editForm_ = new TEditForm(parts_.Window);
  return editForm_;
}

std::vector<std::size_t> FileActionsController::SelectedRows() const {
  std::vector<std::size_t> rows;
  if (parts_.View->selectionModel() == nullptr) return rows;
  for (const QModelIndex& index : parts_.View->selectionModel()->selectedRows())
    rows.push_back(parts_.Model->ListIndex(index.row()));
  std::sort(rows.begin(), rows.end());
  return rows;
}

void FileActionsController::LV_FoundFilesSelectItem() {
  const bool any =
      parts_.View->selectionModel() != nullptr && parts_.View->selectionModel()->hasSelection();
  for (QAction* command :
       {parts_.Commands.Open, parts_.Commands.Explore, parts_.Commands.Properties,
        parts_.Commands.Delete, parts_.Commands.Copy, parts_.Commands.Rename}) {
    command->setEnabled(any);
    // A disabled command says what it waits for.
    command->setToolTip(any ? QString(command->text()).remove(QLatin1Char('&'))
                            : Translate(QStringLiteral("Select one or more found files first")));
  }
}

void FileActionsController::RenameSelected() {
  const std::vector<std::size_t> selected = SelectedRows();
  if (selected.empty()) return;
  TranslateDialog(EditForm());  // languages: on every showing, as the other dialogs
  PaintingSuspended suspended(parts_.View);
  const bool showCancelAll = parts_.Model->rowCount() > 1;
  for (const std::size_t index : selected) {
    // A copy: the rename changes the list.
    const FoundFileRow row = parts_.Model->List().Row(index);
    // The raw bytes carried losslessly, so that bytes that are not UTF-8 survive the edit.
    editForm_->Prepare(TextFromRawBytes(RowRawFileName(row)), showCancelAll);
    const int answer = editForm_->exec();
    if (answer == TEditForm::kCancel) continue;
    if (answer != TEditForm::kOk) break;
    const std::string newName = RawBytesOfText(editForm_->NewName());
    const RenameOutcome outcome = RenameEntry(row.Folder->Raw, row.Name, newName);
    if (outcome == RenameOutcome::Renamed) {
      parts_.Model->RenameRow(index, newName);
    } else {
      // Renaming never replaces another file; say why nothing happened.
      const QString reason =
          outcome == RenameOutcome::TargetExists
              ? Translate(QStringLiteral("A file or folder of that name already exists."))
          : outcome == RenameOutcome::InvalidName
              ? Translate(QStringLiteral("That name cannot be used."))
              : Translate(QStringLiteral("The item could not be renamed."));
      // A name with nothing to show is not given a line of its own.
      const QString named =
          newName.empty() ? QString() : TextFromRawBytes(newName) + QStringLiteral("\r\r");
      ErrorMessage(parts_.Window, Translate(QStringLiteral("Rename")),
                   named + reason + BodyEnding(), kFirstButtonId, Translate(QStringLiteral("OK")));
    }
  }
}

DeleteRowsCalls FileActionsController::TrashFallbackCalls(bool severalRows,
                                                          DeleteAnswers& answers) {
  // Moving to the trash failed: deleting for good needs the user's word, and
  // with several rows one answer may cover the rest, or end the run.
  DeleteRowsCalls calls;
  calls.ConfirmPermanentDelete = [this, severalRows, &answers](const std::string& path,
                                                               TrashOutcome) {
    if (answers.ForAll) return *answers.ForAll;
    const QString text = TextFromRawBytes(path) + QStringLiteral("\r\r") +
                         Translate(QStringLiteral(
                             "This item cannot be moved to the Trash. Delete it permanently?")) +
                         BodyEnding();
    if (!severalRows)
      return WarningMessage(parts_.Window, Translate(QStringLiteral("Please confirm:")), text,
                            kFirstButtonId + 1, Translate(QStringLiteral("Yes")),
                            Translate(QStringLiteral("No")))
          .Accepted;
    const OverwritePromptResult answer =
        OverwritePrompt(parts_.Window, Translate(QStringLiteral("Please confirm:")), text);
    if (answer.YesToAll) answers.ForAll = true;
    if (answer.NoToAll) answers.ForAll = false;
    if (answer.Cancel) answers.Stop = true;
    return answer.Yes || answer.YesToAll;
  };
  calls.Stopped = [&answers] { return answers.Stop; };
  return calls;
}

void FileActionsController::ReportKeptItems(const DeleteRowsResult& result, bool oneAnswered) {
  // One row the user chose to keep needs no word; anything else left on
  // disk is named, failures as errors.
  if (result.KeptPaths.empty() || (oneAnswered && result.Failed == 0)) return;
  constexpr std::size_t kNamesShown = 10;
  QString names;
  for (std::size_t i = 0; i < result.KeptPaths.size() && i < kNamesShown; ++i)
    names += QStringLiteral("\r") + TextFromRawBytes(result.KeptPaths[i]);
  if (result.KeptPaths.size() > kNamesShown) names += QStringLiteral("\r...");
  const QString text = Translate(QStringLiteral("Items not deleted:")) + QLatin1Char(' ') +
                       QString::number(result.KeptPaths.size()) + QStringLiteral("\r") + names +
                       BodyEnding();
  if (result.Failed > 0)
    ErrorMessage(parts_.Window, Translate(QStringLiteral("Delete")), text, kFirstButtonId,
                 Translate(QStringLiteral("OK")));
  else
    InfoMessage(parts_.Window, Translate(QStringLiteral("Delete")), text, kFirstButtonId,
                Translate(QStringLiteral("OK")));
}

bool FileActionsController::MoveToTrashSetting() const {
  return parts_.MoveToTrashBox == nullptr || parts_.MoveToTrashBox->isChecked();
}

void FileActionsController::DeleteSelected() {
  DeleteSelectedRows(false);
}

void FileActionsController::DeletePermanentlySelected() {
  DeleteSelectedRows(true);
}

void FileActionsController::DeleteSelectedRows(bool permanent) {
  const std::vector<std::size_t> selected = SelectedRows();
  if (selected.empty()) return;
  const bool single = selected.size() == 1;
  // One row's Delete is the desktop's: to the trash whatever the setting.
  // Shift+Delete, and Delete on several rows with the trash turned off,
  // delete for good, and the question says so.
  const bool useTrash = !permanent && (single || MoveToTrashSetting());
  QString question;
  if (single) {
    const QString name = RowFileName(parts_.Model->List().Row(selected.front()));
    question = (useTrash ? Translate(QStringLiteral("Move to Trash:"))
                         : Translate(QStringLiteral("Delete permanently:"))) +
               QLatin1Char(' ') + name;
  } else {
    question = Translate(QStringLiteral("Items to be deleted:")) + QLatin1Char(' ') +
               QString::number(selected.size());
  }
  if (!useTrash)
    question +=
        QStringLiteral("\r\r") +
        Translate(QStringLiteral(
            "They will be deleted permanently, not moved to the Trash. This cannot be undone."));
  if (!QuestionMessage(parts_.Window, Translate(QStringLiteral("Are You sure?")),
                       question + BodyEnding(), kFirstButtonId + 1,
                       Translate(QStringLiteral("Yes")), Translate(QStringLiteral("No")))
           .Accepted)
    return;

  DeleteAnswers answers;
  DeleteRowsCalls calls = TrashFallbackCalls(!single, answers);
  DeleteRowsResult result;
  if (single) {
    result = DeleteRows(parts_.Model->List(), selected, {useTrash, CurrentTrashPlaces()}, calls);
  } else {
    PaintingSuspended suspended(parts_.View);
    const QString text = useTrash ? Translate(QStringLiteral("Sending files to Trash..."))
                                  : Translate(QStringLiteral("Permanently deleting files..."));
    TDialogForm* waitBox = parts_.ShowWaitBox ? parts_.ShowWaitBox(text) : nullptr;
    QProgressBar* bar = waitBox ? waitBox->ProgressBar() : nullptr;
    if (bar != nullptr) {
      bar->setRange(0, static_cast<int>(selected.size()));
      bar->setValue(0);
      bar->show();
    }
    calls.Progress = [&](std::size_t visited) {
      if (bar != nullptr) bar->setValue(static_cast<int>(visited));
      if (waitBox) waitBox->repaint();
    };
    result = DeleteRows(parts_.Model->List(), selected, {useTrash, CurrentTrashPlaces()}, calls);
    if (bar != nullptr) bar->hide();
    if (parts_.HideWaitBox) parts_.HideWaitBox();
  }
  parts_.Model->RemoveRows(result.RowsToRemove);
  LV_FoundFilesSelectItem();
  ReportKeptItems(result, single);
}

}  // namespace trawlix
