// The handle of a borderless window: a left press on it moves the window as
// a caption drag would.
#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace trawlix {

class WindowDragHandle : public QObject {
 public:
  // Watches `handle` (and lives as its child); the window moved is the
  // handle's own window.
  explicit WindowDragHandle(QWidget* handle);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* handle_;
  bool dragging_ = false;
  QPoint pressOffset_;  // from the window's corner to the press
};

}  // namespace trawlix
