#include "gui/mainform/WindowPlacement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "gui/widgets/ScreenFit.h"

namespace trawlix {

WindowPlacement::WindowPlacement(QWidget* window, std::optional<ScreenSize> givenScreen)
    : QObject(window), window_(window) {
  if (givenScreen) {
    screen_ = *givenScreen;
    screenGiven_ = true;
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    screen_ = ScreenSize{screen->size().width(), screen->size().height()};
  }
}

QList<QRect> WindowPlacement::ScreenAreas() const {
  // A screen size given by the environment (tests) stands for all screens.
  if (screenGiven_) return {QRect(0, 0, screen_.Width, screen_.Height)};
  return AvailableScreenAreas();
}

void WindowPlacement::Place(const QRect& stored) {
  const QRect placed = FitRectInto(stored, AreaForRect(stored, ScreenAreas()));
  wantedFrameCorner_ = placed.topLeft();
  wantedSize_ = placed.size();
  window_->resize(placed.size());
  if (!window_->testAttribute(Qt::WA_WState_Created)) window_->move(placed.topLeft());
}

void WindowPlacement::BeforeCreate() {
  // Until the window exists a move places the frame's corner; a resize
  // after that, as the layout's minimum size would cause while showing,
  // makes the window manager put the client's corner there instead.
  if (window_->layout()) window_->layout()->activate();
  if (!window_->isMaximized() && wantedSize_.isValid()) {
    // The modes applied since may have lowered the minimum size.
    window_->resize(wantedSize_);
    window_->move(wantedFrameCorner_);
  }
}

bool WindowPlacement::StartFirstShow() {
  if (firstShowDone_) return false;
  firstShowDone_ = true;
  // The window manager adds its frame only once the window is mapped; then
  // the whole frame is checked against the screen.
  watching_ = true;
  cornerSettled_ = false;
  for (const int delay : {0, 100, 300, 700}) {
    QTimer::singleShot(delay, this, [this] { Settle(); });
  }
  QTimer::singleShot(1500, this, [this] {
    watching_ = false;
    Settle();
  });
  return true;
}

void WindowPlacement::Moved() {
  if (watching_) Settle();
}

QRect WindowPlacement::FrameRect() const {
  const QWindow* window = window_->windowHandle();
  return window ? window_->geometry().marginsAdded(window->frameMargins())
                : window_->frameGeometry();
}

void WindowPlacement::Settle() {
  QWindow* window = window_->windowHandle();
  if (!window || !window_->isVisible() || window_->isMaximized() || window_->isMinimized() ||
      window_->isFullScreen())
    return;
  const QMargins margins = window->frameMargins();
  if (margins.isNull() && watching_) return;  // not framed yet
  QRect frame = FrameRect();
  if (!cornerSettled_) {
    // The first framing shows whether the frame's corner went where asked.
    cornerSettled_ = true;
    frame.moveTopLeft(wantedFrameCorner_);
  }
  const QRect fitted = FitRectInto(frame, AreaForRect(frame, ScreenAreas()));
  const QSize client = window_->size() - (frame.size() - fitted.size());
  if (fitted.topLeft() != FrameRect().topLeft()) window->setFramePosition(fitted.topLeft());
  if (client != window_->size()) window_->resize(client);
}

}  // namespace trawlix
