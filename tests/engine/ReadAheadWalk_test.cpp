// The read-ahead walk against the single walk: over trees with links to
// folders, cycles, unreadable folders, FIFOs, dangling links, a folder of
// 100,000 names and files whose phrase straddles the content window, every
// event and every reported detail must come in the same order, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ContentScan.h"
#include "engine/FindFile.h"
#include "engine/SearchRecorder.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

using testing::Mode;

// Every event, and for a match every field the owner can read but the access
// time, which reading a link or a file may move between two searches.
std::vector<std::string> RecordEvents(const std::function<void(TFindFile&)>& setUp, int jobs,
                                      Mode mode) {
  // Each call builds its own component, dispatcher and recorder, so no state passes from the
  // single walk to the read-ahead walk it is compared with.
  testing::RecordedSearch search;
  std::vector<std::string> details;
  // The recorder's own handler is kept and called first, so each match is noted as an event line
  // and then as a detail line. A case that wraps OnFileMatch again in setUp wraps this handler,
  // giving the chain case, details, recorder.
  const auto recordMatch = search.findFile.OnFileMatch;
  search.findFile.OnFileMatch = [&](TFindFile& sender, const std::string& folder,
                                    const TSearchRec& entry, const TMatchInfo& info) {
    recordMatch(sender, folder, entry, info);
    const TWin32FindData& d = entry.FindData;
    details.push_back(folder + entry.Name + " " + std::to_string(entry.Attr) + " " +
                      std::to_string(entry.FullSize()) + " " + std::to_string(entry.Time) + " " +
                      std::to_string(d.ftCreationTime) + " " + std::to_string(d.ftLastWriteTime) +
                      " " + d.cFileName + " " + std::to_string(info.ContentMatched) + " " +
                      std::to_string(info.ContentPosition) + " " + std::to_string(info.Attr) + " " +
                      std::to_string(info.NotExcluded));
  };
  // This must come after the handler above is in place, since cases such as the 500th match
  // capture the current OnFileMatch and call on to it. Jobs is set afterwards, so the number
  // passed in wins over anything setUp does.
  setUp(search.findFile);
  search.findFile.Jobs = jobs;
  // A runtime_error that leaves Run becomes one more detail line. Both walks must then fail alike,
  // with the same message, instead of ending the test.
  try {
    search.Run(mode);
  } catch (const std::runtime_error& error) {
    details.push_back(std::string("error ") + error.what());
  }
  // Events come first and details after them in one list, so a single comparison by index covers
  // both. An event that is out of order shows up before any detail is looked at.
  std::vector<std::string> lines = search.recorder.Lines();
  lines.insert(lines.end(), details.begin(), details.end());
  return lines;
}

