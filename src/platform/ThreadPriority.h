// The seven worker-thread priorities and their mapping onto nice values of
// the calling thread.
#pragma once

namespace trawlix::platform {

enum TThreadPriority : int {
  tpIdle = 0,
  tpLowest = 1,
  tpLower = 2,
  tpNormal = 3,
  tpHigher = 4,
  tpHighest = 5,
  tpTimeCritical = 6,
};

// The nice value offset a priority adds to the thread's current nice value.
int NiceOffsetOf(TThreadPriority priority);

// Moves the calling thread's nice value by the priority's offset, clamped to
// the system's range. A change the process may not make (raising priority
// without the privilege) is ignored, as is every other failure.
void ApplyThreadPriority(TThreadPriority priority);

}  // namespace trawlix::platform
