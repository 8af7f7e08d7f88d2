// Turns found-files rows into the plain values the list text and the export
// grid read, through the list's own row accessors and column texts.
#pragma once

#include <span>
#include <vector>

#include "core/actions/ExportLayout.h"
#include "core/search/FoundFileList.h"
#include "core/search/FoundFileRow.h"

namespace trawlix {

// One row's name, location, size text, last-change text and full path as the
// list shows them in `format`.
ExportRowValues ExportValuesOf(const FoundFileRow& row, const RowFormat& format);

// The rows an export covers, read straight from the list one at a time: all of
// them, or the selected ones (indexes in any order, duplicates and indexes
// past the end ignored) when the layout says "Selected Items". Values are
// those of ExportValuesOf; rows with the same folder, size or time share one
// text. The list must neither change nor go away while this reads it.
class ExportedListRows final : public ExportRowSource {
 public:
  ExportedListRows(const FoundFileList& list, std::span<const std::size_t> selectedRows,
                   const ExportLayout& layout);

  std::size_t Count() const override;
  void Read(std::size_t index, ExportRowValues& values) override;

 private:
  const FoundFileList& list_;
  bool allRows_;
  std::vector<std::size_t> indexes_;  // list indexes when only the selected rows go out
  RowTextCache texts_;
};

// The rows an export covers, in list order, with every value held at once.
// Writers that take an ExportRowSource read ExportedListRows instead and need
// far less memory.
std::vector<ExportRowValues> ExportedRowsOf(const FoundFileList& list,
                                            std::span<const std::size_t> selectedRows,
                                            const ExportLayout& layout);

}  // namespace trawlix
