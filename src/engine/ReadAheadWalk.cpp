// The read-ahead walk of TFindFile: helper threads read the folders the walk
// will enter next (their entries, the details of the names a mask accepts,
// the content test of candidate files) while the walking thread stays the
// only one that raises events, in exactly the order of the single walk. Each
// folder is a task keyed by its place in the depth-first order; helpers take
// the earliest one past the few the walker is about to need, and the walker,
// when a helper is still on the folder it needs, works ahead like a helper
// meanwhile. Work ahead is bounded by the number of tasks alive and by the
// bytes of matches waiting to be reported; a task that would go past the
// latter is parked and finished by the walker itself when it gets there.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/FindFile.h"
#include "engine/TargetFolders.h"
#include "engine/WalkParts.h"
#include "platform/DirectoryReader.h"
#include "platform/FolderHandle.h"
#include "platform/NameMask.h"
#include "platform/OpenFileLimit.h"

namespace trawlix {

namespace {

// Folders created ahead of the walk and not yet left by it. Fewer starve the
// helpers: the folders next to the walker's path are created last. Each may
// hold an open descriptor, so the process's limit lowers this (TaskRoom).
constexpr std::size_t kMaxTasks = 4096;
// Descriptors left for the walker's own folders, the files being tested and
// the rest of the program.
constexpr std::size_t kDescriptorsKept = 256;
// How many of the earliest waiting folders helpers leave to the walker.
constexpr std::size_t kLeftToWalker = 4;
// Matches found ahead and not yet reported.
constexpr std::size_t kMaxBufferedBytes = std::size_t{4} << 20;

inline void CpuPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// Spins until `done` holds or `limit` passes: the walk's waits are mostly a
// few microseconds, and a futex sleep and wake-up costs more than that.
template <typename Predicate>
bool SpinUntil(Predicate done, std::chrono::microseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (done()) return true;
      CpuPause();
    }
    if (std::chrono::steady_clock::now() >= end) return done();
  }
}
constexpr std::chrono::microseconds kSpinLimit{200};

// How many folder tasks may be alive: each may hold a descriptor, and half
// of the process's allowance, less what it keeps, goes to them.
std::size_t TaskRoom() {
  const std::size_t forTasks = platform::OpenFileLimit() / 2;
  if (forTasks <= kDescriptorsKept + 16) return 16;
  return std::min(kMaxTasks, forTasks - kDescriptorsKept);
}

struct Found {
  TSearchRec entry;
  TMatchInfo info;
};

std::size_t CostOf(const TSearchRec& entry) {
  return sizeof(Found) + entry.Name.size() + entry.FindData.cFileName.size();
}

struct FolderTask : std::enable_shared_from_this<FolderTask> {
  enum class State { Pending, Running, Parked, Done };

  // Fixed when the task is created.
  std::shared_ptr<FolderTask> parent;
  std::vector<std::uint32_t> key;  // indices of the subfolders leading here
  std::size_t indexInParent = 0;
  std::string path;  // without the final "/" until opened
  std::uint16_t level = 1;

  // Changed under the walk's mutex; read without it by a waiting walker.
  std::atomic<State> state{State::Pending};
  // Guarded by the walk's mutex.
  bool byWalker = false;  // the walking thread took it over
  bool discarded = false;
  std::vector<std::shared_ptr<FolderTask>> children;  // one per candidate, null until created
  std::size_t nextChild = 0;                          // the first candidate without a task
  std::vector<Found> found;                           // matches not yet handed over
  std::size_t foundCost = 0;

  // Belong to whoever runs the task; read by others once it is parked or done.
  bool opened = false;
  bool enter = false;  // the walk enters this folder
  bool identified = false;
  FolderIdentity identity;
  platform::FolderHandle handle;
  std::exception_ptr error;
  // Where a parked scan goes on from.
  bool scanStarted = false;
  std::unique_ptr<platform::DirectoryStream> stream;
  platform::DirectoryEntries part;  // one mask: the part being tested
  std::size_t partIndex = 0;
  platform::DirectoryEntries all;  // several masks: every entry
  std::size_t masksLeft = 0;
  std::size_t entryIndex = 0;
  platform::DirectoryEntries candidates;  // the possible subfolders, in order
};