// A tree with something of each kind the walk must treat with care.
void MakeTree(const testing::TempTree& tree) {
  // Enough folders that the read-ahead runs out of room and catches up.
  for (int i = 0; i < 60; ++i) {
    // The loop makes 300 folders, 60 outer ones with 4 inner ones each, and 540 files, 9 for each
    // outer folder. That is enough for the 500th-match case to stop before the walk is through.
    const std::string d = "d" + std::to_string(i);
    tree.Folder(d);
    tree.File(d + "/a" + std::to_string(i) + ".txt", "needle " + d);
    for (int j = 0; j < 4; ++j) {
      const std::string e = d + "/e" + std::to_string(j);
      tree.Folder(e);
      // Only the files in e0 and e2 hold the phrase; e1 and e3 must be refused by a content
      // search. The c.dat sizes run from 100 to 103, so a size attached to the wrong entry would
      // show in the details.
      tree.File(e + "/b.txt", j % 2 ? "nothing here" : "a needle");
      tree.File(e + "/c.dat", std::string(100 + j, 'x'));
    }
  }
  tree.Folder("deep");
  std::string deep = "deep";
  for (int i = 0; i < 12; ++i) {
    // The path grows by one level each round, deep/level0, then deep/level0/level1 and so on to
    // level11, and each folder is made before the next one needs it as its parent.
    deep += "/level" + std::to_string(i);
    tree.Folder(deep);
    tree.File(deep + "/f.txt", "needle");
  }
  // Links to folders, and two cycles.
  tree.Link("d3", "toD3");
  // This link leads back to the tree's own root. The one below sits in d5/e1, so its target of two
  // steps up is the root as well, reached from deeper down.
  tree.Link(".", "self");
  tree.Link("../..", "d5/e1/up");
  tree.Link("/nonexistent-target-of-trawlix", "dangling");
  tree.Link("d7/a7.txt", "toFile");
  // An unreadable folder (root still reads it) and a FIFO.
  tree.Folder("locked");
  // The file is written before the mode is taken away, because a user other than root could not
  // create it in a folder of mode 0.
  tree.File("locked/secret.txt", "needle");
  ::chmod(tree.Path("locked").c_str(), 0);
  ::mkfifo(tree.Path("pipe.txt").c_str(), 0644);
  // The phrase around the end of the first content window.
  const std::size_t window = kContentWindowSize;
  // With a phrase of 6 bytes, window - 6 ends it on the last byte of the first window, window - 3
  // cuts it in half, window - 1 leaves one byte behind and window starts it on the first byte
  // after. The last two offsets lie beyond the first window.
  for (std::size_t at : {window - 6, window - 3, window - 1, window, window + 10, 3 * window}) {
    std::string content(at, 'z');
    content += "needle";
    // The z before and after the phrase is a letter and no word delimiter, so these files match
    // the plain content case but must fail the whole-word one.
    content += std::string(50, 'z');
    tree.File("straddle" + std::to_string(at) + ".bin", content);
  }
  // This file is exactly one window long and ends with the phrase, so the match is complete just
  // as the data runs out.
  tree.File("exact.bin", std::string(window - 6, 'y') + "needle");
  // Folders a handler answers about.
  for (const char* name : {"skipfiles", "skipsubs", "skipall"}) {
    // Each folder has a file of its own and another one level down, so an answer that touches the
    // folder, its subfolders or both leaves a different list of events.
    tree.Folder(name);
    tree.File(std::string(name) + "/x.txt", "needle");
    tree.Folder(std::string(name) + "/inner");
    tree.File(std::string(name) + "/inner/y.txt", "needle");
  }
}

// One folder of 100,000 names beside a few small ones.
void MakeBigTree(const testing::TempTree& tree) {
  tree.Folder("a");
  tree.File("a/n1.txt", "needle");
  tree.Folder("big");
  // Multiples of 3 become .log, 33,334 in all, and the rest .txt. Only multiples of 1000 hold the
  // phrase, which makes 100 files; the others are empty.
  for (int i = 0; i < 100000; ++i)
    tree.File("big/n" + std::to_string(i) + (i % 3 ? ".txt" : ".log"), i % 1000 ? "" : "needle");
  tree.Folder("big/sub");
  tree.File("big/sub/n1.txt", "needle");
  tree.Folder("z");
  tree.File("z/n1.txt", "needle");
}

// setUp is called once for each run, so four times for a case tried in two modes. Handlers that
// count must therefore be created inside it, to start from zero each time.
struct Case {
  const char* name;
  std::function<void(TFindFile&)> setUp;
};

// Both trees are built once and shared by the tests of this suite, and the walks are compared over
// them, so a test must leave them unchanged.
class ReadAheadWalk : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tree_ = new testing::TempTree;
    MakeTree(*tree_);
    bigTree_ = new testing::TempTree;
    MakeBigTree(*bigTree_);
  }
  // The locked folder gets its mode back before the trees are deleted, because a user other than
  // root can neither list nor empty a folder of mode 0.
  static void TearDownTestSuite() {
    ::chmod(tree_->Path("locked").c_str(), 0755);
    delete tree_;
    delete bigTree_;
    tree_ = bigTree_ = nullptr;
  }
  static testing::TempTree* tree_;
  static testing::TempTree* bigTree_;
};

testing::TempTree* ReadAheadWalk::tree_ = nullptr;
testing::TempTree* ReadAheadWalk::bigTree_ = nullptr;

