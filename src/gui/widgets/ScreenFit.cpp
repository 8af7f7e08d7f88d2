// Rectangle arithmetic for windows and pop-ups against the screens' free
// areas (without panels and docks).
#include "gui/widgets/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace trawlix {

// Shrinks first, then moves. Once the size fits the area, pulling in the right or bottom edge
// cannot push the left or top edge out. With an area spanning columns 0 to 99, a rectangle at 50
// with width 200 becomes 100 wide, ends at 149 and is moved to end at 99.
QRect FitRectInto(const QRect& rect, const QRect& area) {
  if (area.isEmpty()) return rect;
  QRect fitted(rect.topLeft(), rect.size().boundedTo(area.size()));
  if (fitted.right() > area.right()) fitted.moveRight(area.right());
  if (fitted.bottom() > area.bottom()) fitted.moveBottom(area.bottom());
  if (fitted.left() < area.left()) fitted.moveLeft(area.left());
  if (fitted.top() < area.top()) fitted.moveTop(area.top());
  return fitted;
}

QRect AreaForRect(const QRect& rect, const QList<QRect>& areas) {
  if (areas.isEmpty()) return {};
  QRect best = areas.first();
  qint64 bestOverlap = 0;
  for (const QRect& area : areas) {
    const QRect overlap = area.intersected(rect);
    const qint64 size = static_cast<qint64>(overlap.width()) * overlap.height();
    // The strict comparison keeps the earlier area on a tie, so callers' ordering decides.
    if (!overlap.isEmpty() && size > bestOverlap) {
      bestOverlap = size;
      best = area;
    }
  }
  return best;
}

QList<QRect> AvailableScreenAreas() {
  QList<QRect> areas;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) areas << primary->availableGeometry();
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) areas << screen->availableGeometry();
  }
  return areas;
}

QRect PopupRectBelow(const QRect& anchor, const QSize& size, const QRect& area) {
  QRect popup(QPoint(anchor.left(), anchor.bottom() + 1), size);
  if (!area.isEmpty()) {
    // For columns 0 to 999 and an anchor spanning 900 to 979, a 200 wide pop-up would end at 1099;
    // it is moved to end at 979.
    if (popup.right() > area.right()) popup.moveRight(std::max(anchor.right(), area.left()));
    if (popup.bottom() > area.bottom() && anchor.top() - area.top() >= size.height())
      popup.moveBottom(anchor.top() - 1);
  }
  return FitRectInto(popup, area);
}

QRect PopupRectFor(const QWidget* anchor, const QSize& size) {
  const QRect global(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
  const QScreen* screen = anchor->screen();
  QRect area = screen ? screen->availableGeometry() : QRect();
  // Also taken when there is no screen, because an empty area intersects nothing.
  if (!area.intersects(global)) area = AreaForRect(global, AvailableScreenAreas());
  return PopupRectBelow(global, size, area);
}

}  // namespace trawlix
