// When the automatic update check starts: the main window's one-second timer
// counts towards it only while nothing else has the user's attention.
#pragma once

namespace trawlix {

// More than this many milliseconds of quiet ticks start the automatic check.
inline constexpr int kAutomaticCheckDelayMs = 25000;

// What holds the automatic check back during one tick.
struct UpdateTickBlockers {
  bool DialogBusy = false;     // a message box or dialog sequence is up
  bool MenuOpen = false;       // the application menu is open
  bool WizardVisible = false;  // the new-features wizard is shown
};

struct UpdateCheckTiming {
  bool CheckAtStart = false;  // an automatic check is due or running
  bool Running = false;       // a request started, its answer not yet handled
  int DelayMs = 0;            // counted towards the automatic check

  // One tick: counts the interval while the check waits unblocked and says
  // whether the check should start now (again on every further tick until a
  // request is running).
  bool TickStartsCheck(const UpdateTickBlockers& blockers, int intervalMs = 1000);
  // A check on demand replaces the automatic one.
  void CheckOnDemand() { CheckAtStart = false; }
  // The answer was handled (shown or dropped): the check is over.
  void AnswerHandled() {
    Running = false;
    CheckAtStart = false;
  }
};

}  // namespace trawlix
