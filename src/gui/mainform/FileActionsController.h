// The commands on found files: Open, Explore, Copy, Rename, Delete and
// Properties, the rule that enables them, the list's context menu and
// drag-out. It works on the found-files model and view it is given and
// keeps the list in step with the disk; the file work itself is in
// core/actions. Built by the main window, or alone in a test.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/actions/DeleteRows.h"
#include "gui/mainform/MainFormCommands.h"

class QAction;
class QCheckBox;
class QMimeData;
class QPoint;
class QString;
class QWidget;

namespace trawlix {

class FoundFilesModel;
class FoundFilesView;
class TDialogForm;
class TEditForm;

// What the controller gets from the window that builds it.
struct FileActionsParts {
  QWidget* Window = nullptr;  // the owner of the dialogs and messages
  FoundFilesModel* Model = nullptr;
  FoundFilesView* View = nullptr;
  FoundFileCommands Commands;
  // Setup's "move deleted files to the Trash"; none means the trash.
  const QCheckBox* MoveToTrashBox = nullptr;
  // Unset means no search is running.
  std::function<bool()> SearchRunning;
  // Puts the current language on a dialog before it shows.
  std::function<void(QWidget* dialog)> TranslateWindow;
  // The window's wait box, shown with `text` (its progress bar is used while
  // several rows are deleted), and hidden again. Unset shows none.
  std::function<TDialogForm*(const QString& text)> ShowWaitBox;
  std::function<void()> HideWaitBox;
};

class FileActionsController : public QObject {
  Q_OBJECT

 public:
  // Connects the commands and the list's signals; the commands start in
  // step with the list's selection.
  explicit FileActionsController(FileActionsParts parts, QObject* parent = nullptr);
  ~FileActionsController() override;

  // The selected rows in list order.
  std::vector<std::size_t> SelectedRows() const;
  // The rename dialog, made at its first use and then reused.
  TEditForm* EditForm();

  // The selection rule: every command on rows is enabled while rows are
  // selected, and a disabled one says what it waits for.
  void LV_FoundFilesSelectItem();
  void OpenFirstSelected();
  void OpenSelected();
  void ExploreSelected();
  void CopySelected();
  void RenameSelected();
  void DeleteSelected();
  // Shift+Delete: every selected row deleted for good, after a question
  // that says so.
  void DeletePermanentlySelected();
  void ShowProperties();
  void ShowItemMenu(const QPoint& globalPosition);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectCommands();
  bool SearchRunning() const;
  void TranslateDialog(QWidget* dialog) const;
  // What the trash-fallback questions of one run have settled so far.
  struct DeleteAnswers {
    std::optional<bool> ForAll;
    bool Stop = false;
  };
  DeleteRowsCalls TrashFallbackCalls(bool severalRows, DeleteAnswers& answers);
  void ReportKeptItems(const DeleteRowsResult& result, bool oneAnswered);
  void DeleteSelectedRows(bool permanent);
  bool MoveToTrashSetting() const;
  void TrashRows(const std::vector<std::size_t>& rows);
  void ShowItemsProperties(const std::vector<std::string>& paths);
  QMimeData* SelectionDragData() const;

  FileActionsParts parts_;
  QPointer<TEditForm> editForm_;
};

}  // namespace trawlix