using TaskPtr = std::shared_ptr<FolderTask>;

struct EarlierInWalk {
  using is_transparent = void;
  bool operator()(const TaskPtr& a, const TaskPtr& b) const { return a->key < b->key; }
  bool operator()(const TaskPtr& a, const std::vector<std::uint32_t>& b) const {
    return a->key < b;
  }
  bool operator()(const std::vector<std::uint32_t>& a, const TaskPtr& b) const {
    return a < b->key;
  }
};

}  // namespace

class TFindFile::ReadAheadWalk {
 public:
  ReadAheadWalk(TFindFile& owner, WalkState& state, int helpers)
      : owner_(owner), state_(state), target_(*owner.CurrentTarget), maxTasks_(TaskRoom()) {
    helpers_.reserve(static_cast<std::size_t>(helpers));
    const bool setPriority = owner.runsThreaded_;
    const TThreadPriority priority = owner.runningPriority_;
    try {
      for (int i = 0; i < helpers; ++i)
        helpers_.emplace_back([this, setPriority, priority] {
          if (setPriority) platform::ApplyThreadPriority(priority);
          HelperLoop();
        });
    } catch (...) {
      Shutdown();
      throw;
    }
  }

  ~ReadAheadWalk() { Shutdown(); }

  void Run(platform::FolderHandle folder, const FolderIdentity* identity) {
    auto root = std::make_shared<FolderTask>();
    root->path = state_.path;
    root->opened = root->enter = true;
    root->handle = std::move(folder);
    if (identity != nullptr) {
      root->identified = true;
      root->identity = *identity;
    }
    {
      auto lock = Lock();
      ++tasks_;
      pending_.insert(root);
      pendingCount_ = pending_.size();
    }
    workReady_.notify_one();
    struct RootRelease {
      ReadAheadWalk& walk;
      FolderTask& root;
      ~RootRelease() {
        auto lock = walk.Lock();
        walk.DiscardLocked(root);
      }
    } release{*this, *root};
    if (Acquire(root)) EnterOwned(root);
  }

 private:
  // The walk's critical sections are short: a few tries before blocking
  // spare most futex sleeps.
  std::unique_lock<std::mutex> Lock() {
    for (int spin = 0; spin < 100; ++spin) {
      if (mutex_.try_lock()) return std::unique_lock<std::mutex>(mutex_, std::adopt_lock);
      CpuPause();
    }
    return std::unique_lock<std::mutex>(mutex_);
  }

  bool Halted() const { return owner_.StopRequested() || shutdown_.load(); }

  void Shutdown() {
    {
      auto lock = Lock();
      shutdown_ = true;
    }
    workReady_.notify_all();
    for (std::thread& helper : helpers_)
      if (helper.joinable()) helper.join();
  }

  // What a helper assumes the walk will do in a folder of `level`; the
  // walker's own answer (after OnFolderChange) can only be narrower.
  bool MayTestFiles(std::uint16_t level) const { return level >= target_.MinLevel; }
  bool MayWalkSubfolders(std::uint16_t level) const {
    return target_.Recursive && (target_.MaxLevel == 0 || level < target_.MaxLevel);
  }

  // Whether a waiting folder is there for a helper: the earliest ones are
  // left to the walker, which needs them first.
  bool WorkAheadLocked() const {
    return pending_.size() > kLeftToWalker && !owner_.StopRequested() &&
           buffered_ < kMaxBufferedBytes;
  }

  void HelperLoop() {
    auto lock = Lock();
    for (;;) {
      const auto hasWork = [&] { return shutdown_ || WorkAheadLocked(); };
      // New folders come every few microseconds while the walk runs: a short
      // spin, without the lock, saves most of the sleeps and wake-ups.
      if (!hasWork()) {
        lock.unlock();
        SpinUntil([&] { return shutdown_ || pendingCount_ > kLeftToWalker; }, kSpinLimit);
        lock = Lock();
      }
      workReady_.wait(lock, hasWork);
      if (shutdown_) return;
      RunAheadLocked(lock);
    }
  }

