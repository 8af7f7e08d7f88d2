// Row container, match queue and sorting of the found-files list. SortRows
// computes one key per row and sorts an index permutation, so that no text is
// formatted or parsed inside the comparison.
#include "core/search/FoundFileList.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/FileNameParts.h"
#include "platform/FileTimes.h"

namespace trawlix {

namespace {

// The list's column index with the Ext column counted even when it is hidden:
// 0 Name, 1 Ext, 2 Location, 3 Size, 4 Last changes.
int LogicalColumn(int sortColumn, const RowFormat& format) {
  return (!format.ExtensionColumnShown && sortColumn > 0) ? sortColumn + 1 : sortColumn;
}

template <typename Unit>
std::uint32_t FoldAsciiCase(Unit unit) {
  const auto value = static_cast<std::uint32_t>(unit);
  return (value >= 'a' && value <= 'z') ? value - ('a' - 'A') : value;
}

template <typename UnitA, typename UnitB>
int CompareUnits(const UnitA* a, std::size_t sizeA, const UnitB* b, std::size_t sizeB) {
  const std::size_t common = std::min(sizeA, sizeB);
  for (std::size_t i = 0; i < common; ++i) {
    const std::uint32_t left = FoldAsciiCase(a[i]);
    const std::uint32_t right = FoldAsciiCase(b[i]);
    if (left != right) return left < right ? -1 : 1;
  }
  return sizeA == sizeB ? 0 : (sizeA < sizeB ? -1 : 1);
}

int Sign(double difference) {
  return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

int CurrentYear() {
  return QDate::currentDate().year();
}

// A column text for sorting: pure ASCII bytes are compared where they lie in
// the row (their UTF-16 units equal the bytes); anything else is decoded once.
struct TextKey {
  // The first sixteen folded ASCII units, big-endian and padded with zeros,
  // so that most comparisons end here without touching the row.
  std::uint64_t Prefix = 0;
  std::uint64_t Prefix2 = 0;
  const char* Bytes = nullptr;
  std::uint32_t Size = 0;
  std::int32_t Decoded = -1;  // index into the decoded texts, -1 for ASCII bytes
};

// Eight folded ASCII units from `from` on, big-endian, padded with zeros.
std::uint64_t FoldedPrefix(std::string_view ascii, std::size_t from) {
  std::uint64_t prefix = 0;
  for (std::size_t i = from; i < from + 8; ++i)
    prefix = (prefix << 8) | (i < ascii.size() ? FoldAsciiCase(ascii[i]) : 0u);
  return prefix;
}

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

class TextKeys {
 public:
  explicit TextKeys(std::size_t count) { keys_.resize(count); }

  // `bytes` must outlive the keys and, when ASCII, must compare like the text;
  // `decode` gives the text otherwise (or when `bytesStandForText` is false).
  template <typename Decode>
  void Set(std::size_t index, std::string_view bytes, Decode decode,
           bool bytesStandForText = true) {
    TextKey& key = keys_[index];
    if (bytesStandForText && IsAscii(bytes)) {
      key.Prefix = FoldedPrefix(bytes, 0);
      key.Prefix2 = FoldedPrefix(bytes, 8);
      key.Bytes = bytes.data();
      key.Size = static_cast<std::uint32_t>(bytes.size());
    } else {
      key.Decoded = static_cast<std::int32_t>(decoded_.size());
      decoded_.push_back(decode());
    }
  }

  bool IsDecoded(std::size_t index) const { return keys_[index].Decoded >= 0; }
  std::uint64_t Prefix(std::size_t index) const { return keys_[index].Prefix; }
  std::uint64_t Prefix2(std::size_t index) const { return keys_[index].Prefix2; }
  bool FitsPrefix(std::size_t index) const { return keys_[index].Size <= 16; }

  int Compare(std::size_t a, std::size_t b) const {
    const TextKey& left = keys_[a];
    const TextKey& right = keys_[b];
    if (left.Decoded < 0 && right.Decoded < 0) {
      // Names hold no zero byte, so the zero padding sorts a shorter text first.
      if (left.Prefix != right.Prefix) return left.Prefix < right.Prefix ? -1 : 1;
      if (left.Prefix2 != right.Prefix2) return left.Prefix2 < right.Prefix2 ? -1 : 1;
      return CompareUnits(reinterpret_cast<const unsigned char*>(left.Bytes), left.Size,
                          reinterpret_cast<const unsigned char*>(right.Bytes), right.Size);
    }
    if (left.Decoded >= 0 && right.Decoded >= 0)
      return CompareUnits(Units(left), UnitCount(left), Units(right), UnitCount(right));
    if (left.Decoded < 0)
      return CompareUnits(reinterpret_cast<const unsigned char*>(left.Bytes), left.Size,
                          Units(right), UnitCount(right));
    return CompareUnits(Units(left), UnitCount(left),
                        reinterpret_cast<const unsigned char*>(right.Bytes), right.Size);
  }

 private:
  const char16_t* Units(const TextKey& key) const {
    return reinterpret_cast<const char16_t*>(decoded_[key.Decoded].utf16());
  }
  std::size_t UnitCount(const TextKey& key) const {
    return static_cast<std::size_t>(decoded_[key.Decoded].size());
  }

  std::vector<TextKey> keys_;
  std::vector<QString> decoded_;
};

std::string_view CaptionBytes(const FoundFileRow& row, const RowFormat& format) {
  std::string_view name(row.Name);
  if (format.ExtensionColumnShown && !row.IsFolder) name = platform::NameWithoutExtension(name);
  return name;
}

// The extension's bytes when they are ASCII and short enough to be shown
// whole: lower-casing them and then folding ASCII case gives the raw bytes'
// fold, so they can stand for the Ext text.
std::string_view ExtensionBytes(const FoundFileRow& row, const RowFormat& format) {
  if (!format.ExtensionColumnShown || row.IsFolder) return {};
  return platform::ExtensionOf(row.Name);
}

using Order = std::vector<std::uint32_t>;

template <typename Compare>
void SortOrder(Order& order, bool descending, Compare compare) {
  if (descending)
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return compare(b, a) < 0; });
  else
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
}

// A row's key stored beside its index, so that most comparisons of the sort
// touch no memory outside the array being sorted.
template <typename Key>
struct Keyed {
  Key key;
  std::uint32_t index;
};

template <typename Key, typename Compare>
void SortKeyed(Order& order, bool descending, std::vector<Keyed<Key>>& entries, Compare compare) {
  using Entry = Keyed<Key>;
  if (descending)
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return compare(b, a) < 0; });
  else
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return compare(a, b) < 0; });
  for (std::size_t i = 0; i < entries.size(); ++i)
    order[i] = entries[i].index;
}

