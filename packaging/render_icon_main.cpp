// Renders the application icon's SVG into the icon theme's PNG sizes:
//   trawlix-render-icon SOURCE.svg OUTPUT-FOLDER SIZE...
// writes OUTPUT-FOLDER/<size>x<size>/apps/trawlix.png for each size.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Loads the SVG once, then draws it afresh at each requested size, so no PNG is scaled from
// another. Sizes are handled in argument order, and the first failure ends the run, leaving the
// PNGs already written in place.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: trawlix-render-icon SOURCE.svg OUTPUT-FOLDER SIZE...\n", stderr);
    return 2;
  }
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "trawlix-render-icon: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString output = QString::fromLocal8Bit(argv[2]);
  for (int i = 3; i < argc; ++i) {
    const int size = QString::fromLatin1(argv[i]).toInt();
    // toInt gives 0 for text that is not a number, so a word ends the run here too.
    if (size <= 0) return 2;
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(output).arg(size);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show wherever the drawing leaves gaps.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/trawlix.png"), "PNG")) {
      std::fprintf(stderr, "trawlix-render-icon: cannot write %s\n", qPrintable(folder));
      return 1;
    }
  }
  return 0;
}