  // Takes the first folder helpers may have and works on it ahead of the
  // walk; the lock is released meanwhile.
  void RunAheadLocked(std::unique_lock<std::mutex>& lock) {
    const auto taken = std::next(pending_.begin(), static_cast<std::ptrdiff_t>(kLeftToWalker));
    const TaskPtr task = *taken;
    pending_.erase(taken);
    pendingCount_ = pending_.size();
    task->state = FolderTask::State::Running;
    lock.unlock();
    bool finished = true;
    try {
      if (!task->opened) Open(*task);
      if (task->enter)
        finished = Scan(*task, MayTestFiles(task->level), MayWalkSubfolders(task->level),
                        /*inlineRun=*/false);
    } catch (...) {
      task->error = std::current_exception();
    }
    lock.lock();
    task->state = finished ? FolderTask::State::Done : FolderTask::State::Parked;
    if (task->discarded) {
      ReleaseLocked(*task);
    } else if (finished && task->enter && !task->error && MayWalkSubfolders(task->level)) {
      task->children.resize(task->candidates.Size());
      CreateChildrenLocked(*task, 0);
    }
    taskDone_.notify_all();
  }

  // The checks the single walk makes before entering a subfolder.
  void Open(FolderTask& task) {
    const FolderTask& parent = *task.parent;
    const auto isAncestor = [&](const FolderIdentity& identity) {
      for (const FolderTask* p = task.parent.get(); p != nullptr; p = p->parent.get())
        if (p->identified && p->identity == identity) return true;
      return false;
    };
    task.enter =
        OpenSubfolder(owner_.Targets(), state_.pseudo, parent.handle, parent.candidates,
                      task.indexInParent, task.path, parent.identified ? &parent.identity : nullptr,
                      isAncestor, task.handle, task.identity);
    task.identified = task.enter;
    if (task.enter) task.path.push_back('/');
    task.opened = true;
  }

  // Tests the folder's entries and gathers its possible subfolders as the
  // single walk does. Ahead of the walk, matches are kept and the scan parks
  // (answers false) once too many wait; inline, they are reported at once.
  bool Scan(FolderTask& task, bool testFiles, bool walkSubfolders, bool inlineRun) {
    TSearchRec entry;
    TMatchInfo info;
    // Whether to park after testing the entry `i` of `list`.
    const auto test = [&](const platform::DirectoryEntries& list, std::size_t i) {
      if (!owner_.TestListedEntry(state_.namesOnly, task.handle, task.path, list, i, entry, info))
        return false;
      if (inlineRun) {
        owner_.FireFileMatch(task.path, entry, info);
        return false;
      }
      const std::size_t cost = CostOf(entry);
      task.found.push_back(Found{entry, info});
      task.foundCost += cost;
      return buffered_.fetch_add(cost) + cost > kMaxBufferedBytes;
    };
    const std::vector<platform::NameMask>& masks = state_.masks;
    if (masks.size() == 1) {
      // A part at a time, as the single walk reads a folder for one mask.
      if (!task.scanStarted) {
        task.scanStarted = true;
        task.stream = std::make_unique<platform::DirectoryStream>(task.handle);
      }
      for (;;) {
        if (Halted()) return true;
        if (task.partIndex >= task.part.Size()) {
          if (!task.stream->Next(task.part)) break;
          task.partIndex = 0;
          if (walkSubfolders)
            for (std::size_t i = 0; i < task.part.Size(); ++i)
              if (MayBeFolder(task.part.Type(i)))
                task.candidates.Add(task.part.Name(i), task.part.Type(i));
        }
        if (!testFiles) {
          task.partIndex = task.part.Size();
          continue;
        }
        while (task.partIndex < task.part.Size() && !Halted()) {
          const std::size_t i = task.partIndex++;
          if (masks.front().Matches(task.part.Name(i)) && test(task.part, i)) return false;
        }
      }
      task.stream.reset();
      task.part.Clear();
      return true;
    }
    if (!task.scanStarted) {
      task.scanStarted = true;
      if (!platform::ReadDirectory(task.handle, task.all)) return true;
      task.masksLeft = masks.size();
      task.entryIndex = 0;
    }
    // Masks from the last to the first, each over the entries in order.
    while (testFiles && task.masksLeft > 0) {
      if (Halted()) return true;
      if (task.entryIndex >= task.all.Size()) {
        --task.masksLeft;
        task.entryIndex = 0;
        continue;
      }
      const std::size_t i = task.entryIndex++;
      if (masks[task.masksLeft - 1].Matches(task.all.Name(i)) && test(task.all, i)) return false;
    }
    if (walkSubfolders)
      for (std::size_t i = 0; i < task.all.Size(); ++i)
        if (MayBeFolder(task.all.Type(i))) task.candidates.Add(task.all.Name(i), task.all.Type(i));
    task.all.Clear();
    return true;
  }