void SortByText(Order& order, bool descending, const TextKeys& keys) {
  // The inline key is the ASCII prefix; a decoded text is marked by the top
  // bit, which no ASCII prefix has.
  constexpr std::uint64_t kDecoded = std::uint64_t(1) << 63;
  constexpr std::uint64_t kWhole = std::uint64_t(1) << 63;  // in the second word
  struct Prefixes {
    std::uint64_t first;
    std::uint64_t second;
  };
  std::vector<Keyed<Prefixes>> entries(order.size());
  for (std::uint32_t i = 0; i < entries.size(); ++i)
    entries[i] = {keys.IsDecoded(i) ? Prefixes{kDecoded, 0}
                                    : Prefixes{keys.Prefix(i),
                                               keys.Prefix2(i) | (keys.FitsPrefix(i) ? kWhole : 0)},
                  i};
  SortKeyed(order, descending, entries, [&](const auto& a, const auto& b) {
    if (((a.key.first | b.key.first) & kDecoded) == 0) {
      if (a.key.first != b.key.first) return a.key.first < b.key.first ? -1 : 1;
      const std::uint64_t secondA = a.key.second & ~kWhole;
      const std::uint64_t secondB = b.key.second & ~kWhole;
      if (secondA != secondB) return secondA < secondB ? -1 : 1;
      // Equal prefixes that hold both texts whole: equal texts.
      if ((a.key.second & b.key.second & kWhole) != 0) return 0;
    }
    return keys.Compare(a.index, b.index);
  });
}

template <typename Value>
void SortByValue(Order& order, bool descending, const std::vector<Value>& values) {
  std::vector<Keyed<Value>> entries(order.size());
  for (std::uint32_t i = 0; i < entries.size(); ++i)
    entries[i] = {values[i], i};
  SortKeyed(order, descending, entries, [](const auto& a, const auto& b) {
    return a.key == b.key ? 0 : (a.key < b.key ? -1 : 1);
  });
}

