// The focus after a search: the lock disables the focused box, which pushes
// the focus on, so the search's end gives it back. The window's keys are in
// WindowKeys.cpp.
#include "gui/mainform/MainForm.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"

namespace trawlix {

void TMainForm::RestoreFocusAfterSearch() {
  QWidget* before = focusBeforeSearch_;
  focusBeforeSearch_ = nullptr;
  if (before && before->isVisible() && before->isEnabled()) {
    before->setFocus(Qt::OtherFocusReason);
  } else if (view_->isVisible() && model_->rowCount() > 0) {
    view_->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace trawlix
