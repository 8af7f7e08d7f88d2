// Opening and reading regular files for the content scan.
#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/FileStatus.h"
#include "platform/FolderHandle.h"
#include "platform/RetryOpenAt.h"

namespace trawlix::platform {

namespace {
// Non-blocking so that opening a FIFO never waits for a writer; it is then
// refused by the type check before anything is read.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
}  // namespace

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      error_(other.error_),
      size_(other.size_),
      offset_(other.offset_) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
    size_ = other.size_;
    offset_ = other.offset_;
  }
  return *this;
}

ReadOnlyFile ReadOnlyFile::FromDescriptor(int fd) {
  ReadOnlyFile file;
  if (fd < 0) {
    file.error_ = errno;
    return file;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    file.error_ = errno;
    ::close(fd);
    return file;
  }
  file.Adopt(fd, status.st_mode, static_cast<std::int64_t>(status.st_size));
  return file;
}

void ReadOnlyFile::Adopt(int fd, mode_t mode, std::int64_t size) {
  if (!S_ISREG(mode)) {
    error_ = S_ISDIR(mode) ? EISDIR : EINVAL;
    ::close(fd);
    return;
  }
  fd_ = fd;
  size_ = size;
  // Worth a system call only where the kernel's default read-ahead is short.
  if (size_ >= (std::int64_t{1} << 20)) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

ReadOnlyFile ReadOnlyFile::Open(const std::string& path) {
  return FromDescriptor(RetryOpenAt(AT_FDCWD, path.c_str(), kOpenFlags));
}

ReadOnlyFile ReadOnlyFile::OpenAt(const FolderHandle& folder, std::string_view name) {
  if (!folder.IsOpen()) {
    ReadOnlyFile file;
    file.error_ = EBADF;
    return file;
  }
  return FromDescriptor(RetryOpenAt(folder.Native(), std::string(name).c_str(), kOpenFlags));
}

ReadOnlyFile ReadOnlyFile::OpenDescribedAt(const FolderHandle& folder, std::string_view name,
                                           EntryStatus& status, bool& described) {
  described = false;
  ReadOnlyFile file;
  if (!folder.IsOpen() || name.empty()) {
    file.error_ = EBADF;
    return file;
  }
  // Not following links means the descriptor is the entry itself, so its
  // details are those a look-up by name without following would give.
  const int fd = RetryOpenAt(folder.Native(), std::string(name).c_str(), kOpenFlags | O_NOFOLLOW);
  if (fd < 0) {
    file.error_ = errno;
    return file;
  }
  if (!ReadOpenedEntryStatus(fd, name, status)) {
    file.error_ = errno;
    ::close(fd);
    return file;
  }
  described = true;
  file.Adopt(fd, status.mode, static_cast<std::int64_t>(status.size));
  return file;
}

std::ptrdiff_t ReadOnlyFile::Read(void* buffer, std::size_t count) {
  if (fd_ < 0) {
    error_ = EBADF;
    return -1;
  }
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  // Pseudo files hand out their content in pieces, so a short read is not
  // the end; only a read of 0 bytes is, or reaching the size the file had
  // when it was opened, which saves that last read on every file.
  while (done < count && (size_ <= 0 || offset_ < size_)) {
    std::size_t wanted = count - done;
    if (size_ > 0) wanted = std::min(wanted, static_cast<std::size_t>(size_ - offset_));
    const ssize_t got = ::read(fd_, out + done, wanted);
    if (got < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
    offset_ += got;
  }
  return static_cast<std::ptrdiff_t>(done);
}

}  // namespace trawlix::platform
