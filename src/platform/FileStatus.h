// What one directory entry is: the Windows-style attribute word, the size and
// the three time stamps, read with statx relative to an open folder. Symbolic
// links are followed for everything but the reparse-point bit; a link whose
// target is missing is described as the link itself.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string_view>

namespace trawlix::platform {

class FolderHandle;

struct EntryStatus {
  std::uint32_t attributes = 0;  // FILE_ATTRIBUTE_* bits
  std::uint64_t size = 0;
  // 100-nanosecond ticks since 1601-01-01 UTC.
  std::uint64_t creationTime = 0;  // birth time, or last-write time where none is recorded
  std::uint64_t lastWriteTime = 0;
  std::uint64_t lastAccessTime = 0;
  // Identity of the entry (of the link's target for a followed link).
  std::uint64_t device = 0;  // as st_dev
  std::uint64_t inode = 0;
  mode_t mode = 0;
};

// The facts the attribute word is made of, separated from the stat call so
// the mapping can be checked for every kind of file.
struct AttributeFacts {
  mode_t mode = 0;              // of the entry, links followed where they resolve
  bool isSymbolicLink = false;  // the entry itself is a link
  bool nameIsHidden = false;    // the name starts with "."
  std::uint64_t size = 0;
  std::uint64_t allocatedBytes = 0;
  bool isCompressed = false;
  bool isEncrypted = false;
};

std::uint32_t AttributesOf(const AttributeFacts& facts);

// Describes the entry `name` of `folder`. Answers false when the entry has
// vanished or cannot be examined.
bool ReadEntryStatus(const FolderHandle& folder, std::string_view name, EntryStatus& status);

// Describes the entry `name` from a descriptor opened on it without following
// links, as ReadEntryStatus would for that entry: one statx on the open file
// instead of a second look-up by name. Answers false when statx fails.
bool ReadOpenedEntryStatus(int fd, std::string_view name, EntryStatus& status);

// Whether the entry `name` of `folder` is a folder once links are followed;
// the cheap question the walk asks for entries without a reliable type.
bool IsFolderEntry(const FolderHandle& folder, std::string_view name);
// Whether the entry `name` of `folder` is itself a symbolic link; for entries
// whose directory type was not given.
bool IsSymbolicLinkEntry(const FolderHandle& folder, std::string_view name);

}  // namespace trawlix::platform
