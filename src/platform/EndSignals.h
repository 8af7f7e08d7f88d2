// The signals that ask the program to end: SIGTERM (a logout, `kill`), SIGINT
// (Ctrl+C in a terminal) and SIGHUP (the terminal went away). Their handler
// only writes the signal's number into a pipe; the program's event loop
// watches the pipe's other end and runs the orderly end outside the handler.
#pragma once

namespace trawlix::platform {

// Installs the handler (once per process) and answers the end of the pipe to
// watch, -1 when the pipe cannot be made. Non-blocking and close-on-exec.
int WatchEndSignals();

// The number of a signal received since the last call, 0 when none is
// waiting in `fd`.
int TakeEndSignal(int fd);

}  // namespace trawlix::platform
