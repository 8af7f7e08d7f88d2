// The search component's contract: event order plain and threaded, stopping
// from a handler and from the owner, folder-ignore answers, depth limits,
// masks reported once each, excluded subfolders, errors and destruction
// during a threaded search.
#include "engine/FindFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <future>
#include <memory>
#include <set>
#include <stdexcept>

#include "engine/SearchRecorder.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

using testing::kModes;
using testing::Mode;
using testing::RecordedSearch;
using testing::RunSearch;
using testing::SearchRecorder;

// GoogleTest builds a new fixture for each test, so criteria and handlers set in one test do not
// reach the next.
class FindFileTest : public ::testing::Test {
 protected:
  FindFileTest() : findFile_(&dispatcher_), recorder_(findFile_) {}

  // root/top.txt, root/sub/mid.txt, root/sub/deep/low.txt: one file per
  // folder, so that the order of events does not depend on directory order.
  void MakeChain() {
    tree_.File("top.txt");
    tree_.Folder("sub");
    tree_.File("sub/mid.txt");
    tree_.Folder("sub/deep");
    tree_.File("sub/deep/low.txt");
    findFile_.Criteria.Files.Location = tree_.Root();
  }
  std::set<std::string> MatchSet() const {
    const auto found = recorder_.Matches();
    return {found.begin(), found.end()};
  }

  testing::TempTree tree_;
  // Declaration order matters: the dispatcher must exist before findFile_ is given its address,
  // and findFile_ before recorder_ attaches to it. Destruction runs the other way round, so the
  // component goes before its queue.
  QueueDispatcher dispatcher_;
  TFindFile findFile_;
  SearchRecorder recorder_;
};

TEST_F(FindFileTest, RaisesEventsInWalkOrder) {
  MakeChain();
  const std::string r = tree_.Root();
  // A folder is announced before its files, and its files come before its subfolders. Folder paths
  // end with a slash, the target's included, because file names are appended to them directly.
  const std::vector<std::string> expected = {
      "begin",
      "folder " + r,
      "match " + r + "top.txt",
      "folder " + r + "sub/",
      "match " + r + "sub/mid.txt",
      "folder " + r + "sub/deep/",
      "match " + r + "sub/deep/low.txt",
      "finish",
  };
  for (Mode mode : kModes) {
    SCOPED_TRACE(NameOf(mode));
    // Only the criteria are taken from the fixture; each mode gets its own component and recorder,
    // so the lines of one run do not mix with those of the other.
    RecordedSearch search(findFile_.Criteria);
    search.Run(mode);
    EXPECT_EQ(search.recorder.Lines(), expected);
    EXPECT_FALSE(search.findFile.IsSearching());
    // A search that ran to its end leaves no stop request set.
    EXPECT_FALSE(search.findFile.StopRequested());
    // The end of a search always reaches the owner's thread.
    EXPECT_EQ(search.recorder.finishThread, std::this_thread::get_id());
    if (mode == Mode::Threaded) {
      EXPECT_NE(search.recorder.walkThread, std::this_thread::get_id());
    }
  }
}

TEST_F(FindFileTest, MatchCarriesTheEntryDetails) {
  tree_.File("five.bin", "12345");
  findFile_.Criteria.Files.Location = tree_.Root();
  RunSearch(findFile_, dispatcher_, Mode::Plain);
  const auto entries = recorder_.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Name, "five.bin");
  EXPECT_EQ(entries[0].FindData.cFileName, "five.bin");
  EXPECT_EQ(entries[0].Size, 5u);
  EXPECT_EQ(entries[0].FullSize(), 5);
  // 0x37 keeps the bits 0x01, 0x02, 0x04, 0x10 and 0x20. Of these just 0x20 may be set; further
  // bits in Attr do not affect the result.
  EXPECT_EQ(entries[0].Attr & 0x37u, 0x20u);
  // The times depend on when the test runs, so they are only checked for being filled in.
  EXPECT_NE(entries[0].Time, 0);
  EXPECT_NE(entries[0].FindData.ftLastWriteTime, 0u);
}

