// Whole-file writes that either replace a file completely or leave it as it
// was, and an advisory lock that serialises read-modify-write cycles between
// processes. Reading, parsing and formats are left to the callers.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace trawlix::platform {

// The file a write to `path` should replace: the end of a chain of symbolic
// links, so that a linked file stays linked instead of being replaced by a
// copy; a dangling link is replaced itself.
std::string ResolveTarget(const std::string& path);
// A path's folder ("." when it names none, "/" at the root) and last name.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// Replaces the file at `path` with `contents`: the bytes go to a temporary
// file in the same folder, are flushed to the disk and renamed over the
// target, so a crash or a full disk never leaves half a file. An existing
// target keeps its permission bits (and, where allowed, its owner); a new
// file gets `newFileMode` less the umask. A symbolic link is followed and its
// target replaced. On failure the old file is untouched, the temporary file
// is removed, and the errno value is stored in `*error` when given. A device
// or FIFO is written in place (a rename would destroy the node); a FIFO with
// no reader fails with ENXIO rather than blocking.
bool WriteFileAtomically(const std::string& path, std::string_view contents,
                         mode_t newFileMode = 0666, int* error = nullptr);

// Gives the open replacement `fd` of a file the permission bits, owner and
// group of the file it replaces (`old`), so that root rewriting a user's file
// leaves it the user's. A change of owner the process may not make is left
// out; false (errno set) only when the permission bits cannot be set.
bool KeepOwnerAndMode(int fd, const struct stat& old);

// True for an existing target that must be written in place rather than
// replaced: anything but a regular file, a folder or a missing name.
bool IsWrittenInPlace(const std::string& target);

// Reads a whole regular file. Empty optional (errno in `*error`) when it
// cannot be opened or read, or when it is larger than `maxBytes` (EFBIG).
// A missing file gives ENOENT, which callers usually treat as "empty".
std::optional<std::string> ReadWholeFile(const std::string& path,
                                         std::size_t maxBytes = std::size_t(1) << 30,
                                         int* error = nullptr);

// Creates the folders leading to `path` (not the last element) as needed,
// with `mode` for every folder it creates. True when they exist afterwards.
bool CreateParentFolders(const std::string& path, mode_t mode = 0700);

// An exclusive advisory lock (flock) on the side file "<path>.lock". The lock
// lives on a file of its own because the guarded file is replaced by rename,
// which would leave a lock on the file itself behind on the old inode.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Waits for the lock at most `waitMilliseconds` (a hang guard against a
  // stuck holder); an unheld FileLock when the lock file cannot be created or
  // the wait ran out, with errno saying which (EWOULDBLOCK: still held).
  static FileLock Acquire(const std::string& guardedPath, int waitMilliseconds = 10000);

  bool IsHeld() const { return fd_ >= 0; }
  void Release();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace trawlix::platform
