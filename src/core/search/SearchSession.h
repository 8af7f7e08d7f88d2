// One search from its request to its summary, the same for the window and for
// trawlix-cli: the request sets the engine up, the session counts folders and
// matches, keeps the search log when the request asks for one, and hands
// every match to its owner, who decides only where the rows go and what the
// end looks like.
//
// Hazard: in a threaded search the folder and match handlers run on the
// engine's worker, inside its event lock; the counters and the log carry
// their own locks.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/search/SearchLog.h"
#include "core/search/SearchProgress.h"
#include "core/search/SearchRequest.h"
#include "core/search/SearchSummary.h"
#include "engine/FindFile.h"

namespace trawlix {

// What the owner hears of a search; any of them may be left empty.
struct SearchSessionEvents {
  std::function<void()> Begin;
  std::function<void(const std::string& folder)> FolderEntered;  // worker thread
  std::function<void(const std::string& folder, const TSearchRec& entry, const TMatchInfo& info)>
      Match;  // worker thread
  std::function<void()> Abort;
  std::function<void()> Finish;
};

// How the owner wants its searches run, whatever they look for.
struct SearchSessionOptions {
  // Threads of the walk: 1 walks on one thread, 0 uses one per core (the
  // events still come in the single walk's order).
  int Jobs = 0;
  // Whether the owner reads the sizes, times and attributes of matches; when
  // not, and no test needs them, entries are matched by name and type alone.
  bool MatchDetailsWanted = true;
  // An error that ended the walk of a threaded search, on the owner's thread
  // before Finish; without one it is written to the standard error stream.
  std::function<void(const std::exception_ptr& error)> OnWorkerError;
};

class SearchSession {
 public:
  // The session's engine hands its events to `dispatcher` (see TFindFile).
  SearchSession(Dispatcher* dispatcher, SearchSessionEvents events,
                SearchSessionOptions options = {});
  ~SearchSession();
  SearchSession(const SearchSession&) = delete;
  SearchSession& operator=(const SearchSession&) = delete;

  // Sets the engine up from the request and, when the request asks for a log,
  // writes the log's header, criteria and settings lines (`settings` as the
  // log names them). Nothing starts yet.
  void Prepare(const SearchRequest& request, const SearchLogSettings& settings);
  // Runs the prepared search: returns at its end, or at once when threaded.
  // What the walk throws on this thread reaches the caller.
  void Start();
  void Stop();

  bool IsSearching() const { return engine_->IsSearching(); }
  bool IsThreaded() const { return engine_->Threaded; }
  bool StopRequested() const { return engine_->StopRequested(); }
  // The priority of a threaded search: the last request's, else Normal.
  platform::TThreadPriority ThreadPriority() const { return engine_->ThreadPriority; }

  // Whether the folder being searched is kept for a status line; any thread.
  void SetKeepFolderText(bool keep) { keepFolderText_ = keep; }
  SearchProgress& Progress() { return progress_; }
  std::uint32_t MatchCount() const { return matches_.load(); }

  // The summary's figures once the search has ended; `filesFound` is what
  // the owner kept (rows in the list), the match count when it kept them all.
  SearchSummaryInput SummaryInput(int filesFound) const;
  // The locations the walk could not open, in walk order; any thread.
  std::vector<UnsearchedLocation> UnsearchedLocations() const;
  // The documents whose text could not be read, in no fixed order; any thread.
  std::vector<UnreadDocument> UnreadDocuments() const;

  // The log's end lines, then the file, replaced in one step. False (errno in
  // `*error`) when it cannot be written; true without a log.
  bool SaveLog(const std::string& path, int* error = nullptr);

 private:
  SearchSessionEvents events_;
  SearchRequest request_;
  SearchLog log_;
  SearchProgress progress_;
  std::atomic<bool> keepFolderText_{false};
  std::atomic<std::uint32_t> matches_{0};
  mutable std::mutex unsearchedMutex_;
  std::vector<UnsearchedLocation> unsearched_;
  std::vector<UnreadDocument> unreadDocuments_;  // under unsearchedMutex_
  bool logging_ = false;
  std::uint32_t startTick_ = 0;
  std::uint32_t endTick_ = 0;
  // Last, so that it goes first: its worker may still be in the handlers.
  std::unique_ptr<TFindFile> engine_;
};

}  // namespace trawlix
