// Where the main window goes on screen. It owns the screen size the window
// was started for, the size and frame corner taken from the store, and the
// watch over the first framing: the window manager adds its frame only once
// the window is mapped, and then the whole frame is fitted onto a screen.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

#include "core/config/AppSettings.h"

class QWidget;

namespace trawlix {

class WindowPlacement : public QObject {
  Q_OBJECT

 public:
  // `givenScreen` stands for every screen (tests); unset uses the real ones.
  WindowPlacement(QWidget* window, std::optional<ScreenSize> givenScreen);

  // The screen the default window size is worked out for.
  ScreenSize Screen() const { return screen_; }

  // The stored client size and frame corner, fitted onto a screen that exists.
  void Place(const QRect& stored);
  // Just before the window is first created: a move then places the frame's
  // corner, so the wanted size and corner are set again after the layout.
  void BeforeCreate();
  // True only at the first showing, which starts the watch over the framing.
  bool StartFirstShow();
  // The window moved: while the watch lasts, the frame is settled again.
  void Moved();
  // The window with the window manager's frame; frameGeometry() can lag.
  QRect FrameRect() const;

 private:
  // Puts the frame's corner where the store asked, if the window manager did
  // not, and the whole frame on screen (shrunk if need be).
  void Settle();
  // Where windows may go: the screens' free areas, the primary's first.
  QList<QRect> ScreenAreas() const;

  QWidget* window_;
  ScreenSize screen_;
  bool screenGiven_ = false;
  bool firstShowDone_ = false;
  // From the first showing until the window manager has framed the window.
  bool watching_ = false;
  bool cornerSettled_ = true;
  QPoint wantedFrameCorner_;
  QSize wantedSize_;
};

}  // namespace trawlix
