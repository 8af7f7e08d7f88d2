// Opening files for the content scan: only regular files open, nothing
// blocks, pseudo files are read to their end, and paths longer than PATH_MAX
// open relative to a folder.
#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>

#include "platform/FileStatus.h"
#include "platform/FolderHandle.h"

namespace trawlix::platform {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder, fills it through Write or direct system calls, and
// opens the entries with ReadOnlyFile by path, relative to a FolderHandle, or together with their
// description. The checks then follow the open state, the error code, the size and the bytes that
// Read returns. SetUp has to run before Write, which builds its paths from root_, and TearDown
// removes the folder with all that the test left in it.
class ReadOnlyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "trawlix-read-XXXXXX").string();
    // mkdtemp replaces the X characters in place and returns a pointer into pattern, so the buffer
    // must be writable and root_ takes its copy before pattern goes out of scope.
    root_ = ::mkdtemp(pattern.data());
  }
  void TearDown() override {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of TearDown.
    fs::remove_all(root_, ignored);
  }
  std::string Write(const std::string& name, const std::string& content) {
    // The temporary stream is destroyed at the end of this statement, so the content is flushed
    // and the file closed before a caller opens it.
    std::ofstream(root_ + "/" + name, std::ios::binary) << content;
    return root_ + "/" + name;
  }
  std::string root_;
};

TEST_F(ReadOnlyFileTest, ReadsARegularFileToItsEnd) {
  const std::string path = Write("a.txt", "0123456789");
  ReadOnlyFile file = ReadOnlyFile::Open(path);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 10);
  char buffer[16] = {};
  EXPECT_EQ(file.Read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(file.Read(buffer, 16), 6);  // short: the end
  EXPECT_EQ(file.Read(buffer, 16), 0);
}

TEST_F(ReadOnlyFileTest, ReadsTheSizeTheFileHadWhenOpened) {
  // The scan chose its window from that size; bytes appended meanwhile are
  // not read, and a file cut short simply ends early.
  const std::string grown = Write("grown.txt", "0123456789");
  ReadOnlyFile growing = ReadOnlyFile::Open(grown);
  // The file now has 18 bytes on disk, but the handle opened at 10 must stop there.
  std::ofstream(grown, std::ios::binary | std::ios::app) << "appended";
  char buffer[64];
  EXPECT_EQ(growing.Read(buffer, sizeof buffer), 10);
  EXPECT_EQ(growing.Read(buffer, sizeof buffer), 0);

  const std::string cut = Write("cut.txt", "0123456789");
  ReadOnlyFile shrinking = ReadOnlyFile::Open(cut);
  // The size noted at opening is an upper bound: with 4 of 10 bytes left, Read returns 4 and
  // reports no error.
  ASSERT_EQ(::truncate(cut.c_str(), 4), 0);
  EXPECT_EQ(shrinking.Read(buffer, sizeof buffer), 4);
}

