/*
 * Checks renaming an entry inside a folder, from the rules for a typed name down to the system
 * calls. IsRenameSubmittable and CheckNewName judge names without touching the disk, while
 * RenameEntry does the work and answers with an outcome. The two lower routes, through a temporary
 * name and through a hard link, are also called directly and return 0 or an errno value.
 * Throughout, an existing target must never be replaced, and a failed rename must leave the old
 * name in place.
 */
#include "core/actions/RenameEntry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iterator>

#include "core/actions/ActionFixtures.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

using testing::IsThere;
using testing::ReadWholeFile;
using testing::TempTree;

// Counts the entries directly in the folder. This reveals a leftover temporary name without the
// test having to know how it is spelled.
std::size_t EntriesInRenameFolder(const std::string& folder) {
  const auto entries = std::filesystem::directory_iterator(folder);
  return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

TEST(RenameRules, SubmittableOnlyForAnotherTrimmedNonEmptyName) {
  struct Case {
    const char* name;
    QString current, proposed;
    bool submittable;
  };
  // The proposed name counts without its outer blanks, so "  Readme.txt" with a tab behind it is
  // unchanged, and one of blanks only is empty. Letter case and inner blanks do make a difference.
  const Case cases[] = {
      {"unchanged", "Readme.txt", "Readme.txt", false},
      {"case only", "Readme.txt", "README.TXT", true},
      {"case only, non-ASCII", QString::fromUtf8("\xc3\xa9t\xc3\xa9"),
       QString::fromUtf8("\xc3\x89T\xc3\x89"), true},
      {"blanks around only", "Readme.txt", "  Readme.txt \t", false},
      {"other name", "Readme.txt", "Readme.md", true},
      {"inner blank counts", "a b", "ab", true},
      {"emptied", "a", "   ", false},
      {"empty", "a", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsRenameSubmittable(c.current, c.proposed), c.submittable);
  }
  EXPECT_EQ(TrimBlanks(" \t a b \r\n"), "a b");
}

TEST(RenameRules, InvalidNewNames) {
  struct Case {
    const char* name;
    std::string raw;
    NewNameProblem problem;
  };
  // The length limit is 255 bytes for a part of the path. The NUL case passes its length
  // explicitly, as a plain C string would end at that byte. A leading slash makes the first part
  // empty, which is how absolute paths are refused.
  const Case cases[] = {
      {"plain", "b.txt", NewNameProblem::None},
      {"not UTF-8", "caf\xe9", NewNameProblem::None},
      {"folder part", "sub/b.txt", NewNameProblem::None},
      {"empty", "", NewNameProblem::Empty},
      {"dot", ".", NewNameProblem::DotName},
      {"dot dot", "..", NewNameProblem::DotName},
      {"dot dot part", "../x", NewNameProblem::DotName},
      {"trailing slash", "x/", NewNameProblem::EmptyPart},
      {"double slash", "a//b", NewNameProblem::EmptyPart},
      {"leading slash", "/etc/x", NewNameProblem::EmptyPart},
      {"NUL", std::string("a\0b", 3), NewNameProblem::NulCharacter},
      {"256 bytes", std::string(256, 'n'), NewNameProblem::PartTooLong},
      {"255 bytes", std::string(255, 'n'), NewNameProblem::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckNewName(c.raw), c.problem);
  }
}

TEST(RenameEntry, RenamesOnRawBytesAndNeverReplaces) {
  TempTree tree;
  const std::string odd = "\xff\xfe-name";  // not UTF-8
  tree.File(odd, "odd");
  tree.File("taken", "keep");
  tree.Folder("sub");
  tree.Folder("folder");

  EXPECT_EQ(RenameEntry(tree.Root(), odd, "taken"), RenameOutcome::TargetExists);
  EXPECT_EQ(ReadWholeFile(tree.Path("taken")), "keep");
  EXPECT_EQ(RenameEntry(tree.Root(), odd, "other\xe9"), RenameOutcome::Renamed);
  EXPECT_EQ(ReadWholeFile(tree.Path("other\xe9")), "odd");
  // The new name may contain a folder part, taken relative to the given folder, so a rename can
  // also move. These steps build on each other: the file was renamed to "other\xe9" just above.
  EXPECT_EQ(RenameEntry(tree.Root(), "other\xe9", "sub/moved"), RenameOutcome::Renamed);
  EXPECT_TRUE(IsThere(tree.Path("sub/moved")));
  EXPECT_EQ(RenameEntry(tree.Root(), "folder", "sub"), RenameOutcome::TargetExists);
  EXPECT_EQ(RenameEntry(tree.Root(), "folder", "Folder"), RenameOutcome::Renamed);
  EXPECT_EQ(RenameEntry(tree.Root(), "taken", ".."), RenameOutcome::InvalidName);
  EXPECT_EQ(RenameEntry(tree.Root(), "missing", "x"), RenameOutcome::Failed);
  EXPECT_TRUE(IsThere(tree.Path("taken")));
}

TEST(RenameEntry, ChangesLetterCaseAndNeverMergesHardLinks) {
  TempTree tree;
  tree.File("readme.txt", "text");
  EXPECT_EQ(RenameEntry(tree.Root(), "readme.txt", "README.txt"), RenameOutcome::Renamed);
  // Holds only on a case-sensitive file system; elsewhere the old spelling would still find the
  // file.
  EXPECT_FALSE(IsThere(tree.Path("readme.txt")));
  EXPECT_EQ(ReadWholeFile(tree.Path("README.txt")), "text");

  // Two names of one file look like a case-insensitive file system's view of
  // one name; the rename must still refuse to drop either.
  tree.File("a", "shared");
  ASSERT_EQ(::link(tree.Path("a").c_str(), tree.Path("b").c_str()), 0);
  // POSIX rename does nothing and reports success when both names are links to the same file, so
  // this case has to be recognised and refused.
  EXPECT_EQ(RenameEntry(tree.Root(), "a", "b"), RenameOutcome::TargetExists);
  EXPECT_EQ(ReadWholeFile(tree.Path("a")), "shared");
  EXPECT_EQ(ReadWholeFile(tree.Path("b")), "shared");
  // README.txt, a and b.
  EXPECT_EQ(EntriesInRenameFolder(tree.Root()), 3u);  // no temporary name left behind
}

TEST(RenameEntry, TemporaryRouteMovesOrPutsBack) {
  TempTree tree;
  tree.File("a", "a");
  tree.File("taken", "keep");
  // The target is taken, so the item must return from the temporary name to its old one.
  EXPECT_EQ(RenameThroughTemporaryName(tree.Path("a"), tree.Path("taken")), EEXIST);
  EXPECT_EQ(ReadWholeFile(tree.Path("a")), "a");
  EXPECT_EQ(ReadWholeFile(tree.Path("taken")), "keep");
  EXPECT_EQ(RenameThroughTemporaryName(tree.Path("a"), tree.Path("b")), 0);
  EXPECT_FALSE(IsThere(tree.Path("a")));
  EXPECT_EQ(ReadWholeFile(tree.Path("b")), "a");
  EXPECT_EQ(EntriesInRenameFolder(tree.Root()), 2u);
}

TEST(RenameEntry, FallbackMovesFilesAndFoldersWithoutReplacing) {
  TempTree tree;
  tree.File("a", "a");
  tree.File("taken", "keep");
  tree.Folder("folder");
  EXPECT_EQ(RenameByLinkWithoutReplacing(tree.Path("a"), tree.Path("taken")), EEXIST);
  EXPECT_EQ(ReadWholeFile(tree.Path("taken")), "keep");
  EXPECT_EQ(RenameByLinkWithoutReplacing(tree.Path("a"), tree.Path("b")), 0);
  EXPECT_FALSE(IsThere(tree.Path("a")));
  EXPECT_EQ(ReadWholeFile(tree.Path("b")), "a");
  // Linux does not allow hard links to folders, so a folder cannot take the link route that files
  // do, yet it must still refuse a taken name.
  EXPECT_EQ(RenameByLinkWithoutReplacing(tree.Path("folder"), tree.Path("taken")), EEXIST);
  EXPECT_EQ(RenameByLinkWithoutReplacing(tree.Path("folder"), tree.Path("moved")), 0);
  EXPECT_TRUE(IsThere(tree.Path("moved")));
}

TEST(RenameEntry, FallbackReportsAnOldNameThatCannotBeRemoved) {
  // The old name lies in a folder the renaming user may not change: the link
  // succeeds, the unlink fails, and the rename must fail without leaving the
  // file under two names. Root is subject to no permission, so a child
  // process does the rename as an ordinary user.
  TempTree tree;
  // The ordinary user must be able to pass through the tree's root to reach the folders in it.
  ASSERT_EQ(::chmod(tree.Root().c_str(), 0755), 0);
  tree.Folder("locked");
  tree.Folder("open", 0777);
  tree.File("locked/file", "data");
  const bool root = ::geteuid() == 0;
  constexpr uid_t kOrdinaryUser = 65534;
  if (root) {
    // Linux can be set to refuse hard links to files of other owners, so the file is handed to the
    // user who will link it.
    ASSERT_EQ(::chown(tree.Path("locked/file").c_str(), kOrdinaryUser, kOrdinaryUser), 0);
    // chmod is not narrowed by the umask, unlike the mode given to mkdir.
    ASSERT_EQ(::chmod(tree.Path("open").c_str(), 0777), 0);
  }
  // Comes last, once the file is in place. Without write permission the old name cannot be
  // removed, but the file can still be reached and linked from elsewhere.
  ASSERT_EQ(::chmod(tree.Path("locked").c_str(), 0555), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is changed first, because after giving up the root user id the process may no
    // longer change it. The child leaves through _exit so that it does not run the destructors
    // that belong to the parent's test, and it passes the errno value back as its exit status.
    if (root && (::setresgid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) != 0 ||
                 ::setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) != 0))
      ::_exit(255);
    ::_exit(RenameByLinkWithoutReplacing(tree.Path("locked/file"), tree.Path("open/file")));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod(tree.Path("locked").c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), EACCES);
  EXPECT_EQ(ReadWholeFile(tree.Path("locked/file")), "data");
  // The new link must have been taken back after the old name could not be removed.
  EXPECT_FALSE(IsThere(tree.Path("open/file")));
}

}  // namespace
}  // namespace trawlix
