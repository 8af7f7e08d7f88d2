// One row of the found-files list: the compact record kept per match (raw
// folder and name bytes, size, packed time, folder flag) and the functions that
// give its column texts and its paths. Sorting and the row container live in
// FoundFileList.h.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/text/DateTimeFormat.h"
#include "engine/SearchRec.h"

namespace trawlix {

// A folder that matches were found in, shared by all its rows: the raw bytes
// (ending with "/") for file operations and the decoded text for display.
struct FoundFolder {
  std::string Raw;
  QString Text;
};
using FoundFolderRef = std::shared_ptr<const FoundFolder>;

// Builds a shared folder record; invalid UTF-8 shows as U+FFFD in Text.
FoundFolderRef MakeFoundFolder(const std::string& rawFolder);

// The list keeps only what the texts are computed from, so that a million rows
// stay small (about 64 bytes plus the name when it exceeds 15 bytes).
struct FoundFileRow {
  FoundFolderRef Folder;
  std::string Name;       // raw bytes of the entry's name
  std::int64_t Size = 0;  // bytes; 0 for folders
  std::int32_t Time = 0;  // last-write time, local, packed DOS date-time
  bool IsFolder = false;  // the entry carried the directory attribute
};

// How rows turn into texts. The list holds one for its lifetime (taken when
// the search starts), so the texts stay as they were shown even when the
// settings change later.
struct RowFormat {
  bool ExtensionColumnShown = false;                 // CB_Extensions
  QString FolderWord = QStringLiteral("Folder");     // translated "Folder"
  QString ThousandsSeparator = QStringLiteral(",");  // the locale's
  TFormatSettings DateTimeFormats;                   // short date and long time for DateText
};

// The format of the running program: translated "Folder", the system locale's
// group separator and the current date and time formats.
RowFormat CurrentRowFormat(bool extensionColumnShown);

// A match turned into a row. `folder` is the engine's folder (ending "/").
FoundFileRow MakeFoundFileRow(FoundFolderRef folder, const TSearchRec& entry);

// Column texts.
QString Caption(const FoundFileRow& row, const RowFormat& format);
QString Extension(const FoundFileRow& row, const RowFormat& format);  // empty when hidden
QString Location(const FoundFileRow& row);
QString SizeText(const FoundFileRow& row, const RowFormat& format);
QString DateText(const FoundFileRow& row, const RowFormat& format);

// The text of column `column` as the list shows it (0 Name, then Ext when
// shown, Location, Size, Last changes); empty for other columns.
QString ColumnText(const FoundFileRow& row, const RowFormat& format, int column);
// The number of columns: 5 with the extension column, 4 without.
int ColumnCount(const RowFormat& format);

// The entry's own name and full path, decoded for display and export. These
// always name the real file: the extension column's lower-case copy is never
// put back into a name, because on a case-sensitive file system
// "Archive.TAR.gz" would be a different file from "Archive.TAR.GZ".
QString RowFileName(const FoundFileRow& row);
QString RowFullPath(const FoundFileRow& row);
// The same as raw bytes, for every file operation (open, copy, rename, delete).
const std::string& RowRawFileName(const FoundFileRow& row);
std::string RowRawFullPath(const FoundFileRow& row);
QByteArray RowFullPathBytes(const FoundFileRow& row);
bool IsFolderRow(const FoundFileRow& row);

// Size in whole KB rounded up, with the thousands separator three digits
// before " KB" and again six digits before it: "1,234 KB", "123,456,789 KB",
// "1234,567,890 KB".
QString KBText(std::int64_t size, const QString& thousandsSeparator);
// The sort value of a size text: -1 for the folder word, the number with
// every separator read as "0" otherwise, 0 when it is not a number. 64-bit, so
// sizes beyond 2 TB keep their order.
std::int64_t SizeValue(const QString& sizeText, const QString& folderWord,
                       const QString& thousandsSeparator);

// Date and time text of a packed DOS date-time in `formats` (short date, blank,
// long time; the date alone at midnight); empty when it names no date.
QString PackedDateTimeText(std::int32_t packedTime, const TFormatSettings& formats);

// The Size and Last changes texts of many rows in one format, for exports and
// other passes over a whole list. Rows with the same packed time share one
// QString, formatted once: a million rows usually hold far fewer distinct
// times, and formatting a date is the costly part of a row. Recent sizes are
// shared the same way. The memory stays bounded whatever the list holds.
class RowTextCache {
 public:
  // `format` must outlive the cache.
  explicit RowTextCache(const RowFormat& format);

  // The same texts as SizeText and DateText; the reference is valid until the
  // next call (copy it to keep it: QString copies share the text).
  const QString& SizeText(const FoundFileRow& row);
  const QString& DateText(const FoundFileRow& row);

 private:
  struct SizeSlot {
    std::uint64_t kilobytes = 0;
    bool filled = false;
    QString text;
  };
  static constexpr std::size_t kSizeSlots = 4096;
  static constexpr std::size_t kMaximumDates = 1 << 16;

  const RowFormat& format_;
  std::unique_ptr<SizeSlot[]> sizes_;
  std::unordered_map<std::int32_t, QString> dates_;
};

}  // namespace trawlix
