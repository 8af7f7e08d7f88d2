// The HTML export document.
#include "core/actions/HtmlExport.h"

#include <vector>

#include "core/actions/ExportFile.h"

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

// Counted in UTF-16 units, not bytes. The limit is tested after a whole row, so a chunk can grow
// past 32768 by the length of its last row.
constexpr qsizetype kChunkSize = 1 << 15;  // characters encoded at a time

// What EscapeHtmlText gives, appended to `out` a run of plain characters at a
// time instead of character by character.
void AppendEscapedHtml(QString& out, QStringView text) {
  // `run` marks the first character not yet copied to `out`; all between it and `p` is plain text
  // waiting for one append.
  const QChar* run = text.data();
  const QChar* const end = run + text.size();
  for (const QChar* p = run; p != end; ++p) {
    const char16_t c = p->unicode();
    if (c > u'>') continue;  // every character that needs a reference sorts below '>'
    QLatin1StringView reference;
    switch (c) {
      case u'&':
        reference = QLatin1StringView("&amp;");
        break;
      case u'<':
        reference = QLatin1StringView("&lt;");
        break;
      case u'>':
        reference = QLatin1StringView("&gt;");
        break;
      case u'"':
        reference = QLatin1StringView("&quot;");
        break;
      case u'\'':
        reference = QLatin1StringView("&#39;");
        break;
      case u'\r':
        reference = QLatin1StringView("&#13;");
        break;
      default:
        // Continues the loop, not the switch, so `run` stays put and this character (a digit or a
        // blank, say) joins the pending run.
        continue;
    }
    // For "a<b" this appends "a", then "&lt;", and leaves `run` at "b" for the append after the
    // loop. Two markup characters in a row give an append of length zero.
    out.append(run, p - run);
    out += reference;
    run = p + 1;
  }
  out.append(run, end - run);
}

// Maps a grid column index to its field, so the cases must keep the column order of the grid that
// supplied the indexes. Index 4 and anything above gives the full path. The reference points into
// `values` and holds only until that is changed or destroyed.
const QString& ValueOfColumn(const ExportRowValues& values, std::size_t column) {
  switch (column) {
    case 0:
      return values.FileName;
    case 1:
      return values.Location;
    case 2:
      return values.SizeText;
    case 3:
      return values.LastChangeText;
    default:
      return values.FullPath;
  }
}

// Appends without clearing `out`, so callers can gather many rows in one string. The markup must
// stay the same as in the grid version of WriteHtmlExport, which builds its rows itself.
void AppendRow(QString& out, const std::vector<std::size_t>& columns,
               const ExportRowValues& values) {
  out += QLatin1StringView("<tr>");
  for (std::size_t column : columns) {
    out += QLatin1StringView("<td>");
    AppendEscapedHtml(out, ValueOfColumn(values, column));
    out += QLatin1StringView("</td>");
  }
  out += QLatin1StringView("</tr>\r\n");
}

}  // namespace

QString EscapeHtmlText(const QString& text) {
  QString escaped;
  // The 8 extra characters are only a head start; the string grows when the references need more.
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

// Failure is reported through Open and Commit alone; the writes between them are not checked one
// by one here.
bool WriteHtmlExport(const ExportGrid& grid, const QString& path, QString* error) {
  ExportFile file(path);
  if (!file.Open(error)) return false;
  file.Write(kDocumentStart);
  const std::vector<std::size_t> columns = grid.VisibleColumns();
  QString line;
  for (std::size_t row = 0; row < grid.RowCount(); ++row) {
    // The header is row 0 of the grid, so a hidden header is skipped here like any other row.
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

bool WriteHtmlExport(ExportRowSource& exportedRows, const ExportLayout& layout,
                     const ExportCaptions& captions, const QString& path, QString* error) {
  // The header row and the shown columns come from a grid filled with no
  // rows, so they follow FillExportGrid's rules by construction.
  ExportGrid shape;
  ExportRowSpan noRows({});
  FillExportGrid(shape, layout, captions, noRows);
  const std::vector<std::size_t> columns = shape.VisibleColumns();

  ExportFile file(path);
  if (!file.Open(error)) return false;
  file.Write(kDocumentStart);
  QString chunk;
  chunk.reserve(kChunkSize + 1024);
  // Row 0 of the empty grid is its header row, so its hidden flag says whether the header is
  // shown.
  if (!shape.IsRowHidden(0)) {
    // The captions stand in the field order of ExportRowValues. The full path has no caption, so
    // its header cell is empty when that column is shown.
    ExportRowValues header{captions.Name, captions.Location, captions.Size, captions.LastChanges,
                           QString()};
    AppendRow(chunk, columns, header);
  }
  const std::size_t count = exportedRows.Count();
  // One object serves every row, so Read has to set all the fields; one left alone would carry
  // over the text of the row before.
  ExportRowValues values;
  for (std::size_t index = 0; index < count; ++index) {
    exportedRows.Read(index, values);
    AppendRow(chunk, columns, values);
    // Testing between rows means a chunk ends at a row end, so no surrogate pair is split across
    // two toUtf8 calls.
    if (chunk.size() >= kChunkSize) {
      file.Write(chunk.toUtf8());
      // Truncating keeps the allocated buffer for the next chunk.
      chunk.truncate(0);
    }
  }
  file.Write(chunk.toUtf8());
  file.Write(kDocumentEnd);
  return file.Commit(error);
}

// Settles the columns and the header once, so Start and every call of Rows agree on them. The
// layout and captions are not referred to afterwards.
HtmlExportPieces::HtmlExportPieces(const ExportLayout& layout, const ExportCaptions& captions)
    : header_{captions.Name, captions.Location, captions.Size, captions.LastChanges, QString()} {
  ExportGrid shape;
  ExportRowSpan noRows({});
  FillExportGrid(shape, layout, captions, noRows);
  columns_ = shape.VisibleColumns();
  headerShown_ = !shape.IsRowHidden(0);
}

QByteArray HtmlExportPieces::Start() const {
  QString header;
  if (headerShown_) AppendRow(header, columns_, header_);
  return QByteArray(kDocumentStart.data(), qsizetype(kDocumentStart.size())) + header.toUtf8();
}

// Changes no member, so it can be called for any number of runs; an empty run gives an empty
// array. The whole run is held in memory, so its length is the caller's to limit.
QByteArray HtmlExportPieces::Rows(ExportRowSource& rows) const {
  QString text;
  ExportRowValues values;
  for (std::size_t index = 0; index < rows.Count(); ++index) {
    rows.Read(index, values);
    AppendRow(text, columns_, values);
  }
  return text.toUtf8();
}

QByteArray HtmlExportPieces::End() {
  return QByteArray(kDocumentEnd.data(), qsizetype(kDocumentEnd.size()));
}

}  // namespace trawlix
