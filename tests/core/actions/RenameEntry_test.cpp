#include "core/actions/RenameEntry.h"

#include <gtest/gtest.h>

#include "core/actions/ActionFixtures.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

using testing::IsThere;
using testing::ReadWholeFile;
using testing::TempTree;

TEST(RenameRules, SubmittableOnlyWhenTrimmedNamesDifferBeyondCase) {
  struct Case {
    const char* name;
    QString current, proposed;
    bool submittable;
  };
  const Case cases[] = {
      {"unchanged", "Readme.txt", "Readme.txt", false},
      {"case only", "Readme.txt", "README.TXT", false},
      {"case only, non-ASCII", QString::fromUtf8("\xc3\xa9t\xc3\xa9"),
       QString::fromUtf8("\xc3\x89T\xc3\x89"), false},
      {"blanks around only", "Readme.txt", "  Readme.txt \t", false},
      {"other name", "Readme.txt", "Readme.md", true},
      {"inner blank counts", "a b", "ab", true},
      {"emptied", "a", "   ", true},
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
  EXPECT_EQ(RenameEntry(tree.Root(), "other\xe9", "sub/moved"), RenameOutcome::Renamed);
  EXPECT_TRUE(IsThere(tree.Path("sub/moved")));
  EXPECT_EQ(RenameEntry(tree.Root(), "folder", "sub"), RenameOutcome::TargetExists);
  EXPECT_EQ(RenameEntry(tree.Root(), "folder", "Folder"), RenameOutcome::Renamed);
  EXPECT_EQ(RenameEntry(tree.Root(), "taken", ".."), RenameOutcome::InvalidName);
  EXPECT_EQ(RenameEntry(tree.Root(), "missing", "x"), RenameOutcome::Failed);
  EXPECT_TRUE(IsThere(tree.Path("taken")));
}

}  // namespace
}  // namespace trawlix
