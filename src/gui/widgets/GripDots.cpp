/*
 * Paints the drag grip on a transparent ground, so the panel behind it shows between the dots.
 */
#include "gui/widgets/GripDots.h"

#include <QPainter>

namespace trawlix {

QPixmap GripDotsPixmap(int columns, int rows, bool embossed) {
  // Three columns give 16 pixels, with dot centres at 4, 8 and 12.
  QPixmap pixmap(4 * columns + 4, 4 * rows + 4);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (embossed) {
        // Painted first and half a pixel lower right, so the dark dot leaves only a light rim.
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawEllipse(QPointF(4.5 + column * 4, 4.5 + row * 4), 1.3, 1.3);
      }
      painter.setBrush(QColor(0x50, 0x5a, 0x66));
      painter.drawEllipse(QPointF(4 + column * 4, 4 + row * 4), 1.2, 1.2);
    }
  }
  return pixmap;
}

}  // namespace trawlix
