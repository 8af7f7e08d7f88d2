// Finding the trash folders of the home folder and of mounted volumes.
#include "core/search/RecycleBin.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QFile>
#include <algorithm>
#include <array>
#include <string_view>

#include "platform/MountTable.h"

namespace trawlix {
namespace {

// Tells which mounts are real volumes and builds the list of trash folders to search.
// RealVolumeMountPoints filters the mount table through IsRealVolume, while RecycleBinLocation
// asks VolumeTrashFolders about "/" and then about each enabled volume, and merges the answers
// without repeats. Those folders are looked up on disk during the call; the home trash is listed
// without a look.
constexpr std::array<std::string_view, 10> kNetworkTypes = {
    "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "glusterfs", "9p"};
// File systems whose volumes carry anonymous device numbers (major 0).
constexpr std::array<std::string_view, 3> kAnonymousDeviceTypes = {"btrfs", "zfs", "bcachefs"};

bool IsRealVolume(const platform::MountTable::Mount& mount) {
  const std::string_view type = mount.type;
  if (platform::IsPseudoFileSystem(type)) return false;
  // A mount with a device number of its own, such as 8:1, passes here whatever its type. Major 0
  // proves nothing, so those mounts need one of the type names below and are left out without one.
  if (major(static_cast<dev_t>(mount.device)) != 0) return true;
  if (type == "fuse" || type.starts_with("fuse.") || type == "fuseblk") return true;
  const auto listed = [&](const auto& types) {
    return std::find(types.begin(), types.end(), type) != types.end();
  };
  return listed(kNetworkTypes) || listed(kAnonymousDeviceTypes);
}

// Plain stat calls: Qt does not expose the sticky bit, and the freedesktop
// trash exists only where these calls do.
bool IsFolder(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString WithoutTrailingSlash(QString path) {
  // The size test keeps "/" from shrinking to an empty path.
  while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
    path.chop(1);
  return path;
}

}  // namespace

QStringList RealVolumeMountPoints(const platform::MountTable& mounts) {
  QStringList points;
  for (const auto& mount : mounts.Mounts()) {
    if (mount.mountPoint == "/" || !IsRealVolume(mount)) continue;
    const QString point = QString::fromStdString(mount.mountPoint);
    // A path can be mounted over more than once; listing it twice would give one folder two drive
    // letters.
    if (!points.contains(point)) points.append(point);
  }
  std::sort(points.begin(), points.end());
  return points;
}

QStringList VolumeTrashFolders(const QString& mountPoint, uid_t uid) {
  QStringList folders;
  const QString top = WithoutTrailingSlash(mountPoint);
  const QString prefix = top == QLatin1String("/") ? top : top + QLatin1Char('/');
  const QString uidText = QString::number(uid);

  const QString shared = prefix + QStringLiteral(".Trash");
  struct stat st {};
  // lstat looks at ".Trash" itself, so a symbolic link fails S_ISDIR even when it points to a
  // folder. The stat in IsFolder would follow the link.
  if (::lstat(QFile::encodeName(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
      (st.st_mode & S_ISVTX) != 0) {
    const QString files = shared + QLatin1Char('/') + uidText + QStringLiteral("/files");
    if (IsFolder(files)) folders.append(files);
  }
  const QString own = prefix + QStringLiteral(".Trash-") + uidText + QStringLiteral("/files");
  if (IsFolder(own)) folders.append(own);
  return folders;
}

QString RecycleBinLocation(const QString& recycleBinPath, const QStringList& enabledVolumes,
                           uid_t uid) {
  QStringList folders;
  const auto add = [&](const QString& folder) {
    if (!folder.isEmpty() && !folders.contains(folder)) folders.append(folder);
  };
  add(recycleBinPath);
  for (const QString& folder : VolumeTrashFolders(QStringLiteral("/"), uid))
    add(folder);
  for (const QString& volume : enabledVolumes) {
    for (const QString& folder : VolumeTrashFolders(volume, uid))
      add(folder);
  }
  return folders.join(QLatin1Char(';'));
}

}  // namespace trawlix
