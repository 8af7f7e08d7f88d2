// Pseudo file systems found in mountinfo text and in this system's own table.
#include "platform/MountTable.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <sstream>

namespace trawlix::platform {
namespace {

// Parses mount lines into a table and asks it, by device number, whether a device belongs to a
// pseudo file system. Fixed text covers good and malformed lines, a list of names covers the type
// check on its own, and a last test holds the table read from the running system against what stat
// reports.
TEST(MountTable, ParsesMountinfoLines) {
  std::istringstream text(
      "22 1 0:21 / /proc rw,nosuid shared:5 - proc proc rw\n"
      "23 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "24 22 0:22 / /sys rw master:2 unbindable - sysfs sysfs rw\n"
      "25 1 0:45 / /mnt/with\\040space rw - tmpfs none rw\n"
      "26 24 0:30 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
      "garbage line without fields\n"
      "27 1 x:y / /broken rw - ext4 /dev/x rw\n"
      "28 1 0:50 / /no-separator rw ext4\n");
  const MountTable table = MountTable::Parse(text);
  // Eight lines go in and five come out: the one without fields, the one with device x:y and the
  // one lacking the "-" separator are dropped without ending the parse. The /mnt line is therefore
  // still at index 3.
  ASSERT_EQ(table.Mounts().size(), 5u);
  // Mountinfo writes a space in a path as the octal escape \040, which the parser has to undo.
  EXPECT_EQ(table.Mounts()[3].mountPoint, "/mnt/with space");
  EXPECT_EQ(table.Mounts()[1].device, makedev(8, 1));
  EXPECT_TRUE(table.IsPseudoDevice(makedev(0, 21)));
  EXPECT_TRUE(table.IsPseudoDevice(makedev(0, 22)));
  EXPECT_TRUE(table.IsPseudoDevice(makedev(0, 30)));
  EXPECT_FALSE(table.IsPseudoDevice(makedev(8, 1)));
  EXPECT_FALSE(table.IsPseudoDevice(makedev(0, 45)));  // tmpfs holds real files
}

TEST(MountTable, KnowsThePseudoTypes) {
  for (const char* type :
       {"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "debugfs", "tracefs",
        "securityfs", "bpf", "configfs", "pstore", "mqueue", "hugetlbfs", "autofs", "fusectl"}) {
    SCOPED_TRACE(type);
    EXPECT_TRUE(IsPseudoFileSystem(type));
  }
  for (const char* type : {"ext4", "tmpfs", "btrfs", "xfs", "nfs", "fuse.sshfs", "overlay", ""}) {
    SCOPED_TRACE(type);
    EXPECT_FALSE(IsPseudoFileSystem(type));
  }
}

TEST(MountTable, FindsThisSystemsProc) {
  struct stat proc {};
  if (::stat("/proc/self", &proc) != 0) GTEST_SKIP() << "no /proc here";
  const MountTable table = MountTable::ReadCurrent();
  ASSERT_FALSE(table.Mounts().empty());
  // /proc/self lies inside procfs, so its st_dev is the device number the table holds for that
  // mount.
  EXPECT_TRUE(table.IsPseudoDevice(proc.st_dev));
  struct stat tmp {};
  ASSERT_EQ(::stat("/tmp", &tmp), 0);
  EXPECT_FALSE(table.IsPseudoDevice(tmp.st_dev));
}

}  // namespace
}  // namespace trawlix::platform
