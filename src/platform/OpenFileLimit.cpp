/*
 * Reads, raises and puts back the process's soft RLIMIT_NOFILE limit. A successful raise saves the
 * old value in a file-scope variable; until then a restore does nothing.
 */
#include "platform/OpenFileLimit.h"

#include <sys/resource.h>

#include <limits>

namespace trawlix::platform {

std::size_t OpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(limit.rlim_cur);
}

namespace {
// The soft limit before RaiseOpenFileLimit changed it; RLIM_INFINITY while
// it has not.
rlim_t startingSoftLimit = RLIM_INFINITY;
}  // namespace

void RaiseOpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  const rlim_t starting = limit.rlim_cur;
  limit.rlim_cur = limit.rlim_max;
  // Only the first successful raise is saved, so raising again cannot overwrite the starting
  // value.
  if (::setrlimit(RLIMIT_NOFILE, &limit) == 0 && startingSoftLimit == RLIM_INFINITY)
    startingSoftLimit = starting;
}

void RestoreStartingOpenFileLimit() {
  if (startingSoftLimit == RLIM_INFINITY) return;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  // The hard limit just read is passed back unchanged.
  limit.rlim_cur = startingSoftLimit;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace trawlix::platform
