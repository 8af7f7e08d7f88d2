// Rename rules and the no-replace rename on raw byte paths.
#include "core/actions/RenameEntry.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "core/actions/FileCopy.h"

namespace trawlix {

QString TrimBlanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin].unicode() <= u' ')
    ++begin;
  while (end > begin && text[end - 1].unicode() <= u' ')
    --end;
  return text.mid(begin, end - begin);
}

bool IsRenameSubmittable(const QString& current, const QString& proposed) {
  const QString name = TrimBlanks(proposed);
  return !name.isEmpty() && TrimBlanks(current) != name;
}

NewNameProblem CheckNewName(const std::string& rawName) {
  if (rawName.empty()) return NewNameProblem::Empty;
  if (rawName.find('\0') != std::string::npos) return NewNameProblem::NulCharacter;
  std::string_view rest = rawName;
  for (;;) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part.empty()) return NewNameProblem::EmptyPart;
    if (part == "." || part == "..") return NewNameProblem::DotName;
    if (part.size() > 255) return NewNameProblem::PartTooLong;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return NewNameProblem::None;
}

int RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  return RenameByLinkWithoutReplacing(from, to);
}

int RenameByLinkWithoutReplacing(const std::string& from, const std::string& to) {
  struct stat status {};
  if (::lstat(from.c_str(), &status) != 0) return errno;
  if (!S_ISDIR(status.st_mode)) {
    // link() refuses an existing target, so no window for replacing it.
    if (::link(from.c_str(), to.c_str()) == 0) {
      if (::unlink(from.c_str()) == 0) return 0;
      // The old name stays, so the file was not renamed: the new name goes
      // again rather than leave one file under two names.
      const int error = errno;
      ::unlink(to.c_str());
      return error;
    }
    if (errno == EEXIST) return EEXIST;
  }
  if (::lstat(to.c_str(), &status) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RenameThroughTemporaryName(const std::string& from, const std::string& to) {
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string temporary =
        from + ".rename-" + std::to_string(::getpid()) + '-' + std::to_string(attempt);
    const int moved = RenameWithoutReplacing(from, temporary);
    if (moved == EEXIST) continue;
    if (moved != 0) return moved;
    const int error = RenameWithoutReplacing(temporary, to);
    if (error == 0) return 0;
    RenameWithoutReplacing(temporary, from);
    return error;
  }
  return EEXIST;
}

namespace {

// Both paths name one directory entry's item (the same inode on one device).
bool IsSameItem(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

RenameOutcome RenameEntry(const std::string& rawFolder, const std::string& oldName,
                          const std::string& newName) {
  if (CheckNewName(newName) != NewNameProblem::None) return RenameOutcome::InvalidName;
  const std::string from = JoinPath(rawFolder, oldName);
  const std::string to = JoinPath(rawFolder, newName);
  int error = RenameWithoutReplacing(from, to);
  // A case-insensitive file system finds the item under its new spelling. A
  // second hard link of the file is refused by the temporary route as well.
  if (error == EEXIST && oldName != newName && IsSameItem(from, to))
    error = RenameThroughTemporaryName(from, to);
  if (error == 0) return RenameOutcome::Renamed;
  return error == EEXIST ? RenameOutcome::TargetExists : RenameOutcome::Failed;
}

}  // namespace trawlix