TEST_F(FindFileTest, StopFromAMatchHandlerEndsAtOnce) {
  for (int i = 0; i < 20; ++i)
    tree_.File("f" + std::to_string(i) + ".txt");
  tree_.Folder("sub");
  tree_.File("sub/g.txt");
  findFile_.Criteria.Files.Location = tree_.Root();
  for (Mode mode : kModes) {
    SCOPED_TRACE(NameOf(mode));
    RecordedSearch search(findFile_.Criteria);
    bool stoppedAtFinish = false;
    search.recorder.onMatch = [](TFindFile& sender, auto&, auto&, auto&) { sender.StopSearch(); };
    // The recorder's own handler is copied before it is replaced and called from the new one.
    // Without that call the "finish" line would be lost and the count below would be 4.
    const auto recordFinish = search.findFile.OnSearchFinish;
    search.findFile.OnSearchFinish = [&](TFindFile& sender) {
      // The stop request must still be set while this event runs, so that a handler can tell a
      // stopped search from a completed one.
      stoppedAtFinish = sender.StopRequested();
      recordFinish(sender);
    };
    search.Run(mode);
    const auto lines = search.recorder.Lines();
    // The target holds 20 files and a subfolder, yet one match is all that is recorded: begin,
    // folder, match, abort and finish make 5. The assertion also guards the indexing below.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "begin");
    EXPECT_EQ(lines[1], "folder " + tree_.Root());
    // Which file comes first depends on directory order, so only the start of the line is
    // compared.
    EXPECT_EQ(lines[2].rfind("match ", 0), 0u);
    EXPECT_EQ(lines[3], "abort");
    EXPECT_EQ(lines[4], "finish");
    EXPECT_TRUE(stoppedAtFinish);
  }
}

TEST_F(FindFileTest, StopRightAfterAThreadedStart) {
  for (int i = 0; i < 50; ++i) {
    tree_.Folder("d" + std::to_string(i));
    tree_.File("d" + std::to_string(i) + "/x.txt");
  }
  findFile_.Criteria.Files.Location = tree_.Root();
  findFile_.Threaded = true;
  findFile_.StartSearch();
  // The worker may not have begun yet, or may already have reported some folders. The checks below
  // therefore fix the first line and the tail but not what lies between.
  findFile_.StopSearch();
  // The end of the search is delivered through the owner's queue, so the wait has to serve that
  // queue instead of sleeping. The five minutes only bound a search that hangs.
  ASSERT_TRUE(
      dispatcher_.RunUntil([&] { return !findFile_.IsSearching(); }, std::chrono::minutes(5)));
  const auto lines = recorder_.Lines();
  // Begin, abort and finish are the least that can be recorded, which also makes front() and
  // back() valid.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "begin");
  EXPECT_EQ(lines.back(), "finish");
  const auto abort = std::find(lines.begin(), lines.end(), "abort");
  ASSERT_NE(abort, lines.end());
  EXPECT_EQ(abort + 2, lines.end()) << "no folder or match event may follow the abort";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "abort"), 1);
}

TEST_F(FindFileTest, StopWhileTheWorkerWaitsForTheOwnerThread) {
  // The match handler needs the owner's thread (as a window update would);
  // StopSearch must keep serving the owner's queue instead of deadlocking.
  MakeChain();
  // Atomic because the worker sets it while the owner's thread polls it.
  std::atomic<bool> matched{false};
  recorder_.onMatch = [&](TFindFile&, auto&, auto&, auto&) {
    // The posted lambda refers to this local promise, so the handler must not return before the
    // lambda has set the value; done.wait() holds it here until then.
    std::promise<void> served;
    auto done = served.get_future();
    dispatcher_.Post([&served] { served.set_value(); });
    // Set after Post, so that once the owner sees the flag the request is already in its queue.
    matched = true;
    done.wait();
  };
  findFile_.Threaded = true;
  findFile_.StartSearch();
  // This loop does not serve the queue. The worker stays blocked in its handler until StopSearch
  // runs the posted call.
  while (!matched)
    std::this_thread::yield();
  findFile_.StopSearch();
  ASSERT_TRUE(
      dispatcher_.RunUntil([&] { return !findFile_.IsSearching(); }, std::chrono::minutes(5)));
  const auto lines = recorder_.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 2], "abort");
  EXPECT_EQ(lines.back(), "finish");
  // The walk must not go on to mid.txt once the handler is released, so the match that was in
  // progress remains the only one.
  EXPECT_EQ(recorder_.Matches().size(), 1u);
}

