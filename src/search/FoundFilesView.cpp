// The found-files list view: report style, whole-row extended selection,
// movable columns, header clicks reported rather than sorted, grid lines.
#include "search/FoundFilesView.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>

#include "search/ColumnLayout.h"

namespace trawlix {

// Shows a flat, read-only list and passes header clicks on as a signal, leaving the sorting to
// whoever listens. Column widths travel as plain vectors in logical column order: reading,
// computing and applying them share that form, so dragging a column elsewhere does not mix up
// widths. Painting lets the base class draw a row first and then lays the grid lines over it when
// they are switched on.
FoundFilesView::FoundFilesView(QWidget* parent) : QTreeView(parent) {
  setObjectName(QStringLiteral("LV_FoundFiles"));
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  // Every row has the same height, so the view never measures rows one by
  // one; this is what keeps a million rows cheap.
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  setSortingEnabled(false);
  setToolTip(QStringLiteral(
      "Found file(s) list: drag & drop = copy file, double-click = launch, right-click = browse "
      "folder containing file"));

  QHeaderView* columns = header();
  columns->setSectionsMovable(true);
  columns->setSectionsClickable(true);
  columns->setSortIndicatorShown(false);
  columns->setStretchLastSection(false);
  // Stored and computed widths apply as they are, down to an empty column.
  columns->setMinimumSectionSize(0);
  connect(columns, &QHeaderView::sectionClicked, this, &FoundFilesView::ColumnClicked);
}

void FoundFilesView::SetGridLines(bool on) {
  if (gridLines_ == on) return;
  gridLines_ = on;
  viewport()->update();
}

// The shorter side sets the end: three widths for five columns resize columns 0 to 2 and leave the
// other two as they are. A negative width is applied as 0.
void FoundFilesView::SetColumnWidths(const std::vector<int>& widths) {
  const int count = header()->count();
  for (int column = 0; column < count && static_cast<std::size_t>(column) < widths.size(); ++column)
    header()->resizeSection(column, std::max(0, widths[static_cast<std::size_t>(column)]));
}

std::vector<int> FoundFilesView::ColumnWidths() const {
  std::vector<int> widths;
  const int count = header()->count();
  widths.reserve(static_cast<std::size_t>(count));
  for (int column = 0; column < count; ++column)
    widths.push_back(header()->sectionSize(column));
  return widths;
}

// The present widths are an input of the computation, so a second call starts from what the first
// one applied. The sample date text is measured in the view's current font.
void FoundFilesView::AutoSizeColumns(bool extensionColumnShown, const QString& dateTimeText) {
  const int dateTimeWidth = fontMetrics().horizontalAdvance(dateTimeText);
  SetColumnWidths(AutoSizedColumnWidths(viewport()->width(), ColumnWidths(), extensionColumnShown,
                                        dateTimeWidth));
}

void FoundFilesView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QTreeView::drawRow(painter, option, index);
  if (!gridLines_) return;
  painter->save();
  const QColor lineColor = QColor::fromRgb(
      static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  painter->setPen(lineColor.isValid() ? lineColor : palette().color(QPalette::Mid));
  const QRect row = option.rect;
  painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
  const QHeaderView* columns = header();
  for (int visual = 0; visual < columns->count(); ++visual) {
    const int logical = columns->logicalIndex(visual);
    if (columns->isSectionHidden(logical)) continue;
    // The right edge is inclusive: a section at 100 that is 50 wide ends at pixel 149. The
    // position is relative to the viewport, so horizontal scrolling is already in it.
    const int right = columns->sectionViewportPosition(logical) + columns->sectionSize(logical) - 1;
    painter->drawLine(right, row.top(), right, row.bottom());
  }
  painter->restore();
}

}  // namespace trawlix
