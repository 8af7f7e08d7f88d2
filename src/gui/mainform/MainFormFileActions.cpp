// The commands on found files that change the disk: Rename through the rename
// dialog and Delete (to the trash or permanently), with the rule that enables
// them. The file work itself is in core/actions.
#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QProgressBar>

#include "core/actions/DeleteFolderTree.h"
#include "core/actions/DeleteRows.h"
#include "core/actions/MoveToTrash.h"
#include "core/actions/RenameEntry.h"
#include "core/text/RawBytes.h"
#include "core/text/Translate.h"
#include "gui/mainform/EditForm.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/MainFormRibbon.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/widgets/DialogForm.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {
namespace {

// Suspends a widget's repainting for the lifetime of the guard.
class PaintingSuspended {
 public:
  // The widget is not owned; it must not be null and must outlive the guard.
  explicit PaintingSuspended(QWidget* widget) : widget_(widget) {
    widget_->setUpdatesEnabled(false);
  }
  // Switches repainting on without restoring an earlier state, so two guards on one widget must
  // not be nested: the inner one would end the outer one's suspension.
  ~PaintingSuspended() { widget_->setUpdatesEnabled(true); }
  // A copy would switch repainting on again when the first of the two was destroyed.
  PaintingSuspended(const PaintingSuspended&) = delete;
  PaintingSuspended& operator=(const PaintingSuspended&) = delete;

 private:
  QWidget* widget_;
};

}  // namespace