TEST_F(FindFileTest, FolderIgnoreAnswers) {
  MakeChain();
  const std::string r = tree_.Root();
  const struct {
    const char* name;
    TFolderIgnore answer;
    // When set, only the target gets the answer; for the other folders the handler leaves the
    // ignore value as it came in.
    bool onTargetOnly;
    std::set<std::string> matches;
    // Counts folder events, not folders searched. The event comes before the answer is known, so a
    // target ignored together with its subfolders still counts 1, and ignoring just the target
    // gives 3 because the walk goes on below it.
    std::size_t folders;
  } cases[] = {
      {"just this on the target", fiJustThis, true, {r + "sub/mid.txt", r + "sub/deep/low.txt"}, 3},
      {"just subfolders everywhere", fiJustSubfolders, false, {r + "top.txt"}, 1},
      {"this and subfolders on the target", fiThisAndSubfolders, true, {}, 1},
      {"none", fiNone, false, {r + "top.txt", r + "sub/mid.txt", r + "sub/deep/low.txt"}, 3},
  };
  for (const auto& c : cases) {
    for (Mode mode : kModes) {
      SCOPED_TRACE(std::string(c.name) + ", " + NameOf(mode));
      RecordedSearch search(findFile_.Criteria);
      search.recorder.onFolder = [&](TFindFile&, const std::string& folder, TFolderIgnore& ignore) {
        if (!c.onTargetOnly || folder == r) ignore = c.answer;
      };
      search.Run(mode);
      const auto found = search.recorder.Matches();
      EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), c.matches);
      EXPECT_EQ(search.recorder.Folders().size(), c.folders);
    }
  }
}

TEST_F(FindFileTest, DepthLimits) {
  MakeChain();
  const std::string r = tree_.Root();
  const std::string top = r + "top.txt", mid = r + "sub/mid.txt", low = r + "sub/deep/low.txt";
  const struct {
    const char* name;
    // The target is level 1, sub is 2 and deep is 3; 0 sets no limit. The minimum holds back
    // matches but not the descent: with 2 and 2 the walk passes through the target without
    // reporting top.txt and finds mid.txt alone.
    std::uint16_t minLevel, maxLevel;
    std::set<std::string> matches;
  } cases[] = {
      {"no limits", 0, 0, {top, mid, low}},
      {"max 1 is the target only", 0, 1, {top}},
      {"max 2 adds its subfolders", 0, 2, {top, mid}},
      {"min 2 skips the target's files", 2, 0, {mid, low}},
      {"min 2 max 2", 2, 2, {mid}},
      {"min beyond the tree", 9, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each row keeps the matches of earlier rows out of the comparison.
    SearchRecorder recorder(findFile_);
    // Both limits are written in each row, since findFile_ is shared and would otherwise keep the
    // previous ones.
    findFile_.Criteria.Files.MinLevel = c.minLevel;
    findFile_.Criteria.Files.MaxLevel = c.maxLevel;
    RunSearch(findFile_, dispatcher_, Mode::Plain);
    const auto found = recorder.Matches();
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), c.matches);
  }
}

TEST_F(FindFileTest, NonRecursiveTargetStaysInItsFolder) {
  MakeChain();
  // The "<" is a marker and not part of the path: the folder event below carries the plain root.
  findFile_.Criteria.Files.Location = "<" + tree_.Root();
  RunSearch(findFile_, dispatcher_, Mode::Plain);
  EXPECT_EQ(recorder_.Matches(), std::vector<std::string>{tree_.Root() + "top.txt"});
  EXPECT_EQ(recorder_.Folders(), std::vector<std::string>{tree_.Root()});
}

