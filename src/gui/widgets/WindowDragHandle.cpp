// Moving a borderless window by its handle.
#include "gui/widgets/WindowDragHandle.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace trawlix {

WindowDragHandle::WindowDragHandle(QWidget* handle) : QObject(handle), handle_(handle) {
  handle_->installEventFilter(this);
}

bool WindowDragHandle::eventFilter(QObject* watched, QEvent* event) {
  if (watched != handle_) return false;
  QWidget* window = handle_->window();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      // The window manager moves the window itself, which is the only way
      // on Wayland; where it cannot, the window follows the mouse.
      QWindow* native = window->windowHandle();
      if (native != nullptr && native->startSystemMove()) return true;
      dragging_ = true;
      pressOffset_ = mouse->globalPosition().toPoint() - window->pos();
      return true;
    }
    case QEvent::MouseMove:
      if (!dragging_) return false;
      window->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - pressOffset_);
      return true;
    case QEvent::MouseButtonRelease:
      dragging_ = false;
      return false;
    default:
      return false;
  }
}

}  // namespace trawlix
