// The layout the user picks before a list copy or export (which rows, which
// columns, a header or not) and the list text built from it for the clipboard
// and the plain-text file. The grid for the spreadsheet, HTML and print
// outputs is filled in ExportGrid.h.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <span>
#include <vector>

namespace trawlix {

// What the commands pass to the layout dialog: which output follows it.
enum class ExportKind {
  ekClipboard = 0,
  ekTextFile = 1,
  ekExcelFile = 2,
  ekHtmlFile = 3,
  ekPrintLayout = 4
};

// The layout dialog's choices when the user confirms it. The defaults are the
// dialog's state at start-up.
struct ExportLayout {
  bool SelectedItemsOnly = false;     // RB_SelectedItems (else RB_AllItems)
  bool FullPathsList = false;         // RB_FullPath (else RB_SelectedCols)
  bool IncludesName = true;           // CB_ColName
  bool IncludesLocation = true;       // CB_ColPath
  bool IncludesSize = true;           // CB_ColSize
  bool IncludesLastChanges = true;    // CB_ColChanges
  bool IncludesColumnHeaders = true;  // CB_ColumnHeaders

  // The header line or row is written only for chosen columns.
  bool ShowsHeader() const { return !FullPathsList && IncludesColumnHeaders; }
};

// The found-files list's captions of the four exportable columns.
struct ExportCaptions {
  QString Name;
  QString Location;
  QString Size;
  QString LastChanges;
};

// Picks the four captions from the list's column captions (left to right):
// Name is column 0; Location, Size and Last changes are columns 2, 3, 4 when
// the extension column is shown and 1, 2, 3 otherwise. Missing columns give
// empty captions.
ExportCaptions CaptionsFromListColumns(const QStringList& columnCaptions,
                                       bool extensionColumnShown);

// One list row's values as every export reads them.
struct ExportRowValues {
  QString FileName;        // RowFileName: the name with its extension
  QString Location;        // the folder, ending with the separator
  QString SizeText;        // as the Size column shows it
  QString LastChangeText;  // as the Last changes column shows it
  QString FullPath;        // RowFullPath
};

// The exported rows, handed to the writers one at a time in list order, so
// that a writer that streams never needs every row's values at once.
class ExportRowSource {
 public:
  virtual ~ExportRowSource() = default;
  virtual std::size_t Count() const = 0;
  // Puts the values of exported row `index` (below Count()) into `values`,
  // replacing what it held.
  virtual void Read(std::size_t index, ExportRowValues& values) = 0;
};

// Rows whose values are already at hand.
class ExportRowSpan final : public ExportRowSource {
 public:
  explicit ExportRowSpan(std::span<const ExportRowValues> rows) : rows_(rows) {}
  std::size_t Count() const override { return rows_.size(); }
  void Read(std::size_t index, ExportRowValues& values) override { values = rows_[index]; }

 private:
  std::span<const ExportRowValues> rows_;
};

// The rows an export covers, in list order: every row, or only the selected
// ones when "Selected Items" is chosen. `selectedRows` are indexes into
// `listRows`, in any order; indexes outside the list are ignored.
std::vector<ExportRowValues> ChooseExportedRows(std::span<const ExportRowValues> listRows,
                                                std::span<const std::size_t> selectedRows,
                                                const ExportLayout& layout);

// The clipboard text: an optional header line of the ticked columns'
// captions, then one line per exported row (the full path alone, or the
// ticked values in the order name, location, size, last changes), fields
// separated by TAB and every line ended with CR LF.
QString ListText(const ExportLayout& layout, const ExportCaptions& captions,
                 std::span<const ExportRowValues> exportedRows);
QString ListText(const ExportLayout& layout, const ExportCaptions& captions,
                 ExportRowSource& exportedRows);

// Writes ListText followed by one more CR LF as UTF-8 without a byte-order
// mark, line by line so that a long list is never held twice. The file is
// replaced only when everything was written; otherwise it keeps its old
// content and `*error` (when given) says why.
bool WriteListTextFile(const QString& path, const ExportLayout& layout,
                       const ExportCaptions& captions,
                       std::span<const ExportRowValues> exportedRows, QString* error = nullptr);
bool WriteListTextFile(const QString& path, const ExportLayout& layout,
                       const ExportCaptions& captions, ExportRowSource& exportedRows,
                       QString* error = nullptr);

}  // namespace trawlix
