// Found-files rows as export values.
#include "actions/ExportRows.h"

#include <algorithm>

namespace trawlix {

// Converts list rows to plain export values, using the list's own format so that texts match what
// it shows. The selection is resolved before conversion, so unselected rows are never formatted.
ExportRowValues ExportValuesOf(const FoundFileRow& row, const RowFormat& format) {
  return {RowFileName(row), Location(row), SizeText(row, format), DateText(row, format),
          RowFullPath(row)};
}

std::vector<ExportRowValues> ExportedRowsOf(const FoundFileList& list,
                                            std::span<const std::size_t> selectedRows,
                                            const ExportLayout& layout) {
  std::vector<ExportRowValues> rows;
  if (!layout.SelectedItemsOnly) {
    rows.reserve(list.Count());
    for (const FoundFileRow& row : list.Rows())
      rows.push_back(ExportValuesOf(row, list.Format()));
    return rows;
  }
  // Follows the same selection rule as ChooseExportedRows, which filters rows already converted; a
  // change to one belongs in both. An empty selection gives no rows, not all of them.
  std::vector<std::size_t> indexes(selectedRows.begin(), selectedRows.end());
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  rows.reserve(indexes.size());
  for (std::size_t index : indexes) {
    if (index < list.Count()) rows.push_back(ExportValuesOf(list.Row(index), list.Format()));
  }
  return rows;
}

}  // namespace trawlix
