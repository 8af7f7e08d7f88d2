// The main window's keys. The window sees every key before the focused
// control does and hands presses, releases and shortcut overrides here:
// Enter (and F5 over a list) searches, Esc stops a search or closes the
// window (or hides it to the tray), Ctrl+A in the list selects every row, F1
// opens the user guide, F2 renames, Delete deletes, and F10 or a lone Alt
// moves the focus into the ribbon and back.
#pragma once

#include <QObject>
#include <cstddef>
#include <functional>

class QAbstractButton;
class QAction;
class QEvent;
class QKeyEvent;
class QWidget;

namespace trawlix {

class FoundFilesView;
class RibbonWidget;

// What the handler gets from the window that builds it.
struct WindowKeysParts {
  RibbonWidget* Ribbon = nullptr;
  FoundFilesView* List = nullptr;
  const QWidget* ShortcutEdit = nullptr;  // the hot-key editor takes every key
  // Where Enter and Esc belong to the control: the exclusion tree and the
  // predefined-locations pop-up.
  const QWidget* ExcludeTree = nullptr;
  const QWidget* Predefined = nullptr;
  const QAbstractButton* CloseToTray = nullptr;  // Esc hides instead of closing
  const QAbstractButton* Find = nullptr;         // enabled: Enter searches
  const QAbstractButton* Stop = nullptr;         // enabled: Esc stops the search
  QAction* Open = nullptr;
  QAction* Delete = nullptr;
  QAction* Rename = nullptr;
  std::function<bool()> SearchRunning;
  std::function<std::size_t()> SelectedCount;
  std::function<void()> Help;
  std::function<void()> StartSearch;
  std::function<void()> StopSearch;
  std::function<void()> HideToTray;
  std::function<void()> CloseWindow;
};

class WindowKeys : public QObject {
  Q_OBJECT

 public:
  explicit WindowKeys(WindowKeysParts parts, QObject* parent = nullptr);

  // A key press, release or shortcut override seen in the window; true when
  // the window used the key.
  bool HandleKeyEvent(QEvent* event);

 private:
  bool HandleKey(QKeyEvent* event);
  void ToggleRibbonKeyboard();
  bool SearchRunning() const;
  std::size_t SelectedCount() const;
  int RowCount() const;  // the list's rows

  WindowKeysParts parts_;
  bool altTapped_ = false;  // Alt is down and no other key came since
};

}  // namespace trawlix
