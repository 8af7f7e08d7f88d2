// The update check of the main window: the "Check for Updates" command, the
// automatic check some 26 seconds after a normal start, and the three
// answers, shown from the window's one-second tick once no search runs.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/shell/UpdateCheckTiming.h"

class QCheckBox;
class QTimer;
class QToolButton;
class QWidget;

namespace trawlix {

// What the check uses of the window.
struct UpdateCheckParts {
  QWidget* Window = nullptr;       // owns the answer box, is brought forward for it
  QString ConfigFolder;            // its Options.ini may name another server
  QToolButton* Check = nullptr;    // B_Check: disabled while a check runs
  QToolButton* Find = nullptr;     // B_Find: disabled while a search runs
  QCheckBox* AtStart = nullptr;    // CB_Check, "check at startup"; may be null
  QTimer* Tick = nullptr;          // the window's tick, held while an answer shows
  std::function<bool()> MenuOpen;  // the application menu is open
};

class UpdateCheckController : public QObject {
  Q_OBJECT

 public:
  explicit UpdateCheckController(UpdateCheckParts parts, QObject* parent = nullptr);

  // The program's arguments decide whether the automatic check is due: not
  // after a start with "auto".
  void ScheduleStartupUpdateCheck(const QStringList& arguments);
  bool IsUpdateCheckScheduled() const { return timing_.CheckAtStart; }
  // A request is out or its answer not yet handled (the wizard waits for it).
  bool IsUpdateCheckRunning() const { return timing_.Running; }
  // Options.ini [Update] ServerHost, or the maker's server.
  QString UpdateServerHost() const;
  // Test seam: whether the machine is online; unset asks the system.
  void SetInternetConnectedQuery(std::function<bool()> query);

  void B_CheckClick();
  // One tick of the window's timer: the automatic start and the answer.
  void UpdateCheckTick();
  // The automatic check counts its delay from every showing of the window.
  void RestartDelay() { timing_.DelayMs = 0; }

 private:
  void StartUpdateCheck();
  void ShowUpdateAnswer();
  void BringToFront();

  UpdateCheckParts parts_;
  UpdateCheckTiming timing_;
  QStringList answer_;  // the answer's lines while one waits
  std::function<bool()> internetConnected_;
};

}  // namespace trawlix
