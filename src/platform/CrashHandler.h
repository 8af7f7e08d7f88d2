// The last resort for a fatal error: a handler that writes a short report
// file (which signal or which unhandled exception, and when) and lets the
// process end as it would have. The program shows the report at its next
// start.
#pragma once

#include <string>

namespace trawlix::platform {

// The one error message that is dropped without a report: it says nothing
// about the program's state and happened harmlessly in the old toolkit.
inline constexpr char kDroppedErrorMessage[] = "Cannot focus a disabled or invisible window";

// Installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT and
// for unhandled C++ exceptions; the report goes to `reportPath`.
void InstallCrashHandler(const std::string& reportPath, const std::string& programVersion);

// Writes the report of an unhandled exception with `message` (unless it is the
// dropped one); the terminate handler calls this. False when nothing was written.
bool WriteExceptionReport(const std::string& reportPath, const std::string& message);

// True while a debugger (any tracer) is attached to this process.
bool RunningUnderDebugger();

}  // namespace trawlix::platform
