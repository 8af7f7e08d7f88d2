// The search session: request -> engine -> matches -> summary and log.
#include "core/search/SearchSession.h"

#include <cerrno>

#include "core/text/DateTimeFormat.h"
#include "engine/ContentRegex.h"

namespace trawlix {

// Runs one search by wiring the engine's events to the owner's handlers. The hooks set here first
// bring the session's own state up to date (progress, match count, lists of what could not be
// read, ticks, log lines) and then call the owner's handler if there is one. Prepare comes before
// Start, and SummaryInput and SaveLog belong after the walk, when the end tick and the lists are
// complete. The lists are shared between threads under one mutex.
SearchSession::SearchSession(Dispatcher* dispatcher, SearchSessionEvents events,
                             SearchSessionOptions options)
    : events_(std::move(events)), engine_(std::make_unique<TFindFile>(dispatcher)) {
  engine_->Jobs = options.Jobs;
  engine_->MatchDetailsWanted = options.MatchDetailsWanted;
  if (options.OnWorkerError) {
    engine_->OnWorkerError = [onError = std::move(options.OnWorkerError)](
                                 TFindFile&, const std::exception_ptr& error) { onError(error); };
  }
  engine_->OnSearchBegin = [this](TFindFile&) {
    progress_.Reset();
    matches_ = 0;
    {
      std::lock_guard lock(unsearchedMutex_);
      unsearched_.clear();
      unreadDocuments_.clear();
    }
    // Taken before the owner's Begin runs, so the time spent in that handler counts towards the
    // duration shown.
    startTick_ = GetTickCount();
    if (events_.Begin) events_.Begin();
  };
  engine_->OnFolderChange = [this](TFindFile&, const std::string& folder, TFolderIgnore&) {
    progress_.FolderEntered(folder, keepFolderText_.load());
    if (events_.FolderEntered) events_.FolderEntered(folder);
  };
  engine_->OnTargetUnreadable = [this](TFindFile&, const std::string& folder, int error) {
    // A trash folder that was never made is an empty trash, not a fault.
    if (request_.Query.Run.RecycleBinScan && error == ENOENT) return;
    const UnsearchedLocation location{folder, error};
    {
      std::lock_guard lock(unsearchedMutex_);
      unsearched_.push_back(location);
    }
    if (logging_) log_.LogUnsearched(location);
  };
  // Helper threads report these in no fixed order: the log sorts them at its end.
  engine_->OnDocumentUnreadable = [this](TFindFile&, const std::string& path,
                                         const std::string& reason) {
    std::lock_guard lock(unsearchedMutex_);
    unreadDocuments_.push_back(UnreadDocument{path, reason});
  };
  engine_->OnFileMatch = [this](TFindFile&, const std::string& folder, const TSearchRec& entry,
                                const TMatchInfo& info) {
    ++matches_;
    if (logging_) log_.LogMatch(folder, entry, info);
    if (events_.Match) events_.Match(folder, entry, info);
  };
  engine_->OnContentCapped = [this](TFindFile&, const std::string& folder, const TSearchRec& entry,
                                    const TMatchInfo&) {
    if (logging_) log_.LogContentCapped(folder, entry, kRegexWholeFileCap);
  };
  engine_->OnSearchAbort = [this](TFindFile&) {
    if (events_.Abort) events_.Abort();
  };
  engine_->OnSearchFinish = [this](TFindFile&) {
    // Set before the owner's Finish, because the owner may build its summary inside that handler
    // and SummaryInput reads this tick.
    endTick_ = GetTickCount();
    if (events_.Finish) events_.Finish();
  };
}

SearchSession::~SearchSession() = default;

void SearchSession::Prepare(const SearchRequest& request, const SearchLogSettings& settings) {
  // The session keeps its own copy: the unreadable-target hook reads it during the walk, when a
  // threaded Start has already returned.
  request_ = request;
  ApplySearchRequest(request_, *engine_);
  logging_ = request_.Query.Run.CreateLog;
  if (!logging_) return;
  log_.LogBegin(QStringLiteral(TRAWLIX_VERSION), OSDescription());
  log_.LogCriteria(request_.Query, request_.Criteria);
  log_.LogSettings(settings, NowDateTime());
}

void SearchSession::Start() {
  engine_->StartSearch();
}

void SearchSession::Stop() {
  engine_->StopSearch();
}

SearchSummaryInput SearchSession::SummaryInput(int filesFound) const {
  SearchSummaryInput input;
  input.SearchStartTick = startTick_;
  input.SearchEndTick = endTick_;
  input.FoldersSearched = static_cast<int>(progress_.FoldersSearched());
  input.FilesFound = filesFound;
  input.Stopped = engine_->StopRequested();
  // UnreadDocuments takes unsearchedMutex_ itself, and the mutex is not recursive, so this must
  // not be called with it held.
  input.UnreadDocuments = static_cast<int>(UnreadDocuments().size());
  return input;
}

std::vector<UnreadDocument> SearchSession::UnreadDocuments() const {
  std::lock_guard lock(unsearchedMutex_);
  return unreadDocuments_;
}

std::vector<UnsearchedLocation> SearchSession::UnsearchedLocations() const {
  std::lock_guard lock(unsearchedMutex_);
  return unsearched_;
}

bool SearchSession::SaveLog(const std::string& path, int* error) {
  if (!logging_) return true;
  // Cleared before writing, so a log is ended and saved at most once per Prepare; a second call
  // returns true at once.
  logging_ = false;
  // Unreadable documents are only collected during the walk and reach the log here, whereas
  // unsearched locations were logged as they came.
  log_.LogUnreadDocuments(UnreadDocuments());
  log_.LogEnd(engine_->StopRequested(), NowDateTime());
  return log_.Save(path, error);
}

}  // namespace trawlix
