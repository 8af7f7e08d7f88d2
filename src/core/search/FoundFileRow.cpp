// Column texts and paths of a found-files row, computed from the compact row
// and the list's RowFormat.
#include "core/search/FoundFileRow.h"

#include <QLocale>
#include <algorithm>

#include "core/text/Translate.h"
#include "platform/FileNameParts.h"
#include "platform/FileTimes.h"

namespace trawlix {

namespace {

// Extension texts are cut to this many characters, as the list always did.
constexpr int kMaxExtensionLength = 255;

QString Decode(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Folders are never split: with the extension column shown, a folder called "photos.old" keeps its
// whole name in the name column and has an empty extension. Caption and Extension both decide
// through this test, so a name loses its ending in one column only when the other shows it.
bool SplitsExtension(const FoundFileRow& row, const RowFormat& format) {
  return format.ExtensionColumnShown && !row.IsFolder;
}

}  // namespace

// Nothing adds a separator when RowFullPath and RowRawFullPath join folder and name, so rawFolder
// has to end with "/" already.
FoundFolderRef MakeFoundFolder(const std::string& rawFolder) {
  auto folder = std::make_shared<FoundFolder>();
  folder->Raw = rawFolder;
  folder->Text = Decode(rawFolder);
  return folder;
}

RowFormat CurrentRowFormat(bool extensionColumnShown) {
  RowFormat format;
  format.ExtensionColumnShown = extensionColumnShown;
  format.FolderWord = Translate(QStringLiteral("Folder"));
  format.ThousandsSeparator = QLocale::system().groupSeparator();
  format.DateTimeFormats = CurrentFormatSettings();
  return format;
}

FoundFileRow MakeFoundFileRow(FoundFolderRef folder, const TSearchRec& entry) {
  FoundFileRow row;
  row.Folder = std::move(folder);
  row.Name = entry.Name;
  row.IsFolder = (entry.Attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
  row.Size = row.IsFolder ? 0 : entry.FullSize();
  row.Time = entry.Time;
  return row;
}

QString Caption(const FoundFileRow& row, const RowFormat& format) {
  if (SplitsExtension(row, format)) {
    return Decode(platform::NameWithoutExtension(row.Name));
  }
  return Decode(row.Name);
}

QString Extension(const FoundFileRow& row, const RowFormat& format) {
  if (!SplitsExtension(row, format)) return {};
  QString extension = Decode(platform::ExtensionOf(row.Name));
  if (extension.size() > kMaxExtensionLength) {
    extension.truncate(kMaxExtensionLength);
    // The limit counts UTF-16 units, so the cut can fall inside a surrogate pair; the text then
    // ends up with 254 units.
    if (extension.back().isHighSurrogate()) extension.chop(1);  // never half a character
  }
  return extension.toLower();
}

QString Location(const FoundFileRow& row) {
  return row.Folder ? row.Folder->Text : QString();
}

QString SizeText(const FoundFileRow& row, const RowFormat& format) {
  // The flag decides, not the stored 0, so an empty file still reads "0 KB".
  if (row.IsFolder) return format.FolderWord;
  return KBText(row.Size, format.ThousandsSeparator);
}

QString DateText(const FoundFileRow& row, const RowFormat& format) {
  return PackedDateTimeText(row.Time, format.DateTimeFormats);
}

int ColumnCount(const RowFormat& format) {
  return format.ExtensionColumnShown ? 5 : 4;
}

QString ColumnText(const FoundFileRow& row, const RowFormat& format, int column) {
  // The cases below number the columns as if the extension were shown. When it is hidden, 1, 2 and
  // 3 become 2, 3 and 4, and a request for 4 becomes 5 and gives an empty text.
  if (!format.ExtensionColumnShown && column > 0) ++column;
  switch (column) {
    case 0:
      return Caption(row, format);
    case 1:
      return Extension(row, format);
    case 2:
      return Location(row);
    case 3:
      return SizeText(row, format);
    case 4:
      return DateText(row, format);
    default:
      return {};
  }
}

QString RowFileName(const FoundFileRow& row) {
  return Decode(row.Name);
}

QString RowFullPath(const FoundFileRow& row) {
  return Location(row) + RowFileName(row);
}

// The reference points into the row, so it lasts only as long as the row and its name stay
// unchanged.
const std::string& RowRawFileName(const FoundFileRow& row) {
  return row.Name;
}

std::string RowRawFullPath(const FoundFileRow& row) {
  // Joined from the raw bytes, because a name that is not valid UTF-8 would come back from
  // decoding with U+FFFD in it and no longer match the file.
  return row.Folder ? row.Folder->Raw + row.Name : row.Name;
}

QByteArray RowFullPathBytes(const FoundFileRow& row) {
  const std::string path = RowRawFullPath(row);
  return QByteArray(path.data(), static_cast<qsizetype>(path.size()));
}

bool IsFolderRow(const FoundFileRow& row) {
  return row.IsFolder;
}

QString KBText(std::int64_t size, const QString& thousandsSeparator) {
  // Rounded up in unsigned arithmetic, so the largest sizes cannot overflow.
  const std::uint64_t bytes = static_cast<std::uint64_t>(size);
  // 0 bytes give 0, 1 and 1024 give 1, 1025 gives 2.
  const std::uint64_t kilobytes = bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
  QString text = QString::number(kilobytes) + QStringLiteral(" KB");
  // Positions count from the end, where " KB" and three digits take six characters. With ",",
  // "1234567 KB" becomes "1234,567 KB", now 11 long, and the next line makes it "1,234,567 KB";
  // "999 KB" stays as it is.
  if (text.size() > 6) text.insert(text.size() - 6, thousandsSeparator);
  if (text.size() > 10) text.insert(text.size() - 10, thousandsSeparator);
  return text;
}

std::int64_t SizeValue(const QString& sizeText, const QString& folderWord,
                       const QString& thousandsSeparator) {
  QString number = sizeText.chopped(std::min<qsizetype>(3, sizeText.size()));
  // A separator becomes a digit instead of vanishing: "1,234 KB" sorts as 10234, still above "999
  // KB" at 999.
  if (!thousandsSeparator.isEmpty()) number.replace(thousandsSeparator, QStringLiteral("0"));
  // The folder word has lost its last three characters too, so only its beginning is compared:
  // "Folder" arrives as "Fol". A text of three characters or fewer leaves nothing and also gives
  // -1, which covers a short folder word.
  if (number == folderWord.left(number.size())) return -1;
  bool isNumber = false;
  const qlonglong value = number.toLongLong(&isNumber);
  return isNumber ? value : 0;
}

QString PackedDateTimeText(std::int32_t packedTime, const TFormatSettings& formats) {
  const double value = platform::DosDateTimeToDateTime(packedTime);
  if (value == 0) return {};  // no DOS date-time lies on 30 December 1899
  return FormatDateTime(QStringLiteral("c"), value, formats);
}

namespace {

// KBText without its intermediate strings: the same two insertions, made in a
// buffer on the stack, and one allocation for the result.
QString FastKBText(std::int64_t size, std::uint64_t kilobytes, const QString& thousandsSeparator) {
  constexpr qsizetype kLongestSeparator = 8;
  const qsizetype separatorSize = thousandsSeparator.size();
  // A longer separator would overrun the buffer, which has room for the digits (20 at most), " KB"
  // and two separators of eight units.
  if (separatorSize > kLongestSeparator) return KBText(size, thousandsSeparator);
  char16_t text[24 + 3 + 2 * kLongestSeparator];
  qsizetype length = 0;
  // Digits come out last first, hence the reverse below; testing at the end lets 0 still write one
  // digit.
  do {
    text[length++] = char16_t(u'0' + kilobytes % 10);
    kilobytes /= 10;
  } while (kilobytes != 0);
  std::reverse(text, text + length);
  for (char16_t c : u" KB")
    if (c != 0) text[length++] = c;
  auto insert = [&](qsizetype position) {
    // The tail moves right over itself, so it is copied from its end; copying from the front would
    // overwrite units not yet moved.
    std::copy_backward(text + position, text + length, text + length + separatorSize);
    std::copy_n(reinterpret_cast<const char16_t*>(thousandsSeparator.utf16()), separatorSize,
                text + position);
    length += separatorSize;
  };
  if (length > 6) insert(length - 6);
  if (length > 10) insert(length - 10);
  return QString(reinterpret_cast<const QChar*>(text), length);
}

// Spreads neighbouring sizes over the slots.
std::size_t SlotOf(std::uint64_t key, std::size_t slotCount) {
  // The product wraps around in unsigned arithmetic; its top 24 bits pick the slot.
  return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 40) % slotCount;
}

}  // namespace

RowTextCache::RowTextCache(const RowFormat& format)
    : format_(format), sizes_(std::make_unique<SizeSlot[]>(kSizeSlots)) {}

const QString& RowTextCache::SizeText(const FoundFileRow& row) {
  if (row.IsFolder) return format_.FolderWord;
  // KBText depends only on the size rounded up to whole KB.
  const std::uint64_t bytes = static_cast<std::uint64_t>(row.Size);
  const std::uint64_t kilobytes = bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
  SizeSlot& slot = sizes_[SlotOf(kilobytes, kSizeSlots)];
  // Different sizes can fall into one slot, so the stored count is compared and the newer text
  // replaces the older. `filled` is needed because an unused slot also holds count 0 and would
  // answer a zero size with an empty text.
  if (!slot.filled || slot.kilobytes != kilobytes) {
    slot.kilobytes = kilobytes;
    slot.filled = true;
    slot.text = FastKBText(row.Size, kilobytes, format_.ThousandsSeparator);
  }
  return slot.text;
}

const QString& RowTextCache::DateText(const FoundFileRow& row) {
  const auto known = dates_.find(row.Time);
  if (known != dates_.end()) return known->second;
  // At 65,536 dates the whole map is dropped before the new one goes in, which ends references
  // handed out earlier. The lookup comes first, so a known date never causes this.
  if (dates_.size() >= kMaximumDates) dates_.clear();
  return dates_.emplace(row.Time, PackedDateTimeText(row.Time, format_.DateTimeFormats))
      .first->second;
}

}  // namespace trawlix
