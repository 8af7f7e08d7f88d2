/*
 * Runs deletions of list rows and folder trees against real files in a temporary tree and compares
 * the result counters, the rows left in the list and what is on disk. The fixture's Delete works
 * in two steps: DeleteRows handles the files and names the rows to drop, then RemoveRows takes
 * those out of the list. The callbacks for progress, questions and stopping are set by the tests
 * that need them and stay empty elsewhere. The last two tests call DeleteFolderTree and
 * PurgeMissingRows directly.
 */
#include "core/actions/DeleteRows.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/actions/ActionFixtures.h"
#include "core/actions/DeleteFolderTree.h"
#include "core/search/FoundFileList.h"
#include "core/search/RowFixtures.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

using testing::IsFolderThere;
using testing::IsThere;
using testing::MatchEntry;
using testing::TempTree;

// A tree with files at the top and a folder "dir" holding files, and a list
// row for each, in the order given.
struct DeleteFixture {
  TempTree tree;
  FoundFileList list;
  DeleteFixture() {
    tree.Folder("dir");
    tree.Folder("dir/sub");
    for (const char* name : {"a", "b", "c", "dir/x", "dir/sub/y"})
      tree.File(name, "data");
  }
  // Adds a list row and nothing on disk, so a test can also name an item that does not exist, such
  // as "gone-already".
  void AddRow(const std::string& relativeFolder, const std::string& name, bool folder = false) {
    list.Append(tree.Path(relativeFolder), MatchEntry(name, 4, 0, folder));
  }
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (const FoundFileRow& row : list.Rows())
      names.push_back(row.Name);
    return names;
  }
  // Deletes and takes the rows out, as the window does.
  DeleteRowsResult Delete(std::vector<std::size_t> selected, const DeleteRowsSettings& settings,
                          const DeleteRowsCalls& calls) {
    // The indexes in selected refer to the list as it stands before this call. RowsToRemove uses
    // the same numbering, so it has to be applied before anything else shifts the rows.
    DeleteRowsResult result = DeleteRows(list, std::move(selected), settings, calls);
    list.RemoveRows(result.RowsToRemove);
    return result;
  }
  // The constructor does not make "data", so its existence after a run tells whether a trash was
  // created.
  TrashPlaces Places() const { return {tree.Path("data/Trash"), ::getuid()}; }
  // A home trash that cannot be made: its parent is a file.
  TrashPlaces BrokenPlaces() const {
    // This fails for root as well, since a path cannot lead through a regular file whatever the
    // permissions are.
    tree.File("blocker", "");
    return {tree.Path("blocker/Trash"), ::getuid()};
  }
};

TEST(DeleteRows, TrashedRowsGoFromTheLastUpAndProgressCountsEveryRow) {
  DeleteFixture f;
  for (const char* name : {"a", "b", "gone-already", "c"})
    f.AddRow("", name);
  f.AddRow("dir", "x");  // not selected
  std::vector<std::size_t> progress;
  std::vector<std::string> asked;
  DeleteRowsCalls calls;
  calls.Progress = [&](std::size_t visited) { progress.push_back(visited); };
  // The callback would agree to a permanent delete, so asked staying empty shows that neither the
  // trashed rows nor the missing one led to a question.
  calls.ConfirmPermanentDelete = [&](const std::string& path, TrashOutcome) {
    asked.push_back(path);
    return true;
  };
  const DeleteRowsResult result = f.Delete({3, 0, 1, 2}, {true, f.Places()}, calls);
  // Four rows were selected but "gone-already" has no file: its row is removed like the others and
  // counted in the progress, yet it does not count as trashed.
  EXPECT_EQ(result.Trashed, 3u);
  EXPECT_EQ(result.DeletedPermanently, 0u);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3, 4}));
  EXPECT_EQ(f.RowNames(), std::vector<std::string>{"x"});
  // The selection was passed as 3, 0, 1, 2; the rows to remove come back in ascending order.
  EXPECT_EQ(result.RowsToRemove, (std::vector<std::size_t>{0, 1, 2, 3}));
  // Visited from the last row: "c" went to the trash first.
  EXPECT_TRUE(IsThere(f.tree.Path("data/Trash/files/c")));
  EXPECT_FALSE(IsThere(f.tree.Path("a")));
}

