// Whether a volume answers: its total size read by statvfs on a helper
// thread that the caller waits for only up to a time limit, so that a dead
// network mount, whose statvfs may block for minutes, never hangs the window.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace trawlix::platform {

// Reads the volume's total size; true when it could be read. May block.
using VolumeSizeReader = std::function<bool(const std::string& mountPoint)>;

// statvfs on the mount point.
bool ReadVolumeSize(const std::string& mountPoint);

// The time a probe is given before its volume counts as unavailable.
inline constexpr std::chrono::milliseconds kDriveProbeTimeLimit{1500};

// True when `reader` reports the size within `timeLimit`. A probe that is
// still running then is abandoned (its thread keeps waiting in the kernel)
// and counts as unavailable; while it still runs, a new probe of the same
// mount point waits for that one instead of starting another thread, so a
// dead mount costs one stuck thread, however often it is probed.
bool DriveAvailable(const std::string& mountPoint,
                    std::chrono::milliseconds timeLimit = kDriveProbeTimeLimit,
                    const VolumeSizeReader& reader = ReadVolumeSize);

// Probes all mount points at once and waits at most `timeLimit` in all;
// the answers are in the order of `mountPoints`. An empty entry is never
// available.
std::vector<bool> ProbeDrives(const std::vector<std::string>& mountPoints,
                              std::chrono::milliseconds timeLimit = kDriveProbeTimeLimit,
                              const VolumeSizeReader& reader = ReadVolumeSize);

}  // namespace trawlix::platform
