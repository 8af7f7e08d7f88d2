// File and tree copy with POSIX calls on raw byte paths.
#include "core/actions/FileCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

namespace trawlix {
namespace {

// Copies files, symbolic links and folder trees, with CopyEntry choosing the routine by file type
// and CopyFolder calling back into it for each child. ShellCopy first resolves the destination and
// refuses folder copies that would land in themselves; CopyFileReplacing goes directly to the
// regular-file routine. File data is written to a temporary file beside the target and renamed
// over it at the end, so a failed copy leaves an existing target intact. Outcomes travel back up
// the tree, where one child that was not copied makes the whole folder Partial.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      // A signal that interrupts the call before any byte is written is no error, so the write is
      // tried again.
      if (errno == EINTR) continue;
      return false;
    }
    // write may accept fewer bytes than asked, so the loop goes on with the rest.
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Gives "." for "a.txt", "/" for "/a" and "/x" for "/x/y", so the result can always be used as a
// folder path.
std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The canonical form of an existing folder, or empty.
std::string RealFolder(const std::string& path) {
  // realpath allocates its result with malloc when given no buffer, so it has to be released with
  // free.
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                       &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

bool IsSameOrInside(const std::string& inner, const std::string& outer) {
  if (inner == outer) return true;
  // The added slash makes the comparison stop at a whole path part: "/home/ab" is not inside
  // "/home/a". The root already ends with a slash. Both paths must be canonical for the answer to
  // hold.
  const std::string prefix = outer == "/" ? outer : outer + "/";
  return inner.starts_with(prefix);
}

// Anything but two Copied results gives Partial, so once a child has failed, later successes
// cannot turn the outcome back.
CopyOutcome Combine(CopyOutcome a, CopyOutcome b) {
  if (a == CopyOutcome::Copied && b == CopyOutcome::Copied) return CopyOutcome::Copied;
  return CopyOutcome::Partial;
}

CopyOutcome CopyRegularFile(const std::string& source, const struct stat& sourceStatus,
                            const std::string& target) {
  struct stat targetStatus {};
  // stat follows links, so a target that is a symbolic or hard link to the source is recognised by
  // its device and inode numbers, even though the paths differ.
  if (::stat(target.c_str(), &targetStatus) == 0 && targetStatus.st_dev == sourceStatus.st_dev &&
      targetStatus.st_ino == sourceStatus.st_ino)
    return CopyOutcome::Refused;  // truncating the target would destroy the source
  // lstat looks at the target itself, so only a real folder is turned down here; a symbolic link
  // is later replaced by the rename, not written through.
  if (::lstat(target.c_str(), &targetStatus) == 0 && S_ISDIR(targetStatus.st_mode))
    return CopyOutcome::Failed;

  // O_NONBLOCK keeps open from waiting for a writer should the path have become a FIFO since it
  // was examined; it does not affect reads of regular files.
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return CopyOutcome::Failed;
  // A short name of its own beside the target: the target's name with a
  // suffix would pass the 255-byte limit for a long name.
  std::string temporary = FolderPart(target) + "/.trawlix-copy-XXXXXX";
  // mkostemp overwrites the X characters in place, so it needs a writable, NUL-terminated buffer,
  // from which the real name is then taken back.
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  const int out = ::mkostemp(name.data(), O_CLOEXEC);
  if (out < 0) {
    ::close(in);
    return CopyOutcome::Failed;
  }
  temporary.assign(name.data());

  bool ok = true;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    // A negative count is a read error and zero is the end of the file; both leave the loop, but
    // only the error spoils `ok`.
    if (got < 0) ok = false;
    if (got <= 0) break;
    if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(got))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  // Mode and times are set after the data, since writing would update the modification time and
  // can clear set-user-ID bits. mkostemp created the file for its owner only.
  if (ok) {
    ::fchmod(out, sourceStatus.st_mode & 07777);
    const struct timespec times[2] = {sourceStatus.st_atim, sourceStatus.st_mtim};
    ::futimens(out, times);
  }
  // close can report a write error that was delayed until then, so its result counts before the
  // rename.
  if (::close(out) != 0) ok = false;
  // The temporary file is in the target's own folder, so the rename normally stays within one file
  // system and replaces the target in a single step.
  if (ok && ::rename(temporary.c_str(), target.c_str()) == 0) return CopyOutcome::Copied;
  ::unlink(temporary.c_str());
  return CopyOutcome::Failed;
}

CopyOutcome CopySymbolicLink(const std::string& source, const std::string& target) {
  std::vector<char> buffer(PATH_MAX + 1);
  const ssize_t length = ::readlink(source.c_str(), buffer.data(), buffer.size() - 1);
  if (length < 0) return CopyOutcome::Failed;
  // readlink adds no terminating NUL, so the text is built from the returned length.
  const std::string linkText(buffer.data(), static_cast<std::size_t>(length));
  struct stat targetStatus {};
  if (::lstat(target.c_str(), &targetStatus) == 0) {
    // symlink fails on an existing name, so an old file or link is removed first; a folder is
    // never removed to make room for a link.
    if (S_ISDIR(targetStatus.st_mode) || ::unlink(target.c_str()) != 0) return CopyOutcome::Failed;
  }
  return ::symlink(linkText.c_str(), target.c_str()) == 0 ? CopyOutcome::Copied
                                                          : CopyOutcome::Failed;
}

// Declared ahead because CopyFolder and CopyEntry call each other.
CopyOutcome CopyEntry(const std::string& source, const std::string& target, bool followLink);

CopyOutcome CopyFolder(const std::string& source, const struct stat& sourceStatus,
                       const std::string& target) {
  struct stat targetStatus {};
  if (::lstat(target.c_str(), &targetStatus) == 0) {
    // An existing folder is merged into: its other contents stay, and files of the same name are
    // replaced.
    if (!S_ISDIR(targetStatus.st_mode)) return CopyOutcome::Failed;
  } else if (::mkdir(target.c_str(), (sourceStatus.st_mode & 07777) | S_IRWXU) != 0) {
    return CopyOutcome::Failed;
  }
  DIR* folder = ::opendir(source.c_str());
  if (folder == nullptr) return CopyOutcome::Partial;
  // Names are collected before descending, so the folder is closed again and a deep tree does not
  // hold one descriptor open per level.
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(folder);
  CopyOutcome outcome = CopyOutcome::Copied;
  for (const std::string& name : names)
    outcome = Combine(outcome, CopyEntry(JoinPath(source, name), JoinPath(target, name), false));
  return outcome;
}

CopyOutcome CopyEntry(const std::string& source, const std::string& target, bool followLink) {
  struct stat sourceStatus {};
  const int found =
      followLink ? ::stat(source.c_str(), &sourceStatus) : ::lstat(source.c_str(), &sourceStatus);
  if (found != 0) return CopyOutcome::Failed;
  if (S_ISLNK(sourceStatus.st_mode)) return CopySymbolicLink(source, target);
  if (S_ISDIR(sourceStatus.st_mode)) return CopyFolder(source, sourceStatus, target);
  if (S_ISREG(sourceStatus.st_mode)) return CopyRegularFile(source, sourceStatus, target);
  return CopyOutcome::Failed;  // devices, FIFOs and sockets are not copied
}

}  // namespace

