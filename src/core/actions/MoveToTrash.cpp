// The freedesktop trash, written with POSIX calls so that raw byte names and
// the per-volume trash folders are handled exactly.
#include "core/actions/MoveToTrash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "core/actions/FileCopy.h"
#include "core/actions/RenameEntry.h"

namespace trawlix {
namespace {

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Makes `path` and its missing parents with mode 0700.
bool MakeFolders(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
  const std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string AbsolutePath(const std::string& path) {
  std::string result = path;
  if (!result.starts_with('/')) {
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd == nullptr) return {};
    result = JoinPath(cwd, result);
    std::free(cwd);
  }
  while (result.size() > 1 && result.back() == '/')
    result.pop_back();
  return result;
}

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

// The top of the mount holding `folder`: climbing stops where the device changes.
std::string VolumeTop(const std::string& folder, dev_t device) {
  std::string top = folder;
  while (top != "/") {
    const std::string parent = ParentOf(top);
    struct stat status {};
    if (::stat(parent.c_str(), &status) != 0 || status.st_dev != device) break;
    top = parent;
  }
  return top;
}

// A trash folder the user owns, that is no link and lies on `device`; made when missing.
bool UsableTrash(const std::string& trash, dev_t device, uid_t uid, bool create) {
  struct stat status {};
  if (::lstat(trash.c_str(), &status) != 0) {
    if (!create || ::mkdir(trash.c_str(), 0700) != 0) return false;
    if (::lstat(trash.c_str(), &status) != 0) return false;
  }
  return S_ISDIR(status.st_mode) && status.st_uid == uid && status.st_dev == device;
}

// The trash for an item on `device` in `parent`, and whether its Path= values
// are written relative to the volume top (returned in `top`).
bool ChooseTrash(const std::string& parent, dev_t device, const TrashPlaces& places,
                 std::string& trash, std::string& top) {
  struct stat status {};
  // The home trash serves its own volume; where it cannot be made there, the
  // item has no trash rather than one on the volume's top.
  std::string home = places.HomeTrash;
  while (!home.empty() && ::stat(home.c_str(), &status) != 0)
    home = home == "/" ? std::string() : ParentOf(home);
  if (!home.empty() && status.st_dev == device) {
    trash = places.HomeTrash;
    top.clear();
    return MakeFolders(trash);
  }
  top = VolumeTop(parent, device);
  const std::string uid = std::to_string(places.Uid);
  const std::string shared = JoinPath(top, ".Trash");
  if (::lstat(shared.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
      (status.st_mode & S_ISVTX) != 0) {
    const std::string own = JoinPath(shared, uid);
    if (UsableTrash(own, device, places.Uid, true)) {
      trash = own;
      return true;
    }
  }
  const std::string own = JoinPath(top, ".Trash-" + uid);
  if (UsableTrash(own, device, places.Uid, true)) {
    trash = own;
    return true;
  }
  return false;
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

TrashPlaces CurrentTrashPlaces() {
  TrashPlaces places;
  places.Uid = ::getuid();
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') {
    places.HomeTrash = JoinPath(data, "Trash");
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    places.HomeTrash = JoinPath(home, ".local/share/Trash");
  }
  return places;
}

std::string TrashInfoPathValue(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string value;
  value.reserve(path.size());
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      value.push_back(ch);
    } else {
      value.push_back('%');
      value.push_back(kHex[c >> 4]);
      value.push_back(kHex[c & 15]);
    }
  }
  return value;
}

std::string TrashInfoText(std::string_view path, std::time_t when) {
  struct tm local {};
  ::localtime_r(&when, &local);
  char date[32] = {};
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  return "[Trash Info]\nPath=" + TrashInfoPathValue(path) + "\nDeletionDate=" + date + "\n";
}

TrashOutcome MoveToTrash(const std::string& path, const TrashPlaces& places) {
  const std::string item = AbsolutePath(path);
  struct stat itemStatus {};
  if (item.empty() || ::lstat(item.c_str(), &itemStatus) != 0) return TrashOutcome::Missing;
  if (item == "/") return TrashOutcome::Failed;
  const std::string parent = ParentOf(item);

  std::string trash;
  std::string top;
  if (!ChooseTrash(parent, itemStatus.st_dev, places, trash, top)) return TrashOutcome::NoTrash;
  const std::string files = JoinPath(trash, "files");
  const std::string info = JoinPath(trash, "info");
  if (!MakeFolders(files) || !MakeFolders(info)) return TrashOutcome::NoTrash;
  // Never trash the trash itself or something holding it.
  if ((trash + "/").starts_with(item + "/")) return TrashOutcome::Failed;

  // Path= is absolute for the home trash, relative to the volume top otherwise.
  std::string recorded = item;
  if (!top.empty()) recorded = top == "/" ? item.substr(1) : item.substr(top.size() + 1);
  const std::string text = TrashInfoText(recorded, std::time(nullptr));

  const std::string name = LastPathPart(item);
  for (int attempt = 1; attempt < 10000; ++attempt) {
    const std::string candidate = attempt == 1 ? name : name + "." + std::to_string(attempt);
    const std::string infoFile = JoinPath(info, candidate + ".trashinfo");
    // Creating the info file exclusively reserves the name against other trashers.
    const int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return TrashOutcome::Failed;
    }
    const bool written = WriteAll(fd, text);
    if (::close(fd) != 0 || !written) {
      ::unlink(infoFile.c_str());
      return TrashOutcome::Failed;
    }
    const std::string target = JoinPath(files, candidate);
    const int error = RenameWithoutReplacing(item, target);
    if (error == 0) return TrashOutcome::Trashed;
    ::unlink(infoFile.c_str());
    if (error == EEXIST) continue;  // a stale entry in files/ without its record
    return TrashOutcome::Failed;
  }
  return TrashOutcome::Failed;
}

bool ShellRecycle(const std::string& path) {
  return MoveToTrash(path, CurrentTrashPlaces()) == TrashOutcome::Trashed;
}

}  // namespace trawlix
