// Keeping windows and pop-ups on screen: the screen area a rectangle belongs
// to, a rectangle shrunk and moved into an area, and where a pop-up opens
// below (or above) the control that opened it.
#pragma once

#include <QList>
#include <QRect>

class QWidget;

namespace trawlix {

// `rect` shrunk to fit into `area`, then moved the least distance that puts
// it wholly inside. An empty area leaves the rectangle as it is.
QRect FitRectInto(const QRect& rect, const QRect& area);

// Of `areas`, the one `rect` overlaps most; when it overlaps none (its
// monitor is gone), the first, which callers make the primary screen's.
QRect AreaForRect(const QRect& rect, const QList<QRect>& areas);

// The available geometries of the screens, the primary screen's first.
QList<QRect> AvailableScreenAreas();

// Where a pop-up of `size` opens for the control spanning `anchor` (global
// coordinates): below it, left edges aligned; right-aligned with the control
// when that runs past the area's right edge, above the control when there is
// no room below; always wholly inside `area`.
QRect PopupRectBelow(const QRect& anchor, const QSize& size, const QRect& area);

// PopupRectBelow for `anchor` widget on the screen it is shown on.
QRect PopupRectFor(const QWidget* anchor, const QSize& size);

}  // namespace trawlix
