// mountinfo parsing: "ID PARENT MAJ:MIN ROOT MOUNTPOINT OPTIONS [OPTIONAL...] -
// TYPE SOURCE SUPEROPTIONS", with spaces and backslashes in paths escaped as
// octal "\040" and "\134".
#include "platform/MountTable.h"

#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace trawlix::platform {

namespace {

// Types are compared exactly and with regard to case. One that is not listed, such as tmpfs,
// counts as an ordinary file system.
constexpr std::array<std::string_view, 16> kPseudoTypes = {
    "proc",       "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2",   "debugfs", "tracefs",
    "securityfs", "bpf",   "configfs", "pstore", "mqueue", "hugetlbfs", "autofs",  "fusectl",
};

std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    // The bound i + 3 < size keeps all three digits inside the text. A backslash without three
    // octal digits after it is copied as it stands.
    if (text[i] == '\\' && i + 3 < text.size() && isOctal(text[i + 1]) && isOctal(text[i + 2]) &&
        isOctal(text[i + 3])) {
      // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space; "\134" gives 64 + 24 + 4 = 92, a backslash.
      out.push_back(static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                                      (text[i + 3] - '0')));
      // Skips the digits, and the loop's own step skips the backslash. Output is not scanned
      // again, so "\134040" becomes the four characters "\040", not a space.
      i += 3;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

bool ParseDevice(const std::string& field, std::uint64_t& device) {
  unsigned major = 0, minor = 0;
  char colon = 0;
  std::istringstream in(field);
  if (!(in >> major >> colon >> minor) || colon != ':') return false;
  // Packed the way st_dev is, so that IsPseudoDevice can compare the two numbers directly.
  device = makedev(major, minor);
  return true;
}

}  // namespace

bool IsPseudoFileSystem(std::string_view type) {
  return std::find(kPseudoTypes.begin(), kPseudoTypes.end(), type) != kPseudoTypes.end();
}

MountTable MountTable::ReadCurrent() {
  std::ifstream in("/proc/self/mountinfo");
  if (!in) return MountTable();
  return Parse(in);
}

MountTable MountTable::Parse(std::istream& mountinfo) {
  MountTable table;
  std::string line;
  while (std::getline(mountinfo, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, mountPoint, options, word;
    if (!(fields >> id >> parent >> device >> root >> mountPoint >> options)) continue;
    // Optional fields run up to a lone "-".
    bool separated = false;
    // The number of optional fields varies from line to line, so the type can only be found by its
    // place after the separator.
    while (fields >> word)
      if (word == "-") {
        separated = true;
        break;
      }
    std::string type;
    if (!separated || !(fields >> type)) continue;
    Mount mount;
    if (!ParseDevice(device, mount.device)) continue;
    mount.mountPoint = Unescape(mountPoint);
    mount.type = Unescape(type);
    // Must come before the move below, which empties `mount`. A device mounted twice is listed
    // twice, which the binary search tolerates.
    if (IsPseudoFileSystem(mount.type)) table.pseudoDevices_.push_back(mount.device);
    table.mounts_.push_back(std::move(mount));
  }
  // IsPseudoDevice searches by halving and needs this order.
  std::sort(table.pseudoDevices_.begin(), table.pseudoDevices_.end());
  return table;
}

bool MountTable::IsPseudoDevice(std::uint64_t device) const {
  return std::binary_search(pseudoDevices_.begin(), pseudoDevices_.end(), device);
}

}  // namespace trawlix::platform
