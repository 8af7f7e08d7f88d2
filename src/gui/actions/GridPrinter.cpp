// Measuring, paginating and drawing the printed table; printing it page by
// page on a QPrinter.
#include "gui/actions/GridPrinter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "core/text/DateTimeFormat.h"

namespace trawlix {
namespace {

// A point is 1/72 inch, so 12 pt is about 4.23 mm, expressed in layout units.
constexpr double kUnitsPerPoint = 25.4 / 72.0 * kUnitsPerMillimetre;
// Settings sizes are tenths of a millimetre.
constexpr double kUnitsPerSettingsSize = kUnitsPerMillimetre / 10.0;
// Shrinking stops here: text this small is unreadable anyway, and the cells
// are then cut rather than the table vanishing.
constexpr double kSmallestFontScale = 0.05;

// Red is in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255. Bits above the third byte
// are ignored.
QColor ColorOf(int bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

Qt::PenStyle PenStyleOf(int borderStyle) {
  switch (borderStyle) {
    case kBorderDash:
      return Qt::DashLine;
    case kBorderDot:
      return Qt::DotLine;
    case kBorderDashDot:
      return Qt::DashDotLine;
    case kBorderDashDotDot:
      return Qt::DashDotDotLine;
    case kBorderClear:
      return Qt::NoPen;
    // An unknown style still draws a line.
    default:
      return Qt::SolidLine;
  }
}

bool IsTop(int position) {
  return position == kPositionTopLeft || position == kPositionTopRight ||
         position == kPositionTopCenter;
}
bool IsBottom(int position) {
  return position == kPositionBottomLeft || position == kPositionBottomRight ||
         position == kPositionBottomCenter;
}

Qt::Alignment AlignmentOf(int position) {
  switch (position) {
    case kPositionTopLeft:
    case kPositionBottomLeft:
      return Qt::AlignLeft;
    case kPositionTopRight:
    case kPositionBottomRight:
      return Qt::AlignRight;
    // The centre positions, and any value not listed.
    default:
      return Qt::AlignHCenter;
  }
}

}  // namespace

// The size is set in pixels because one font pixel is one layout unit; the painter's scaling then
// turns it into real size. Rounding makes sizes step in whole units, and the lower bound of 1 is
// there because Qt rejects a pixel size of zero.
QFont LayoutFont(const PrintFont& font, double scale) {
  QFont result(font.Name);
  result.setPixelSize(
      std::max(1, static_cast<int>(std::lround(font.Size * kUnitsPerPoint * scale))));
  result.setBold(font.Style & kFontBold);
  result.setItalic(font.Style & kFontItalic);
  result.setUnderline(font.Style & kFontUnderline);
  result.setStrikeOut(font.Style & kFontStrikeOut);
  // Layout units are far finer than pixels: hinting would only distort widths.
  result.setHintingPreference(QFont::PreferNoHinting);
  // No ligatures: a "fi" printed as one glyph reads back from a PDF as a
  // character no search for "file" finds.
  result.setStyleStrategy(QFont::PreferNoShaping);
  return result;
}

// The steps depend on each other: the header and footer fonts give the table's top and bottom,
// measuring gives the widths, fitting may change the font, and only the final row height can give
// the rows per page. The drawing methods are const and rely on all of it being settled here.
GridPageLayout::GridPageLayout(const ExportGrid& grid, const PrintSettings& settings,
                               QSizeF uprightPaper, QDateTime printedAt)
    : grid_(grid), settings_(settings), printedAt_(std::move(printedAt)) {
  const bool landscape = settings.Orientation == kLandscape;
  // The paper comes in upright, so landscape swaps its sides: 210 by 297 mm becomes 297 by 210.
  paper_ = landscape ? uprightPaper.transposed() : uprightPaper;
  // TextsAt() reads only TitleLines, so this must come before the block heights are taken. Lines
  // already given win over TitleText.
  if (!settings_.TitleText.isEmpty() && settings_.TitleLines.isEmpty())
    settings_.TitleLines = settings_.TitleText.split(QLatin1Char('\n'));
  columns_ = grid.VisibleColumns();
  rows_ = grid.VisibleRows();
  headerFont_ = LayoutFont(settings.HeaderFont);
  footerFont_ = LayoutFont(settings.FooterFont);

  // The page's top and bottom texts take their lines out of the table's room.
  auto blockHeight = [this](bool top) {
    // Texts at different positions of one edge stand side by side, so the tallest position counts:
    // three title lines on the left and a date on the right need three lines, not four. Page index
    // 0 will do, since only the number of lines matters. Position 0 is not visited, so a text set
    // to it is not printed.
    int lines = 0;
    for (int position = 1; position < kPrintPositionCount; ++position) {
      if (top ? IsTop(position) : IsBottom(position))
        lines = std::max(lines, static_cast<int>(TextsAt(position, 0).size()));
    }
    const QFontMetricsF metrics(top ? headerFont_ : footerFont_);
    return lines * metrics.lineSpacing();
  };
  const double spacing = settings.TitleSpacing * kUnitsPerSettingsSize;
  const double top = blockHeight(true);
  const double bottom = blockHeight(false);
  // The title spacing is taken only where there is text to keep apart from the table.
  tableTop_ = settings.HeaderSize * kUnitsPerSettingsSize + (top > 0 ? top + spacing : 0);
  tableBottom_ = paper_.height() - settings.FooterSize * kUnitsPerSettingsSize -
                 (bottom > 0 ? bottom + spacing : 0);

  MeasureColumns(1.0);
  const double available = AvailableWidth();
  const bool shrink = settings.FitToPage == kFitShrink || settings.FitToPage == kFitAlways;
  const bool grow = settings.FitToPage == kFitGrow || settings.FitToPage == kFitAlways;
  // A table 1200 wide with 1000 available starts at a scale of 0.833, and if that is still too
  // wide tries 0.808, and so on. The test for a positive width matters when the margins use up the
  // whole paper, since no scale could fit then.
  if (shrink && !settings.NoAutoSize && TableWidth() > available && available > 0) {
    // Text widths are not quite proportional to the font size, so step down
    // from the proportional guess until every cell fits.
    double scale = available / TableWidth();
    MeasureColumns(scale);
    while (TableWidth() > available && scale > kSmallestFontScale) {
      scale *= 0.97;
      MeasureColumns(scale);
    }
  }
  // Each column gets the same share: widths of 300 and 500 with 1000 available become 400 and 600.
  // With kFitAlways this also spreads the little room that shrinking left over.
  if (grow && !settings.NoAutoSize && TableWidth() < available && !widths_.empty()) {
    // Growing widens the columns; the text keeps its size.
    const double extra = (available - TableWidth()) / static_cast<double>(widths_.size());
    for (double& width : widths_)
      width += extra;
  }

  const double room = std::max(0.0, tableBottom_ - tableTop_);
  // At least one row per page, even when the header and footer leave no room; zero would make the
  // next line divide by zero.
  rowsPerPage_ = std::max<std::size_t>(1, static_cast<std::size_t>(room / rowHeight_));
  // Rounds up: 45 rows at 20 per page make (45 + 19) / 20 = 3 pages. An empty table still has one
  // page, so its title is printed.
  pageCount_ = std::max<int>(1, static_cast<int>((rows_.size() + rowsPerPage_ - 1) / rowsPerPage_));
}

// Sets everything that depends on the items' font, so it can be repeated with another scale and
// leaves nothing of the last try behind. Padding follows the font, but the row and column spacing
// from the settings does not shrink, which is one reason why widths are not proportional to the
// scale.
void GridPageLayout::MeasureColumns(double scale) {
  fontScale_ = scale;
  itemsFont_ = LayoutFont(settings_.Font, scale);
  QFont bold = itemsFont_;
  bold.setBold(true);
  const QFontMetricsF metrics(itemsFont_);
  const QFontMetricsF boldMetrics(bold);
  padding_ = itemsFont_.pixelSize() * 0.3;
  rowHeight_ = metrics.height() + padding_ + settings_.RowSpacing * kUnitsPerSettingsSize;
  const double columnExtra = 2 * padding_ + settings_.ColumnSpacing * kUnitsPerSettingsSize;
  widths_.assign(columns_.size(), columnExtra);
  // Equal shares fill the available width exactly, without looking at the cells. The constructor's
  // fitting is skipped in this mode.
  if (settings_.NoAutoSize) {
    const double share = columns_.empty() ? 0 : AvailableWidth() / columns_.size();
    std::fill(widths_.begin(), widths_.end(), share);
    return;
  }
  for (std::size_t row : rows_) {
    // Row 0 is drawn bold by DrawPage(), so it has to be measured bold or its texts could be cut.
    const QFontMetricsF& measure = row == 0 ? boldMetrics : metrics;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      widths_[i] = std::max(widths_[i],
                            measure.horizontalAdvance(grid_.Cell(row, columns_[i])) + columnExtra);
    }
  }
}

double GridPageLayout::TableWidth() const {
  double total = 0;
  for (double width : widths_)
    total += width;
  return total;
}

// Zero or negative when the margins are wider than the paper.
double GridPageLayout::AvailableWidth() const {
  return paper_.width() - (settings_.LeftSize + settings_.RightSize) * kUnitsPerSettingsSize;
}

// A half-open range into rows_, not grid row numbers. With 45 rows at 20 per page, index 2 gives
// 40 to 45; an index past the end gives an empty range.
std::pair<std::size_t, std::size_t> GridPageLayout::RowsOfPage(int index) const {
  const std::size_t first = std::min(rows_.size(), static_cast<std::size_t>(index) * rowsPerPage_);
  return {first, std::min(rows_.size(), first + rowsPerPage_)};
}

QString GridPageLayout::PageNumberText(int index) const {
  QString text = settings_.PagePrefix + QString::number(index + 1);
  // The separator decides whether the total is shown: with " / " the first of three pages reads "1
  // / 3", with an empty one just "1".
  if (!settings_.PageNumSep.isEmpty()) text += settings_.PageNumSep + QString::number(pageCount_);
  return text + settings_.PageSuffix;
}

// Several texts may share a position; the order here is their order from top to bottom. Date and
// time are left out when printedAt_ cannot be converted.
QStringList GridPageLayout::TextsAt(int position, int pageIndex) const {
  QStringList texts;
  if (settings_.Title == position) texts += settings_.TitleLines;
  const std::optional<TDateTime> when = DateTimeFromQDateTime(printedAt_);
  if (settings_.Date == position && when) texts << FormatDateTime(settings_.DateFormat, *when);
  if (settings_.Time == position && when) texts << TimeOnlyText(*when);
  if (settings_.PageNr == position) texts << PageNumberText(pageIndex);
  return texts;
}

void GridPageLayout::DrawPositionTexts(QPainter& painter, int pageIndex) const {
  const double left = settings_.LeftSize * kUnitsPerSettingsSize;
  const double width = AvailableWidth();
  for (int position = 1; position < kPrintPositionCount; ++position) {
    const QStringList texts = TextsAt(position, pageIndex);
    if (texts.isEmpty()) continue;
    const bool top = IsTop(position);
    const QFont& font = top ? headerFont_ : footerFont_;
    const PrintFont& printFont = top ? settings_.HeaderFont : settings_.FooterFont;
    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.lineSpacing();
    // A top block starts at the header margin. A bottom block is placed so that its last line ends
    // at the footer margin, and more lines push its start upward.
    double y = top ? settings_.HeaderSize * kUnitsPerSettingsSize
                   : paper_.height() - settings_.FooterSize * kUnitsPerSettingsSize -
                         lineHeight * texts.size();
    painter.setFont(font);
    painter.setPen(ColorOf(printFont.Color));
    for (const QString& text : texts) {
      painter.drawText(QRectF(left, y, width, lineHeight),
                       AlignmentOf(position) | Qt::AlignVCenter | Qt::TextSingleLine, text);
      y += lineHeight;
    }
  }
}

// `rows` is the number of rows on this page, so on a last page that is not full the frame ends
// with the last row.
void GridPageLayout::DrawBorders(QPainter& painter, double left, double top,
                                 std::size_t rows) const {
  const int borders = settings_.Borders;
  if (borders == kBordersNone || rows == 0 || settings_.BorderStyle == kBorderClear) return;
  QPen pen(ColorOf(settings_.BorderColor));
  pen.setStyle(PenStyleOf(settings_.BorderStyle));
  // Never below one unit, because Qt draws a pen of width 0 as one device pixel whatever the
  // scale.
  pen.setWidthF(std::max(1.0, kUnitsPerMillimetre * 0.15));
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const double width = TableWidth();
  const double height = rowHeight_ * rows;
  const bool around = borders == kBordersSingle || borders == kBordersDouble ||
                      borders == kBordersAround || borders == kBordersAroundVertical ||
                      borders == kBordersAroundHorizontal;
  const bool vertical = borders == kBordersSingle || borders == kBordersDouble ||
                        borders == kBordersVertical || borders == kBordersAroundVertical;
  const bool horizontal = borders == kBordersSingle || borders == kBordersDouble ||
                          borders == kBordersHorizontal || borders == kBordersAroundHorizontal;
  if (around) painter.drawRect(QRectF(left, top, width, height));
  if (borders == kBordersDouble) {
    // The second frame lies outside the first, so the cells do not move.
    const double gap = pen.widthF() * 2.5;
    painter.drawRect(QRectF(left - gap, top - gap, width + 2 * gap, height + 2 * gap));
  }
  if (vertical) {
    // The outer edges belong to the frame when there is one.
    double x = left;
    // Three columns have four edges, of which 0 and 3 are the outer ones. After the last edge
    // there is no width to add.
    for (std::size_t edge = 0; edge <= widths_.size(); ++edge) {
      const bool outer = edge == 0 || edge == widths_.size();
      if (!(outer && around)) painter.drawLine(QPointF(x, top), QPointF(x, top + height));
      if (edge < widths_.size()) x += widths_[edge];
    }
  }
  if (horizontal) {
    const std::size_t first = around ? 1 : 0;
    const std::size_t last = around ? rows - 1 : rows;
    for (std::size_t i = first; i <= last; ++i) {
      const double y = top + rowHeight_ * static_cast<double>(i);
      painter.drawLine(QPointF(left, y), QPointF(left + width, y));
    }
  }
}

// Draws in layout units from the paper's corner; the caller scales the painter to its device.
// Texts, rows and borders use the measurements made by the constructor, so preview and print break
// pages alike.
void GridPageLayout::DrawPage(QPainter& painter, int index) const {
  painter.save();
  DrawPositionTexts(painter, index);
  const double marginLeft = settings_.LeftSize * kUnitsPerSettingsSize;
  // A table wider than the room starts at the left margin instead of moving out past it.
  const double left = settings_.Centered
                          ? marginLeft + std::max(0.0, (AvailableWidth() - TableWidth()) / 2)
                          : marginLeft;
  const auto [first, end] = RowsOfPage(index);
  QFont bold = itemsFont_;
  bold.setBold(true);
  painter.setPen(ColorOf(settings_.Font.Color));
  // Where fitting was not asked for, a cell past the right margin is cut there.
  const double clipRight = marginLeft + AvailableWidth();
  double y = tableTop_;
  for (std::size_t i = first; i < end; ++i) {
    const std::size_t row = rows_[i];
    // Tested by grid row, not by place on the page, so the first row of a later page stays plain.
    painter.setFont(row == 0 ? bold : itemsFont_);
    double x = left;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      // A cell from 900 to 1200 with the right margin at 1000 ends at 1000. Columns that start
      // beyond the margin are skipped.
      const double right = std::min(x + widths_[c], clipRight);
      if (right > x) {
        const QRectF cell(x + padding_, y, right - x - padding_, rowHeight_);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         grid_.Cell(row, columns_[c]));
      }
      x += widths_[c];
    }
    y += rowHeight_;
  }
  DrawBorders(painter, left, tableTop_, end - first);
  painter.restore();
}

