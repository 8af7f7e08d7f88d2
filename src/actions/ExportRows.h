// Turns found-files rows into the plain values the list text and the export
// grid read, through the list's own row accessors and column texts.
#pragma once

#include <span>
#include <vector>

#include "actions/ExportLayout.h"
#include "search/FoundFileList.h"
#include "search/FoundFileRow.h"

namespace trawlix {

// One row's name, location, size text, last-change text and full path as the
// list shows them in `format`.
ExportRowValues ExportValuesOf(const FoundFileRow& row, const RowFormat& format);

// The rows an export covers, in list order: all of them, or the selected ones
// (indexes in any order, duplicates and indexes past the end ignored) when the
// layout says "Selected Items".
std::vector<ExportRowValues> ExportedRowsOf(const FoundFileList& list,
                                            std::span<const std::size_t> selectedRows,
                                            const ExportLayout& layout);

}  // namespace trawlix