// Trailing slashes are ignored: for "/a/b/" `end` drops from 5 to 4, the slash is found at 2 and
// "b" is returned. The root gives an empty string, as does an empty path.
std::string LastPathPart(const std::string& path) {
  std::size_t end = path.size();
  while (end > 1 && path[end - 1] == '/')
    --end;
  const std::size_t slash = path.find_last_of('/', end - 1);
  if (slash == std::string::npos || end == 0) return path.substr(0, end);
  return path.substr(slash + 1, end - slash - 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

CopyOutcome CopyFileReplacing(const std::string& source, const std::string& target) {
  struct stat sourceStatus {};
  // stat follows a symbolic link, so a link to a regular file is copied as the file's contents.
  if (::stat(source.c_str(), &sourceStatus) != 0 || !S_ISREG(sourceStatus.st_mode))
    return CopyOutcome::Failed;
  return CopyRegularFile(source, sourceStatus, target);
}

CopyOutcome ShellCopy(const std::string& source, const std::string& destinationFolder) {
  struct stat sourceStatus {};
  if (::stat(source.c_str(), &sourceStatus) != 0) return CopyOutcome::Failed;
  const std::string destination = RealFolder(destinationFolder);
  if (destination.empty()) return CopyOutcome::Failed;
  std::string name = LastPathPart(source);
  if (name.empty() || name == "/" || name == "." || name == "..") return CopyOutcome::Failed;
  if (S_ISDIR(sourceStatus.st_mode)) {
    const std::string realSource = RealFolder(source);
    // Copying "/a" into "/a/b" would keep finding its own output, so it is refused. The canonical
    // paths also reveal this when either side is reached through a link.
    if (realSource.empty() || IsSameOrInside(destination, realSource)) return CopyOutcome::Refused;
    // Copying a folder onto itself through its own parent would merge it into itself.
    if (RealFolder(FolderPart(realSource)) == destination && LastPathPart(realSource) == name)
      return CopyOutcome::Refused;
  }
  // The top-level source is followed if it is a link, so its contents are copied, but under the
  // link's own name.
  return CopyEntry(source, JoinPath(destination, name), true);
}

}  // namespace trawlix
