// The export grid's cells and visibility, and filling it for one export.
#include "core/actions/ExportGrid.h"

#include <algorithm>

namespace trawlix {

// The table is one row-major vector, with cell (row, column) at row * ColumnCount() + column,
// beside two flag vectors whose lengths define the grid's size. SetSize therefore reads the old
// size first and resizes the flags last, which keeps the three vectors in step. FillExportGrid
// rebuilds a grid for one export: it resets flags and text, sets the size, writes captions and
// rows, and then turns the layout's choices into hidden rows and columns.
void ExportGrid::SetSize(std::size_t rowCount, std::size_t columnCount) {
  const std::size_t oldColumns = ColumnCount();
  if (columnCount == oldColumns) {
    // With an unchanged width every kept cell stays at its index, so resizing only adds or drops
    // whole rows at the end.
    cells_.resize(rowCount * columnCount);
  } else {
    std::vector<QString> cells(rowCount * columnCount);
    const std::size_t keptRows = std::min(rowCount, RowCount());
    const std::size_t keptColumns = std::min(columnCount, oldColumns);
    for (std::size_t row = 0; row < keptRows; ++row) {
      for (std::size_t column = 0; column < keptColumns; ++column) {
        // A new width moves the start of the rows: going from 4 to 5 columns, cell (2, 1) moves
        // from index 9 to index 11.
        cells[row * columnCount + column] = std::move(cells_[row * oldColumns + column]);
      }
    }
    cells_ = std::move(cells);
  }
  rowHidden_.resize(rowCount, false);
  columnHidden_.resize(columnCount, false);
}

void ExportGrid::ClearCells() {
  for (QString& cell : cells_)
    cell.clear();
}

const QString& ExportGrid::Cell(std::size_t row, std::size_t column) const {
  // A static string lets the out-of-range case return a reference that does not dangle.
  static const QString empty;
  if (row >= RowCount() || column >= ColumnCount()) return empty;
  return cells_[row * ColumnCount() + column];
}

void ExportGrid::SetCell(std::size_t row, std::size_t column, QString text) {
  if (row >= RowCount() || column >= ColumnCount()) return;
  cells_[row * ColumnCount() + column] = std::move(text);
}

void ExportGrid::HideRow(std::size_t row) {
  if (row < RowCount()) rowHidden_[row] = true;
}

void ExportGrid::HideColumn(std::size_t column) {
  if (column < ColumnCount()) columnHidden_[column] = true;
}

void ExportGrid::UnhideAllRows() {
  std::fill(rowHidden_.begin(), rowHidden_.end(), false);
}

void ExportGrid::UnhideAllColumns() {
  std::fill(columnHidden_.begin(), columnHidden_.end(), false);
}

bool ExportGrid::IsRowHidden(std::size_t row) const {
  return row < RowCount() && rowHidden_[row];
}

bool ExportGrid::IsColumnHidden(std::size_t column) const {
  return column < ColumnCount() && columnHidden_[column];
}

std::vector<std::size_t> ExportGrid::VisibleColumns() const {
  std::vector<std::size_t> columns;
  for (std::size_t column = 0; column < ColumnCount(); ++column) {
    if (!columnHidden_[column]) columns.push_back(column);
  }
  return columns;
}

std::vector<std::size_t> ExportGrid::VisibleRows() const {
  std::vector<std::size_t> rows;
  rows.reserve(VisibleRowCount());
  for (std::size_t row = 0; row < RowCount(); ++row) {
    if (!rowHidden_[row]) rows.push_back(row);
  }
  return rows;
}

std::size_t ExportGrid::VisibleRowCount() const {
  return std::size_t(std::count(rowHidden_.begin(), rowHidden_.end(), false));
}

void FillExportGrid(ExportGrid& grid, const ExportLayout& layout, const ExportCaptions& captions,
                    std::span<const ExportRowValues> exportedRows) {
  ExportRowSpan rows(exportedRows);
  FillExportGrid(grid, layout, captions, rows);
}

void FillExportGrid(ExportGrid& grid, const ExportLayout& layout, const ExportCaptions& captions,
                    ExportRowSource& exportedRows) {
  // SetSize keeps the flags and texts of cells that remain, so a reused grid is reset first.
  // Otherwise rows hidden by an earlier layout would stay hidden, and old text could survive in
  // cell (0, 4), which is not written below.
  grid.UnhideAllRows();
  grid.UnhideAllColumns();
  grid.ClearCells();
  const std::size_t count = exportedRows.Count();
  grid.SetSize(1 + count, kExportGridColumns);

  grid.SetCell(0, 0, captions.Name);
  grid.SetCell(0, 1, captions.Location);
  grid.SetCell(0, 2, captions.Size);
  grid.SetCell(0, 3, captions.LastChanges);
  ExportRowValues values;
  for (std::size_t index = 0; index < count; ++index) {
    exportedRows.Read(index, values);
    // Grid row 0 belongs to the captions even when it gets hidden, so exported row 0 lands in grid
    // row 1 and an empty export still has one row.
    const std::size_t row = index + 1;
    // Moving the texts out is fine because Read replaces the contents of `values` for the next
    // row.
    grid.SetCell(row, 0, std::move(values.FileName));
    grid.SetCell(row, 1, std::move(values.Location));
    grid.SetCell(row, 2, std::move(values.SizeText));
    grid.SetCell(row, 3, std::move(values.LastChangeText));
    grid.SetCell(row, 4, std::move(values.FullPath));
  }

  if (!layout.ShowsHeader()) grid.HideRow(0);
  if (layout.FullPathsList) {
    for (std::size_t column : {3, 2, 1, 0})
      grid.HideColumn(column);
    return;
  }
  // With no column ticked, all five columns end up hidden, although the rows still count as
  // visible.
  grid.HideColumn(4);
  if (!layout.IncludesLastChanges) grid.HideColumn(3);
  if (!layout.IncludesSize) grid.HideColumn(2);
  if (!layout.IncludesLocation) grid.HideColumn(1);
  if (!layout.IncludesName) grid.HideColumn(0);
}

}  // namespace trawlix