TEST_F(FindFileTest, TwoMasksReportAFileTwiceLaterMaskFirst) {
  tree_.File("x.tmp");
  findFile_.Criteria.Files.Location = tree_.Root();
  // x.tmp fits both masks and y.txt only the first, which gives 2 + 1 = 3 matches.
  findFile_.Criteria.Files.FileName = "*.*;*.tmp";
  tree_.File("y.txt");
  RunSearch(findFile_, dispatcher_, Mode::Plain);
  const auto found = recorder_.Matches();
  ASSERT_EQ(found.size(), 3u);
  // The later mask "*.tmp" is worked through first and fits x.tmp alone. Were "*.*" first,
  // directory order could put y.txt here.
  EXPECT_EQ(found[0], tree_.Root() + "x.tmp");
  EXPECT_EQ(std::count(found.begin(), found.end(), tree_.Root() + "x.tmp"), 2);
}

TEST_F(FindFileTest, ExcludedPathsArePrefixesOfTheSubfolderPath) {
  for (const char* name : {"sub", "subway", "other"}) {
    tree_.Folder(name);
    tree_.Folder(std::string(name) + "/inner");
    tree_.File(std::string(name) + "/f.txt");
    tree_.File(std::string(name) + "/inner/g.txt");
  }
  const std::string r = tree_.Root();
  findFile_.Criteria.Files.Location = r;
  const struct {
    const char* name;
    // Matching is by characters, not by whole path parts: "sub" is also the start of "subway".
    // With the slash added, subway is no longer touched, while sub/inner/ is still left out.
    std::string excluded;
    std::set<std::string> folders;
  } cases[] = {
      {"plain prefix excludes both", r + "sub", {r, r + "other/", r + "other/inner/"}},
      {"trailing slash keeps the folder itself",
       r + "sub/",
       {r, r + "sub/", r + "subway/", r + "subway/inner/", r + "other/", r + "other/inner/"}},
      {"letter case is ignored",
       r + "OTHER",
       {r, r + "sub/", r + "sub/inner/", r + "subway/", r + "subway/inner/"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SearchRecorder recorder(findFile_);
    findFile_.Criteria.Files.ExcludedPath = {c.excluded};
    RunSearch(findFile_, dispatcher_, Mode::Plain);
    const auto folders = recorder.Folders();
    // Compared as sets because sibling folders arrive in directory order.
    EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()), c.folders);
  }
}

TEST_F(FindFileTest, StartWhileSearchingDoesNothing) {
  MakeChain();
  int begins = 0;
  recorder_.onFolder = [&](TFindFile& sender, auto&, auto&) {
    // If this call were not ignored, begins would rise above the expected count, and a plain
    // search would start itself again from each folder event.
    sender.StartSearch();  // re-entrant start from a handler
  };
  const auto recordBegin = findFile_.OnSearchBegin;
  findFile_.OnSearchBegin = [&](TFindFile& sender) {
    ++begins;
    recordBegin(sender);
  };
  for (Mode mode : kModes) {
    SCOPED_TRACE(NameOf(mode));
    begins = 0;
    findFile_.Threaded = mode == Mode::Threaded;
    findFile_.StartSearch();
    // In threaded mode the search still counts as running here even if the worker is already done,
    // because its end waits in the owner's queue, which is not served until RunUntil. That makes
    // the expected count of 1 independent of timing.
    findFile_.StartSearch();
    if (mode == Mode::Threaded) {
      ASSERT_TRUE(
          dispatcher_.RunUntil([&] { return !findFile_.IsSearching(); }, std::chrono::minutes(5)));
    }
    EXPECT_EQ(begins, mode == Mode::Plain ? 2 : 1);  // plain: the second call comes after the end
  }
}

