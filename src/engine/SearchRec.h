// The directory entry the walk hands to the tests and to OnFileMatch, and the
// record of test results that travels with every match. Shapes follow the
// Windows find data so that rows, logs and exports read them the same way on
// every platform; names and folders are raw bytes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/DateTimeValue.h"

namespace trawlix {

// 100-nanosecond ticks since 1 January 1601 UTC, as a FILETIME holds them.
using TFileTime = std::uint64_t;

// Windows attribute bits; platform/FileStatus.h maps file kinds onto them.
enum : std::uint32_t {
  FILE_ATTRIBUTE_READONLY = 0x01,
  FILE_ATTRIBUTE_HIDDEN = 0x02,
  FILE_ATTRIBUTE_SYSTEM = 0x04,
  FILE_ATTRIBUTE_DIRECTORY = 0x10,
  FILE_ATTRIBUTE_ARCHIVE = 0x20,
  FILE_ATTRIBUTE_TEMPORARY = 0x100,
  FILE_ATTRIBUTE_SPARSE_FILE = 0x200,
  FILE_ATTRIBUTE_REPARSE_POINT = 0x400,
  FILE_ATTRIBUTE_COMPRESSED = 0x800,
  FILE_ATTRIBUTE_OFFLINE = 0x1000,
  FILE_ATTRIBUTE_ENCRYPTED = 0x4000,
};

struct TWin32FindData {
  std::uint32_t dwFileAttributes = 0;
  TFileTime ftCreationTime = 0;
  TFileTime ftLastAccessTime = 0;
  TFileTime ftLastWriteTime = 0;
  std::uint32_t nFileSizeHigh = 0;
  std::uint32_t nFileSizeLow = 0;
  std::string cFileName;  // raw bytes, same as TSearchRec::Name
};

struct TSearchRec {
  std::string Name;        // raw bytes of the entry's name
  std::uint32_t Attr = 0;  // full attribute word
  std::uint32_t Size = 0;  // low 32 bits of the size
  std::int32_t Time = 0;   // last-write time, local, packed DOS date-time
  TWin32FindData FindData;

  std::int64_t FullSize() const {
    return static_cast<std::int64_t>((std::uint64_t{FindData.nFileSizeHigh} << 32) |
                                     FindData.nFileSizeLow);
  }
};

struct TMatchInfo {
  bool AttrMatched = false;
  std::uint32_t Attr = 0;
  bool AttrExMatched = false;
  std::uint32_t AttrEx = 0;
  bool SizeMatched = false;
  std::uint32_t Size = 0;
  bool TimeStampMatched = false;
  TDateTime TimeStamp = 0;
  bool NotExcluded = false;
  bool ContentMatched = false;
  std::int32_t ContentPosition = 0;
  // A regular expression that runs on whole files searched only the start
  // of this one: it is longer than the limit such a search reads.
  bool ContentCapped = false;
};

}  // namespace trawlix
