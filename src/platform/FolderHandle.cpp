/*
 * Owns one folder descriptor, closes it on destruction and hands it over on a move, leaving the
 * source closed. Children are opened relative to that descriptor, so a handle keeps working on its
 * folder even if the folder is renamed. A failed open yields a handle whose IsOpen is false, and
 * later calls on it report failure.
 */
#include "platform/FolderHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/RetryOpenAt.h"

namespace trawlix::platform {

namespace {
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;
}  // namespace

FolderHandle::~FolderHandle() {
  if (fd_ >= 0) ::close(fd_);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), entriesRead_(std::exchange(other.entriesRead_, false)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    entriesRead_ = std::exchange(other.entriesRead_, false);
  }
  return *this;
}

bool FolderHandle::RewindEntries() const {
  if (fd_ < 0) return false;
  // The first call only sets the flag, as a new descriptor already stands at the start; later
  // calls must seek, or the next read would continue where the last one stopped.
  if (entriesRead_ && ::lseek(fd_, 0, SEEK_SET) < 0) return false;
  entriesRead_ = true;
  return true;
}

FolderHandle FolderHandle::Open(const std::string& path) {
  return FolderHandle(RetryOpenAt(AT_FDCWD, path.empty() ? "." : path.c_str(), kFolderFlags));
}

FolderHandle FolderHandle::OpenChild(std::string_view name) const {
  if (fd_ < 0) return FolderHandle();
  return FolderHandle(RetryOpenAt(fd_, std::string(name).c_str(), kFolderFlags));
}

bool FolderHandle::Identify(std::uint64_t& device, std::uint64_t& inode) const {
  struct stat facts {};
  if (fd_ < 0 || ::fstat(fd_, &facts) != 0) return false;
  device = facts.st_dev;
  inode = facts.st_ino;
  return true;
}

}  // namespace trawlix::platform
