// Rendered with QSvgRenderer straight into an image, so no image-format
// plug-in is needed at run time and the loader thread may call it too.
#include "gui/shell/BuiltInIcons.h"

#include <QPainter>
#include <QSvgRenderer>

#include "core/shell/IconLoadSteps.h"

static void InitBuiltInIconResources() {
  Q_INIT_RESOURCE(BuiltInIcons);
}

namespace trawlix {

QImage BuiltInPicture(int number) {
  if (number < 0 || number >= kBuiltInPictureCount) return {};
  static const bool initialised = (InitBuiltInIconResources(), true);
  (void)initialised;
  QSvgRenderer renderer(
      QStringLiteral(":/builtin-icons/%1.svg").arg(number, 2, 10, QLatin1Char('0')));
  if (!renderer.isValid()) return {};
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

}  // namespace trawlix