// Lays out the first page on the real paper and scales the painter to `box`. Width and height are
// scaled separately, so `box` should have the paper's proportions or the text is stretched.
void DrawPrintPreview(QPainter& painter, const QRect& box, const ExportGrid& grid,
                      const PrintSettings& settings, QSizeF uprightPaper) {
  painter.save();
  painter.fillRect(box, Qt::white);
  const GridPageLayout layout(grid, settings, uprightPaper);
  const QSizeF paper = layout.PaperSize();
  if (paper.width() > 0 && paper.height() > 0 && !box.isEmpty()) {
    painter.setClipRect(box);
    // Moved before scaling, so that the box's corner counts in the caller's coordinates.
    painter.translate(box.topLeft());
    painter.scale(box.width() / paper.width(), box.height() / paper.height());
    painter.setRenderHint(QPainter::TextAntialiasing);
    layout.DrawPage(painter, 0);
  }
  painter.restore();
}

QSizeF UprightPaperOf(const QPrinter& printer) {
  const QSizeF size = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
  if (size.isEmpty()) return kA4Paper;
  const QSizeF units = size * kUnitsPerMillimetre;
  // GridPageLayout turns the paper for landscape itself, so a paper that is wider than high is
  // turned upright here first.
  return units.width() > units.height() ? units.transposed() : units;
}

