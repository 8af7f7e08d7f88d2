// The HTML export document.
#include "actions/HtmlExport.h"

#include "actions/ExportFile.h"

namespace trawlix {
namespace {

// Cells keep runs of blanks and leading blanks visible, as names may have
// them; the parser's data is the same either way.
constexpr std::string_view kDocumentStart =
    "<!DOCTYPE html>\r\n"
    "<html>\r\n"
    "<head>\r\n"
    "<meta charset=\"utf-8\">\r\n"
    "<title>Trawlix</title>\r\n"
    "<style>table{border-collapse:collapse}td{border:1px solid #c0c0c0;padding:1px "
    "4px;white-space:pre}</style>\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "<table>\r\n";
constexpr std::string_view kDocumentEnd =
    "</table>\r\n"
    "</body>\r\n"
    "</html>\r\n";

}  // namespace

QString EscapeHtmlText(const QString& text) {
  QString escaped;
  escaped.reserve(text.size() + 8);
  for (QChar c : text) {
    switch (c.unicode()) {
      case u'&':
        escaped += QStringLiteral("&amp;");
        break;
      case u'<':
        escaped += QStringLiteral("&lt;");
        break;
      case u'>':
        escaped += QStringLiteral("&gt;");
        break;
      case u'"':
        escaped += QStringLiteral("&quot;");
        break;
      case u'\'':
        escaped += QStringLiteral("&#39;");
        break;
      // A raw CR would reach the reader as LF (input line ends are normalised).
      case u'\r':
        escaped += QStringLiteral("&#13;");
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

bool WriteHtmlExport(const ExportGrid& grid, const QString& path, QString* error) {
  ExportFile file(path);
  if (!file.Open(error)) return false;
  file.Write(kDocumentStart);
  const std::vector<std::size_t> columns = grid.VisibleColumns();
  QString line;
  for (std::size_t row = 0; row < grid.RowCount(); ++row) {
    if (grid.IsRowHidden(row)) continue;
    line = QStringLiteral("<tr>");
    for (std::size_t column : columns) {
      line += QStringLiteral("<td>");
      line += EscapeHtmlText(grid.Cell(row, column));
      line += QStringLiteral("</td>");
    }
    line += QStringLiteral("</tr>\r\n");
    file.Write(line.toUtf8());
  }
  file.Write(kDocumentEnd);
  return file.Commit(error);
}

}  // namespace trawlix
