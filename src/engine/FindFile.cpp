// TFindFile's life cycle: preparing and finishing a search, the worker
// thread, the events under the event lock, and stopping.
#include "engine/FindFile.h"

#include <chrono>
#include <exception>
#include <iostream>
#include <utility>

#include "engine/TargetSearch.h"
#include "platform/FolderHandle.h"

namespace trawlix {

// The worker of a threaded search; joined by the component, never detached.
class TFindFile::TSearchThread {
 public:
  // The priority is taken now: the owner may change the property meanwhile.
  TSearchThread(TFindFile& owner, TThreadPriority priority)
      : thread_([&owner, priority] { owner.RunWorker(priority); }) {}
  ~TSearchThread() { Join(); }
  void Join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  }

 private:
  std::thread thread_;
};

namespace {

// Reports an error the worker could not hand to anyone else.
void ReportWorkerError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::cerr << "Search error: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "Search error\n";
  }
}

}  // namespace

TFindFile::TFindFile(Dispatcher* owner)
    : owner_(owner), alive_(std::make_shared<TFindFile*>(this)) {}

TFindFile::~TFindFile() {
  destroying_ = true;
  if (IsSearching()) StopSearch();
  // The worker uses the target, the lock and the criteria until it ends.
  if (SearchThread) SearchThread->Join();
  SearchThread.reset();
  // A completion still queued at the owner finds the component gone.
  alive_.reset();
  if (IsSearching()) {
    TargetSearch.reset();
    searching_ = false;
  }
}

void TFindFile::StartSearch() {
  if (IsSearching()) return;
  // A worker that finished a search on its own thread may still be unwinding.
  SearchThread.reset();
  runsThreaded_ = Threaded;
  runningPriority_ = ThreadPriority;
  if (!Threaded) {
    PrepareSearch();
    try {
      WalkAllTargets();
    } catch (...) {
      FinishSearch();
      throw;
    }
    FinishSearch();
    return;
  }
  PrepareSearch();
  try {
    SearchThread = std::make_unique<TSearchThread>(*this, ThreadPriority);
  } catch (...) {
    FinishSearch();
    throw;
  }
}

void TFindFile::StopSearch() {
  if (!IsSearching() || StopRequested()) return;
  stopRequested_ = true;
  // While a worker holds the lock inside a handler it may be waiting for the
  // owner's thread, so that thread keeps serving its queue meanwhile.
  stopping_ = true;
  while (!EventLock.try_lock()) {
    if (owner_ != nullptr) owner_->ProcessPending();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  std::lock_guard lock(EventLock, std::adopt_lock);
  stopping_ = false;
  FireSearchAbort();
}

void TFindFile::PrepareSearch() {
  searching_ = true;
  stopRequested_ = false;
  try {
    TargetSearch = std::make_unique<TTargetSearch>(Criteria);
  } catch (...) {
    searching_ = false;
    throw;
  }
  TargetSearch->SetStopFlag(&stopRequested_);
  if (OnDocumentUnreadable) {
    TargetSearch->SetDocumentProblemHandler(
        [this](const std::string& path, const std::string& reason) {
          OnDocumentUnreadable(*this, path, reason);
        });
  }
  walkNeedsDetails_ = MatchDetailsWanted || TargetSearch->NeedsEntryDetails();
  walkScansContent_ = TargetSearch->Content().PhraseLength() > 0;
  FireSearchBegin();
}

void TFindFile::FinishSearch() {
  // The search ends even when a finish handler throws.
  struct Ending {
    TFindFile& self;
    ~Ending() {
      self.TargetSearch.reset();
      self.CurrentTarget = nullptr;
      self.searching_ = false;
    }
  } ending{*this};
  FireSearchFinish();
}

void TFindFile::RunWorker(TThreadPriority priority) {
  platform::ApplyThreadPriority(priority);
  std::exception_ptr error;
  try {
    WalkAllTargets();
  } catch (...) {
    error = std::current_exception();
  }
  if (owner_ == nullptr) {
    if (error) ReportWorkerError(error);
    FinishSearch();
    return;
  }
  std::weak_ptr<TFindFile*> alive = alive_;
  owner_->Post([alive, error] {
    if (auto self = alive.lock()) (*self)->CompleteThreadedSearch(error);
  });
}

void TFindFile::CompleteThreadedSearch(const std::exception_ptr& error) {
  // A StopSearch waiting for the lock serves the queue; the abort event must
  // come before the finish, so the completion waits for another round.
  if (stopping_) {
    std::weak_ptr<TFindFile*> alive = alive_;
    owner_->Post([alive, error] {
      if (auto self = alive.lock()) (*self)->CompleteThreadedSearch(error);
    });
    return;
  }
  SearchThread.reset();
  if (error) {
    if (OnWorkerError)
      OnWorkerError(*this, error);
    else
      ReportWorkerError(error);
  }
  FinishSearch();
}

void TFindFile::FireSearchBegin() {
  if (OnSearchBegin && !destroying_) OnSearchBegin(*this);
}

void TFindFile::FireSearchFinish() {
  if (OnSearchFinish && !destroying_) OnSearchFinish(*this);
}

void TFindFile::FireSearchAbort() {
  if (OnSearchAbort && !destroying_) OnSearchAbort(*this);
}

TFolderIgnore TFindFile::FireFolderChange(const std::string& folder) {
  if (StopRequested() || !OnFolderChange) return fiNone;
  std::lock_guard lock(EventLock);
  // A stop asked while this thread waited for the lock wins: no folder event
  // may follow OnSearchAbort.
  if (StopRequested()) return fiNone;
  TFolderIgnore ignore = fiNone;
  OnFolderChange(*this, folder, ignore);
  return ignore;
}

void TFindFile::FireTargetUnreadable(const std::string& folder, int error) {
  if (StopRequested() || !OnTargetUnreadable) return;
  std::lock_guard lock(EventLock);
  if (StopRequested()) return;
  OnTargetUnreadable(*this, folder, error);
}

void TFindFile::FireFileMatch(const std::string& folder, const TSearchRec& entry,
                              const TMatchInfo& info) {
  if (StopRequested() || !OnFileMatch) return;
  std::lock_guard lock(EventLock);
  if (StopRequested()) return;
  OnFileMatch(*this, folder, entry, info);
}

bool TFindFile::AcceptFile(const std::string& folder, const TSearchRec& entry, TMatchInfo& info,
                           const platform::FolderHandle* openFolder,
                           platform::ReadOnlyFile* openedFile) {
  if (StopRequested()) return false;
  const bool accepted = TargetSearch->Matches(folder, entry, info, openFolder, openedFile);
  if (info.ContentCapped && OnContentCapped) OnContentCapped(*this, folder, entry, info);
  return accepted;
}

const TTargetFolderList& TFindFile::Targets() const {
  return TargetSearch->TargetFolders();
}

int TFindFile::EffectiveJobs() const {
  if (Jobs > 0) return Jobs;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

}  // namespace trawlix
