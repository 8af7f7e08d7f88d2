// Sketches of the window for the wizard's choices, drawn rather than shipped
// as images so that they follow the desktop's colours and fonts.
#include "gui/mainform/WizardPictures.h"

#include <QPainter>
#include <QPalette>

namespace trawlix {
namespace {

// Paints a 132 by 60 pixel sketch of the main window for one wizard choice. The entry point fills
// a pixmap, frames it with DrawBox and then branches on the choice. Each branch calls DrawRows for
// the same four sample files and adds what sets its choice apart, such as search boxes, a ribbon
// or a status bar. Positions are fixed pixel offsets from the framed inner area, while most
// colours come from the palette passed in.
constexpr int kRowHeight = 10;

// Draws the four sample rows from the top of the area down. They take 4 x 10 = 40 pixels whatever
// the area's height, which bounds only the column line, so a caller has to leave room below. The
// small font stays set on the painter afterwards.
void DrawRows(QPainter& painter, const QRect& area, const QPalette& palette, bool icons,
              bool extensionColumn) {
  static const char* const kNames[] = {"report", "photo", "notes", "budget"};
  static const char* const kExtensions[] = {"doc", "jpg", "txt", "xls"};
  static const QColor kIconColors[] = {QColor(0x3b, 0x6e, 0xc6), QColor(0x4c, 0xa0, 0x4c),
                                       QColor(0x90, 0x90, 0x90), QColor(0x2e, 0x8b, 0x57)};
  QFont font = painter.font();
  font.setPixelSize(8);
  painter.setFont(font);
  // The names get two thirds of the width. With the 126 pixel inner area starting at 3, the
  // extension column starts at 3 + 84 = 87. The name is held to the same limit when there is no
  // such column.
  const int extensionLeft = area.left() + area.width() * 2 / 3;
  for (int row = 0; row < 4; ++row) {
    const QRect line(area.left(), area.top() + row * kRowHeight, area.width(), kRowHeight);
    if (row % 2 == 1) painter.fillRect(line, palette.color(QPalette::AlternateBase));
    int textLeft = line.left() + 3;
    if (icons) {
      painter.fillRect(QRect(textLeft, line.top() + 2, 6, 7), kIconColors[row]);
      // Only a drawn icon pushes the name to the right, so without icons the names move up to the
      // left edge.
      textLeft += 9;
    }
    painter.setPen(palette.color(QPalette::Text));
    QString name = QLatin1String(kNames[row]);
    if (!extensionColumn) name += QLatin1Char('.') + QLatin1String(kExtensions[row]);
    painter.drawText(QRect(textLeft, line.top(), extensionLeft - textLeft, kRowHeight),
                     Qt::AlignVCenter | Qt::AlignLeft, name);
    if (extensionColumn) {
      painter.drawText(
          QRect(extensionLeft + 3, line.top(), area.right() - extensionLeft, kRowHeight),
          Qt::AlignVCenter | Qt::AlignLeft, QLatin1String(kExtensions[row]));
    }
  }
  if (extensionColumn) {
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawLine(extensionLeft, area.top(), extensionLeft, area.bottom());
  }
}

void DrawBox(QPainter& painter, const QRect& box, const QPalette& palette) {
  painter.fillRect(box, palette.color(QPalette::Base));
  painter.setPen(palette.color(QPalette::Mid));
  // A one pixel outline is drawn one pixel beyond a rectangle's width and height, so the rectangle
  // is shrunk by one to keep the right and bottom edges inside the box.
  painter.drawRect(box.adjusted(0, 0, -1, -1));
}

}  // namespace

// Needs a running GUI application, as any QPixmap does. The palette is read once, so a picture has
// to be drawn again after a colour change.
QPixmap DrawWizardPicture(WizardPicture picture, const QPalette& palette) {
  QPixmap pixmap(kWizardPictureSize);
  pixmap.fill(palette.color(QPalette::Window));
  QPainter painter(&pixmap);
  const QRect frame(0, 0, kWizardPictureSize.width(), kWizardPictureSize.height());
  DrawBox(painter, frame, palette);
  const QRect inner = frame.adjusted(3, 3, -3, -3);
  const QColor accent = palette.color(QPalette::Highlight);
  switch (picture) {
    case WizardPicture::ListIcons:
    case WizardPicture::ListNoIcons:
      DrawRows(painter, inner.adjusted(0, 6, 0, 0), palette, picture == WizardPicture::ListIcons,
               true);
      break;
    case WizardPicture::ExtensionColumn:
    case WizardPicture::ExtensionInName:
      DrawRows(painter, inner.adjusted(0, 6, 0, 0), palette, true,
               picture == WizardPicture::ExtensionColumn);
      break;
    case WizardPicture::ClassicView: {
      // The search boxes over the list, in one panel.
      for (int i = 0; i < 2; ++i)
        DrawBox(painter, QRect(inner.left() + 30, inner.top() + i * 9, inner.width() - 32, 7),
                palette);
      DrawRows(painter, QRect(inner.left(), inner.top() + 19, inner.width(), 30), palette, true,
               true);
      break;
    }
    case WizardPicture::XtView: {
      // The ribbon band with its large buttons above the list.
      const QRect ribbon(inner.left(), inner.top(), inner.width(), 16);
      painter.fillRect(ribbon, palette.color(QPalette::Button));
      for (int i = 0; i < 3; ++i)
        painter.fillRect(QRect(ribbon.left() + 4 + i * 16, ribbon.top() + 3, 11, 10), accent);
      DrawRows(painter, QRect(inner.left(), inner.top() + 19, inner.width(), 30), palette, true,
               true);
      break;
    }
    case WizardPicture::StatusActionBar:
    case WizardPicture::StatusPath:
    case WizardPicture::StatusNone: {
      DrawRows(painter, QRect(inner.left(), inner.top(), inner.width(), 30), palette, true, true);
      // inner.bottom() is 56, so the bar starts at 43, just under the four rows, which cover 3 to
      // 42. A taller row or a fifth one would run into the bar.
      const QRect bar(inner.left(), inner.bottom() - 13, inner.width(), 13);
      painter.fillRect(bar, palette.color(QPalette::Button));
      // StatusNone matches neither branch and so leaves the bar empty.
      if (picture == WizardPicture::StatusActionBar) {
        painter.fillRect(QRect(bar.left() + 3, bar.top() + 3, bar.width() / 2, bar.height() - 6),
                         QColor(0x3c, 0xb3, 0x4a));
      } else if (picture == WizardPicture::StatusPath) {
        QFont font = painter.font();
        font.setPixelSize(8);
        painter.setFont(font);
        painter.setPen(palette.color(QPalette::ButtonText));
        painter.drawText(bar.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("/home/ann/Documents/2024"));
      }
      break;
    }
  }
  return pixmap;
}

}  // namespace trawlix
