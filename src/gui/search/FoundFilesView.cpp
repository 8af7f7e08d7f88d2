// The found-files list view: report style, whole-row extended selection,
// movable columns, header clicks reported rather than sorted, the sort arrow
// of the list's order, grid lines.
#include "gui/search/FoundFilesView.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QTimer>

#include "core/search/ColumnLayout.h"
#include "gui/search/FoundFilesModel.h"

namespace trawlix {
namespace {

// The right button pressed during a drag cancels it, as Esc does.
class RightButtonCancelsDrag : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      QDrag::cancel();
      return true;
    }
    return false;
  }
};

}  // namespace

FoundFilesView::FoundFilesView(QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("LV_FoundFiles"));
  // A table rather than a tree: a tree view keeps an item per row and lays
  // them all out again after every insert, which stalls the window once a
  // search has listed a few hundred thousand rows.
  QHeaderView* rows = verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(fontMetrics().height() + 4);
  setWordWrap(false);
  setShowGrid(false);
  setGridStyle(Qt::SolidLine);
  setCornerButtonEnabled(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows are picked whole, so stepping from cell to cell with Tab only lost
  // the selection and trapped the focus: Tab goes on to the next control.
  setTabKeyNavigation(false);
  setSortingEnabled(false);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setDefaultDropAction(Qt::CopyAction);
  // The style draws no focus on an empty list, so a Tab stop on it was
  // invisible: the frame takes the highlight colour while the list has focus.
  setStyleSheet(
      QStringLiteral("QTableView { border: 1px solid palette(mid); }"
                     "QTableView:focus { border: 1px solid palette(highlight); }"));
  setToolTip(QStringLiteral(
      "Found file(s) list: drag & drop = copy file, double-click = launch, right-click = browse "
      "folder containing file"));

  QHeaderView* columns = horizontalHeader();
  columns->setSectionsMovable(true);
  columns->setSectionsClickable(true);
  columns->setHighlightSections(false);
  columns->setSortIndicatorShown(true);
  columns->setSortIndicator(-1, Qt::AscendingOrder);
  columns->setStretchLastSection(false);
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Stored and computed widths apply as they are, down to an empty column.
  columns->setMinimumSectionSize(0);
  connect(columns, &QHeaderView::sectionClicked, this, &FoundFilesView::ColumnClicked);
  // The header flips its arrow on every click by itself; after the click has
  // been handled (or refused) the arrow shows the list's real order again.
  connect(columns, &QHeaderView::sectionClicked, this, &FoundFilesView::ShowSortIndicator);
}

void FoundFilesView::setModel(QAbstractItemModel* model) {
  if (QAbstractItemModel* old = this->model()) {
    disconnect(old, &QAbstractItemModel::layoutChanged, this, &FoundFilesView::ShowSortIndicator);
    disconnect(old, &QAbstractItemModel::modelReset, this, &FoundFilesView::ShowSortIndicator);
  }
  QTableView::setModel(model);
  if (auto* found = qobject_cast<FoundFilesModel*>(model)) {
    connect(found, &QAbstractItemModel::layoutChanged, this, &FoundFilesView::ShowSortIndicator);
    connect(found, &QAbstractItemModel::modelReset, this, &FoundFilesView::ShowSortIndicator);
  }
  ShowSortIndicator();
}

void FoundFilesView::ShowSortIndicator() {
  const auto* found = qobject_cast<const FoundFilesModel*>(model());
  const SortState sort = found ? found->List().Sort() : SortState{};
  horizontalHeader()->setSortIndicator(
      sort.SortColumn, sort.SortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void FoundFilesView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  emit Resized();
}

void FoundFilesView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key != Qt::Key_Home && key != Qt::Key_End) {
    QTableView::keyPressEvent(event);
    return;
  }
  // Ctrl+Home and Ctrl+End would move only the focus mark; in a list of
  // whole rows they select as Home and End do (moveCursor goes to the row).
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::ControlModifier;
  QKeyEvent plain(event->type(), key, modifiers, event->text(), event->isAutoRepeat(),
                  static_cast<quint16>(event->count()));
  const QModelIndex before = currentIndex();
  QTableView::keyPressEvent(&plain);
  event->setAccepted(plain.isAccepted());
  // Already on that row the view does nothing; the key still selects it.
  if (before.isValid() && currentIndex() == before && !(modifiers & Qt::ShiftModifier))
    selectionModel()->select(before,
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QModelIndex FoundFilesView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // A table's Home and End go to the row's first and last cell, which in a
  // list of whole rows changes nothing visible: they go to the first and
  // last row instead, as in any file list.
  if (action == MoveHome || action == MoveEnd) modifiers |= Qt::ControlModifier;
  return QTableView::moveCursor(action, modifiers);
}

void FoundFilesView::startDrag(Qt::DropActions) {
  QMimeData* data = DragData ? DragData() : nullptr;
  if (data == nullptr) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  // The drag's own filter eats mouse presses and is installed when the drag
  // starts; ours must come later to be asked first, so it is installed from
  // inside the drag's event loop.
  auto* filter = new RightButtonCancelsDrag;
  QTimer::singleShot(0, filter, [filter] { qApp->installEventFilter(filter); });
  // Whatever keys the user holds, the files are copied, never moved.
  drag->exec(Qt::CopyAction, Qt::CopyAction);
  delete filter;
}

void FoundFilesView::SetGridLines(bool on) {
  setShowGrid(on);
}

void FoundFilesView::SetColumnWidths(const std::vector<int>& widths) {
  QHeaderView* columns = horizontalHeader();
  const int count = columns->count();
  for (int column = 0; column < count && static_cast<std::size_t>(column) < widths.size(); ++column)
    columns->resizeSection(column, std::max(0, widths[static_cast<std::size_t>(column)]));
}

std::vector<int> FoundFilesView::ColumnWidths() const {
  const QHeaderView* columns = horizontalHeader();
  std::vector<int> widths;
  const int count = columns->count();
  widths.reserve(static_cast<std::size_t>(count));
  for (int column = 0; column < count; ++column)
    widths.push_back(columns->sectionSize(column));
  return widths;
}

void FoundFilesView::AutoSizeColumns(bool extensionColumnShown, const QString& dateTimeText) {
  const int dateTimeWidth = fontMetrics().horizontalAdvance(dateTimeText);
  SetColumnWidths(AutoSizedColumnWidths(viewport()->width(), ColumnWidths(), extensionColumnShown,
                                        dateTimeWidth));
}

}  // namespace trawlix
