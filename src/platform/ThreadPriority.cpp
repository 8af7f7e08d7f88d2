// Thread priorities as nice values: Linux keeps a nice value per thread, set
// through setpriority on the thread id.
#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace trawlix::platform {

int NiceOffsetOf(TThreadPriority priority) {
  switch (priority) {
    case tpIdle:
      return 19;
    case tpLowest:
      return 10;
    case tpLower:
      return 5;
    case tpNormal:
      return 0;
    case tpHigher:
      return -5;
    case tpHighest:
      return -10;
    case tpTimeCritical:
      return -20;
  }
  return 0;
}

void ApplyThreadPriority(TThreadPriority priority) {
  const int offset = NiceOffsetOf(priority);
  if (offset == 0) return;
  const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
  errno = 0;
  const int current = ::getpriority(PRIO_PROCESS, thread);
  if (current == -1 && errno != 0) return;
  // Failure (EACCES/EPERM when raising without privilege) leaves it as it was.
  (void)::setpriority(PRIO_PROCESS, thread, std::clamp(current + offset, -20, 19));
}

}  // namespace trawlix::platform