// Runs each case with 1 job and then with 4 and compares the two lists line by line. An ASSERT
// leaves this function at the first difference, so later cases are not run; the trace names the
// case and mode that failed.
void ExpectSameEvents(const std::vector<Case>& cases, const std::vector<Mode>& modes) {
  for (const Case& c : cases) {
    for (Mode mode : modes) {
      SCOPED_TRACE(std::string(c.name) + ", " + NameOf(mode));
      const auto single = RecordEvents(c.setUp, 1, mode);
      // Two searches that find nothing would also be equal. Begin, one folder and finish make only
      // three lines, so this bound refuses a case that compares next to nothing.
      ASSERT_GT(single.size(), 4u);
      const auto ahead = RecordEvents(c.setUp, 4, mode);
      // Equal sizes are required first, so that the index below stays within both lists.
      ASSERT_EQ(single.size(), ahead.size());
      for (std::size_t i = 0; i < single.size(); ++i)
        ASSERT_EQ(single[i], ahead[i]) << "at line " << i;
    }
  }
}

// Answers the folder-ignore question by the folder's name.
void IgnoreByName(TFindFile& findFile) {
  // The capture takes the old handler before the new one replaces it. The recorder still notes
  // each folder first, and only then is the answer changed.
  findFile.OnFolderChange = [previous = findFile.OnFolderChange](TFindFile& sender,
                                                                 const std::string& folder,
                                                                 TFolderIgnore& ignore) {
    previous(sender, folder, ignore);
    // The name is searched for anywhere in the path, so a visit to /skipfiles/inner/ would get the
    // same answer as /skipfiles/ itself.
    if (folder.find("/skipfiles/") != std::string::npos) ignore = fiJustThis;
    if (folder.find("/skipsubs/") != std::string::npos) ignore = fiJustSubfolders;
    if (folder.find("/skipall/") != std::string::npos) ignore = fiThisAndSubfolders;
  };
}

TEST_F(ReadAheadWalk, EventsAndDetailsEqualTheSingleWalk) {
  // Run again as a user (scripts/test does), for whom the locked folder is unreadable.
  SCOPED_TRACE(::geteuid() == 0 ? "as root" : "as a user");
  const std::string root = tree_->Root();
  const std::vector<Case> cases = {
      {"every name", [&](TFindFile& f) { f.Criteria.Files.Location = root; }},
      {"names only",
       [&](TFindFile& f) {
         f.Criteria.Files.Location = root;
         f.Criteria.Files.FileName = "*.txt";
         // With match details switched off, both walks must still hand the owner identical
         // records, field by field.
         f.MatchDetailsWanted = false;
       }},
      {"two masks",
       [&](TFindFile& f) {
         f.Criteria.Files.Location = root;
         f.Criteria.Files.FileName = "*.txt;n1*";
       }},
      {"content",
       [&](TFindFile& f) {
         f.Criteria.Files.Location = root;
         f.Criteria.Content.SetPhrase("needle");
       }},
      {"whole-word content",
       [&](TFindFile& f) {
         f.Criteria.Files.Location = root;
         f.Criteria.Files.FileName = "*.bin;*.txt";
         f.Criteria.Content.SetPhrase("needle");
         f.Criteria.Content.SetWholeWord(true);
       }},
      {"depth limits",
       [&](TFindFile& f) {
         f.Criteria.Files.Location = root;
         f.Criteria.Files.MinLevel = 2;
         f.Criteria.Files.MaxLevel = 4;
       }},
      {"exclusions",
       [&](TFindFile& f) {
         f.Criteria.Files.Location = root + ";" + root + "deep/";
         // Excluded paths work as plain prefixes, so the entry ending in d1 also covers d10 to
         // d19. The folder deep is reached both as a location of its own and from the root.
         f.Criteria.Files.ExcludedPath = {root + "d1", root + "deep/level0/level1"};
         f.Criteria.Files.Excluded = {"b.txt", "*.log"};
       }},
      {"ignore answers",
       [&](TFindFile& f) {
         f.Criteria.Files.Location = root;
         f.Criteria.Content.SetPhrase("needle");
         IgnoreByName(f);
       }},
      {"stop at the 500th match",
       [&](TFindFile& f) {
         f.Criteria.Files.Location = root;
         // The count lives in the handler and setUp makes a new handler for each run, so both
         // walks stop at their own 500th match. The match is recorded before StopSearch is called.
         f.OnFileMatch = [previous = f.OnFileMatch, count = 0](
                             TFindFile& sender, const std::string& folder, const TSearchRec& entry,
                             const TMatchInfo& info) mutable {
           previous(sender, folder, entry, info);
           if (++count == 500) sender.StopSearch();
         };
       }},
      {"handler error at the 50th match",
       [&](TFindFile& f) {
         f.Criteria.Files.Location = root;
         f.OnWorkerError = [](TFindFile&, const std::exception_ptr&) {};
         // The earlier handlers run before the throw, so the 50th match is already recorded when
         // the error starts to travel.
         f.OnFileMatch = [previous = f.OnFileMatch, count = 0](
                             TFindFile& sender, const std::string& folder, const TSearchRec& entry,
                             const TMatchInfo& info) mutable {
           previous(sender, folder, entry, info);
           if (++count == 50) throw std::runtime_error("handler failed");
         };
       }},
  };
  ExpectSameEvents(cases, {Mode::Plain, Mode::Threaded});
}

