// Figures for the properties dialog, read with statx and a walk of folders.
#include "core/actions/ItemProperties.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <QMimeDatabase>
#include <QMimeType>
#include <cstring>
#include <optional>

#include "core/text/RawBytes.h"

namespace trawlix {
namespace {

// Gives nothing when the path cannot be read. With `followLinks` that includes a link whose target
// is gone; without it such a link still gives its own figures.
std::optional<struct statx> StatOf(const std::string& path, bool followLinks) {
  struct statx status {};
  const int flags = followLinks ? 0 : AT_SYMLINK_NOFOLLOW;
  if (::statx(AT_FDCWD, path.c_str(), flags, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
    return std::nullopt;
  return status;
}

QDateTime TimeOf(const struct statx_timestamp& stamp) {
  // Nanoseconds are cut to whole milliseconds: 5 s and 1999999 ns give 5001. They count forward
  // even before 1970, so -1 s and 500000000 ns give -500.
  return QDateTime::fromMSecsSinceEpoch(stamp.tv_sec * 1000 + stamp.tv_nsec / 1000000);
}

QString UserName(uid_t uid) {
  // The entry lies in storage that the next lookup may overwrite, so the name is copied out at
  // once. An id without an entry is shown as its number.
  const struct passwd* entry = ::getpwuid(uid);
  return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

QString GroupName(gid_t gid) {
  const struct group* entry = ::getgrgid(gid);
  return entry != nullptr ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

// "/a/b/" gives "/a", "/a" gives "/", and a bare "b" gives an empty string.
std::string FolderOf(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/')
    trimmed.pop_back();
  const std::size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : trimmed.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::string trimmed = path;
  // Stopping at one character keeps "/" from being trimmed to nothing; its name then comes out
  // empty.
  while (trimmed.size() > 1 && trimmed.back() == '/')
    trimmed.pop_back();
  const std::size_t slash = trimmed.rfind('/');
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// Nothing means the folder could not be opened, while an empty list means it has no entries. The
// names are collected and the folder closed before AddTree descends, so a deep tree does not hold
// one descriptor per level.
std::optional<std::vector<std::string>> FolderNames(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::vector<std::string> names;
  while (const struct dirent* entry = ::readdir(dir)) {
    // Keeping these two would send AddTree back into the same folder or its parent without end.
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

// Adds what lies inside `folder`, never following links.
void AddTree(const std::string& folder, ItemProperties& figures) {
  const std::optional<std::vector<std::string>> names = FolderNames(folder);
  if (!names) {
    figures.SizeComplete = false;
    return;
  }
  for (const std::string& name : *names) {
    const std::string path = folder + "/" + name;
    // A link inside the tree is read as itself, so it counts as a file with the link's own size,
    // even when it points to a folder.
    const std::optional<struct statx> status = StatOf(path, false);
    if (!status) {
      // One unreadable entry marks the sum as incomplete, and the walk goes on with the rest.
      figures.SizeComplete = false;
      continue;
    }
    if (S_ISDIR(status->stx_mode)) {
      ++figures.Folders;
      AddTree(path, figures);
    } else {
      ++figures.Files;
      figures.Size += status->stx_size;
    }
  }
}

}  // namespace

QString PermissionsText(unsigned mode) {
  QString text;
  text += S_ISDIR(mode) ? QLatin1Char('d') : S_ISLNK(mode) ? QLatin1Char('l') : QLatin1Char('-');
  // Listed in the order of kLetters, as both are read with the same index.
  static constexpr unsigned kBits[] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP,
                                       S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
  static constexpr char kLetters[] = "rwxrwxrwx";
  for (int i = 0; i < 9; ++i)
    text += (mode & kBits[i]) ? QLatin1Char(kLetters[i]) : QLatin1Char('-');
  // The mask 07777 drops the file type but keeps the setuid, setgid and sticky bits, which appear
  // in the digits alone: 0104755 gives "-rwxr-xr-x (4755)".
  return text + QStringLiteral(" (") + QString::number(mode & 07777, 8) + QLatin1Char(')');
}

ItemProperties ComputeItemProperties(const std::vector<std::string>& paths) {
  ItemProperties figures;
  const QMimeDatabase mimes;
  bool first = true;
  for (const std::string& path : paths) {
    const std::optional<struct statx> own = StatOf(path, false);
    if (!own) continue;
    // A link is described by its target where that exists.
    const std::optional<struct statx> target = StatOf(path, true);
    // A link without a target falls back to its own status, so its permissions start with "l".
    const struct statx& status = target ? *target : *own;
    const bool isFolder = S_ISDIR(status.stx_mode);
    const QString location = TextFromRawBytes(FolderOf(path));
    const QString permissions = PermissionsText(status.stx_mode);
    const QString owner = UserName(status.stx_uid) + QLatin1Char(':') + GroupName(status.stx_gid);
    const QMimeType type = isFolder ? mimes.mimeTypeForName(QStringLiteral("inode/directory"))
                                    : mimes.mimeTypeForFile(TextFromRawBytes(path));
    ++figures.Items;
    if (first) {
      figures.Name = TextFromRawBytes(NameOf(path));
      figures.MimeType = type.name();
      figures.TypeName = type.comment();
      figures.Location = location;
      figures.Permissions = permissions;
      figures.Owner = owner;
      // Taken from the item itself, as `status` already describes the target.
      figures.IsSymbolicLink = S_ISLNK(own->stx_mode);
      // The file system may not supply a creation time even though it was asked for; the mask
      // tells whether the field was filled.
      if (status.stx_mask & STATX_BTIME) figures.Created = TimeOf(status.stx_btime);
      figures.Modified = TimeOf(status.stx_mtime);
      figures.Accessed = TimeOf(status.stx_atime);
      // Cleared by the first item that exists, so missing paths ahead of it do not matter.
      first = false;
    } else {
      // What the items do not share is left blank rather than shown for one.
      if (figures.MimeType != type.name()) {
        // Shared fields are only cleared from the second item on, never refilled, so a later item
        // matching the first cannot bring a value back.
        figures.MimeType.clear();
        figures.TypeName.clear();
      }
      if (figures.Location != location) figures.Location.clear();
      if (figures.Permissions != permissions) figures.Permissions.clear();
      if (figures.Owner != owner) figures.Owner.clear();
      figures.Name.clear();
      figures.Created = figures.Modified = figures.Accessed = QDateTime();
      figures.IsSymbolicLink = false;
    }
    if (isFolder) {
      ++figures.Folders;
      // A link given as an item is walked when its target is a folder, since opendir follows it;
      // links found inside are not followed.
      AddTree(path, figures);
    } else {
      ++figures.Files;
      figures.Size += status.stx_size;
    }
  }
  return figures;
}

}  // namespace trawlix
