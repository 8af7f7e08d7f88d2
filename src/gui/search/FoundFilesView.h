// The found-files list view LV_FoundFiles: a report-style table over a
// FoundFilesModel, with optional grid lines. Header clicks are reported, not
// acted on: sorting is the window's decision (it is refused while searching).
// It keys as a list of rows, not a grid of cells: Tab leaves it, and Home and
// End select the first and last row.
#pragma once

#include <QString>
#include <QTableView>
#include <functional>
#include <vector>

class QMimeData;

namespace trawlix {

class FoundFilesView : public QTableView {
  Q_OBJECT

 public:
  explicit FoundFilesView(QWidget* parent = nullptr);

  // Over a FoundFilesModel the header's sort arrow follows the list's sort
  // column and direction (none after a new search).
  void setModel(QAbstractItemModel* model) override;

  // Thin grid lines between cells.
  void SetGridLines(bool on);
  bool AreGridLinesShown() const { return showGrid(); }

  void SetColumnWidths(const std::vector<int>& widths);
  std::vector<int> ColumnWidths() const;
  // Fits the columns to the viewport (AutoSizedColumnWidths), measuring
  // `dateTimeText` (the current date and time as the list shows it) in the
  // list's font.
  void AutoSizeColumns(bool extensionColumnShown, const QString& dateTimeText);

  // Drag-out: the data for the selected rows, or none to start no drag. The
  // drag only ever copies; Esc or the right button cancels it.
  std::function<QMimeData*()> DragData;

 signals:
  void ColumnClicked(int column);
  // The list's own size changed: the moment to fit its columns, since the
  // window's resize comes before its layout has given the list its width.
  void Resized();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void startDrag(Qt::DropActions supportedActions) override;

 private:
  void ShowSortIndicator();
};

}  // namespace trawlix
