// The window's search run: session events -> queued rows, progress and summary.
#include "core/search/SearchRunController.h"

#include <QCoreApplication>
#include <QTimer>
#include <exception>

#include "core/search/QtDispatcher.h"
#include "core/search/SearchSession.h"
#include "core/text/DateTimeFormat.h"

namespace trawlix {
namespace {

// How often a search on the window's own thread lets the window breathe.
constexpr qint64 kServeIntervalMs = 50;
// How often queued rows move into the list and the status bar follows the walk.
constexpr int kProgressIntervalMs = 100;

QString ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
  }
  return QStringLiteral("unknown error");
}

}  // namespace

SearchRunController::SearchRunController(SearchRunWindow window, QObject* parent)
    : QObject(parent), window_(std::move(window)) {
  timerProgress_ = new QTimer(this);
  timerProgress_->setObjectName(QStringLiteral("TimerProgress"));
  timerProgress_->setInterval(kProgressIntervalMs);
  connect(timerProgress_, &QTimer::timeout, this, [this] { TimerProgressTimer(); });

  dispatcher_ = std::make_unique<QtDispatcher>(this);
  SearchSessionEvents events;
  events.Begin = [this] { OnBegin(); };
  events.FolderEntered = [this](const std::string&) {
    if (!session_->IsThreaded()) ServeWindowDuringSearch();
  };
  events.Match = [this](const std::string& folder, const TSearchRec& entry, const TMatchInfo&) {
    OnMatch(folder, entry);
  };
  events.Abort = [this] { OnAbort(); };
  events.Finish = [this] { OnFinish(); };
  SearchSessionOptions options;
  // The worker's error is reported here rather than on the standard error stream.
  options.OnWorkerError = [this](const std::exception_ptr& error) {
    emit Failed(ErrorText(error));
  };
  session_ =
      std::make_unique<SearchSession>(dispatcher_.get(), std::move(events), std::move(options));
}

// The session goes first (declared last): its worker may still be in the handlers.
SearchRunController::~SearchRunController() = default;

bool SearchRunController::IsSearching() const {
  return session_->IsSearching();
}

platform::TThreadPriority SearchRunController::ThreadPriority() const {
  return session_->ThreadPriority();
}

void SearchRunController::Run(const SearchRequest& request, const SearchLogSettings& logSettings,
                              bool contentSearch) {
  if (session_->IsSearching()) return;
  contentSearch_ = contentSearch;
  queue_.Clear();
  session_->Prepare(request, logSettings);
  finishDue_ = true;
  try {
    session_->Start();
  } catch (const std::exception& error) {
    // The walk failed on this thread before it could finish: the window must
    // not stay locked.
    emit Failed(QString::fromLocal8Bit(error.what()));
    if (finishDue_) OnFinish();
  }
}

void SearchRunController::Stop() {
  session_->Stop();
}

void SearchRunController::OnBegin() {
  activityBar_ = ActivityBarState{};
  session_->SetKeepFolderText(window_.ProgressShown() == SearchProgressShown::FolderText);
  // The first folder of a search on this thread already serves the window.
  lastServed_.invalidate();
  // Rows move into the list on this timer whatever the status bar shows.
  timerProgress_->start();
  // The window may still change pages here; the run counts from now on.
  emit Started();
  running_ = true;
}

void SearchRunController::OnMatch(const std::string& folder, const TSearchRec& entry) {
  queue_.Push(folder, entry);
  if (!session_->IsThreaded()) ServeWindowDuringSearch();
}

void SearchRunController::ServeWindowDuringSearch() {
  if (lastServed_.isValid() && lastServed_.elapsed() < kServeIntervalMs) return;
  MoveQueuedRowsToList();
  QCoreApplication::processEvents();
  lastServed_.restart();
}

void SearchRunController::MoveQueuedRowsToList() {
  std::vector<FoundFileRow> rows = queue_.TakeRows();
  if (rows.empty()) return;
  emit RowsReady(&rows);
}

void SearchRunController::TimerProgressTimer() {
  MoveQueuedRowsToList();
  switch (window_.ProgressShown()) {
    case SearchProgressShown::ActivityBar:
      if (!session_->Progress().TakeFolderCountChange()) return;
      activityBar_ = ActivityBarStep(activityBar_);
      emit ActivityStepped(activityBar_);
      return;
    case SearchProgressShown::FolderText:
      emit FolderTextChanged(session_->Progress().CurrentFolderText());
      return;
    case SearchProgressShown::Nothing:
      return;
  }
}

void SearchRunController::OnAbort() {
  if (contentSearch_) emit Stopping();
}

void SearchRunController::OnFinish() {
  finishDue_ = false;
  timerProgress_->stop();
  MoveQueuedRowsToList();
  // A log that cannot be written is not reported.
  session_->SaveLog(logPath_.empty() ? DefaultSearchLogPath() : logPath_);
  SearchRunSummary summary;
  summary.Input = session_->SummaryInput(window_.RowsShown());
  summary.Input.DecimalSeparator = CurrentFormatSettings().DecimalSeparator;
  // Locations that could not be searched are named after the summary.
  summary.Unsearched = session_->UnsearchedLocations();
  summary.Text = WithUnsearchedNote(SearchSummary(summary.Input), summary.Unsearched);
  summary.ToolTip = ShownUnsearchedNote(summary.Unsearched);
  emit Finished(summary);
  running_ = false;
}

}  // namespace trawlix