// Returns the positions of the selected rows in the found list, lowest first, or nothing when the
// view has no selection model. Qt gives no useful order for a selection, so rows picked as 7, 2, 5
// come back as 2, 5, 7. The export commands use this too.
std::vector<std::size_t> TMainForm::SelectedRows() const {
  std::vector<std::size_t> rows;
  if (view_->selectionModel() == nullptr) return rows;
  for (const QModelIndex& index : view_->selectionModel()->selectedRows())
    rows.push_back(static_cast<std::size_t>(index.row()));
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Brings the row commands in line with the selection. SelectAll is left out because it needs no
// selected row to work.
void TMainForm::LV_FoundFilesSelectItem() {
  const bool any = view_->selectionModel() != nullptr && view_->selectionModel()->hasSelection();
  for (QAction* command : {commands_.Open, commands_.Explore, commands_.Properties,
                           commands_.Delete, commands_.Copy, commands_.Rename}) {
    command->setEnabled(any);
    // A disabled command says what it waits for.
    command->setToolTip(any ? QString(command->text()).remove(QLatin1Char('&'))
                            : Translate(QStringLiteral("Select one or more found files first")));
  }
}

// Shows the dialog once for each selected row, from the top down. The positions are collected
// before the loop, so they hold only as long as RenameRow leaves the rows in their places.
void TMainForm::RenameSelected() {
  const std::vector<std::size_t> selected = SelectedRows();
  if (selected.empty()) return;
  if (!editForm_) editForm_ = new TEditForm(this);
  languages_->TranslateOtherWindow(editForm_);  // languages: on every showing, as the other dialogs
  PaintingSuspended suspended(view_);
  const bool showCancelAll = model_->rowCount() > 1;
  for (const std::size_t index : selected) {
    const FoundFileRow row = model_->List().Row(index);  // a copy: the rename changes the list
    // The raw bytes carried losslessly, so that bytes that are not UTF-8 survive the edit.
    editForm_->Prepare(TextFromRawBytes(RowRawFileName(row)), showCancelAll);
    const int answer = editForm_->exec();
    // Cancel skips just this row, while an answer that is neither Cancel nor OK ends the whole
    // round. With three rows answered OK, Cancel, OK, the first and third are renamed.
    if (answer == TEditForm::kCancel) continue;
    if (answer != TEditForm::kOk) break;
    const std::string newName = RawBytesOfText(editForm_->NewName());
    const RenameOutcome outcome = RenameEntry(row.Folder->Raw, row.Name, newName);
    // The list takes the new name only after the disk has it, so a failed rename leaves the row
    // showing the old name. After the message the loop goes on with the next row.
    if (outcome == RenameOutcome::Renamed) {
      model_->RenameRow(index, newName);
    } else {
      // Renaming never replaces another file; say why nothing happened.
      const QString reason =
          outcome == RenameOutcome::TargetExists
              ? Translate(QStringLiteral("A file or folder of that name already exists."))
          : outcome == RenameOutcome::InvalidName
              ? Translate(QStringLiteral("That name cannot be used."))
              : Translate(QStringLiteral("The item could not be renamed."));
      ErrorMessage(this, Translate(QStringLiteral("Rename")),
                   TextFromRawBytes(newName) + QStringLiteral("\r\r") + reason + BodyEnding(),
                   kFirstButtonId, Translate(QStringLiteral("OK")));
    }
  }
}

// DeleteRows reaches this through the callback set in DeleteSelected. Only an accepted answer
// gives true.
bool TMainForm::ConfirmPermanentDelete(const std::string& path) {
  // Moving to the trash failed: deleting for good needs the user's word.
  return WarningMessage(this, Translate(QStringLiteral("Please confirm:")),
                        TextFromRawBytes(path) + QStringLiteral("\r\r") +
                            Translate(QStringLiteral(
                                "This item cannot be moved to the Trash. Delete it permanently?")) +
                            BodyEnding(),
                        kFirstButtonId + 1, Translate(QStringLiteral("Yes")),
                        Translate(QStringLiteral("No")))
      .Accepted;
}

// Reads the check box at the moment of the call, so a change on the Setup page counts at once.
// Should the box not be found, the answer is the trash, the choice that can be undone.
bool TMainForm::MoveToTrashSetting() const {
  const auto* box = setupPage_->findChild<QCheckBox*>(QStringLiteral("CB_Delete"));
  return box == nullptr || box->isChecked();
}

// Asks first, lets DeleteRows work on the disk, then removes from the list just the rows that its
// result names. A single row and several rows take separate paths, and only the second follows the
// Setup page's choice and shows progress.
void TMainForm::DeleteSelected() {
  const std::vector<std::size_t> selected = SelectedRows();
  if (selected.empty()) return;
  DeleteRowsCalls calls;
  // The outcome is ignored, so the question reads the same whatever kept the item out of the
  // trash.
  calls.ConfirmPermanentDelete = [this](const std::string& path, TrashOutcome) {
    return ConfirmPermanentDelete(path);
  };

  if (selected.size() == 1) {
    // One row: the desktop's Delete, which moves to the trash after a question.
    const std::size_t index = selected.front();
    // A reference into the list, used only to get the name before anything is deleted; RemoveRows
    // may invalidate it.
    const FoundFileRow& row = model_->List().Row(index);
    const QString name = RowFileName(row);
    if (!QuestionMessage(this, Translate(QStringLiteral("Are You sure?")),
                         Translate(QStringLiteral("Move to Trash:")) + QStringLiteral(" ") + name +
                             BodyEnding(),
                         kFirstButtonId + 1, Translate(QStringLiteral("Yes")),
                         Translate(QStringLiteral("No")))
             .Accepted)
      return;
    // The fixed true asks for the trash whatever the Setup page says, in keeping with the question
    // just answered.
    const DeleteRowsResult result =
        DeleteRows(model_->List(), selected, {true, CurrentTrashPlaces()}, calls);
    model_->RemoveRows(result.RowsToRemove);
    // Removing rows can empty the selection, so the commands are enabled or disabled anew.
    LV_FoundFilesSelectItem();
    return;
  }

  if (!QuestionMessage(this, Translate(QStringLiteral("Are You sure?")),
                       Translate(QStringLiteral("Items to be deleted:")) + QStringLiteral(" ") +
                           QString::number(selected.size()) + BodyEnding(),
                       kFirstButtonId + 1, Translate(QStringLiteral("Yes")),
                       Translate(QStringLiteral("No")))
           .Accepted)
    return;
  // Read once, so the wait box text and the deletion agree.
  const bool useTrash = MoveToTrashSetting();
  // Declared outside the block because the rows are removed after the block has ended and the view
  // repaints again.
  DeleteRowsResult result;
  {
    PaintingSuspended suspended(view_);
    ShowWaitBox(useTrash ? Translate(QStringLiteral("Sending files to Trash..."))
                         : Translate(QStringLiteral("Permanently deleting files...")));
    // The wait box must be showing before this line, which looks inside it. Without a bar the
    // deletion still runs, only without a count.
    QProgressBar* bar = waitBox_->findChild<QProgressBar*>(QStringLiteral("pb1"));
    if (bar != nullptr) {
      bar->setRange(0, static_cast<int>(selected.size()));
      bar->setValue(0);
      bar->show();
    }
    // With ten rows selected the range is 0 to 10, and a visited count of 3 sets the bar to 3. The
    // box is repainted directly because the event loop gets no turn while the deletion occupies
    // this thread. The lambda holds references to locals of this block, so calls must not be used
    // after it.
    calls.Progress = [&](std::size_t visited) {
      if (bar != nullptr) bar->setValue(static_cast<int>(visited));
      waitBox_->repaint();
    };
    result = DeleteRows(model_->List(), selected, {useTrash, CurrentTrashPlaces()}, calls);
    if (bar != nullptr) bar->hide();
    HideWaitBox();
  }
  model_->RemoveRows(result.RowsToRemove);
  LV_FoundFilesSelectItem();
}

}  // namespace trawlix
