// Trash folders of volumes, the volumes that stand for drives, and the
// location of a recycle-bin scan.
#include "core/search/RecycleBin.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "platform/MountTable.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

// The fixtures below spell this uid out in their folder names, as in `.Trash/4242` and
// `.Trash-4242`, so a new value means changing those strings too. `.Trash-1000` then belongs to
// somebody else.
constexpr uid_t kUid = 4242;

QString Q(const std::string& path) {
  return QString::fromStdString(path);
}

TEST(VolumeTrashFolders, OnlyExistingFoldersAndASafeSharedTrash) {
  testing::TempTree tree;
  // Volume with both kinds: a shared .Trash with the sticky bit and its own.
  tree.Folder("good");
  tree.Folder("good/.Trash", 01777);
  // A mode given when a folder is made can be narrowed by the umask, so chmod sets the exact bits,
  // sticky bit included, whatever umask the test runs under.
  ASSERT_EQ(::chmod(tree.Path("good/.Trash").c_str(), 01777), 0);
  tree.Folder("good/.Trash/4242");
  tree.Folder("good/.Trash/4242/files");
  tree.Folder("good/.Trash-4242");
  tree.Folder("good/.Trash-4242/files");
  // Shared trash without the sticky bit, another user's trash, no files/.
  tree.Folder("unsafe");
  tree.Folder("unsafe/.Trash", 0777);
  ASSERT_EQ(::chmod(tree.Path("unsafe/.Trash").c_str(), 0777), 0);
  tree.Folder("unsafe/.Trash/4242");
  tree.Folder("unsafe/.Trash/4242/files");
  tree.Folder("unsafe/.Trash-1000");
  tree.Folder("unsafe/.Trash-1000/files");
  // The right uid alone is not enough: this folder has no files/ inside, so it must not be
  // returned.
  tree.Folder("unsafe/.Trash-4242");
  // A shared trash that is a link elsewhere.
  tree.Folder("linked");
  tree.Folder("elsewhere", 01777);
  ASSERT_EQ(::chmod(tree.Path("elsewhere").c_str(), 01777), 0);
  tree.Folder("elsewhere/4242");
  tree.Folder("elsewhere/4242/files");
  // The link's target has the sticky bit and a files folder for this uid, so the link itself is
  // the only reason left to refuse it.
  tree.Link(tree.Path("elsewhere"), "linked/.Trash");

  EXPECT_EQ(VolumeTrashFolders(Q(tree.Path("good")), kUid),
            (QStringList{Q(tree.Path("good/.Trash/4242/files")),
                         Q(tree.Path("good/.Trash-4242/files"))}));
  // A trailing slash on the mount point must not hide either of the two folders.
  EXPECT_EQ(VolumeTrashFolders(Q(tree.Path("good/")), kUid).size(), 2);
  EXPECT_TRUE(VolumeTrashFolders(Q(tree.Path("unsafe")), kUid).isEmpty());
  EXPECT_TRUE(VolumeTrashFolders(Q(tree.Path("linked")), kUid).isEmpty());
  // A volume that does not exist gives an empty list.
  EXPECT_TRUE(VolumeTrashFolders(Q(tree.Path("missing")), kUid).isEmpty());
}

TEST(RecycleBinLocation, HomeTrashFirstThenEnabledVolumesOnce) {
  testing::TempTree tree;
  for (const char* volume : {"a", "b"}) {
    tree.Folder(volume);
    tree.Folder(std::string(volume) + "/.Trash-4242");
    tree.Folder(std::string(volume) + "/.Trash-4242/files");
  }
  // This path does not exist, yet both results below contain it: the home trash is taken as given,
  // without the check for existence that volume folders get.
  const QString home = QStringLiteral("/nonexistent/Trash/files");
  EXPECT_EQ(RecycleBinLocation(home, {}, kUid), home);  // never empty
  // The volumes go in as b, a, b. The result keeps that order, drops the second b and joins the
  // folders with semicolons behind the home trash.
  EXPECT_EQ(
      RecycleBinLocation(home, {Q(tree.Path("b")), Q(tree.Path("a")), Q(tree.Path("b"))}, kUid),
      home + ";" + Q(tree.Path("b/.Trash-4242/files")) + ";" + Q(tree.Path("a/.Trash-4242/files")));
}

TEST(RealVolumeMountPoints, RealVolumesBesidesRootInMountPointOrder) {
  // Root, proc, tmpfs and cgroup2 are left out, while network and FUSE mounts stay. /mnt/zdata is
  // mounted twice but listed once, and the octal escape \040 becomes the space in "/mnt/my disk".
  std::istringstream mountinfo(
      "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "2 1 0:5 / /proc rw - proc proc rw\n"
      "3 1 0:20 / /run rw - tmpfs tmpfs rw\n"
      "4 1 8:17 / /mnt/zdata rw - xfs /dev/sdb1 rw\n"
      "5 1 0:40 / /home rw - btrfs /dev/sda2 rw\n"
      "6 1 0:41 / /media/phone rw - fuse.jmtpfs jmtpfs rw\n"
      "7 1 0:42 / /net/share rw - nfs4 srv:/share rw\n"
      "8 1 0:43 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
      "9 1 8:17 / /mnt/zdata rw - xfs /dev/sdb1 rw\n"
      "10 1 8:33 / /mnt/my\\040disk rw - ext4 /dev/sdc1 rw\n");
  const platform::MountTable table = platform::MountTable::Parse(mountinfo);
  EXPECT_EQ(RealVolumeMountPoints(table),
            (QStringList{"/home", "/media/phone", "/mnt/my disk", "/mnt/zdata", "/net/share"}));
}

}  // namespace
}  // namespace trawlix
