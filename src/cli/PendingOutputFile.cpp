// Replacing a file through O_TMPFILE and a hard link, or a named temporary
// file where that is not supported.
#include "cli/PendingOutputFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/AtomicFile.h"

namespace trawlix {
namespace {

std::string Reason(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

PendingOutputFile::~PendingOutputFile() {
  if (!committed_) Discard();
}

bool PendingOutputFile::Open(const std::string& path, std::string* error) {
  target_ = platform::ResolveTarget(path);
  folder_ = platform::FolderOf(target_);
  struct stat status {};
  if (::stat(target_.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    *error = "cannot write '" + path + "': it is a folder";
    return false;
  }
  if (platform::IsWrittenInPlace(target_)) {
    // Blocks until a FIFO has a reader, like "> fifo" in a shell.
    do {
      fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
      *error = Reason("cannot write '" + path + "'", errno);
      return false;
    }
    inPlace_ = true;
    return true;
  }
  fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd_ >= 0) return true;
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    *error = Reason("cannot write '" + path + "'", errno);
    return false;
  }
  namedTemp_ = folder_ + "/." + platform::NameOf(target_) + ".XXXXXX";
  fd_ = ::mkostemp(namedTemp_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    *error = Reason("cannot write '" + path + "'", errno);
    namedTemp_.clear();
    return false;
  }
  // mkostemp makes the file private; a new output file gets the usual mode.
  ::fchmod(fd_, 0666 & ~CurrentUmask());
  return true;
}

bool PendingOutputFile::Commit(std::string* error) {
  const auto fail = [&](const std::string& what) {
    *error = Reason(what, errno);
    Discard();
    return false;
  };
  if (inPlace_) {
    const int closed = ::close(fd_);
    fd_ = -1;
    committed_ = true;
    if (closed != 0 && errno != EINTR) {
      *error = Reason("cannot write '" + target_ + "'", errno);
      return false;
    }
    return true;
  }
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
      !platform::KeepOwnerAndMode(fd_, existing))
    return fail("cannot write '" + target_ + "'");
  if (::fsync(fd_) != 0) return fail("cannot write '" + target_ + "'");

  std::string linked = namedTemp_;
  if (linked.empty()) {
    // Give the unnamed file a name beside the target, then rename that name
    // over the target: rename is what replaces a file in one step.
    const std::string fdPath = "/proc/self/fd/" + std::to_string(fd_);
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100 && linked.empty(); ++attempt) {
      const std::string candidate =
          folder_ + "/." + platform::NameOf(target_) + "." + std::to_string(random() % 1000000000);
      if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        linked = candidate;
      } else if (errno != EEXIST) {
        return fail("cannot write '" + target_ + "'");
      }
    }
    if (linked.empty()) return fail("cannot write '" + target_ + "'");
  }
  if (::rename(linked.c_str(), target_.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(linked.c_str());
    namedTemp_.clear();
    errno = renameError;
    return fail("cannot replace '" + target_ + "'");
  }
  namedTemp_.clear();
  ::close(fd_);
  fd_ = -1;
  committed_ = true;
  return true;
}

void PendingOutputFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!namedTemp_.empty()) ::unlink(namedTemp_.c_str());
  namedTemp_.clear();
}

}  // namespace trawlix
