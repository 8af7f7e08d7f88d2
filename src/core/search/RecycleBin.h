// The recycle-bin folders a "Search in Recycle Bin" run walks: the freedesktop
// trash of the home folder and the trash folders at the top of mounted
// volumes, and the mounted volumes that stand for the drives D: to Z:.
#pragma once

#include <sys/types.h>

#include <QString>
#include <QStringList>

namespace trawlix {

namespace platform {
class MountTable;
}

// Mount points of the real volumes other than "/" (block devices, network
// and FUSE mounts; never pseudo file systems), sorted and each once: what
// the drive letters D: to Z: stand for. "/" is the system drive C:.
QStringList RealVolumeMountPoints(const platform::MountTable& mounts);

// The trash folders at the top of one volume that exist: "<top>/.Trash/<uid>/files"
// (only when ".Trash" is a real folder with the sticky bit, as the freedesktop
// trash rules demand, so that nobody else can plant it) and
// "<top>/.Trash-<uid>/files".
QStringList VolumeTrashFolders(const QString& mountPoint, uid_t uid);

// The location text of a recycle-bin scan: the home trash `recycleBinPath`
// first (always, so that the location is never empty), then the existing trash
// folders at the top of "/" and of each volume in `enabledVolumes`, in that
// order, joined with ";". A folder already listed is not repeated.
QString RecycleBinLocation(const QString& recycleBinPath, const QStringList& enabledVolumes,
                           uid_t uid);

}  // namespace trawlix
