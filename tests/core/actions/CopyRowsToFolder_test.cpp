/*
 * Checks how copying rows into a folder settles name collisions, first as a pure decision on
 * state, existence and answer, then as whole runs on real files. The runs build a temporary tree,
 * feed scripted answers through the question callback, and compare both the returned counts and
 * the bytes left in the destination. An answer for all must carry over from files to a later
 * folder, and a refused or failed item must be reported with its own source and outcome.
 */
#include "core/actions/CopyRowsToFolder.h"

#include <gtest/gtest.h>

#include <deque>

#include "core/actions/ActionFixtures.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

using testing::ReadWholeFile;
using testing::TempTree;

constexpr auto S0 = CollisionState::None;
constexpr auto SY = CollisionState::YesToAll;
constexpr auto SN = CollisionState::NoToAll;
using A = OverwriteAnswer;

// Each row gives the inputs of one decision and the full step expected from it. Where no question
// is due, the scripted answer is the opposite of the expected copy: yes-to-all is paired with No
// yet must copy, so a decision that used the answer would fail the row.
TEST(CopyRowsToFolder, CollisionStateMachineTable) {
  struct Case {
    const char* name;
    CollisionState state;
    bool exists;
    OverwriteAnswer answer;
    bool asked, copy, stop;
    CollisionState next;
  };
  const Case cases[] = {
      {"no collision copies without asking", S0, false, A::No, false, true, false, S0},
      {"no collision under no-to-all still copies", SN, false, A::No, false, true, false, SN},
      {"yes-to-all copies without asking", SY, true, A::No, false, true, false, SY},
      {"no-to-all skips without asking", SN, true, A::Yes, false, false, false, SN},
      {"Yes copies this one", S0, true, A::Yes, true, true, false, S0},
      {"No skips this one", S0, true, A::No, true, false, false, S0},
      {"Yes to All copies and remembers", S0, true, A::YesToAll, true, true, false, SY},
      {"No to All skips and remembers", S0, true, A::NoToAll, true, false, false, SN},
      {"Cancel stops", S0, true, A::Cancel, true, false, true, S0},
      {"a closed question counts as No", S0, true, A::Closed, true, false, false, S0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int questions = 0;
    // The callback counts its calls, so the Asked flag is checked against what really happened and
    // not just against the step's own report.
    const CollisionStep step = DecideCollision(c.state, c.exists, [&] {
      ++questions;
      return c.answer;
    });
    EXPECT_EQ(step.Asked, c.asked);
    EXPECT_EQ(questions, c.asked ? 1 : 0);
    EXPECT_EQ(step.Copy, c.copy);
    EXPECT_EQ(step.Stop, c.stop);
    EXPECT_EQ(step.Next, c.next);
  }
}

// Three files and a folder; "b" and the folder "d" already exist in the
// destination, and so does "c" for the later cases.
struct CopyFixture {
  TempTree tree;
  std::vector<CopyItem> items;
  CopyFixture() {
    tree.Folder("src");
    tree.Folder("dest");
    for (const char* name : {"a", "b", "c"})
      tree.File(std::string("src/") + name, std::string("new ") + name);
    // The folder holds a file of the same name on both sides, so the text of "inner" tells whether
    // the folder's contents were replaced.
    tree.Folder("src/d");
    tree.File("src/d/inner", "new inner");
    tree.File("dest/b", "old b");
    tree.File("dest/c", "old c");
    tree.Folder("dest/d");
    tree.File("dest/d/inner", "old inner");
    // The order matters: questions are expected as b, c, d, and with the folder last an answer for
    // all given at "b" has to reach it.
    items = {{tree.Path("src/a"), false},
             {tree.Path("src/b"), false},
             {tree.Path("src/c"), false},
             {tree.Path("src/d"), true}};
  }
  // A file missing from the destination reads as an empty string, which matches neither the "old"
  // nor the "new" texts.
  std::string Dest(const char* name) const {
    return ReadWholeFile(tree.Path(std::string("dest/") + name));
  }
};

// "a" never collides, so it is copied in each case and Copied is at least 1. With Yes then Cancel,
// "a" and "b" make Copied 2, while "c" and "d" count as neither copied nor skipped, leaving
// Skipped at 0.
TEST(CopyRowsToFolder, AnswersDriveTheRunAcrossFilesAndFolders) {
  struct Case {
    const char* name;
    std::vector<OverwriteAnswer> answers;
    std::vector<std::string> askedFor;
    std::string b, c, inner;
    int copied, skipped;
    bool cancelled;
  };
  const Case cases[] = {
      {"No to All on the first collision covers files and folders",
       {A::NoToAll},
       {"b"},
       "old b",
       "old c",
       "old inner",
       1,
       3,
       false},
      {"Yes to All given for a file also covers the later folder",
       {A::YesToAll},
       {"b"},
       "new b",
       "new c",
       "new inner",
       4,
       0,
       false},
      {"Yes then No then a folder question",
       {A::Yes, A::No, A::Yes},
       {"b", "c", "d"},
       "new b",
       "old c",
       "new inner",
       3,
       1,
       false},
      {"Cancel keeps what was copied and stops",
       {A::Yes, A::Cancel},
       {"b", "c"},
       "new b",
       "old c",
       "old inner",
       2,
       0,
       true},
      {"closed questions skip",
       {A::Closed, A::Closed, A::Closed},
       {"b", "c", "d"},
       "old b",
       "old c",
       "old inner",
       1,
       3,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CopyFixture fixture;
    std::deque<OverwriteAnswer> answers(c.answers.begin(), c.answers.end());
    std::vector<std::string> asked;
    // Starts true so that the cases which never reach a question about "d" still pass.
    bool folderAskedAsFolder = true;
    const CopyRowsResult result =
        CopyRowsToFolder(fixture.items, fixture.tree.Path("dest"), [&](const OverwriteQuestion& q) {
          asked.push_back(q.Name);
          if (q.Name == "d") folderAskedAsFolder = q.IsFolder;
          // Once the script runs out the answer is Closed, which skips; the surplus question still
          // shows up in `asked`.
          const OverwriteAnswer answer = answers.empty() ? A::Closed : answers.front();
          if (!answers.empty()) answers.pop_front();
          return answer;
        });
    // Comparing the whole list checks the order and number of questions as well as the names.
    EXPECT_EQ(asked, c.askedFor);
    EXPECT_TRUE(folderAskedAsFolder);
    EXPECT_EQ(fixture.Dest("a"), "new a");
    EXPECT_EQ(fixture.Dest("b"), c.b);
    EXPECT_EQ(fixture.Dest("c"), c.c);
    EXPECT_EQ(fixture.Dest("d/inner"), c.inner);
    EXPECT_EQ(result.Copied, c.copied);
    EXPECT_EQ(result.Skipped, c.skipped);
    EXPECT_EQ(result.Cancelled, c.cancelled);
    EXPECT_EQ(result.Failed, 0);
  }
}

// The name "d" is taken in the destination, but by a file while the source is a folder. No
// question is put, and the item ends as a failure with the file's text intact.
TEST(CopyRowsToFolder, AFileOfTheFolderNameIsNoFolderCollision) {
  TempTree tree;
  tree.Folder("src");
  tree.Folder("src/d");
  tree.Folder("dest");
  tree.File("dest/d", "a file");
  int questions = 0;
  const CopyRowsResult result =
      CopyRowsToFolder({{tree.Path("src/d"), true}}, tree.Path("dest"), [&](const auto&) {
        ++questions;
        return A::Yes;
      });
  EXPECT_EQ(questions, 0);
  EXPECT_EQ(result.Failed, 1);  // the copy cannot put a folder over a file
  // An assertion that ends the test here keeps the indexing below from reading an empty list.
  ASSERT_EQ(result.Failures.size(), 1u);
  EXPECT_EQ(result.Failures[0].Item.Source, tree.Path("src/d"));
  EXPECT_EQ(result.Failures[0].Outcome, CopyOutcome::Failed);
  EXPECT_EQ(ReadWholeFile(tree.Path("dest/d")), "a file");
}

TEST(CopyRowsToFolder, EachFailureKeepsItsReason) {
  // Rows copied into their own folder: a file onto itself, a folder into
  // itself; the file in another folder goes through.
  TempTree tree;
  tree.Folder("here");
  tree.File("here/a", "a");
  tree.Folder("here/d");
  tree.Folder("there");
  tree.File("there/b", "b");
  // The two refused items come first, so the copy of "there/b" also shows that a failure does not
  // end the run.
  const CopyRowsResult result = CopyRowsToFolder(
      {{tree.Path("here/a"), false}, {tree.Path("here/d"), true}, {tree.Path("there/b"), false}},
      tree.Path("here"), [](const auto&) { return A::Yes; });
  EXPECT_EQ(result.Copied, 1);
  EXPECT_EQ(result.Failed, 2);
  ASSERT_EQ(result.Failures.size(), 2u);
  EXPECT_EQ(result.Failures[0].Item.Source, tree.Path("here/a"));
  EXPECT_FALSE(result.Failures[0].Item.IsFolder);
  // Refused is kept apart from Failed, the outcome when a folder meets a file of its name.
  EXPECT_EQ(result.Failures[0].Outcome, CopyOutcome::Refused);
  EXPECT_EQ(result.Failures[1].Item.Source, tree.Path("here/d"));
  EXPECT_EQ(result.Failures[1].Outcome, CopyOutcome::Refused);
  // The source is also the target here, so its text must survive the refused copy.
  EXPECT_EQ(ReadWholeFile(tree.Path("here/a")), "a");
  EXPECT_EQ(ReadWholeFile(tree.Path("here/b")), "b");
}

}  // namespace
}  // namespace trawlix