TEST_F(ReadOnlyFileTest, RefusesWhatIsNotARegularFile) {
  fs::create_directory(root_ + "/dir");
  ASSERT_EQ(::mkfifo((root_ + "/fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string path;
    int error;
  } cases[] = {
      {"folder", root_ + "/dir", EISDIR},
      // Without a writer a blocking open would wait for ever.
      {"FIFO", root_ + "/fifo", EINVAL},
      {"device", "/dev/null", EINVAL},
      {"missing", root_ + "/none", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadOnlyFile file = ReadOnlyFile::Open(c.path);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Error(), c.error);
    char byte;
    // A file that did not open answers -1, which keeps a failure apart from the 0 that marks the
    // end.
    EXPECT_EQ(file.Read(&byte, 1), -1);
  }
}

// Opening an entry to describe it gives what a look-up by name gives for a
// regular file; links are not followed (left to the look-up by name), and
// other kinds are described without staying open or blocking.
TEST_F(ReadOnlyFileTest, OpenDescribedAtMatchesTheLookUpByName) {
  Write("file", "0123456789");
  Write(".hidden", "x");
  fs::create_directory(root_ + "/dir");
  ASSERT_EQ(::mkfifo((root_ + "/fifo").c_str(), 0600), 0);
  fs::create_symlink("file", root_ + "/link");
  const FolderHandle folder = FolderHandle::Open(root_);
  ASSERT_TRUE(folder.IsOpen());
  struct Case {
    const char* name;
    bool described;
    bool open;
  } cases[] = {
      {"file", true, true},  {".hidden", true, true}, {"dir", true, false},
      {"fifo", true, false}, {"link", false, false},  {"missing", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntryStatus opened;
    // Starts as true so that a call which leaves the flag untouched fails the cases that expect
    // false.
    bool described = true;
    ReadOnlyFile file = ReadOnlyFile::OpenDescribedAt(folder, c.name, opened, described);
    EXPECT_EQ(described, c.described);
    EXPECT_EQ(file.IsOpen(), c.open);
    if (!described) continue;
    // No content is read between the two look-ups, so even the last access times have to agree.
    EntryStatus byName;
    ASSERT_TRUE(ReadEntryStatus(folder, c.name, byName));
    EXPECT_EQ(opened.attributes, byName.attributes);
    EXPECT_EQ(opened.size, byName.size);
    EXPECT_EQ(opened.creationTime, byName.creationTime);
    EXPECT_EQ(opened.lastWriteTime, byName.lastWriteTime);
    EXPECT_EQ(opened.lastAccessTime, byName.lastAccessTime);
    EXPECT_EQ(opened.device, byName.device);
    EXPECT_EQ(opened.inode, byName.inode);
    EXPECT_EQ(opened.mode, byName.mode);
    if (file.IsOpen()) {
      EXPECT_EQ(file.Size(), static_cast<std::int64_t>(byName.size));
    }
  }
}

TEST_F(ReadOnlyFileTest, PseudoFileWithZeroSizeHasContent) {
  ReadOnlyFile file = ReadOnlyFile::Open("/proc/self/status");
  if (!file.IsOpen()) GTEST_SKIP() << "no /proc";
  // procfs reports size 0 for a file that has text, so a reader that trusted the size would return
  // nothing.
  EXPECT_EQ(file.Size(), 0);
  std::string content(1 << 16, '\0');
  const std::ptrdiff_t got = file.Read(content.data(), content.size());
  ASSERT_GT(got, 0);
  content.resize(static_cast<std::size_t>(got));
  EXPECT_EQ(content.rfind("Name:", 0), 0u);
  // This field stands near the end of the status text, so finding it shows that one Read call went
  // on well past the first lines.
  EXPECT_NE(content.find("voluntary_ctxt_switches"), std::string::npos);
}

TEST_F(ReadOnlyFileTest, FollowsLinksAndOpensRelativeToAFolder) {
  Write("target.txt", "abc");
  fs::create_symlink("target.txt", root_ + "/link");
  const FolderHandle folder = FolderHandle::Open(root_);
  ReadOnlyFile viaLink = ReadOnlyFile::OpenAt(folder, "link");
  ASSERT_TRUE(viaLink.IsOpen());
  EXPECT_EQ(viaLink.Size(), 3);
  // A default handle refers to no folder; the name must not be looked up in the working directory
  // instead.
  EXPECT_FALSE(ReadOnlyFile::OpenAt(FolderHandle(), "target.txt").IsOpen());
}

TEST_F(ReadOnlyFileTest, PathsLongerThanPathMaxOpenRelativeToTheirFolder) {
  const std::string level(200, 'd');
  FolderHandle folder = FolderHandle::Open(root_);
  std::size_t depth = 0;
  // Each level adds 201 characters, the name and a slash. With a PATH_MAX of 4096 the loop ends at
  // depth 22, since 21 x 201 = 4221 is still below 4296 and 22 x 201 = 4422 is not.
  while ((level.size() + 1) * depth < PATH_MAX + 200) {
    ASSERT_EQ(::mkdirat(folder.Native(), level.c_str(), 0700), 0);
    // Moving the handle down one level at a time means that no call is given more than a single
    // 200-character name.
    folder = folder.OpenChild(level);
    ASSERT_TRUE(folder.IsOpen());
    ++depth;
  }
  const int fd = ::openat(folder.Native(), "deep.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "deep", 4), 4);
  ::close(fd);
  ReadOnlyFile file = ReadOnlyFile::OpenAt(folder, "deep.txt");
  ASSERT_TRUE(file.IsOpen());
  char buffer[8];
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 4);
}

TEST_F(ReadOnlyFileTest, UnreadableFileDoesNotOpen) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string path = Write("secret", "x");
  ::chmod(path.c_str(), 0);
  ReadOnlyFile file = ReadOnlyFile::Open(path);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Error(), EACCES);
}

}  // namespace
}  // namespace trawlix::platform
