// TFindFile, the search component: owns the criteria, runs a search over the
// target folders on the caller's thread or on a worker, and reports progress
// and matches through its events. The folder walk itself is in FolderWalk.cpp;
// the per-entry tests belong to TTargetSearch.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Dispatcher.h"
#include "engine/SearchCriteria.h"
#include "engine/SearchRec.h"
#include "platform/ThreadPriority.h"

namespace trawlix {

namespace platform {
class DirectoryEntries;
class FolderHandle;
class ReadOnlyFile;
}  // namespace platform
struct FolderIdentity;

class TFindFile;
class TTargetSearch;
class TTargetFolder;
class TTargetFolderList;

// What an OnFolderChange handler asks the walk to leave out of the folder
// just entered.
enum TFolderIgnore : int {
  fiNone = 0,               // files tested, subfolders walked
  fiJustThis = 1,           // files skipped, subfolders walked
  fiJustSubfolders = 2,     // files tested, subfolders skipped
  fiThisAndSubfolders = 3,  // both skipped
};

using TThreadPriority = platform::TThreadPriority;
using platform::tpHigher;
using platform::tpHighest;
using platform::tpIdle;
using platform::tpLower;
using platform::tpLowest;
using platform::tpNormal;
using platform::tpTimeCritical;

using TNotifyEvent = std::function<void(TFindFile& Sender)>;
// Folder ends with "/"; all three arguments are read-only and live only for
// the duration of the call.
using TFileMatchEvent =
    std::function<void(TFindFile& Sender, const std::string& Folder, const TSearchRec& FileInfo,
                       const TMatchInfo& MatchInfo)>;
using TFolderChangeEvent =
    std::function<void(TFindFile& Sender, const std::string& Folder, TFolderIgnore& IgnoreFolder)>;
// A target folder the walk could not open; `Error` is the errno (ENOENT,
// EACCES, ENOTDIR...).
using TFolderErrorEvent =
    std::function<void(TFindFile& Sender, const std::string& Folder, int Error)>;

class TFindFile {
 public:
  // `owner` runs functions on the owner's thread: the end of a threaded
  // search (OnSearchFinish) arrives through it, and StopSearch serves it while
  // it waits. It must outlive the component. Without one, a threaded search
  // finishes on its worker thread instead.
  explicit TFindFile(Dispatcher* owner = nullptr);
  // Stops a running search and waits for its worker; raises no events.
  virtual ~TFindFile();
  TFindFile(const TFindFile&) = delete;
  TFindFile& operator=(const TFindFile&) = delete;

  // What to look for. A running search works on its own snapshot, so this
  // may be refilled at any time.
  TSearchCriteria Criteria;
  bool Threaded = false;
  // Whether the owner reads the attributes, size and times of reported
  // entries. When not, and no test of the search needs them either, names are
  // matched with the type the folder listing gives and no entry is looked up:
  // a reported entry then carries its name, the folder bit and the hidden bit.
  bool MatchDetailsWanted = true;
  TThreadPriority ThreadPriority = tpNormal;
  // How many threads a search uses. 1 walks on one thread; more lets helper
  // threads read folders and files ahead of the walk, which still raises
  // every event in the same order. 0 or less means one per processor core.
  int Jobs = 1;

  // OnFolderChange and OnFileMatch run on the worker thread in a threaded
  // search, serialised with OnSearchAbort by the event lock.
  TFileMatchEvent OnFileMatch;
  // A file that a regular expression searched only in part, being longer
  // than what a whole-file match reads (TMatchInfo::ContentCapped), whether
  // or not it matched. With Jobs above 1 it runs on helper threads, several
  // at once: the handler must be safe for that.
  TFileMatchEvent OnContentCapped;
  TFolderChangeEvent OnFolderChange;
  // Runs where OnFolderChange runs, before the unopened target is entered.
  TFolderErrorEvent OnTargetUnreadable;
  // A document whose text could not be read (`Reason` in a few English
  // words); it is no match. Runs on the thread that tested it, with Jobs
  // above 1 on several at once and in no fixed order, outside the event lock.
  std::function<void(TFindFile& Sender, const std::string& Path, const std::string& Reason)>
      OnDocumentUnreadable;
  TNotifyEvent OnSearchBegin;
  TNotifyEvent OnSearchFinish;
  TNotifyEvent OnSearchAbort;
  // An error that ended the walk of a threaded search, handed over on the
  // owner's thread just before OnSearchFinish. Without a handler it is
  // written to the standard error stream.
  std::function<void(TFindFile& Sender, const std::exception_ptr& Error)> OnWorkerError;

