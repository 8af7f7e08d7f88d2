// List text for the clipboard and the plain-text export.
#include "core/actions/ExportLayout.h"

#include <algorithm>

#include "core/actions/ExportFile.h"

namespace trawlix {
namespace {

// Builds tab-separated lines from a layout, captions and a row source, either as one string or as
// a UTF-8 file. Both outputs use the same header and row helpers, so their lines agree; the file
// adds a final line end. Rows are read one by one into a reused ExportRowValues, and the span
// overloads only wrap their rows in an ExportRowSpan. The string version reserves memory from an
// early estimate, while the file version passes chunks to ExportFile and learns of write errors at
// Commit.
const QString kLineEnd = QStringLiteral("\r\n");
constexpr QChar kFieldSeparator = u'\t';
constexpr std::size_t kRowsToEstimateFrom = 1024;
constexpr qsizetype kTextChunkSize = 1 << 15;  // characters

// Appends the ticked fields separated by TAB (a TAB only between two present
// values) and no line end.
void AppendFields(QString& out, const ExportLayout& layout, const QString& name,
                  const QString& location, const QString& size, const QString& lastChanges) {
  // Tracks whether a field was already written, not whether it had text: a ticked but empty value
  // still gets its TAB, so later fields stay in their columns. With only name and size ticked, the
  // line is name, TAB, size.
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
  // Without a ticked column there is no header line at all, whereas AppendRowLine still writes a
  // bare line end for each row.
  if (!layout.ShowsHeader() || !AnyColumnTicked(layout)) return;
  AppendFields(out, layout, captions.Name, captions.Location, captions.Size, captions.LastChanges);
  out += kLineEnd;
}

void AppendRowLine(QString& out, const ExportLayout& layout, const ExportRowValues& row) {
  if (layout.FullPathsList) {
    // Location already ends with the separator, so joining the two gives the full path.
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
  // QStringList::value returns an empty string for an index past the end, so a short caption list
  // needs no check here.
  auto caption = [&](qsizetype index) { return columnCaptions.value(index); };
  const qsizetype first = extensionColumnShown ? 2 : 1;
  return {caption(0), caption(first), caption(first + 1), caption(first + 2)};
}

std::vector<ExportRowValues> ChooseExportedRows(std::span<const ExportRowValues> listRows,
                                                std::span<const std::size_t> selectedRows,
                                                const ExportLayout& layout) {
  if (!layout.SelectedItemsOnly) return {listRows.begin(), listRows.end()};
  // Sorting restores list order and puts duplicates side by side for std::unique: a selection of
  // 4, 1, 4 becomes 1, 4.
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
  ExportRowSpan rows(exportedRows);
  return ListText(layout, captions, rows);
}

QString ListText(const ExportLayout& layout, const ExportCaptions& captions,
                 ExportRowSource& exportedRows) {
  QString text;
  AppendHeaderLine(text, layout, captions);
  const qsizetype headerSize = text.size();
  const std::size_t count = exportedRows.Count();
  ExportRowValues values;
  for (std::size_t index = 0; index < count; ++index) {
    // Once the first lines show the typical length, the whole text is reserved
    // at once (with some room), instead of growing it step by step.
    if (index == kRowsToEstimateFrom && count > 2 * kRowsToEstimateFrom) {
      // For example, 10000 rows with 102400 characters after the first 1024 give 100 per row; the
      // remaining 8976 rows then reserve 100 * 1.125 * 8976 = 1009800 characters, plus 64, beyond
      // the present text.
      const double perRow = double(text.size() - headerSize) / double(index);
      text.reserve(text.size() + qsizetype(perRow * 1.125 * double(count - index)) + 64);
    }
    exportedRows.Read(index, values);
    AppendRowLine(text, layout, values);
  }
  // Gives memory back when the estimate was too generous: a text of 1600000 characters may keep up
  // to 100000 spare ones.
  if (text.capacity() - text.size() > text.size() / 16) text.squeeze();
  return text;
}

bool WriteListTextFile(const QString& path, const ExportLayout& layout,
                       const ExportCaptions& captions,
                       std::span<const ExportRowValues> exportedRows, QString* error) {
  ExportRowSpan rows(exportedRows);
  return WriteListTextFile(path, layout, captions, rows, error);
}

bool WriteListTextFile(const QString& path, const ExportLayout& layout,
                       const ExportCaptions& captions, ExportRowSource& exportedRows,
                       QString* error) {
  ExportFile file(path);
  if (!file.Open(error)) return false;
  // Lines are encoded a chunk at a time: one conversion per line would cost
  // an allocation per row.
  QString chunk;
  // The size is checked after a line is added, so a chunk can pass the limit by part of a line;
  // the extra 1024 characters take that up without reallocating for ordinary lines.
  chunk.reserve(kTextChunkSize + 1024);
  AppendHeaderLine(chunk, layout, captions);
  const std::size_t count = exportedRows.Count();
  ExportRowValues values;
  for (std::size_t index = 0; index < count; ++index) {
    exportedRows.Read(index, values);
    AppendRowLine(chunk, layout, values);
    if (chunk.size() >= kTextChunkSize) {
      // Chunks end at a line end, so the conversion to UTF-8 cannot split a surrogate pair between
      // two calls.
      file.Write(chunk.toUtf8());
      // truncate(0) keeps the allocated storage for the next chunk, which clear() would release.
      chunk.truncate(0);
    }
  }
  chunk += kLineEnd;
  file.Write(chunk.toUtf8());
  return file.Commit(error);
}

}  // namespace trawlix
