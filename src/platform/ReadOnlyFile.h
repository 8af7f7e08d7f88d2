// A regular file opened for reading by the content scan. Only regular files
// open: FIFOs, sockets, devices and folders are refused, so a scan never
// blocks and never consumes another program's data stream.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trawlix::platform {

class FolderHandle;
struct EntryStatus;

class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile();
  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Opens a file by path (relative paths against the current directory).
  static ReadOnlyFile Open(const std::string& path);
  // Opens the entry `name` of an open folder; symbolic links are followed.
  static ReadOnlyFile OpenAt(const FolderHandle& folder, std::string_view name);

  // Opens the entry `name` of `folder` without following a symbolic link and
  // describes it from the open descriptor, saving a look-up by name.
  // `described` tells whether `status` was filled (the open or the statx may
  // fail); the file is open only when the entry is a regular file.
  static ReadOnlyFile OpenDescribedAt(const FolderHandle& folder, std::string_view name,
                                      EntryStatus& status, bool& described);

  bool IsOpen() const { return fd_ >= 0; }
  // errno of a failed open; EINVAL when the entry is not a regular file.
  int Error() const { return error_; }
  // The size reported when the file was opened. Pseudo files (/proc, some of /sys)
  // report 0 although they have content, so treat 0 as "unknown".
  std::int64_t Size() const { return size_; }
  // The open descriptor (-1 when not open), for readers that take one; they
  // read with pread or seek back to the start, never past what Read expects.
  int Descriptor() const { return fd_; }

  // Fills `buffer` with up to `count` bytes, retrying interrupted and short
  // reads; fewer than `count` means end of file. A file is read up to the
  // size it had when opened: what is appended while it is read is left out. Answers -1 on a read
  // error (Error() then tells which).
  std::ptrdiff_t Read(void* buffer, std::size_t count);

 private:
  static ReadOnlyFile FromDescriptor(int fd);
  // Keeps `fd` when it is a regular file, closes it otherwise.
  void Adopt(int fd, mode_t mode, std::int64_t size);
  int fd_ = -1;
  int error_ = 0;
  std::int64_t size_ = 0;
  std::int64_t offset_ = 0;  // bytes read so far
};

}  // namespace trawlix::platform