  // Makes the walker the task's owner: takes it over when no helper has
  // started it (true), or waits until a helper parked or finished it. False
  // when the search stopped meanwhile.
  bool Acquire(const TaskPtr& task) {
    auto lock = Lock();
    if (task->state == FolderTask::State::Pending) {
      pending_.erase(pending_.find(task->key));
      pendingCount_ = pending_.size();
      task->state = FolderTask::State::Running;
      task->byWalker = true;
      return true;
    }
    if (task->state != FolderTask::State::Running || task->byWalker) return true;
    // While a helper finishes the folder, the walker works ahead like one:
    // the work is needed later anyway, and the cores stay busy.
    while (task->state == FolderTask::State::Running && WorkAheadLocked())
      RunAheadLocked(lock);
    if (task->state != FolderTask::State::Running) return !owner_.StopRequested();
    lock.unlock();
    // A folder's work is short: spinning until the helper is done beats sleeping.
    SpinUntil([&] { return task->state != FolderTask::State::Running; }, kSpinLimit);
    lock = Lock();
    while (task->state == FolderTask::State::Running) {
      if (owner_.StopRequested()) return false;
      taskDone_.wait_for(lock, std::chrono::milliseconds(20));
    }
    return true;
  }

  // Enters a folder the walker owns or a helper left, as WalkFolder does.
  void EnterOwned(const TaskPtr& task) {
    if (owner_.StopRequested()) return;
    if (!task->opened) Open(*task);
    if (!task->enter) return;
    ++owner_.CurrentLevel;
    struct LevelGuard {
      std::uint16_t& level;
      ~LevelGuard() { --level; }
    } levelGuard{owner_.CurrentLevel};

    const TFolderIgnore ignore = owner_.FireFolderChange(task->path);
    const std::uint16_t level = owner_.CurrentLevel;
    const bool testFiles =
        (ignore == fiNone || ignore == fiJustSubfolders) && level >= target_.MinLevel;
    const bool walkSubfolders = target_.Recursive && (ignore == fiNone || ignore == fiJustThis) &&
                                (target_.MaxLevel == 0 || level < target_.MaxLevel);
    if (!testFiles && !walkSubfolders) return;

    bool runHere = task->byWalker;
    if (!runHere) {
      std::vector<Found> found;
      {
        auto lock = Lock();
        found.swap(task->found);
        DropBufferedLocked(*task);
        if (task->state == FolderTask::State::Parked) {
          task->state = FolderTask::State::Running;
          task->byWalker = runHere = true;
        }
      }
      if (task->error) std::rethrow_exception(task->error);
      for (const Found& match : found) {
        if (!testFiles || owner_.StopRequested()) break;
        owner_.FireFileMatch(task->path, match.entry, match.info);
      }
    }
    if (runHere) {
      if (task->error) std::rethrow_exception(task->error);
      Scan(*task, testFiles, walkSubfolders, /*inlineRun=*/true);
    }
    {
      auto lock = Lock();
      task->state = FolderTask::State::Done;
      if (task->children.size() < task->candidates.Size())
        task->children.resize(task->candidates.Size());
    }
    if (!walkSubfolders || owner_.StopRequested()) return;

    path_.push_back(task);
    struct PathGuard {
      std::vector<TaskPtr>& path;
      ~PathGuard() { path.pop_back(); }
    } pathGuard{path_};
    for (std::size_t i = 0; i < task->candidates.Size() && !owner_.StopRequested(); ++i) {
      TaskPtr child;
      {
        auto lock = Lock();
        CreateChildrenLocked(*task, i);
        child = task->children[i];
      }
      struct ChildRelease {
        ReadAheadWalk& walk;
        FolderTask& parent;
        std::size_t index;
        ~ChildRelease() {
          auto lock = walk.Lock();
          walk.DiscardLocked(*parent.children[index]);
          parent.children[index].reset();
          // The room it leaves goes to the next folders of the walk.
          for (auto it = walk.path_.rbegin(); it != walk.path_.rend(); ++it)
            walk.CreateChildrenLocked(**it, 0);
        }
      } release{*this, *task, i};
      if (Acquire(child)) EnterOwned(child);
    }
  }