TEST_F(ReadAheadWalk, FolderOfAHundredThousandNames) {
  // Far more matches than the read-ahead may hold: the walk parks the folder
  // and finishes it itself, in order.
  const std::string root = bigTree_->Root();
  const std::vector<Case> cases = {
      {"one mask", [&](TFindFile& f) { f.Criteria.Files.Location = root; }},
      {"two masks",
       [&](TFindFile& f) {
         f.Criteria.Files.Location = root;
         // The masks overlap: n12.log fits both, n3.log only the first and n1.txt only the second.
         // A name that fits both must be reported alike by both walks.
         f.Criteria.Files.FileName = "*.log;n1*";
       }},
      {"content",
       [&](TFindFile& f) {
         f.Criteria.Files.Location = root;
         f.Criteria.Content.SetPhrase("needle");
       }},
  };
  ExpectSameEvents(cases, {Mode::Plain});
}

TEST_F(ReadAheadWalk, EveryNumberOfJobsGivesTheSameEvents) {
  const std::string root = tree_->Root();
  const auto setUp = [&](TFindFile& f) {
    f.Criteria.Files.Location = root;
    f.Criteria.Files.FileName = "*.txt";
    f.Criteria.Content.SetPhrase("needle");
  };
  const auto single = RecordEvents(setUp, 1, Mode::Plain);
  for (int jobs : {2, 3, 8, 0}) {
    SCOPED_TRACE(jobs);
    // The lists are compared inside EXPECT_TRUE, so a failure prints only the number of jobs and
    // not two long lists.
    EXPECT_TRUE(RecordEvents(setUp, jobs, Mode::Plain) == single);
  }
}

TEST_F(ReadAheadWalk, StopFromTheOwnerEndsEveryHelper) {
  // A stop while helpers are busy: the search ends, nothing follows the
  // abort, and a new search afterwards finds everything again.
  QueueDispatcher dispatcher;
  // The dispatcher is declared before the component that holds its address, so it is destroyed
  // after it.
  TFindFile findFile(&dispatcher);
  testing::SearchRecorder recorder(findFile);
  findFile.Criteria.Files.Location = tree_->Root();
  findFile.Jobs = 4;
  findFile.Threaded = true;
  // The counter is atomic so that the waiting condition below may read it whichever thread the
  // match handler runs on.
  std::atomic<int> matches{0};
  recorder.onMatch = [&](auto&, auto&, auto&, auto&) { ++matches; };
  findFile.StartSearch();
  // The second condition ends the wait if the search finishes early, so the test does not sit out
  // the two minutes.
  ASSERT_TRUE(dispatcher.RunUntil([&] { return matches > 100 || !findFile.IsSearching(); },
                                  std::chrono::minutes(2)));
  findFile.StopSearch();
  ASSERT_TRUE(
      dispatcher.RunUntil([&] { return !findFile.IsSearching(); }, std::chrono::minutes(2)));
  // The lines are read only once the search has ended. Abort must be the last but one and finish
  // the last, so no folder or match may arrive between them.
  const auto lines = recorder.Lines();
  ASSERT_EQ(lines.back(), "finish");
  ASSERT_EQ(lines[lines.size() - 2], "abort");

  // The stopped search's criteria are copied into new components, so these results cannot depend
  // on anything the stop left behind.
  testing::RecordedSearch again(findFile.Criteria);
  again.findFile.Jobs = 4;
  again.Run(Mode::Plain);
  testing::RecordedSearch single(findFile.Criteria);
  single.Run(Mode::Plain);
  EXPECT_TRUE(again.recorder.Lines() == single.recorder.Lines());
}

}  // namespace
}  // namespace trawlix