// Distinct folders ranked by their texts, so that rows compare two integers.
std::vector<std::uint32_t> LocationRanks(const std::vector<FoundFileRow>& rows) {
  std::unordered_map<const FoundFolder*, std::uint32_t> rankOf;
  std::vector<const FoundFolder*> folders;
  for (const FoundFileRow& row : rows)
    if (rankOf.emplace(row.Folder.get(), 0).second) folders.push_back(row.Folder.get());
  auto textOf = [](const FoundFolder* folder) { return folder ? folder->Text : QString(); };
  std::stable_sort(folders.begin(), folders.end(), [&](const FoundFolder* a, const FoundFolder* b) {
    return CompareTextAsciiCase(textOf(a), textOf(b)) < 0;
  });
  std::uint32_t rank = 0;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    // Two raw folders may decode to the same text; they must compare equal.
    if (i > 0 && CompareTextAsciiCase(textOf(folders[i - 1]), textOf(folders[i])) != 0) ++rank;
    rankOf[folders[i]] = rank;
  }
  std::vector<std::uint32_t> ranks(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    ranks[i] = rankOf[rows[i].Folder.get()];
  return ranks;
}

std::vector<std::int64_t> SizeValues(const std::vector<FoundFileRow>& rows,
                                     const RowFormat& format) {
  const std::int64_t folderValue =
      SizeValue(format.FolderWord, format.FolderWord, format.ThousandsSeparator);
  std::vector<std::int64_t> values(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    values[i] = rows[i].IsFolder ? folderValue
                                 : SizeValue(KBText(rows[i].Size, format.ThousandsSeparator),
                                             format.FolderWord, format.ThousandsSeparator);
  return values;
}

// Whether the shown date texts of all rows read back, with `readFormats`, as
// the very instants their packed times name; then the packed times, whose
// bits run from year down to seconds, order the rows exactly like the texts
// read back. A date text is made of a part that depends only on the date and
// a part that depends only on the time of day, so every distinct date and
// every distinct time of day present is tried once (about 46,000 of each at
// most, however many rows), and a spread sample of whole rows besides.
bool DatesReadBackAsPackedTimes(const std::vector<FoundFileRow>& rows, const RowFormat& format,
                                const TFormatSettings& readFormats, int year) {
  if (rows.empty()) return false;
  // Distinct times two seconds apart stay apart with any rounding of the
  // reader well below a second.
  constexpr double kTolerance = 0.25 / 86400.0;
  auto readsBack = [&](std::uint32_t packed) {
    const double instant = platform::DosDateTimeToDateTime(static_cast<std::int32_t>(packed));
    if (instant == 0) return false;
    const QString text =
        PackedDateTimeText(static_cast<std::int32_t>(packed), format.DateTimeFormats);
    const auto value = StrToDateTime(text, readFormats, year);
    return value && std::abs(*value - instant) <= kTolerance;
  };
  std::vector<bool> dates(1 << 16), times(1 << 16);
  for (const FoundFileRow& row : rows) {
    const auto packed = static_cast<std::uint32_t>(row.Time);
    dates[packed >> 16] = true;
    times[packed & 0xFFFF] = true;
  }
  const auto first = static_cast<std::uint32_t>(rows.front().Time);
  const std::uint32_t someDate = first >> 16;
  const std::uint32_t someTime = first & 0xFFFF;
  for (std::uint32_t half = 0; half < (1u << 16); ++half) {
    if (dates[half]) {
      if (!readsBack(half << 16 | someTime)) return false;
      // At midnight the text is the date alone.
      if (times[0] && someTime != 0 && !readsBack(half << 16)) return false;
    }
    if (times[half] && !readsBack(someDate << 16 | half)) return false;
  }
  constexpr std::size_t kSamples = 4096;
  const std::size_t step = std::max<std::size_t>(1, rows.size() / kSamples);
  for (std::size_t i = 0; i < rows.size(); i += step)
    if (!readsBack(static_cast<std::uint32_t>(rows[i].Time))) return false;
  return true;
}

// Dates are the shown texts read back; rows share stamps often enough that each
// distinct packed time is formatted and read once. The texts themselves are
// kept only when some of them do not read, since only then are they compared.
void SortByDate(Order& order, bool descending, const std::vector<FoundFileRow>& rows,
                const RowFormat& format, const TFormatSettings& readFormats) {
  const int year = CurrentYear();
  if (DatesReadBackAsPackedTimes(rows, format, readFormats, year)) {
    std::vector<std::uint32_t> packed(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
      packed[i] = static_cast<std::uint32_t>(rows[i].Time);
    SortByValue(order, descending, packed);
    return;
  }
  std::unordered_map<std::int32_t, std::uint32_t> keyOf;
  keyOf.reserve(rows.size());
  std::vector<std::int32_t> times;  // the distinct packed times
  std::vector<std::optional<TDateTime>> values;
  std::vector<std::uint32_t> rowKey(rows.size());
  bool allRead = true;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto [it, isNew] = keyOf.emplace(rows[i].Time, static_cast<std::uint32_t>(times.size()));
    if (isNew) {
      times.push_back(rows[i].Time);
      values.push_back(StrToDateTime(DateText(rows[i], format), readFormats, year));
      allRead = allRead && values.back().has_value();
    }
    rowKey[i] = it->second;
  }
  if (allRead) {
    std::vector<TDateTime> rowValues(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
      rowValues[i] = *values[rowKey[i]];
    SortByValue(order, descending, rowValues);
    return;
  }
  std::vector<QString> texts(times.size());
  for (std::size_t key = 0; key < times.size(); ++key)
    texts[key] = PackedDateTimeText(times[key], format.DateTimeFormats);
  SortOrder(order, descending, [&](std::uint32_t a, std::uint32_t b) {
    const std::uint32_t left = rowKey[a];
    const std::uint32_t right = rowKey[b];
    if (values[left] && values[right]) return Sign(*values[left] - *values[right]);
    return CompareTextAsciiCase(texts[left], texts[right]);
  });
}

}  // namespace

int CompareTextAsciiCase(const QString& a, const QString& b) {
  return CompareUnits(
      reinterpret_cast<const char16_t*>(a.utf16()), static_cast<std::size_t>(a.size()),
      reinterpret_cast<const char16_t*>(b.utf16()), static_cast<std::size_t>(b.size()));
}

bool ClickColumn(SortState& state, int column, bool searchRunning) {
  if (searchRunning) return false;
  if (column == state.SortColumn) {
    state.SortDescending = !state.SortDescending;
  } else {
    state.SortColumn = column;
    state.SortDescending = false;
  }
  return true;
}

int LV_FoundFilesCompare(const FoundFileRow& a, const FoundFileRow& b, const SortState& state,
                         const RowFormat& format, const TFormatSettings& readFormats,
                         bool searchRunning) {
  if (searchRunning) return 0;
  int result = 0;
  switch (LogicalColumn(state.SortColumn, format)) {
    case 0:
      result = CompareTextAsciiCase(Caption(a, format), Caption(b, format));
      break;
    case 1:
    case 2:
      result = CompareTextAsciiCase(ColumnText(a, format, state.SortColumn),
                                    ColumnText(b, format, state.SortColumn));
      break;
    case 3: {
      const auto valueA =
          SizeValue(SizeText(a, format), format.FolderWord, format.ThousandsSeparator);
      const auto valueB =
          SizeValue(SizeText(b, format), format.FolderWord, format.ThousandsSeparator);
      result = valueA == valueB ? 0 : (valueA > valueB ? 1 : -1);
      break;
    }
    case 4: {
      const QString textA = DateText(a, format);
      const QString textB = DateText(b, format);
      const auto dateA = StrToDateTime(textA, readFormats, CurrentYear());
      const auto dateB = StrToDateTime(textB, readFormats, CurrentYear());
      result = (dateA && dateB) ? Sign(*dateA - *dateB) : CompareTextAsciiCase(textA, textB);
      break;
    }
    default:
      break;
  }
  return state.SortDescending ? -result : result;
}

std::vector<std::uint32_t> SortedOrder(const std::vector<FoundFileRow>& rows,
                                       const SortState& state, const RowFormat& format,
                                       const TFormatSettings& readFormats) {
  Order order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = static_cast<std::uint32_t>(i);
  const int column = LogicalColumn(state.SortColumn, format);
  if (column < 0 || column > 4 || rows.size() < 2) return order;
  const bool descending = state.SortDescending;
  switch (column) {
    case 0: {
      TextKeys keys(rows.size());
      for (std::size_t i = 0; i < rows.size(); ++i)
        keys.Set(i, CaptionBytes(rows[i], format), [&] { return Caption(rows[i], format); });
      SortByText(order, descending, keys);
      break;
    }
    case 1: {
      TextKeys keys(rows.size());
      for (std::size_t i = 0; i < rows.size(); ++i) {
        // An extension longer than the shown 255 characters is cut in the text.
        const std::string_view bytes = ExtensionBytes(rows[i], format);
        keys.Set(
            i, bytes, [&] { return Extension(rows[i], format); }, bytes.size() <= 255);
      }
      SortByText(order, descending, keys);
      break;
    }
    case 2:
      SortByValue(order, descending, LocationRanks(rows));
      break;
    case 3:
      SortByValue(order, descending, SizeValues(rows, format));
      break;
    case 4:
      SortByDate(order, descending, rows, format, readFormats);
      break;
  }
  return order;
}

void SortRows(std::vector<FoundFileRow>& rows, const SortState& state, const RowFormat& format,
              const TFormatSettings& readFormats) {
  const int column = LogicalColumn(state.SortColumn, format);
  if (column < 0 || column > 4 || rows.size() < 2) return;
  const Order order = SortedOrder(rows, state, format, readFormats);
  std::vector<FoundFileRow> sorted;
  sorted.reserve(rows.size());
  for (std::uint32_t index : order)
    sorted.push_back(std::move(rows[index]));
  rows = std::move(sorted);
}

FoundFolderRef FolderTable::Intern(const std::string& rawFolder) {
  if (last_ && last_->Raw == rawFolder) return last_;
  auto [it, isNew] = folders_.try_emplace(rawFolder);
  if (isNew) it->second = MakeFoundFolder(rawFolder);
  last_ = it->second;
  return last_;
}

void FolderTable::Clear() {
  folders_.clear();
  last_.reset();
}

FoundFileList::FoundFileList(RowFormat format) : format_(std::move(format)) {}

void FoundFileList::Clear(RowFormat format) {
  Clear();
  format_ = std::move(format);
}

void FoundFileList::Clear() {
  rows_.clear();
  folders_.Clear();
  sort_ = SortState{};
}

void FoundFileList::Append(const std::string& folder, const TSearchRec& entry) {
  rows_.push_back(MakeFoundFileRow(folders_.Intern(folder), entry));
}

void FoundFileList::AppendRows(std::vector<FoundFileRow>&& rows) {
  for (FoundFileRow& row : rows)
    rows_.push_back(std::move(row));
  rows.clear();
}

void FoundFileList::RemoveRows(std::vector<std::size_t> indexes) {
  std::sort(indexes.begin(), indexes.end());
  std::size_t next = 0;  // position in `indexes`
  std::size_t kept = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    while (next < indexes.size() && indexes[next] < i)
      ++next;
    if (next < indexes.size() && indexes[next] == i) continue;
    if (kept != i) rows_[kept] = std::move(rows_[i]);
    ++kept;
  }
  rows_.truncate(kept);
}