TEST_F(FindFileTest, MissingTargetYieldsNothing) {
  findFile_.Criteria.Files.Location = tree_.Path("does-not-exist");
  for (Mode mode : kModes) {
    SCOPED_TRACE(NameOf(mode));
    SearchRecorder recorder(findFile_);
    RunSearch(findFile_, dispatcher_, mode);
    const std::string folder = tree_.Path("does-not-exist") + "/";
    // The missing target is reported with its error number first, and its folder event is raised
    // all the same. The path gains a closing slash although Location had none.
    const std::vector<std::string> expected = {
        "begin", "unreadable " + folder + " " + std::to_string(ENOENT), "folder " + folder,
        "finish"};
    EXPECT_EQ(recorder.Lines(), expected);
  }
}

// Each target that cannot be opened is named with the reason, in the order
// the targets are walked; the others are searched as usual.
TEST_F(FindFileTest, TargetsThatCannotBeOpenedAreReported) {
  tree_.Folder("fine");
  tree_.File("fine/a.txt");
  tree_.File("plain.txt");
  tree_.Folder("locked");
  tree_.File("locked/b.txt");
  // Mode 0 makes opening the folder fail with EACCES for an ordinary user. The mode is put back at
  // the end, as b.txt could not be deleted from the folder otherwise.
  ASSERT_EQ(::chmod(tree_.Path("locked").c_str(), 0), 0);
  const bool privileged = ::geteuid() == 0;  // root opens every folder
  findFile_.Criteria.Files.Location = tree_.Path("gone") + ";" + tree_.Path("locked") + ";" +
                                      tree_.Path("fine") + ";" + tree_.Path("plain.txt");
  for (Mode mode : kModes) {
    SCOPED_TRACE(NameOf(mode));
    SearchRecorder recorder(findFile_);
    RunSearch(findFile_, dispatcher_, mode);
    std::vector<std::string> unreadable;
    // "unreadable " is 11 characters long, so substr(11) leaves the path, a space and the error
    // number.
    for (const std::string& line : recorder.Lines())
      if (line.rfind("unreadable ", 0) == 0) unreadable.push_back(line.substr(11));
    std::vector<std::string> expected = {tree_.Path("gone") + "/ " + std::to_string(ENOENT)};
    if (!privileged) expected.push_back(tree_.Path("locked") + "/ " + std::to_string(EACCES));
    // An existing file named as a target is treated as a folder too: it gets the closing slash and
    // fails with ENOTDIR.
    expected.push_back(tree_.Path("plain.txt") + "/ " + std::to_string(ENOTDIR));
    EXPECT_EQ(unreadable, expected);
    std::vector<std::string> found;
    if (privileged) found.push_back(tree_.Path("locked/b.txt"));
    found.push_back(tree_.Path("fine/a.txt"));
    EXPECT_EQ(recorder.Matches(), found);
  }
  ::chmod(tree_.Path("locked").c_str(), 0755);
}

TEST_F(FindFileTest, HandlerErrorsEndTheSearchCleanly) {
  MakeChain();
  recorder_.onMatch = [](TFindFile&, auto&, auto&, auto&) { throw std::runtime_error("boom"); };
  // Plain: the error reaches the caller after OnSearchFinish.
  EXPECT_THROW(findFile_.StartSearch(), std::runtime_error);
  // The flag must be cleared even though StartSearch was left by an exception; the threaded run
  // below uses the same component.
  EXPECT_FALSE(findFile_.IsSearching());
  EXPECT_EQ(recorder_.Lines().back(), "finish");

  // Threaded: the error is handed over on the owner's thread, then finish.
  const std::thread::id owner = std::this_thread::get_id();
  std::vector<std::string> order;
  findFile_.OnWorkerError = [&](TFindFile&, const std::exception_ptr& error) {
    EXPECT_EQ(std::this_thread::get_id(), owner);
    try {
      // Rethrowing is the way to get at the type and text of an error held in an exception_ptr.
      std::rethrow_exception(error);
    } catch (const std::runtime_error& e) {
      order.push_back(e.what());
    }
  };
  const auto recordFinish = findFile_.OnSearchFinish;
  findFile_.OnSearchFinish = [&](TFindFile& sender) {
    order.push_back("finish");
    recordFinish(sender);
  };
  RunSearch(findFile_, dispatcher_, Mode::Threaded);
  EXPECT_EQ(order, (std::vector<std::string>{"boom", "finish"}));
  EXPECT_FALSE(findFile_.IsSearching());
}

