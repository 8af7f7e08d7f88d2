// The main window's side of the file-type icons: it starts the loader when
// it is created, shows the status-bar animation meanwhile, and hands the
// finished icons to the found-files list.
#include "gui/mainform/MainForm.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/shell/FileTypeIcons.h"
#include "gui/widgets/RibbonStatusBarWidget.h"

namespace trawlix {

bool TMainForm::IconsLoading() const {
  return fileTypeIcons_ && fileTypeIcons_->IconsLoading();
}

void TMainForm::StartIconLoader() {
  fileTypeIcons_ = new TFileTypeIcons(this);
  connect(fileTypeIcons_, &TFileTypeIcons::Loaded, this, [this] { IconLoaderFinished(); });
  fileTypeIcons_->Start();
  statusBar_->SetPanelVisible(animatePanel_, true);
  animate_->Start();
}

void TMainForm::IconLoaderFinished() {
  // A running search keeps the animation for itself and stops it at its end.
  if (!IsSearchRunning()) {
    animate_->Stop();
    statusBar_->SetPanelVisible(animatePanel_, false);
  }
  // Until now the list showed plain folder and file pictures.
  model_->SetIconLookup([icons = fileTypeIcons_](const FoundFileRow& row) {
    return icons->IconFor(IsFolderRow(row), RowRawFileName(row));
  });
}

}  // namespace trawlix
