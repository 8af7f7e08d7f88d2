// Writes the export grid as an HTML document: one table holding exactly the
// cells that are not hidden, in grid order, as text (markup characters in file
// names are escaped), encoded as UTF-8 and declared so.
#pragma once

#include <QString>

#include "core/actions/ExportGrid.h"

namespace trawlix {

// The cell text as HTML character data: &, <, >, quotes and CR become
// references, everything else stays as it is.
QString EscapeHtmlText(const QString& text);

// Writes the document to `path`, replacing the file only when all of it was
// written. False (with the reason in `*error`) when it could not be written.
bool WriteHtmlExport(const ExportGrid& grid, const QString& path, QString* error = nullptr);

// Writes the same document as FillExportGrid followed by WriteHtmlExport, but
// row by row from `exportedRows`, so no grid of every cell is built.
bool WriteHtmlExport(ExportRowSource& exportedRows, const ExportLayout& layout,
                     const ExportCaptions& captions, const QString& path, QString* error = nullptr);

}  // namespace trawlix
