#include "core/shell/UpdateCheckTiming.h"

namespace trawlix {

bool UpdateCheckTiming::TickStartsCheck(const UpdateTickBlockers& blockers, int intervalMs) {
  if (!CheckAtStart || Running || blockers.DialogBusy || blockers.MenuOpen ||
      blockers.WizardVisible)
    return false;
  // Saturates rather than wraps while a machine without a connection keeps it waiting.
  if (DelayMs <= kAutomaticCheckDelayMs) DelayMs += intervalMs;
  return DelayMs > kAutomaticCheckDelayMs;
}

}  // namespace trawlix
