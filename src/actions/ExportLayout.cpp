// List text for the clipboard and the plain-text export.
#include "actions/ExportLayout.h"

#include <algorithm>

#include "actions/ExportFile.h"

namespace trawlix {
namespace {

// Builds the export as CRLF-ended lines of TAB-separated fields, either as one string or written
// row by row to a file. Both ways share the same header and row helpers, so their lines match; the
// file alone gets an extra line end at its close. Rows are narrowed to the selection in a separate
// step beforehand.
const QString kLineEnd = QStringLiteral("\r\n");
constexpr QChar kFieldSeparator = u'\t';

// Appends the ticked fields separated by TAB (a TAB only between two present
// values) and no line end.
void AppendFields(QString& out, const ExportLayout& layout, const QString& name,
                  const QString& location, const QString& size, const QString& lastChanges) {
  // A flag, not a test for empty text, since `out` may already hold earlier lines. Empty values
  // still get their TAB: "a", "" and "5" give a, TAB, TAB, 5, which keeps the columns aligned.
  bool first = true;
  auto field = [&](bool ticked, const QString& value) {
    if (!ticked) return;
    if (!first) out += kFieldSeparator;
    out += value;
    first = false;
  };
  field(layout.IncludesName, name);
  field(layout.IncludesLocation, location);
  field(layout.IncludesSize, size);
  field(layout.IncludesLastChanges, lastChanges);
}

bool AnyColumnTicked(const ExportLayout& layout) {
  return layout.IncludesName || layout.IncludesLocation || layout.IncludesSize ||
         layout.IncludesLastChanges;
}

void AppendHeaderLine(QString& out, const ExportLayout& layout, const ExportCaptions& captions) {
  // Without the tick check, a layout with no columns would start with an empty line.
  if (!layout.ShowsHeader() || !AnyColumnTicked(layout)) return;
  AppendFields(out, layout, captions.Name, captions.Location, captions.Size, captions.LastChanges);
  out += kLineEnd;
}

void AppendRowLine(QString& out, const ExportLayout& layout, const ExportRowValues& row) {
  // Full paths ignore the column ticks. Nothing is put between the two parts, so Location must
  // bring its own trailing slash.
  if (layout.FullPathsList) {
    out += row.Location;
    out += row.FileName;
  } else {
    AppendFields(out, layout, row.FileName, row.Location, row.SizeText, row.LastChangeText);
  }
  out += kLineEnd;
}

}  // namespace

ExportCaptions CaptionsFromListColumns(const QStringList& columnCaptions,
                                       bool extensionColumnShown) {
  auto caption = [&](qsizetype index) { return columnCaptions.value(index); };
  // An extension column sits at index 1 and moves location, size and last change from 1, 2, 3 to
  // 2, 3, 4. value() gives an empty caption for an index past the end.
  const qsizetype first = extensionColumnShown ? 2 : 1;
  return {caption(0), caption(first), caption(first + 1), caption(first + 2)};
}

std::vector<ExportRowValues> ChooseExportedRows(std::span<const ExportRowValues> listRows,
                                                std::span<const std::size_t> selectedRows,
                                                const ExportLayout& layout) {
  if (!layout.SelectedItemsOnly) return {listRows.begin(), listRows.end()};
  // With four rows, a selection of 5, 2, 2 sorts and shrinks to 2, 5; the bounds check then drops
  // 5, leaving row 2.
  std::vector<std::size_t> indexes(selectedRows.begin(), selectedRows.end());
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  std::vector<ExportRowValues> rows;
  rows.reserve(indexes.size());
  for (std::size_t index : indexes) {
    if (index < listRows.size()) rows.push_back(listRows[index]);
  }
  return rows;
}

QString ListText(const ExportLayout& layout, const ExportCaptions& captions,
                 std::span<const ExportRowValues> exportedRows) {
  QString text;
  AppendHeaderLine(text, layout, captions);
  for (const ExportRowValues& row : exportedRows)
    AppendRowLine(text, layout, row);
  return text;
}

bool WriteListTextFile(const QString& path, const ExportLayout& layout,
                       const ExportCaptions& captions,
                       std::span<const ExportRowValues> exportedRows, QString* error) {
  ExportFile file(path);
  if (!file.Open(error)) return false;
  // One buffer is reused for each line, so the whole text is never held in memory as ListText
  // does.
  QString line;
  AppendHeaderLine(line, layout, captions);
  file.Write(line.toUtf8());
  for (const ExportRowValues& row : exportedRows) {
    line.clear();
    AppendRowLine(line, layout, row);
    file.Write(line.toUtf8());
  }
  file.Write(std::string_view("\r\n"));
  return file.Commit(error);
}

}  // namespace trawlix
