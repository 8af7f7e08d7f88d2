// The found-files list's file-type icons, loaded on their own thread.
#include "gui/mainform/ListIconsController.h"

#include "gui/search/FoundFilesModel.h"
#include "gui/shell/FileTypeIcons.h"

namespace trawlix {

ListIconsController::ListIconsController(ListIconsParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
  fileTypeIcons_ = new TFileTypeIcons(this);
  connect(fileTypeIcons_, &TFileTypeIcons::Loaded, this, [this] { IconLoaderFinished(); });
  fileTypeIcons_->Start();
  if (parts_.ShowBusy) parts_.ShowBusy(true);
}

void ListIconsController::IconLoaderFinished() {
  // A running search keeps the animation for itself and stops it at its end.
  const bool searchRunning = parts_.SearchRunning && parts_.SearchRunning();
  if (!searchRunning && parts_.ShowBusy) parts_.ShowBusy(false);
  // Until now the list showed plain folder and file pictures.
  parts_.Model->SetIconLookup([icons = fileTypeIcons_](const FoundFileRow& row) {
    return icons->IconFor(IsFolderRow(row), RowRawFileName(row));
  });
}

}  // namespace trawlix
