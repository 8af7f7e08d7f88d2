// Builders for the matches and row formats the found-files list tests (and
// the rows benchmarks) feed in: entries as the walk reports them and the
// packed local DOS time it records.
#pragma once

#include <cstdint>
#include <string>

#include "core/search/FoundFileRow.h"
#include "engine/SearchRec.h"

namespace trawlix::testing {

inline constexpr std::int64_t kKB = 1024;

// Joins texts by appending: GCC 12 warns (-Wrestrict, a known false alarm)
// on `"literal" + std::to_string(n)`.
template <typename... Parts>
std::string Cat(const Parts&... parts) {
  std::string text;
  (text.append(parts), ...);
  return text;
}  // the unit of the Size column

// Date in the high word, time in the low word, seconds halved.
inline std::int32_t PackedDosTime(int year, int month, int day, int hour, int minute, int second) {
  const std::uint32_t date =
      (std::uint32_t(year - 1980) << 9) | (std::uint32_t(month) << 5) | std::uint32_t(day);
  const std::uint32_t time =
      (std::uint32_t(hour) << 11) | (std::uint32_t(minute) << 5) | std::uint32_t(second / 2);
  return static_cast<std::int32_t>((date << 16) | time);
}

// A match with its size in both halves of the find data and, as the walk
// fills it, the low half in Size.
inline TSearchRec MatchEntry(const std::string& name, std::int64_t size, std::int32_t time = 0,
                             bool folder = false) {
  TSearchRec entry;
  entry.Name = name;
  entry.Attr = folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  entry.FindData.nFileSizeHigh = static_cast<std::uint32_t>(std::uint64_t(size) >> 32);
  entry.FindData.nFileSizeLow = static_cast<std::uint32_t>(size);
  entry.Size = entry.FindData.nFileSizeLow;
  entry.Time = time;
  return entry;
}

// The default row format with the extension column shown or not.
inline RowFormat FormatWithExtensionColumn(bool shown) {
  RowFormat format;
  format.ExtensionColumnShown = shown;
  return format;
}

}  // namespace trawlix::testing