  // Creates the tasks of the task's candidates up to `upTo` whatever the
  // room, and more while there is room.
  void CreateChildrenLocked(FolderTask& task, std::size_t upTo) {
    if (task.discarded || task.state != FolderTask::State::Done) return;
    bool created = false;
    while (task.nextChild < task.candidates.Size() &&
           (task.nextChild <= upTo || tasks_ < maxTasks_)) {
      const std::size_t i = task.nextChild++;
      auto child = std::make_shared<FolderTask>();
      child->key = task.key;
      child->key.push_back(static_cast<std::uint32_t>(i));
      child->indexInParent = i;
      child->level = static_cast<std::uint16_t>(task.level + 1);
      child->path = task.path;
      child->path.append(task.candidates.Name(i));
      task.children[i] = child;
      // Each child holds its parent, whose open folder it is opened from.
      child->parent = task.shared_from_this();
      pending_.insert(child);
      pendingCount_ = pending_.size();
      ++tasks_;
      created = true;
    }
    if (created) workReady_.notify_one();
  }

  // The walk is done with a task (left or skipped): it and every task
  // created under it stop counting, and what they found is dropped.
  void DiscardLocked(FolderTask& task) {
    if (task.discarded) return;
    task.discarded = true;
    if (task.state == FolderTask::State::Pending) {
      pending_.erase(pending_.find(task.key));
      pendingCount_ = pending_.size();
      --tasks_;
    } else if (task.state != FolderTask::State::Running || task.byWalker) {
      ReleaseLocked(task);
    }
    for (TaskPtr& child : task.children)
      if (child) DiscardLocked(*child);
    task.children.clear();
  }

  void ReleaseLocked(FolderTask& task) {
    --tasks_;
    DropBufferedLocked(task);
    task.found.clear();
  }

  // Helpers that paused for the matches waiting to be reported go on once
  // those are reported or dropped.
  void DropBufferedLocked(FolderTask& task) {
    const std::size_t before = buffered_.fetch_sub(task.foundCost);
    if (before >= kMaxBufferedBytes && before - task.foundCost < kMaxBufferedBytes)
      workReady_.notify_all();
    task.foundCost = 0;
  }

  TFindFile& owner_;
  WalkState& state_;
  const TTargetFolder& target_;
  const std::size_t maxTasks_;
  std::mutex mutex_;
  std::condition_variable workReady_;
  std::condition_variable taskDone_;
  std::set<TaskPtr, EarlierInWalk> pending_;
  std::size_t tasks_ = 0;
  std::atomic<std::size_t> pendingCount_{0};  // pending_.size(), for the helpers' spin
  std::atomic<std::size_t> buffered_{0};
  std::atomic<bool> shutdown_{false};
  std::vector<TaskPtr> path_;  // the walker's folders, outermost first
  std::vector<std::thread> helpers_;
};

void TFindFile::WalkAhead(WalkState& state, platform::FolderHandle folder,
                          const FolderIdentity* identity, int jobs) {
  ReadAheadWalk walk(*this, state, jobs - 1);
  walk.Run(std::move(folder), identity);
}

}  // namespace trawlix
