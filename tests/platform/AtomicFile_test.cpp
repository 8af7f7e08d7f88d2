// Atomic whole-file writes, whole-file reads and the side-file lock.
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/TempTree.h"

namespace trawlix::platform {
namespace {

using trawlix::testing::TempTree;

// Runs the file functions against real entries in a temporary folder and checks results through
// plain system calls, so the code under test is not its own witness. Slurp() reads content back in
// binary, ModeOf() gives type and permission bits, and Leftovers() shows whether a write left a
// temporary behind. The write tests go from new and existing files through links and forced
// failures to FIFOs and devices. Reading, folder creation and the lock follow, and two tests fork
// a child that reports through its exit status.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Uses lstat, so a symbolic link is reported as a link and not as its target. The result still
// holds the file type bits; callers mask with 07777 or 0777 when they compare permissions.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

// Everything in the folder except the named files: leftovers of a failed write.
std::vector<std::string> Leftovers(const TempTree& tree, std::vector<std::string> expected) {
  std::vector<std::string> extra;
  if (DIR* dir = ::opendir(tree.Root().c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (std::find(expected.begin(), expected.end(), name) == expected.end())
        extra.push_back(name);
    }
    ::closedir(dir);
  }
  return extra;
}

TEST(AtomicFileTest, CreatesAFileWithTheGivenModeLessTheUmask) {
  TempTree tree;
  // Fixes the mask so that the expected mode does not depend on the caller's environment: 0666
  // less 022 gives 0644, while 0600 has no bits to lose. The mask belongs to the whole process, so
  // the old one is put back below.
  const mode_t oldMask = ::umask(022);
  const std::string path = tree.Path("new.ini");
  int error = -1;
  // The explicit length of 5 carries the NUL byte into the string; built from the bare literal it
  // would end after "a".
  EXPECT_TRUE(WriteFileAtomically(path, std::string("a\0b\r\n", 5), 0666, &error));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Slurp(path), std::string("a\0b\r\n", 5));
  EXPECT_EQ(ModeOf(path) & 07777, 0644u);
  EXPECT_TRUE(WriteFileAtomically(tree.Path("private.reg"), "x", 0600));
  EXPECT_EQ(ModeOf(tree.Path("private.reg")) & 07777, 0600u);
  ::umask(oldMask);
  EXPECT_TRUE(Leftovers(tree, {"new.ini", "private.reg"}).empty());
}

TEST(AtomicFileTest, ReplacesContentAndKeepsThePermissionBits) {
  TempTree tree;
  // The old text is longer than the new one, so a write over it without truncation would leave a
  // visible tail.
  tree.File("settings.ini", "old content that is longer than the new one");
  ASSERT_EQ(::chmod(tree.Path("settings.ini").c_str(), 0640), 0);
  // The mode argument counts only for a new file: the existing 0640 must survive although 0600 is
  // passed.
  EXPECT_TRUE(WriteFileAtomically(tree.Path("settings.ini"), "new", 0600));
  EXPECT_EQ(Slurp(tree.Path("settings.ini")), "new");
  EXPECT_EQ(ModeOf(tree.Path("settings.ini")) & 07777, 0640u);
  EXPECT_TRUE(WriteFileAtomically(tree.Path("settings.ini"), ""));
  EXPECT_EQ(Slurp(tree.Path("settings.ini")), "");
}

TEST(AtomicFileTest, WritesThroughASymbolicLinkAndKeepsTheLink) {
  TempTree tree;
  tree.Folder("real");
  tree.File("real/target.ini", "old");
  tree.Link("real/target.ini", "link.ini");
  EXPECT_TRUE(WriteFileAtomically(tree.Path("link.ini"), "new"));
  // ModeOf() does not follow links, so this fails if the write replaced the link with a regular
  // file.
  EXPECT_TRUE(S_ISLNK(ModeOf(tree.Path("link.ini"))));
  EXPECT_EQ(Slurp(tree.Path("real/target.ini")), "new");
}

TEST(AtomicFileTest, FailureHalfwayLeavesTheOldFileAndNoTemporary) {
  // A file-size limit makes the write fail after part of the data, as a full
  // disk would; it works for root too. The child process carries the limit.
  TempTree tree;
  const std::string old = "the old content\r\n";
  tree.File("victim.ini", old);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns EFBIG instead of killing the child. Of
    // the 100000 bytes at most 4096 fit into a file, so the failure comes when part of the data
    // may already be written.
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int error = 0;
    const bool ok =
        WriteFileAtomically(tree.Path("victim.ini"), std::string(100000, 'x'), 0666, &error);
    ::_exit(!ok && error == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit status has a meaning only after a normal exit, so this must hold before it is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail with EFBIG";
  EXPECT_EQ(Slurp(tree.Path("victim.ini")), old);
  EXPECT_TRUE(Leftovers(tree, {"victim.ini"}).empty());
}

TEST(AtomicFileTest, ReadOnlyFolderFailsAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into read-only folders";
  TempTree tree;
  tree.Folder("locked");
  tree.File("locked/settings.ini", "old");
  // Mode 0555 still allows looking up and reading the file inside but forbids new entries, so no
  // temporary can be created next to it. The old file itself stays writable.
  ASSERT_EQ(::chmod(tree.Path("locked").c_str(), 0555), 0);
  int error = 0;
  EXPECT_FALSE(WriteFileAtomically(tree.Path("locked/settings.ini"), "new", 0666, &error));
  EXPECT_EQ(error, EACCES);
  EXPECT_EQ(Slurp(tree.Path("locked/settings.ini")), "old");
}

TEST(AtomicFileTest, ImpossibleTargetsFailWithAReason) {
  TempTree tree;
  tree.Folder("folder");
  struct Case {
    const char* name;
    std::string path;
    int error;
  } cases[] = {
      {"target is a folder", tree.Path("folder"), EISDIR},
      {"parent folder missing", tree.Path("missing/settings.ini"), ENOENT},
      {"empty path", "", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int error = 0;
    EXPECT_FALSE(WriteFileAtomically(c.path, "x", 0666, &error));
    EXPECT_EQ(error, c.error);
  }
  EXPECT_TRUE(Leftovers(tree, {"folder"}).empty());
}

TEST(AtomicFileTest, DevicesAndFifosAreWrittenInPlace) {
  TempTree tree;
  ASSERT_EQ(::mkfifo(tree.Path("fifo").c_str(), 0600), 0);
  {
    SCOPED_TRACE("a FIFO without a reader fails at once");
    int error = 0;
    EXPECT_FALSE(WriteFileAtomically(tree.Path("fifo"), "x", 0666, &error));
    EXPECT_EQ(error, ENXIO);
  }
  {
    SCOPED_TRACE("a FIFO with a reader receives the bytes");
    // The reader must be open before the write, or the write ends in ENXIO as above. O_NONBLOCK
    // lets this open succeed while there is no writer yet.
    const int reader = ::open(tree.Path("fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    int error = -1;
    EXPECT_TRUE(WriteFileAtomically(tree.Path("fifo"), "through", 0666, &error));
    EXPECT_EQ(error, 0);
    char buffer[16] = {};
    // "through" is 7 bytes; the rest of the zeroed buffer ends the string for the next comparison.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 7);
    EXPECT_EQ(std::string(buffer), "through");
    ::close(reader);
  }
  EXPECT_TRUE(S_ISFIFO(ModeOf(tree.Path("fifo"))));
  // The FIFO checks have already run at this point; the skip drops only the device checks below.
  if (::geteuid() != 0) GTEST_SKIP() << "mknod needs root";
  // On Linux device 1:7 fails each write with ENOSPC and 1:3 accepts and discards it, which gives
  // one failing and one succeeding target.
  ASSERT_EQ(::mknod(tree.Path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  ASSERT_EQ(::mknod(tree.Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  int error = 0;
  EXPECT_FALSE(WriteFileAtomically(tree.Path("full"), "x", 0666, &error));
  EXPECT_EQ(error, ENOSPC);
  EXPECT_TRUE(WriteFileAtomically(tree.Path("null"), "x", 0666, &error));
  // Still character devices: a write by temporary and rename would have put regular files in their
  // place.
  EXPECT_TRUE(S_ISCHR(ModeOf(tree.Path("full"))));
  EXPECT_TRUE(S_ISCHR(ModeOf(tree.Path("null"))));
  EXPECT_TRUE(Leftovers(tree, {"fifo", "full", "null"}).empty());
}

TEST(AtomicFileTest, ReadWholeFileReportsWhyNothingWasRead) {
  TempTree tree;
  tree.File("data", std::string("a\0b", 3));
  tree.Folder("folder");
  ASSERT_EQ(::mkfifo(tree.Path("fifo").c_str(), 0600), 0);
  int error = -1;
  EXPECT_EQ(ReadWholeFile(tree.Path("data"), 100, &error), std::string("a\0b", 3));
  EXPECT_EQ(error, 0);
  struct Case {
    const char* name;
    std::string path;
    std::size_t limit;
    int error;
  } cases[] = {
      {"missing", tree.Path("none"), 100, ENOENT},
      {"larger than the limit", tree.Path("data"), 2, EFBIG},
      {"a folder", tree.Path("folder"), 100, EISDIR},
      {"a FIFO without a writer (must not block)", tree.Path("fifo"), 100, EINVAL},
  };
  // The file "data" holds 3 bytes: the limit of 100 above lets it through, the limit of 2 here
  // refuses it as a whole instead of cutting it short.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadWholeFile(c.path, c.limit, &error).has_value());
    EXPECT_EQ(error, c.error);
  }
}

TEST(AtomicFileTest, CreateParentFoldersMakesTheWholeChain) {
  TempTree tree;
  // The last component is taken as a file name, so the chain ends at a/b/c. The mode applies to
  // the folders in between too, as the check of a/b shows.
  EXPECT_TRUE(CreateParentFolders(tree.Path("a/b/c/file.reg"), 0700));
  EXPECT_TRUE(S_ISDIR(ModeOf(tree.Path("a/b/c"))));
  EXPECT_EQ(ModeOf(tree.Path("a/b")) & 0777, 0700u);
  tree.File("plain");
  // A regular file stands where a folder is needed, so the chain cannot be built.
  EXPECT_FALSE(CreateParentFolders(tree.Path("plain/sub/file.reg")));
}

TEST(AtomicFileTest, LockIsExclusiveUntilReleased) {
  TempTree tree;
  const std::string guarded = tree.Path("registry.reg");
  FileLock first = FileLock::Acquire(guarded);
  ASSERT_TRUE(first.IsHeld());
  // A second attempt in the same process must fail as well. Classic fcntl record locks would not
  // do here, because they never conflict within one process.
  EXPECT_FALSE(FileLock::Acquire(guarded, 50).IsHeld());

  // Another process sees the lock too.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // Exit code 0 means that the lock was refused. _exit ends the child inside the test, so its
  // copies of the tree and the lock are not destroyed there.
  if (child == 0) ::_exit(FileLock::Acquire(guarded, 50).IsHeld() ? 1 : 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  FileLock moved = std::move(first);
  // The move hands the lock over: the source no longer holds it, and releasing the new owner is
  // what frees it for the last attempt.
  EXPECT_FALSE(first.IsHeld());
  moved.Release();
  EXPECT_TRUE(FileLock::Acquire(guarded, 50).IsHeld());
}

TEST(AtomicFileTest, LockFailsWhenTheLockFileCannotBeCreated) {
  TempTree tree;
  // Acquire does not create the missing parent folder; the result is simply a lock that is not
  // held.
  EXPECT_FALSE(FileLock::Acquire(tree.Path("missing/registry.reg"), 50).IsHeld());
}

}  // namespace
}  // namespace trawlix::platform
