// One search of the window from start to summary: the session, the queue that
// carries match rows to the list, the 100 ms progress timer that moves them
// there in batches and follows the walk for the status bar, stopping, the log
// and the summary. The window turns the signals into widget changes.
//
// Hazard: in a threaded search the folder and match handlers run on the
// engine's worker; they only write the row queue and the session's
// progress, which carry their own locks.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/search/FoundFileList.h"
#include "core/search/SearchLog.h"
#include "core/search/SearchProgress.h"
#include "core/search/SearchRequest.h"
#include "core/search/SearchSummary.h"
#include "platform/ThreadPriority.h"

class QTimer;

namespace trawlix {

class QtDispatcher;
class SearchSession;

// What the status bar follows during a search (the setup page's choice).
enum class SearchProgressShown { FolderText = 0, ActivityBar = 1, Nothing = 2 };

// What the controller reads of the window.
struct SearchRunWindow {
  // How many rows the list holds: the summary counts them.
  std::function<int()> RowsShown;
  // Read when a search begins and at every tick of the progress timer.
  std::function<SearchProgressShown()> ProgressShown;
};

// The end of a search as the status bar shows it.
struct SearchRunSummary {
  SearchSummaryInput Input;
  std::vector<UnsearchedLocation> Unsearched;
  QString Text;     // the summary, then the locations that could not be searched
  QString ToolTip;  // the whole note, for a panel too narrow for it
};

class SearchRunController : public QObject {
  Q_OBJECT

 public:
  explicit SearchRunController(SearchRunWindow window, QObject* parent = nullptr);
  ~SearchRunController() override;

  // Sets the search up and starts it: returns at its end, or at once when
  // the request is threaded. `contentSearch` asks for Stopping when a stop
  // must wait for the file being scanned. Does nothing while a search runs.
  void Run(const SearchRequest& request, const SearchLogSettings& logSettings, bool contentSearch);
  // Asks the running search to stop; nothing when none runs.
  void Stop();

  // From the end of Started's receivers to the end of Finished's.
  bool IsRunning() const { return running_; }
  // The engine is walking (also before Started and after Finished).
  bool IsSearching() const;
  // The priority a threaded search runs at (the last request's, else Normal).
  platform::TThreadPriority ThreadPriority() const;
  // Where the log is written when the request asks for one; the desktop's
  // Trawlix.LOG, as known when the search ends, unless set.
  void SetLogPath(std::string path) { logPath_ = std::move(path); }

 signals:
  // The search has begun; no row has arrived yet.
  void Started();
  // The folder being searched, while the status bar follows the folder text.
  void FolderTextChanged(const QString& folder);
  // The next step of the activity bar, when a folder was entered since the last.
  void ActivityStepped(const ActivityBarState& state);
  // Rows in match order, taken from the queue; a receiver may move them away.
  void RowsReady(std::vector<FoundFileRow>* rows);
  // A stop was asked during a content search: the file being scanned is read
  // to its end first, which may take a while.
  void Stopping();
  // The search failed on its thread or its worker; Finished still follows.
  void Failed(const QString& message);
  void Finished(const SearchRunSummary& summary);

 private:
  void OnBegin();
  void OnMatch(const std::string& folder, const TSearchRec& entry);
  void OnAbort();
  void OnFinish();
  // A search on this thread lets the window breathe at most every 50 ms.
  void ServeWindowDuringSearch();
  void MoveQueuedRowsToList();
  void TimerProgressTimer();

  SearchRunWindow window_;
  std::string logPath_;
  MatchRowQueue queue_;
  QTimer* timerProgress_ = nullptr;
  ActivityBarState activityBar_;
  QElapsedTimer lastServed_;
  bool running_ = false;
  bool contentSearch_ = false;
  bool finishDue_ = false;  // started and not yet finished
  std::unique_ptr<QtDispatcher> dispatcher_;
  // Last, so that it goes first: its worker may still be in the handlers.
  std::unique_ptr<SearchSession> session_;
};

}  // namespace trawlix
