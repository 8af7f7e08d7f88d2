// Found-files rows as export values.
#include "core/actions/ExportRows.h"

#include <algorithm>

namespace trawlix {

// Converts found-files rows to export values, either one at a time through ExportedListRows or all
// at once through ExportedRowsOf, which simply drains such a source into a vector. The source
// settles its set of rows in the constructor: the whole list, or a sorted selection without
// duplicates or indexes past the end. Count and Read then depend on that set still matching the
// list.
ExportRowValues ExportValuesOf(const FoundFileRow& row, const RowFormat& format) {
  return {RowFileName(row), Location(row), SizeText(row, format), DateText(row, format),
          RowFullPath(row)};
}

ExportedListRows::ExportedListRows(const FoundFileList& list,
                                   std::span<const std::size_t> selectedRows,
                                   const ExportLayout& layout)
    : list_(list), allRows_(!layout.SelectedItemsOnly), texts_(list.Format()) {
  // When all rows go out, indexes_ stays empty and Read uses its index directly as the list index.
  if (allRows_) return;
  indexes_.assign(selectedRows.begin(), selectedRows.end());
  std::sort(indexes_.begin(), indexes_.end());
  indexes_.erase(std::unique(indexes_.begin(), indexes_.end()), indexes_.end());
  // The indexes are sorted, so those past the end form one tail: with 5 rows, 1, 3, 5, 9 is cut to
  // 1, 3. Read does no range check of its own and relies on this.
  const auto pastEnd = std::lower_bound(indexes_.begin(), indexes_.end(), list.Count());
  indexes_.erase(pastEnd, indexes_.end());
}

std::size_t ExportedListRows::Count() const {
  return allRows_ ? list_.Count() : indexes_.size();
}

void ExportedListRows::Read(std::size_t index, ExportRowValues& values) {
  const FoundFileRow& row = list_.Row(allRows_ ? index : indexes_[index]);
  values.FileName = RowFileName(row);
  values.Location = Location(row);  // shared with every row of the folder
  values.SizeText = texts_.SizeText(row);
  values.LastChangeText = texts_.DateText(row);
  // Built in one allocation of the exact size.
  values.FullPath.reserve(values.Location.size() + values.FileName.size());
  // Drops the previous row's path but keeps the storage just reserved, which clear() would give
  // up.
  values.FullPath.resize(0);
  values.FullPath += values.Location;
  values.FullPath += values.FileName;
}

std::vector<ExportRowValues> ExportedRowsOf(const FoundFileList& list,
                                            std::span<const std::size_t> selectedRows,
                                            const ExportLayout& layout) {
  ExportedListRows source(list, selectedRows, layout);
  std::vector<ExportRowValues> rows(source.Count());
  for (std::size_t index = 0; index < rows.size(); ++index)
    source.Read(index, rows[index]);
  return rows;
}

}  // namespace trawlix
