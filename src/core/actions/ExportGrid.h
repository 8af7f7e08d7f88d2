// The export grid: a plain table of text cells with hidden rows and columns
// that the spreadsheet and HTML writers and the print renderer read, and
// FillExportGrid, which fills it from the exported rows and a layout. It knows
// nothing of widgets; the writers output exactly its cells that are not hidden.
#pragma once

#include <QString>
#include <cstddef>
#include <span>
#include <vector>

#include "core/actions/ExportLayout.h"

namespace trawlix {

class ExportGrid {
 public:
  std::size_t RowCount() const { return rowHidden_.size(); }
  std::size_t ColumnCount() const { return columnHidden_.size(); }
  // Resizes the grid; cells inside both the old and the new size keep their
  // text, new cells are empty and new rows and columns are shown.
  void SetSize(std::size_t rowCount, std::size_t columnCount);
  // Empties every cell, keeping the size and what is hidden.
  void ClearCells();

  // Cells outside the grid read as empty and ignore writes.
  const QString& Cell(std::size_t row, std::size_t column) const;
  void SetCell(std::size_t row, std::size_t column, QString text);

  void HideRow(std::size_t row);
  void HideColumn(std::size_t column);
  void UnhideAllRows();
  void UnhideAllColumns();
  bool IsRowHidden(std::size_t row) const;
  bool IsColumnHidden(std::size_t column) const;

  // The shown columns and rows, in grid order.
  std::vector<std::size_t> VisibleColumns() const;
  std::vector<std::size_t> VisibleRows() const;
  std::size_t VisibleRowCount() const;

 private:
  std::vector<QString> cells_;  // row after row
  std::vector<bool> rowHidden_;
  std::vector<bool> columnHidden_;
};

// The grid's five columns: the four list columns and the full path, which
// only the "Full Paths list" layout shows.
inline constexpr std::size_t kExportGridColumns = 5;

// Fills `grid` anew: a header row of the captions (the fifth cell empty), then
// one row per exported row with name, location, size text, last-change text
// and full path; hides the header unless the layout shows one, and the
// columns the layout leaves out.
void FillExportGrid(ExportGrid& grid, const ExportLayout& layout, const ExportCaptions& captions,
                    std::span<const ExportRowValues> exportedRows);
void FillExportGrid(ExportGrid& grid, const ExportLayout& layout, const ExportCaptions& captions,
                    ExportRowSource& exportedRows);

}  // namespace trawlix
