// How many descriptors the process may hold open at once.
#pragma once

#include <cstddef>

namespace trawlix::platform {

// The current (soft) limit on open descriptors; a large number when there
// is none.
std::size_t OpenFileLimit();

// Raises the soft limit to the hard one, as far as the system lets it: the
// desktop's default soft limit of 1024 is a leftover of select() and keeps
// a walk from reading many folders ahead. Failures leave the limit as it was.
void RaiseOpenFileLimit();

// Puts back the soft limit the process started with, for a program about to
// be started: one written for select() may break above 1024 descriptors.
// Async-signal-safe, so it may run between fork and exec.
void RestoreStartingOpenFileLimit();

}  // namespace trawlix::platform