TEST(DeleteRows, FailedTrashAsksBeforeDeletingPermanently) {
  struct Case {
    const char* name;
    bool answer;
    bool hasCallback;
  };
  const Case cases[] = {
      {"yes deletes", true, true},
      {"no keeps the file and its row", false, true},
      {"no one to ask keeps the file", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteFixture f;
    f.AddRow("", "a");
    f.AddRow("", "b");
    int questions = 0;
    DeleteRowsCalls calls;
    if (c.hasCallback) {
      calls.ConfirmPermanentDelete = [&](const std::string&, TrashOutcome outcome) {
        EXPECT_EQ(outcome, TrashOutcome::NoTrash);
        ++questions;
        return c.answer;
      };
    }
    const DeleteRowsResult result = f.Delete({0, 1}, {true, f.BrokenPlaces()}, calls);
    // Each failing row brings its own question; the answer for one row is not carried over to the
    // next.
    EXPECT_EQ(questions, c.hasCallback ? 2 : 0);
    EXPECT_EQ(IsThere(f.tree.Path("a")), !c.answer);
    // The case without a callback has answer false, so it shares the expectation of a refusal: 0
    // deleted, 2 kept.
    EXPECT_EQ(result.DeletedPermanently, c.answer ? 2u : 0u);
    EXPECT_EQ(result.Kept, c.answer ? 0u : 2u);
    EXPECT_EQ(f.list.Count(), c.answer ? 0u : 2u);
  }
}

TEST(DeleteRows, TrashOffDeletesPermanentlyWithoutAsking) {
  DeleteFixture f;
  f.AddRow("", "a");
  f.AddRow("", "dir", true);
  DeleteRowsCalls calls;
  calls.ConfirmPermanentDelete = [](const std::string&, TrashOutcome) -> bool {
    ADD_FAILURE() << "asked although the trash was off";
    return false;
  };
  const DeleteRowsResult result = f.Delete({0, 1}, {false, f.Places()}, calls);
  // A folder row counts as one deletion, however many files its tree held.
  EXPECT_EQ(result.DeletedPermanently, 2u);
  EXPECT_FALSE(IsThere(f.tree.Path("dir")));
  EXPECT_FALSE(IsThere(f.tree.Path("data")));  // no trash was made
  EXPECT_EQ(f.list.Count(), 0u);
}

TEST(DeleteRows, APermanentDeleteThatFailsIsCountedAndItsItemNamed) {
  DeleteFixture f;
  f.AddRow("", "a");
  // A file no one may delete: in a read-only folder, or for root, whom
  // folder modes do not stop, an entry of /proc.
  std::string undeletable = "/proc/self/status";
  if (::geteuid() != 0) {
    f.tree.Folder("locked");
    f.tree.File("locked/x", "data");
    undeletable = f.tree.Path("locked/x");
    // Deleting a file needs write permission on its folder, not on the file itself. The mode is
    // changed after locked/x is made, because creating it needs that permission too.
    ASSERT_EQ(::chmod(f.tree.Path("locked").c_str(), 0555), 0);
  }
  // The slash stays with the folder part: "/proc/self/status" splits into "/proc/self/" and
  // "status".
  const std::size_t slash = undeletable.rfind('/');
  f.list.Append(undeletable.substr(0, slash + 1), MatchEntry(undeletable.substr(slash + 1), 4));
  const DeleteRowsResult result = f.Delete({0, 1}, {false, f.Places()}, {});
  // The write permission comes back before the checks, so that locked/x can be removed again when
  // the tree is cleared away.
  if (::geteuid() != 0) ::chmod(f.tree.Path("locked").c_str(), 0755);
  EXPECT_EQ(result.DeletedPermanently, 1u);
  // A row that fails counts in both Failed and Kept.
  EXPECT_EQ(result.Failed, 1u);
  EXPECT_EQ(result.Kept, 1u);
  EXPECT_EQ(result.KeptPaths, std::vector<std::string>{undeletable});
  EXPECT_EQ(f.list.Count(), 1u);
}

TEST(DeleteRows, AStoppedRunKeepsTheRowsNotYetVisited) {
  DeleteFixture f;
  for (const char* name : {"a", "b", "c"})
    f.AddRow("", name);
  int asked = 0;
  DeleteRowsCalls calls;
  // The first call raises asked to 1, and 1 > 1 is false; the second gives 2 > 1, so one row is
  // handled.
  calls.Stopped = [&] { return ++asked > 1; };  // stops before the second row
  const DeleteRowsResult result = f.Delete({0, 1, 2}, {false, f.Places()}, calls);
  EXPECT_EQ(result.DeletedPermanently, 1u);
  EXPECT_FALSE(IsThere(f.tree.Path("c")));  // the last row goes first
  EXPECT_EQ(f.RowNames(), (std::vector<std::string>{"a", "b"}));
  // Kept paths follow the visiting order, last row first, while the list itself keeps "a" before
  // "b".
  EXPECT_EQ(result.KeptPaths, (std::vector<std::string>{f.tree.Path("b"), f.tree.Path("a")}));
}

TEST(DeleteRows, FolderRowTakesTheRowsOfItsTreeAlong) {
  DeleteFixture f;
  f.AddRow("", "a");
  f.AddRow("", "dir", true);
  f.AddRow("dir", "x");
  f.AddRow("dir/sub", "y");
  f.AddRow("", "b");  // unselected, stays
  // Only "a" and the folder are selected; the rows inside it go by the purge.
  const DeleteRowsResult result = f.Delete({0, 1}, {true, f.Places()}, {});
  EXPECT_TRUE(result.FolderSeen);
  // Once "dir" has moved to the trash, the paths of "x" and "y" no longer exist, so their rows go
  // although they were not selected. "b" is still on disk and stays.
  EXPECT_EQ(f.RowNames(), std::vector<std::string>{"b"});
  EXPECT_TRUE(IsThere(f.tree.Path("data/Trash/files/dir/sub/y")));
}

TEST(DeleteRows, PermanentFolderDeleteSparesHiddenFilesAndKeepsTheRow) {
  DeleteFixture f;
  f.tree.File("dir/.hidden", "h");
  f.AddRow("", "dir", true);
  f.AddRow("dir", "x");
  const DeleteRowsResult result = f.Delete({0}, {false, f.Places()}, {});
  EXPECT_TRUE(IsThere(f.tree.Path("dir/.hidden")));
  EXPECT_FALSE(IsThere(f.tree.Path("dir/x")));
  EXPECT_FALSE(IsThere(f.tree.Path("dir/sub")));
  // The folder cannot go while .hidden is in it, so its row counts as kept even though the visible
  // content is gone.
  EXPECT_EQ(result.Kept, 1u);
  EXPECT_EQ(f.RowNames(), std::vector<std::string>{"dir"});  // x's row purged
}

TEST(DeleteFolderTree, OnlyPlainVisibleEntriesGoAndLinksAreNeverFollowed) {
  TempTree tree;
  tree.Folder("outside");
  tree.File("outside/precious", "p");
  tree.Folder("t");
  tree.File("t/plain", "");
  tree.File("t/.hidden", "");
  tree.Folder("t/.hiddendir");
  tree.Folder("t/sub");
  tree.File("t/sub/plain", "");
  tree.Link(tree.Path("outside"), "t/folderlink");
  tree.Link(tree.Path("outside/precious"), "t/filelink");
  // A fifo is neither a regular file, a folder nor a link; such special entries must survive the
  // recursive call too.
  ASSERT_EQ(::mkfifo(tree.Path("t/fifo").c_str(), 0600), 0);

  EXPECT_FALSE(DeleteFolderTree(tree.Path("t"), false, true));  // no recursion: sub stays
  EXPECT_FALSE(IsThere(tree.Path("t/plain")));
  EXPECT_FALSE(IsThere(tree.Path("t/filelink")));
  // Without recursion a link to a folder is left alone like a folder, while a link to a file goes
  // like a plain file.
  EXPECT_TRUE(IsThere(tree.Path("t/folderlink")));
  EXPECT_TRUE(IsThere(tree.Path("t/sub/plain")));

  // Now the link to the folder goes, but its target must not be touched, which the content of
  // outside/precious proves. The result is false because the hidden entries and the fifo keep "t"
  // from being emptied.
  EXPECT_FALSE(DeleteFolderTree(tree.Path("t"), true, true));
  EXPECT_FALSE(IsThere(tree.Path("t/sub")));
  EXPECT_FALSE(IsThere(tree.Path("t/folderlink")));
  EXPECT_TRUE(IsThere(tree.Path("t/.hidden")));
  EXPECT_TRUE(IsFolderThere(tree.Path("t/.hiddendir")));
  EXPECT_TRUE(IsThere(tree.Path("t/fifo")));
  EXPECT_EQ(testing::ReadWholeFile(tree.Path("outside/precious")), "p");

  tree.Folder("clean");
  tree.Folder("clean/a");
  tree.File("clean/a/f", "");
  EXPECT_TRUE(DeleteFolderTree(tree.Path("clean"), true, true));
}

TEST(PurgeMissingRows, RemovesRowsWhoseItemIsGoneKeepingOrder) {
  DeleteFixture f;
  // The link itself exists although its target does not. A check that followed links would take
  // "dangling" for missing and drop its row.
  f.tree.Link(f.tree.Path("nowhere"), "dangling");
  for (const char* name : {"a", "missing1", "b", "dangling", "missing2", "c"})
    f.AddRow("", name);
  EXPECT_EQ(PurgeMissingRows(f.list), 2u);
  EXPECT_EQ(f.RowNames(), (std::vector<std::string>{"a", "b", "dangling", "c"}));
}

}  // namespace
}  // namespace trawlix
