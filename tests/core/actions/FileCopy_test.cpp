/*
 * Runs the copy functions on real files in a temporary tree and then reads the disk back.
 * ShellCopy takes a destination folder and puts the source in it under the source's last path
 * part, while CopyFileReplacing takes the exact target path. The outcome tells a finished copy
 * from one refused because source and target overlap and from one that failed. The tests check the
 * outcome together with what is left on disk, since a refusal or failure must not damage what was
 * there.
 */
#include "core/actions/FileCopy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/actions/ActionFixtures.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

using testing::IsFolderThere;
using testing::IsThere;
using testing::ReadWholeFile;
using testing::TempTree;

TEST(FileCopy, FolderIsMergedAndFilesOverwrittenWithoutLosingOthers) {
  TempTree tree;
  tree.Folder("src");
  tree.Folder("src/docs");
  tree.Folder("src/docs/deep");
  tree.File("src/docs/a.txt", "new a");
  tree.File("src/docs/deep/b.txt", "new b");
  tree.Folder("dest");
  tree.Folder("dest/docs");
  // The old text is longer than the new one, so overwriting without cutting the file off would
  // leave a visible tail.
  tree.File("dest/docs/a.txt", "old a, longer than the new one");
  tree.File("dest/docs/keep.txt", "kept");

  EXPECT_EQ(ShellCopy(tree.Path("src/docs"), tree.Path("dest")), CopyOutcome::Copied);
  EXPECT_EQ(ReadWholeFile(tree.Path("dest/docs/a.txt")), "new a");
  EXPECT_EQ(ReadWholeFile(tree.Path("dest/docs/deep/b.txt")), "new b");
  EXPECT_EQ(ReadWholeFile(tree.Path("dest/docs/keep.txt")), "kept");
  // The source must still be there: this is a copy, not a move.
  EXPECT_EQ(ReadWholeFile(tree.Path("src/docs/a.txt")), "new a");
}

TEST(FileCopy, FileKeepsModeAndTimeAndNonUtf8NameSurvives) {
  TempTree tree;
  // The byte 0xE9 followed by a dot is not valid UTF-8, so the name survives only if it is handled
  // as raw bytes throughout.
  const std::string name = "caf\xe9.txt";  // Latin-1, not UTF-8
  tree.File(name, "bytes");
  ::chmod(tree.Path(name).c_str(), 0640);
  // The first entry is the access time, the second the modification time. Both lie far in the
  // past, so a copy that merely got the current time cannot pass the check below.
  const struct timespec times[2] = {{1000000000, 0}, {1200000000, 0}};
  ::utimensat(AT_FDCWD, tree.Path(name).c_str(), times, 0);
  tree.Folder("out");

  EXPECT_EQ(ShellCopy(tree.Path(name), tree.Path("out")), CopyOutcome::Copied);
  struct stat copied {};
  ASSERT_EQ(::stat(tree.Path("out/" + name).c_str(), &copied), 0);
  // The mask removes the file type bits and leaves the permission bits to compare with 0640.
  EXPECT_EQ(copied.st_mode & 07777, 0640u);
  EXPECT_EQ(copied.st_mtim.tv_sec, 1200000000);
  EXPECT_EQ(ReadWholeFile(tree.Path("out/" + name)), "bytes");
}

