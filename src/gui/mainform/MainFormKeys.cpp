// The main window's keys. The window sees every key before the focused
// control does: Enter (and F5 over a list) searches, Esc stops a search or
// closes the window (or hides it to the tray), Ctrl+A in the list selects
// every row, F1 opens the user guide, F2 renames, and F10 or a lone Alt moves
// the focus into the ribbon and back.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "gui/mainform/ExtrasPageWidget.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/search/ExcludeTreeWidget.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/search/PredefinedLocationsWidget.h"
#include "gui/widgets/RibbonWidget.h"

namespace trawlix {

bool TMainForm::HandleKeyEvent(QEvent* event) {
  auto* keyEvent = static_cast<QKeyEvent*>(event);
  // A lone Alt, pressed and released with nothing between, toggles the
  // ribbon's keyboard focus as in other ribbon programs; Alt+letter does not.
  const bool loneAlt = keyEvent->key() == Qt::Key_Alt &&
                       (keyEvent->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
  if (event->type() == QEvent::ShortcutOverride) {
    if (!loneAlt) altTapped_ = false;
    return false;
  }
  if (event->type() == QEvent::KeyRelease) {
    if (!loneAlt || !altTapped_ || keyEvent->isAutoRepeat()) return false;
    altTapped_ = false;
    ToggleRibbonKeyboard();
    return true;
  }
  altTapped_ = loneAlt && !keyEvent->isAutoRepeat();
  return HandleKey(keyEvent);
}

void TMainForm::ToggleRibbonKeyboard() {
  if (ribbon_->HasKeyboardFocus()) {
    ribbon_->LeaveKeyboard();
  } else if (!IsSearchRunning()) {
    ribbon_->EnterKeyboard();
  }
}

void TMainForm::RestoreFocusAfterSearch() {
  QWidget* before = focusBeforeSearch_;
  focusBeforeSearch_ = nullptr;
  if (before && before->isVisible() && before->isEnabled()) {
    before->setFocus(Qt::OtherFocusReason);
  } else if (view_->isVisible() && model_->rowCount() > 0) {
    view_->setFocus(Qt::OtherFocusReason);
  }
}

bool TMainForm::HandleKey(QKeyEvent* event) {
  const int key = event->key();
  // The hot-key editor takes every key as the combination's key.
  if (extrasPage_->ShortcutEdit()->hasFocus()) return false;
  if (key == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    HelpCommand();
    return true;
  }
  if (key == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
    ToggleRibbonKeyboard();
    return true;
  }
  // Esc stops a running search wherever the focus is (the lock may have
  // pushed it into the ribbon).
  if (key == Qt::Key_Escape && commands_.StopOnListTab->isEnabled()) {
    B_StopClick();
    return true;
  }
  // Enter clicks and Esc steps back inside the ribbon (RibbonKeyboard.cpp).
  if (ribbon_->HasKeyboardFocus()) return false;
  // A drop-down, menu or calendar that is open owns Esc and Enter, even when
  // the key reaches the window because the pop-up could not grab the keyboard.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    if (key != Qt::Key_Escape) return false;
    QWidget* owner = popup->focusWidget() ? popup->focusWidget() : popup;
    QCoreApplication::sendEvent(owner, event);
    return true;
  }
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter ||
                     (key == Qt::Key_F5 && model_->rowCount() > 0);
  if (enter) {
    if (view_->hasFocus()) {
      // Enter (or F5) in the list opens the selected files.
      if (commands_.Open->isEnabled()) commands_.Open->trigger();
      return true;
    }
    if (excludeTree_->Tree()->hasFocus()) return false;
    if (predefined_->isVisible()) return false;
    if (commands_.Find->isEnabled()) {
      B_FindClick();
      return true;
    }
    return false;
  }
  if (key == Qt::Key_Escape) {
    if (predefined_->isVisible()) return false;
    if (setupPage_->CloseToTrayBox()->isChecked()) {
      SaveSettings();
      HideToTray();
      return true;
    }
    closeToQuit_ = true;
    close();
    return true;
  }
  // Delete deletes the selected rows, from the list only; F2 renames the one
  // selected row wherever the focus is.
  if (view_->hasFocus() && event->modifiers() == Qt::NoModifier && key == Qt::Key_Delete) {
    if (commands_.Delete->isEnabled()) commands_.Delete->trigger();
    return true;
  }
  if (key == Qt::Key_F2 && event->modifiers() == Qt::NoModifier && SelectedRows().size() == 1) {
    if (commands_.Rename->isEnabled()) commands_.Rename->trigger();
    return true;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    // Only the list's own Ctrl+A selects rows; a text box selects its text.
    if (!view_->hasFocus()) return false;
    if (view_->isEnabled() && model_->rowCount() > 0 && !IsSearchRunning()) view_->selectAll();
    return true;
  }
  return false;
}

}  // namespace trawlix