  // Runs a search; returns after OnSearchFinish unless Threaded, in which
  // case it returns at once. Does nothing while a search runs.
  void StartSearch();
  // Asks the running search to stop; raises OnSearchAbort on the calling
  // thread. Does nothing when no search runs or a stop was already asked.
  void StopSearch();

  bool IsSearching() const { return searching_.load(); }
  bool StopRequested() const { return stopRequested_.load(); }

 protected:
  virtual void FireSearchBegin();
  virtual void FireSearchFinish();
  virtual void FireSearchAbort();
  virtual TFolderIgnore FireFolderChange(const std::string& folder);
  virtual void FireTargetUnreadable(const std::string& folder, int error);
  virtual void FireFileMatch(const std::string& folder, const TSearchRec& entry,
                             const TMatchInfo& info);
  // `openFolder`, when given, is the open folder the entry was read from, so
  // that the content test opens the file relative to it; `openedFile`, when
  // given, is the entry already open. With Jobs above 1 this runs on helper
  // threads too, several at once.
  virtual bool AcceptFile(const std::string& folder, const TSearchRec& entry, TMatchInfo& info,
                          const platform::FolderHandle* openFolder = nullptr,
                          platform::ReadOnlyFile* openedFile = nullptr);

  void PrepareSearch();
  void FinishSearch();
  void WalkAllTargets();

 private:
  class TSearchThread;
  class ReadAheadWalk;
  struct WalkState;

  int EffectiveJobs() const;
  // The running search's folders and exclusion lists.
  const TTargetFolderList& Targets() const;
  void WalkTarget(WalkState& state, const TTargetFolder& target, int jobs);
  void WalkFolder(WalkState& state, const platform::FolderHandle& folder);
  void WalkAhead(WalkState& state, platform::FolderHandle folder, const FolderIdentity* identity,
                 int jobs);
  // Describes the entry `i` of `list`, read from `folder` at `path`, into
  // `entry` and runs the tests on it; false for an entry that vanished or
  // failed a test.
  bool TestListedEntry(bool namesOnly, const platform::FolderHandle& folder,
                       const std::string& path, const platform::DirectoryEntries& list,
                       std::size_t i, TSearchRec& entry, TMatchInfo& info);
  void RunWorker(TThreadPriority priority);
  void CompleteThreadedSearch(const std::exception_ptr& error);

  Dispatcher* owner_;
  std::recursive_mutex EventLock;
  std::atomic<bool> searching_{false};
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> destroying_{false};
  std::atomic<bool> stopping_{false};  // a StopSearch waits for the event lock
  std::uint16_t CurrentLevel = 0;
  TThreadPriority runningPriority_ = tpNormal;  // the worker's, for its helpers
  bool runsThreaded_ = false;
  std::unique_ptr<TTargetSearch> TargetSearch;
  // Decided when a search starts: whether the walk describes every accepted
  // entry (the owner or a test needs more than names), and whether it reads
  // files' contents.
  bool walkNeedsDetails_ = true;
  bool walkScansContent_ = false;
  const TTargetFolder* CurrentTarget = nullptr;
  std::unique_ptr<TSearchThread> SearchThread;
  // Posted completions hold a weak reference to this, so that one arriving
  // after the component is gone does nothing.
  std::shared_ptr<TFindFile*> alive_;
};

}  // namespace trawlix
