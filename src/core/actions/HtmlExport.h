// Writes the export grid as an HTML document: one table holding exactly the
// cells that are not hidden, in grid order, as text (markup characters in file
// names are escaped), encoded as UTF-8 and declared so.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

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

// The same document in three parts, for a writer that sends rows as they are
// found: Start (with the header row when shown), Rows for any run of rows,
// End. Start, Rows of every row and End together are that document.
class HtmlExportPieces {
 public:
  HtmlExportPieces(const ExportLayout& layout, const ExportCaptions& captions);
  QByteArray Start() const;
  QByteArray Rows(ExportRowSource& rows) const;
  static QByteArray End();

 private:
  std::vector<std::size_t> columns_;
  bool headerShown_ = false;
  ExportRowValues header_;
};

}  // namespace trawlix
