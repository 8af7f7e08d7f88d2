// Atomic whole-file replacement, whole-file reads and the side-file lock.
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <random>
#include <thread>
#include <utility>

namespace trawlix::platform {

namespace {

// Replaces files by writing a hidden temporary beside the target, flushing it and renaming it over
// the old name, and supplies bounded reads and a lock between processes. WriteFileAtomically first
// resolves links, then either hands devices and FIFOs to WriteInPlace or runs create, copy of
// mode, write, fsync, close, rename in that order. Failures travel as errno values, captured
// before a later system call can overwrite them. FileLock owns one descriptor and is independent
// of the writer, so a caller that reads, changes and rewrites a file must hold it over the whole
// cycle.
void StoreError(int* error, int value) {
  if (error) *error = value;
}

// write may accept only part of the bytes, so the view shrinks by what was taken until it is
// empty. On false, errno still holds the cause for the caller.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Opens a fresh temporary file beside the target; O_EXCL keeps it ours even
// in a folder others can write to.
int CreateTemporary(const std::string& target, std::string& tempPath, mode_t mode) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  const std::string folder = FolderOf(target);
  // For "/etc/app.ini" the temporary is "/etc/.app.ini.tmp" plus eight random characters. Cutting
  // the name to 200 bytes keeps the whole at 213 at most, below the usual limit of 255.
  const std::string stem = "." + NameOf(target).substr(0, 200) + ".tmp";
  for (int attempt = 0; attempt < 100; ++attempt) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix(8, '0');
    for (char& c : suffix)
      c = kDigits[random() % 36];
    tempPath = folder + "/" + stem + suffix;
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // Only a name collision is worth another attempt; other errors return at once with errno
    // intact.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: some file systems refuse fsync on folders
  ::close(fd);
}

// Writes into an existing device or FIFO. O_NONBLOCK keeps the open from
// waiting for a FIFO's reader; the writes themselves block as usual.
bool WriteInPlace(const std::string& target, std::string_view contents, int* error) {
  int fd;
  do {
    fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    StoreError(error, errno);
    return false;
  }
  // Left non-blocking, a full pipe would fail the write with EAGAIN, which WriteAll reports as an
  // error.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  int failure = WriteAll(fd, contents) ? 0 : errno;
  // A close error counts only if the writes succeeded, so the first cause is kept. Linux has
  // released the descriptor even on EINTR, hence no retry and no failure.
  if (::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
  StoreError(error, failure);
  return failure == 0;
}

}  // namespace

bool KeepOwnerAndMode(int fd, const struct stat& old) {
  // Keeps the owner when root rewrites a user's file; refused (and harmless)
  // otherwise. It goes first because a change of owner clears set-id bits.
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    // The result is dropped on purpose: only the fchmod below decides what the function returns.
    [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
  }
  // The umask narrowed the mode the file was created with; the old bits are exact.
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

bool IsWrittenInPlace(const std::string& target) {
  struct stat st {};
  return ::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

std::string ResolveTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  // With a null buffer realpath allocates the result, which must be released with free once
  // copied.
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;  // a dangling link: the rename replaces the link itself
  std::string result(resolved);
  std::free(resolved);
  return result;
}

// "a/b.ini" gives "a", "b.ini" gives "." and "/b.ini" gives "/", so the result can always be
// opened as a folder.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, mode_t newFileMode,
                         int* error) {
  if (path.empty()) {
    StoreError(error, ENOENT);
    return false;
  }
  const std::string target = ResolveTarget(path);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) {
    StoreError(error, EISDIR);
    return false;
  }
  if (exists && !S_ISREG(old.st_mode)) return WriteInPlace(target, contents, error);

  std::string tempPath;
  // The temporary starts with no more permission bits than the old file had, so its contents are
  // never more widely readable while being written.
  const int fd = CreateTemporary(target, tempPath, exists ? (old.st_mode & 07777) : newFileMode);
  if (fd < 0) {
    StoreError(error, errno);
    return false;
  }
  bool ok = true;
  int failure = 0;
  if (exists) {
    if (!KeepOwnerAndMode(fd, old)) {
      ok = false;
      failure = errno;
    }
  }
  if (ok && !WriteAll(fd, contents)) {
    ok = false;
    failure = errno;
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the new name
  // pointing at missing or partial contents.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    failure = errno;
  }
  // The descriptor is closed on every path, but its error is recorded only when no earlier step
  // failed.
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok && ::rename(tempPath.c_str(), target.c_str()) != 0) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    ::unlink(tempPath.c_str());
    StoreError(error, failure);
    return false;
  }
  // Flushing the folder makes the rename itself durable. The new contents are already in place, so
  // a failure here is not reported.
  SyncFolder(FolderOf(target));
  StoreError(error, 0);
  return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes,
                                         int* error) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    StoreError(error, errno);
    return std::nullopt;
  }
  struct stat st {};
  // The checks use the open descriptor rather than the path, so they describe the very file that
  // is read.
  if (::fstat(fd, &st) != 0) {
    const int failure = errno;
    ::close(fd);
    StoreError(error, failure);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    // A FIFO or device in place of a settings file must not block or stream forever.
    ::close(fd);
    StoreError(error, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    return std::nullopt;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    StoreError(error, EFBIG);
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int failure = errno;
      ::close(fd);
      StoreError(error, failure);
      return std::nullopt;
    }
    if (got == 0) break;
    // The size from fstat is only a first check, since the file can grow during the read. With a
    // limit of 100000, a first read of 65536 bytes passes and a second of 34465 fails with EFBIG;
    // exactly 100000 is accepted.
    if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
      ::close(fd);
      StoreError(error, EFBIG);
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  StoreError(error, 0);
  return bytes;
}

// Works upwards until a folder exists, then creates downwards. For "/a/b/c/x.ini" with only "/a"
// present, the calls recurse to "/a", then make "/a/b" and "/a/b/c".
bool CreateParentFolders(const std::string& path, mode_t mode) {
  const std::string folder = FolderOf(path);
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  // Ends the recursion where no higher folder is left to try.
  if (folder == path || folder == "." || folder == "/") return false;
  if (!CreateParentFolders(folder, mode)) return false;
  // Another process may create the folder between the stat and this call, so EEXIST is accepted.
  return ::mkdir(folder.c_str(), mode) == 0 || errno == EEXIST;
}

FileLock::~FileLock() {
  Release();
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    // The lock already held is given up before the other is taken over, or its descriptor would
    // leak.
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock FileLock::Acquire(const std::string& guardedPath, int waitMilliseconds) {
  const std::string lockPath = guardedPath + ".lock";
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return FileLock();
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
  for (;;) {
    // The lock is tried before the deadline is checked, so a wait of 0 still makes one attempt.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FileLock(fd);
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // close may change errno, which callers read to learn why the lock is not held.
  const int failure = errno;
  ::close(fd);
  errno = failure;
  return FileLock();
}

// Setting the descriptor to -1 makes repeated calls harmless, including the destructor's. The side
// file stays on disk: removing it could let two processes lock different files under one name.
void FileLock::Release() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace trawlix::platform