TEST_F(FindFileTest, DestroyDuringAThreadedSearch) {
  // Many folders make it likely that the walk is still under way when the component is destroyed.
  for (int i = 0; i < 200; ++i) {
    tree_.Folder("d" + std::to_string(i));
    tree_.File("d" + std::to_string(i) + "/x.txt");
  }
  // A queue of its own that outlives the component, so that what the worker posted can be
  // processed after the destruction.
  QueueDispatcher dispatcher;
  std::atomic<int> eventsAfterDestruction{0};
  std::atomic<bool> destroyed{false};
  std::atomic<bool> walking{false};
  auto findFile = std::make_unique<TFindFile>(&dispatcher);
  findFile->Criteria.Files.Location = tree_.Root();
  findFile->Threaded = true;
  // Taking any arguments lets one lambda serve events with different signatures. Events raised
  // while the destructor is still running are not counted, since the flag is set after it returns.
  const auto count = [&](auto&&...) {
    if (destroyed) ++eventsAfterDestruction;
  };
  findFile->OnFolderChange = [&](TFindFile&, const std::string&, TFolderIgnore&) {
    walking = true;
    count();
  };
  findFile->OnFileMatch = count;
  findFile->OnSearchAbort = count;
  findFile->OnSearchFinish = count;
  findFile->StartSearch();
  // Waits for the first folder event, so that the destruction meets a worker already inside the
  // walk.
  while (!walking)
    std::this_thread::yield();
  findFile.reset();
  destroyed = true;
  // The completion the worker posted must find the component gone.
  dispatcher.ProcessPending();
  // The second pass runs whatever the first one may have queued.
  dispatcher.ProcessPending();
  EXPECT_EQ(eventsAfterDestruction, 0);
}

TEST_F(FindFileTest, ThreadedWithoutADispatcherFinishesOnItsOwn) {
  MakeChain();
  TFindFile findFile;
  findFile.Criteria.Assign(findFile_.Criteria);
  SearchRecorder recorder(findFile);
  findFile.Threaded = true;
  findFile.StartSearch();
  // One deadline covers both searches below. If it passes, the loop ends and the check on
  // IsSearching reports the failure.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  // With no dispatcher there is no queue to serve, so the state is simply polled.
  while (findFile.IsSearching() && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(findFile.IsSearching());
  EXPECT_EQ(recorder.Matches().size(), 3u);
  // Holds only if OnSearchFinish has run before IsSearching turns false.
  EXPECT_EQ(recorder.Lines().back(), "finish");
  // A second search on the same component starts cleanly.
  findFile.StartSearch();
  while (findFile.IsSearching() && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The recorder was not renewed, so the second search adds its 3 matches to the first 3.
  EXPECT_EQ(recorder.Matches().size(), 6u);
}

TEST_F(FindFileTest, WorkerRunsAtTheRequestedPriority) {
  MakeChain();
  errno = 0;
  // On Linux the nice value belongs to the single thread, so the thread id is passed and not the
  // process id.
  const int before = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
  // Outside the range of nice values, -20 to 19, so a handler that never ran is noticed.
  int seen = -100;
  recorder_.onFolder = [&](TFindFile&, auto&, auto&) {
    seen = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
  };
  findFile_.ThreadPriority = tpIdle;  // lowering is always allowed
  RunSearch(findFile_, dispatcher_, Mode::Threaded);
  EXPECT_EQ(seen, 19);
  // The owner's own thread is left alone.
  EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))), before);
}

}  // namespace
}  // namespace trawlix