// Returns false with a reason in `error`, which may be null. A job already running is aborted.
bool PrintGrid(QPrinter& printer, const ExportGrid& grid, const PrintSettings& settings,
               QString* error) {
  auto fail = [&](const QString& reason) {
    if (printer.printerState() == QPrinter::Active) printer.abort();
    if (error) *error = reason;
    return false;
  };
  // The layout's margins count from the paper's edge, so the origin must be the paper's corner,
  // not the printer's printable area. Both settings are made before the painter starts the job.
  printer.setFullPage(true);
  printer.setPageOrientation(settings.Orientation == kLandscape ? QPageLayout::Landscape
                                                                : QPageLayout::Portrait);
  const GridPageLayout layout(grid, settings, UprightPaperOf(printer));
  QPainter painter;
  if (!painter.begin(&printer)) return fail(QStringLiteral("The printer could not be started."));
  // Device dots per layout unit: at 600 dpi, 25.4 mm of units become 600 dots.
  const double scale = printer.resolution() / (25.4 * kUnitsPerMillimetre);
  for (int page = 0; page < layout.PageCount(); ++page) {
    // Asked for only between pages, since begin() has opened the first; otherwise a blank sheet
    // would come out.
    if (page > 0 && !printer.newPage()) {
      painter.end();
      return fail(QStringLiteral("The printer refused a new page."));
    }
    // Saved and restored for each page, so the scale does not multiply from page to page.
    painter.save();
    painter.scale(scale, scale);
    layout.DrawPage(painter, page);
    painter.restore();
  }
  // end() closes the job, so an error that shows up only then is still reported.
  if (!painter.end() || printer.printerState() == QPrinter::Error)
    return fail(QStringLiteral("The printer reported an error."));
  return true;
}

}  // namespace trawlix
