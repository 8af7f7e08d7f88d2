// The mounts of pseudo file systems (proc, sysfs, cgroup, ...), read from
// /proc/self/mountinfo, so that a walk from "/" does not descend into kernel
// tables that are not files.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace trawlix::platform {

// Whether a file system type names a pseudo file system.
bool IsPseudoFileSystem(std::string_view type);

class MountTable {
 public:
  struct Mount {
    std::uint64_t device = 0;  // as st_dev / makedev(major, minor)
    std::string mountPoint;    // unescaped
    std::string type;
  };

  // Reads /proc/self/mountinfo; an unreadable table gives an empty one.
  static MountTable ReadCurrent();
  // Parses mountinfo text; lines that do not parse are left out.
  static MountTable Parse(std::istream& mountinfo);

  const std::vector<Mount>& Mounts() const { return mounts_; }
  // Whether the file system with this device number is a pseudo one.
  bool IsPseudoDevice(std::uint64_t device) const;

 private:
  std::vector<Mount> mounts_;
  std::vector<std::uint64_t> pseudoDevices_;  // sorted
};

}  // namespace trawlix::platform
