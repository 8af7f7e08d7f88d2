// Entry details: the attribute word for every kind of entry, sizes, sparse
// files, symbolic links (followed, dangling) and the FILETIME time stamps.
#include "platform/FileStatus.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>

#include "platform/FileTimes.h"
#include "platform/FolderHandle.h"
#include "platform/TempTree.h"

namespace trawlix::platform {
namespace {

// Checks entry details on two levels. The table test feeds made-up facts to AttributesOf(), which
// covers kinds that are hard to create, such as block devices and encrypted files. The fixture
// tests create real entries in a temporary folder, open it as folder_ and read them back with
// ReadEntryStatus() or IsFolderEntry(). Their attribute checks are masked with kPortableBits where
// the file system could add bits of its own.
constexpr std::uint32_t kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kDirectory = 0x10,
                        kArchive = 0x20, kSparse = 0x200, kReparsePoint = 0x400;

// The bits that do not depend on the file system (compression, encryption
// and sparseness do).
constexpr std::uint32_t kPortableBits =
    kReadOnly | kHidden | kSystem | kDirectory | kArchive | kReparsePoint;

TEST(AttributesOf, MapsEveryKindOfEntry) {
  const struct {
    const char* name;
    // The rows give the mode, the link flag, the hidden flag, the size and the allocated bytes;
    // the last two rows add the compressed and encrypted flags. A link to a folder carries the
    // mode of its target, a dangling one keeps S_IFLNK. The sparse row claims 1048576 bytes with
    // only 4096 allocated.
    AttributeFacts facts;
    std::uint32_t expected;
  } cases[] = {
      {"regular file", {S_IFREG | 0644, false, false, 10, 4096}, kArchive},
      {"read-only file", {S_IFREG | 0444, false, false, 10, 4096}, kArchive | kReadOnly},
      {"owner-writable only is not read-only", {S_IFREG | 0200, false, false, 0, 0}, kArchive},
      {"hidden name", {S_IFREG | 0644, false, true, 0, 0}, kArchive | kHidden},
      {"folder", {S_IFDIR | 0755, false, false, 4096, 4096}, kDirectory},
      {"read-only folder", {S_IFDIR | 0555, false, false, 4096, 4096}, kDirectory | kReadOnly},
      {"link to folder", {S_IFDIR | 0755, true, false, 4096, 4096}, kDirectory | kReparsePoint},
      {"dangling link", {S_IFLNK | 0777, true, false, 7, 0}, kReparsePoint},
      {"fifo", {S_IFIFO | 0644, false, false, 0, 0}, kSystem},
      {"socket", {S_IFSOCK | 0755, false, false, 0, 0}, kSystem},
      {"character device", {S_IFCHR | 0666, false, false, 0, 0}, kSystem},
      {"block device", {S_IFBLK | 0660, false, false, 0, 0}, kSystem},
      {"sparse file", {S_IFREG | 0644, false, false, 1 << 20, 4096}, kArchive | kSparse},
      {"compressed", {S_IFREG | 0644, false, false, 1, 4096, true, false}, kArchive | 0x800},
      {"encrypted", {S_IFREG | 0644, false, false, 1, 4096, false, true}, kArchive | 0x4000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AttributesOf(c.facts), c.expected);
  }
}

class FileStatusTest : public ::testing::Test {
 protected:
  // Reads through folder_, so a test must open that handle before it calls this.
  std::uint32_t PortableAttributes(const std::string& name) {
    EntryStatus status;
    EXPECT_TRUE(ReadEntryStatus(folder_, name, status)) << name;
    return status.attributes & kPortableBits;
  }
  testing::TempTree tree_;
  // Stays unopened until a test assigns it; reading through a default handle fails, as
  // VanishedEntryIsNotDescribed shows.
  FolderHandle folder_;
};

TEST_F(FileStatusTest, ReadsTheAttributesOfRealEntries) {
  tree_.File("plain.txt", "hello");
  tree_.File(".dotfile", "x");
  tree_.File("locked", "x");
  ASSERT_EQ(::chmod(tree_.Path("locked").c_str(), 0444), 0);
  tree_.Folder("sub");
  tree_.Link("plain.txt", "to-file");
  tree_.Link("sub", "to-folder");
  tree_.Link("missing", "dangling");
  ASSERT_EQ(::mkfifo(tree_.Path("pipe").c_str(), 0644), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = tree_.Path("sock");
  // The path must fit the fixed array with a byte to spare: copy() below adds no terminator, and
  // the zeroed address supplies it.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  // Binding is what creates the socket entry in the folder; it remains there until it is removed,
  // whether or not the descriptor is open.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  folder_ = FolderHandle::Open(tree_.Root());

  const struct {
    const char* name;
    std::uint32_t expected;
  } cases[] = {
      {"plain.txt", kArchive},
      {".dotfile", kArchive | kHidden},
      {"locked", kArchive | kReadOnly},
      {"sub", kDirectory},
      {"to-file", kArchive | kReparsePoint},
      {"to-folder", kDirectory | kReparsePoint},
      {"dangling", kReparsePoint},
      {"pipe", kSystem},
      {"sock", kSystem},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PortableAttributes(c.name), c.expected);
  }
  ::close(sock);

  // The null device in /dev covers a character device without the root rights that mknod would
  // need.
  const FolderHandle dev = FolderHandle::Open("/dev");
  EntryStatus null;
  ASSERT_TRUE(ReadEntryStatus(dev, "null", null));
  EXPECT_EQ(null.attributes & kPortableBits, kSystem);
}

TEST_F(FileStatusTest, FollowedLinkReportsTheTargetAndDanglingLinkItself) {
  tree_.File("data", std::string(1234, 'x'));
  tree_.Link("data", "link");
  tree_.Link("nowhere/at/all", "dangling");
  folder_ = FolderHandle::Open(tree_.Root());
  EntryStatus data, link, dangling;
  ASSERT_TRUE(ReadEntryStatus(folder_, "data", data));
  ASSERT_TRUE(ReadEntryStatus(folder_, "link", link));
  ASSERT_TRUE(ReadEntryStatus(folder_, "dangling", dangling));
  EXPECT_EQ(link.size, 1234u);
  EXPECT_EQ(link.inode, data.inode);
  // The link's size is the length of its target text, here 14 bytes.
  EXPECT_EQ(dangling.size, std::string("nowhere/at/all").size());  // the link's own size
  EXPECT_NE(dangling.inode, data.inode);
}

TEST_F(FileStatusTest, SparseFileIsMarked) {
  const std::string path = tree_.Path("sparse");
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // Extends the file to 64 MiB without writing any data, so its size is far larger than the space
  // allocated for it.
  ASSERT_EQ(::ftruncate(fd, 64 << 20), 0);
  ::close(fd);
  // The counterpart has all of its 64 KiB written, so it must not get the sparse bit.
  tree_.File("dense", std::string(64 << 10, 'd'));
  folder_ = FolderHandle::Open(tree_.Root());
  EntryStatus sparse, dense;
  ASSERT_TRUE(ReadEntryStatus(folder_, "sparse", sparse));
  ASSERT_TRUE(ReadEntryStatus(folder_, "dense", dense));
  EXPECT_EQ(sparse.size, 64u << 20);
  EXPECT_TRUE(sparse.attributes & kSparse);
  EXPECT_FALSE(dense.attributes & kSparse);
}

TEST_F(FileStatusTest, TimesAreFileTimeTicks) {
  tree_.File("stamped", "x");
  // utimensat takes the access time first and the modification time second; the two differ so that
  // a swap would show.
  const timespec times[2] = {{1'000'000'000, 250'000'000}, {1'500'000'000, 123'456'700}};
  ASSERT_EQ(::utimensat(AT_FDCWD, tree_.Path("stamped").c_str(), times, 0), 0);
  folder_ = FolderHandle::Open(tree_.Root());
  EntryStatus status;
  ASSERT_TRUE(ReadEntryStatus(folder_, "stamped", status));
  // The distance from 1601, where FILETIME starts, to the Unix epoch in ticks of 100 ns.
  constexpr std::uint64_t kEpoch = 116444736000000000ULL;
  // One second is 10,000,000 ticks, and the fraction is divided by 100: 250,000,000 ns give
  // 2,500,000 ticks, and 123,456,700 ns below give 1,234,567.
  EXPECT_EQ(status.lastAccessTime, kEpoch + 1'000'000'000ULL * 10'000'000 + 2'500'000);
  EXPECT_EQ(status.lastWriteTime, kEpoch + 1'500'000'000ULL * 10'000'000 + 1'234'567);
  // A birth time where the file system keeps one (now), else the write time.
  EXPECT_GE(status.creationTime, status.lastWriteTime);
}

TEST_F(FileStatusTest, VanishedEntryIsNotDescribed) {
  folder_ = FolderHandle::Open(tree_.Root());
  EntryStatus status;
  EXPECT_FALSE(ReadEntryStatus(folder_, "gone", status));
  EXPECT_FALSE(ReadEntryStatus(FolderHandle(), "gone", status));
  // A missing entry gets the same answer as one that is not a folder, so false alone does not
  // prove that the name exists.
  EXPECT_FALSE(IsFolderEntry(folder_, "gone"));
}

TEST_F(FileStatusTest, IsFolderEntryFollowsLinks) {
  tree_.Folder("sub");
  tree_.File("file");
  tree_.Link("sub", "to-sub");
  tree_.Link("file", "to-file");
  folder_ = FolderHandle::Open(tree_.Root());
  EXPECT_TRUE(IsFolderEntry(folder_, "sub"));
  // The link counts as what it points to, so the link to a folder passes and the link to a file
  // below does not.
  EXPECT_TRUE(IsFolderEntry(folder_, "to-sub"));
  EXPECT_FALSE(IsFolderEntry(folder_, "file"));
  EXPECT_FALSE(IsFolderEntry(folder_, "to-file"));
}

}  // namespace
}  // namespace trawlix::platform
