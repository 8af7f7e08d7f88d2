// The signal handler may only use async-signal-safe calls: the report's path
// and fixed text are prepared at installation and written with open/write.
#include "platform/CrashHandler.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>

namespace trawlix::platform {
namespace {

// Turns a fatal signal or an unhandled exception into a short report file, then lets the process
// die. InstallCrashHandler must run first, as it fills the two static buffers that both routes
// read. A signal goes through OnFatalSignal, which uses only those buffers and raw writes; an
// exception goes through OnTerminate, which can still use strings and streams. Both truncate the
// same report path, so the latest report replaces an earlier one.
char gReportPath[4096];
char gHeader[256];

void WriteAll(int fd, const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t put = ::write(fd, text, left);
    // A failed write ends the attempt quietly, since a dying process has nowhere to report it.
    if (put <= 0) return;
    text += put;
    left -= static_cast<std::size_t>(put);
  }
}

const char* SignalName(int number) {
  switch (number) {
    case SIGSEGV:
      return "SIGSEGV (invalid memory access)";
    case SIGBUS:
      return "SIGBUS (bus error)";
    case SIGFPE:
      return "SIGFPE (arithmetic error)";
    case SIGILL:
      return "SIGILL (illegal instruction)";
    case SIGABRT:
      return "SIGABRT (aborted)";
    default:
      return "fatal signal";
  }
}

void OnFatalSignal(int number) {
  const int fd = ::open(gReportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    WriteAll(fd, gHeader);
    WriteAll(fd, "Error: ");
    WriteAll(fd, SignalName(number));
    WriteAll(fd, "\n");
    ::close(fd);
  }
  // Ends the process the way the signal would have, core dump included.
  ::signal(number, SIG_DFL);
  ::raise(number);
}

void OnTerminate() {
  std::string message = "unhandled exception";
  // terminate can also be called with no exception active; the default message then stands, as it
  // does for thrown types not derived from std::exception.
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      message = error.what();
    } catch (...) {
    }
  }
  if (message == kDroppedErrorMessage) std::_Exit(1);
  // The report is written before SIGABRT goes back to its default action. Without that reset,
  // abort would enter OnFatalSignal and overwrite the exception's message with "SIGABRT
  // (aborted)".
  WriteExceptionReport(gReportPath, message);
  ::signal(SIGABRT, SIG_DFL);
  std::abort();
}

}  // namespace

void InstallCrashHandler(const std::string& reportPath, const std::string& programVersion) {
  // Copying one byte less than the buffer holds leaves the final zero of the static array in
  // place, so the path is always terminated.
  std::strncpy(gReportPath, reportPath.c_str(), sizeof gReportPath - 1);
  const std::time_t now = std::time(nullptr);
  char started[64] = "";
  std::strftime(started, sizeof started, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  std::snprintf(gHeader, sizeof gHeader, "Trawlix %s\nStarted: %s\n", programVersion.c_str(),
                started);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  // The action falls back to the default on entry, so a second fault of the same kind inside the
  // handler ends the process instead of looping.
  action.sa_flags = SA_RESETHAND;
  for (const int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    ::sigaction(number, &action, nullptr);
  std::set_terminate(OnTerminate);
}

bool WriteExceptionReport(const std::string& reportPath, const std::string& message) {
  if (message == kDroppedErrorMessage) return false;
  std::ofstream report(reportPath, std::ios::binary | std::ios::trunc);
  if (!report) return false;
  report << gHeader << "Error: " << message << '\n';
  return static_cast<bool>(report);
}

bool RunningUnderDebugger() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) {
      // The prefix "TracerPid:" is 10 characters long and strtol skips the tab after it. A value
      // of 0 means no tracer, while 4242 would be the tracer's process id and gives true.
      return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
    }
  }
  return false;
}

}  // namespace trawlix::platform
