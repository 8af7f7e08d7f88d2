// The main window's keys: the map from a key to what the window does.
#include "gui/mainform/WindowKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "gui/search/FoundFilesView.h"
#include "gui/widgets/RibbonWidget.h"

namespace trawlix {

WindowKeys::WindowKeys(WindowKeysParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {}

bool WindowKeys::SearchRunning() const {
  return parts_.SearchRunning && parts_.SearchRunning();
}

std::size_t WindowKeys::SelectedCount() const {
  return parts_.SelectedCount ? parts_.SelectedCount() : 0;
}

int WindowKeys::RowCount() const {
  return parts_.List->model() ? parts_.List->model()->rowCount() : 0;
}

bool WindowKeys::HandleKeyEvent(QEvent* event) {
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

void WindowKeys::ToggleRibbonKeyboard() {
  if (parts_.Ribbon->HasKeyboardFocus()) {
    parts_.Ribbon->LeaveKeyboard();
  } else if (!SearchRunning()) {
    parts_.Ribbon->EnterKeyboard();
  }
}

bool WindowKeys::HandleKey(QKeyEvent* event) {
  const int key = event->key();
  // The hot-key editor takes every key as the combination's key.
  if (parts_.ShortcutEdit->hasFocus()) return false;
  if (key == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    if (parts_.Help) parts_.Help();
    return true;
  }
  if (key == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
    ToggleRibbonKeyboard();
    return true;
  }
  // Esc stops a running search wherever the focus is (the lock may have
  // pushed it into the ribbon).
  if (key == Qt::Key_Escape && parts_.Stop->isEnabled()) {
    if (parts_.StopSearch) parts_.StopSearch();
    return true;
  }
  // Enter clicks and Esc steps back inside the ribbon (RibbonKeyboard.cpp).
  if (parts_.Ribbon->HasKeyboardFocus()) return false;
  // A drop-down, menu or calendar that is open owns Esc and Enter, even when
  // the key reaches the window because the pop-up could not grab the keyboard.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    if (key != Qt::Key_Escape) return false;
    QWidget* owner = popup->focusWidget() ? popup->focusWidget() : popup;
    QCoreApplication::sendEvent(owner, event);
    return true;
  }
  // The list's filter box keeps Esc while it holds text (Esc empties it)
  // and Enter (which moves to the list): neither may close or search.
  if (auto* filter = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      filter && filter->objectName() == QLatin1String("E_ListFilter")) {
    if ((key == Qt::Key_Escape && !filter->text().isEmpty()) || key == Qt::Key_Return ||
        key == Qt::Key_Enter)
      return false;
  }
  const bool enter =
      key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_F5 && RowCount() > 0);
  if (enter) {
    if (parts_.List->hasFocus()) {
      // Enter (or F5) in the list opens the selected files.
      if (parts_.Open->isEnabled()) parts_.Open->trigger();
      return true;
    }
    if (parts_.ExcludeTree->hasFocus()) return false;
    if (parts_.Predefined->isVisible()) return false;
    if (parts_.Find->isEnabled()) {
      if (parts_.StartSearch) parts_.StartSearch();
      return true;
    }
    return false;
  }
  if (key == Qt::Key_Escape) {
    if (parts_.Predefined->isVisible()) return false;
    if (parts_.CloseToTray->isChecked()) {
      if (parts_.HideToTray) parts_.HideToTray();
      return true;
    }
    if (parts_.CloseWindow) parts_.CloseWindow();
    return true;
  }
  // Delete deletes the selected rows, from the list only; F2 renames the one
  // selected row wherever the focus is.
  if (parts_.List->hasFocus() && event->modifiers() == Qt::NoModifier && key == Qt::Key_Delete) {
    if (parts_.Delete->isEnabled()) parts_.Delete->trigger();
    return true;
  }
  if (key == Qt::Key_F2 && event->modifiers() == Qt::NoModifier && SelectedCount() == 1) {
    if (parts_.Rename->isEnabled()) parts_.Rename->trigger();
    return true;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    // Only the list's own Ctrl+A selects rows; a text box selects its text.
    if (!parts_.List->hasFocus()) return false;
    if (parts_.List->isEnabled() && RowCount() > 0 && !SearchRunning()) parts_.List->selectAll();
    return true;
  }
  return false;
}

}  // namespace trawlix
