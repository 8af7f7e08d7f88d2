// Writes the export grid as a binary .xls workbook (BIFF8 in a compound file):
// exactly the cells that are not hidden, packed from the first row and column,
// every cell as a Unicode text in the shared string table. A worksheet holds at
// most 65,536 rows, so longer lists go on in further worksheets; reading the
// worksheets in order gives every row once.
#pragma once

#include <QString>
#include <cstddef>

#include "core/actions/ExportGrid.h"

namespace trawlix {

inline constexpr std::size_t kRowsPerWorksheet = 65536;
// The longest cell text a workbook holds; longer texts are cut there.
inline constexpr qsizetype kMaximumXlsCellLength = 32767;

// "Trawlix" for the first worksheet, "Trawlix 2", "Trawlix 3", ... after it.
QString WorksheetName(std::size_t index);
// How many worksheets `visibleRows` rows take (at least one).
std::size_t WorksheetCount(std::size_t visibleRows);

// Writes the workbook to `path`, replacing the file only when all of it was
// written. The grid is read twice (once to lay the file out, once to write
// it) and never copied. False (with the reason in `*error`) on failure.
bool WriteXlsExport(const ExportGrid& grid, const QString& path, QString* error = nullptr);

}  // namespace trawlix
