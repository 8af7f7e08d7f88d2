// Directory reading with getdents64 on the folder's own descriptor: no
// DIR stream to allocate, no per-entry copies beyond the name arena.
#include "platform/DirectoryReader.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/FolderHandle.h"

namespace trawlix::platform {

namespace {

// The kernel's record; glibc does not declare it.
struct LinuxDirent64 {
  std::uint64_t d_ino;
  std::int64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

EntryType TypeOf(unsigned char d_type) {
  switch (d_type) {
    case DT_REG:
      return EntryType::Regular;
    case DT_DIR:
      return EntryType::Directory;
    case DT_LNK:
      return EntryType::SymbolicLink;
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK:
      return EntryType::Other;
    default:
      return EntryType::Unknown;
  }
}

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// One getdents64 call into `buffer`: the bytes read, 0 at the end, -1 on error.
long ReadRecords(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const long got = ::syscall(SYS_getdents64, fd, buffer, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

void AddRecords(const char* buffer, long size, DirectoryEntries& entries) {
  for (long pos = 0; pos < size;) {
    const auto* record = reinterpret_cast<const LinuxDirent64*>(buffer + pos);
    pos += record->d_reclen;
    if (IsDotOrDotDot(record->d_name)) continue;
    entries.Add(std::string_view(record->d_name), TypeOf(record->d_type));
  }
}

}  // namespace

void DirectoryEntries::Add(std::string_view name, EntryType type) {
  entries_.push_back(Entry{static_cast<std::uint32_t>(names_.size()),
                           static_cast<std::uint32_t>(name.size()), type});
  names_.append(name);
}

void DirectoryEntries::Clear() {
  names_.clear();
  entries_.clear();
}

bool ReadDirectory(const FolderHandle& folder, DirectoryEntries& entries) {
  entries.Clear();
  // Rewinding lets a folder handle be read more than once.
  if (!folder.RewindEntries()) return false;

  alignas(LinuxDirent64) char buffer[32 * 1024];
  bool readAnything = false;
  for (;;) {
    const long got = ReadRecords(folder.Native(), buffer, sizeof buffer);
    if (got < 0) return readAnything;
    if (got == 0) return true;
    readAnything = true;
    AddRecords(buffer, got, entries);
  }
}

DirectoryStream::DirectoryStream(const FolderHandle& folder) : fd_(folder.Native()) {
  failed_ = !folder.RewindEntries();
  ended_ = failed_;
}

bool DirectoryStream::Next(DirectoryEntries& entries) {
  entries.Clear();
  alignas(LinuxDirent64) char buffer[32 * 1024];
  while (!ended_ && entries.Empty()) {
    const long got = ReadRecords(fd_, buffer, sizeof buffer);
    if (got <= 0) {
      // A failure part way keeps what was read, as ReadDirectory does.
      failed_ = got < 0 && !readAnything_;
      ended_ = true;
      break;
    }
    readAnything_ = true;
    AddRecords(buffer, got, entries);
  }
  return !entries.Empty();
}

}  // namespace trawlix::platform
