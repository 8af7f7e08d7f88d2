/*
 * Draws the program's icon from an embedded SVG at eight sizes on the first call and keeps it in a
 * function-local static for later calls.
 */
#include "gui/shell/ApplicationIcon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void InitApplicationIconResources() {
  Q_INIT_RESOURCE(ApplicationIcon);
}

namespace trawlix {

QIcon ApplicationIcon() {
  static const QIcon icon = [] {
    InitApplicationIconResources();
    QIcon made;
    QSvgRenderer renderer(QStringLiteral(":/application-icon/trawlix.svg"));
    if (!renderer.isValid()) return made;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      renderer.render(&painter);
      // Painting must be finished before the image is converted.
      painter.end();
      made.addPixmap(QPixmap::fromImage(image));
    }
    return made;
  }();
  return icon;
}

}  // namespace trawlix