void FoundFileList::RenameRow(std::size_t index, const std::string& newRawName) {
  if (index < rows_.size()) rows_[index].Name = newRawName;
}

bool FoundFileList::ClickColumn(int column, bool searchRunning,
                                const TFormatSettings& readFormats) {
  if (!trawlix::ClickColumn(sort_, column, searchRunning)) return false;
  std::vector<FoundFileRow> rows = rows_.TakeAll();
  SortRows(rows, sort_, format_, readFormats);
  for (FoundFileRow& row : rows)
    rows_.push_back(std::move(row));
  return true;
}

bool FoundFileList::ClickColumn(int column, bool searchRunning, const TFormatSettings& readFormats,
                                std::vector<std::uint32_t>& previousIndexes) {
  previousIndexes.clear();
  if (!trawlix::ClickColumn(sort_, column, searchRunning)) return false;
  std::vector<FoundFileRow> rows = rows_.TakeAll();
  previousIndexes = SortedOrder(rows, sort_, format_, readFormats);
  for (std::uint32_t index : previousIndexes)
    rows_.push_back(std::move(rows[index]));
  return true;
}

bool FoundFileList::ClickColumn(int column, bool searchRunning) {
  return ClickColumn(column, searchRunning, CurrentFormatSettings());
}

void MatchRowQueue::Push(const std::string& folder, const TSearchRec& entry) {
  std::lock_guard lock(mutex_);
  pending_.push_back(MakeFoundFileRow(folders_.Intern(folder), entry));
}

std::vector<FoundFileRow> MatchRowQueue::TakeRows() {
  std::lock_guard lock(mutex_);
  std::vector<FoundFileRow> rows;
  rows.swap(pending_);
  return rows;
}

std::size_t MatchRowQueue::PendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void MatchRowQueue::Clear() {
  std::lock_guard lock(mutex_);
  pending_.clear();
  folders_.Clear();
}

}  // namespace trawlix