TEST(FileCopy, LinksInsideTreeAreCopiedAsLinksSoCyclesEnd) {
  TempTree tree;
  tree.Folder("src");
  tree.Folder("src/loop");
  // From src/loop, ".." leads back to src, so following the link would go on through
  // loop/up/loop/up without end.
  tree.Link("..", "src/loop/up");  // a cycle if followed
  tree.Folder("dest");
  EXPECT_EQ(ShellCopy(tree.Path("src"), tree.Path("dest")), CopyOutcome::Copied);
  struct stat status {};
  // lstat describes the link itself; stat would follow it and report a folder.
  ASSERT_EQ(::lstat(tree.Path("dest/src/loop/up").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
}

TEST(FileCopy, RefusesCopiesOntoItselfOrIntoItsOwnTree) {
  TempTree tree;
  tree.Folder("top");
  tree.Folder("top/sub");
  tree.File("top/f.txt", "keep me");
  // A second way to reach the same folder, so comparing the path texts alone would not notice that
  // source and destination overlap.
  tree.Link(tree.Path("top"), "alias");
  struct Case {
    const char* name;
    std::string source;
    std::string destination;
  };
  // The destination is the folder to copy into. Copying top into the root therefore targets
  // root/top, which is the source itself, and copying top/f.txt into top targets the same file.
  const Case cases[] = {
      {"folder into itself", tree.Path("top"), tree.Path("top")},
      {"folder into its subfolder", tree.Path("top"), tree.Path("top/sub")},
      {"folder onto itself through its parent", tree.Path("top"), tree.Root()},
      {"folder into itself through a link", tree.Path("alias"), tree.Path("top/sub")},
      {"file onto itself", tree.Path("top/f.txt"), tree.Path("top")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShellCopy(c.source, c.destination), CopyOutcome::Refused);
  }
  // The refusal has to come before anything is created, so not even an empty top/sub/top may be
  // left.
  EXPECT_FALSE(IsThere(tree.Path("top/sub/top")));
  EXPECT_EQ(ReadWholeFile(tree.Path("top/f.txt")), "keep me");
}

// Covers a source that does not exist, a destination folder that does not exist, and a file whose
// place is taken by a folder of the same name. That folder must survive.
TEST(FileCopy, FailuresLeaveTheTargetWhole) {
  TempTree tree;
  tree.File("f.txt", "new");
  tree.Folder("dest");
  tree.Folder("dest/f.txt");  // a folder where the file would go
  EXPECT_EQ(ShellCopy(tree.Path("missing"), tree.Path("dest")), CopyOutcome::Failed);
  EXPECT_EQ(ShellCopy(tree.Path("f.txt"), tree.Path("no-such-folder")), CopyOutcome::Failed);
  EXPECT_EQ(ShellCopy(tree.Path("f.txt"), tree.Path("dest")), CopyOutcome::Failed);
  EXPECT_TRUE(IsFolderThere(tree.Path("dest/f.txt")));
}

TEST(FileCopy, CopyFileReplacingOverwritesAndLeavesNoTemporary) {
  TempTree tree;
  tree.File("a", "short");
  tree.File("b", "a much longer old content");
  EXPECT_EQ(CopyFileReplacing(tree.Path("a"), tree.Path("b")), CopyOutcome::Copied);
  EXPECT_EQ(ReadWholeFile(tree.Path("b")), "short");
  // Just a and b: a temporary file left behind would be a third entry.
  EXPECT_EQ(testing::CountEntries(tree.Root()), 2);
  // Copying a file onto itself is refused, and its content must survive the attempt.
  EXPECT_EQ(CopyFileReplacing(tree.Path("a"), tree.Path("a")), CopyOutcome::Refused);
  EXPECT_EQ(ReadWholeFile(tree.Path("a")), "short");
}

TEST(FileCopy, NamesOfTheLongestLengthAreCopied) {
  TempTree tree;
  // 255 bytes is the usual limit for one file name on Linux, so a temporary name made by
  // lengthening the target's name would be rejected.
  const std::string longName(255, 'n');
  tree.File(longName, "long");
  tree.Folder("dest");
  tree.Folder("tree");
  tree.File("tree/" + longName, "inside");
  EXPECT_EQ(ShellCopy(tree.Path(longName), tree.Path("dest")), CopyOutcome::Copied);
  EXPECT_EQ(ReadWholeFile(tree.Path("dest/" + longName)), "long");
  EXPECT_EQ(CopyFileReplacing(tree.Path(longName), tree.Path("dest/" + longName)),
            CopyOutcome::Copied);
  EXPECT_EQ(ShellCopy(tree.Path("tree"), tree.Path("dest")), CopyOutcome::Copied);
  EXPECT_EQ(ReadWholeFile(tree.Path("dest/tree/" + longName)), "inside");
  // The long-named file and the folder "tree"; the count does not go into subfolders, and a
  // leftover temporary file would raise it.
  EXPECT_EQ(testing::CountEntries(tree.Path("dest")), 2);
}

// A slash at the end does not make the last part empty, and joining puts exactly one slash between
// the parts.
TEST(FileCopy, LastPathPartAndJoinPath) {
  EXPECT_EQ(LastPathPart("/a/b"), "b");
  EXPECT_EQ(LastPathPart("/a/b/"), "b");
  EXPECT_EQ(LastPathPart("b"), "b");
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
}

}  // namespace
}  // namespace trawlix
