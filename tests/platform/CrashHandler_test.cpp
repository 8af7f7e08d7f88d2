// The crash handler in a child process: a fatal signal and an unhandled
// exception leave a report and end the process as they would have; the one
// dropped error message leaves none.
#include "platform/CrashHandler.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/TempTree.h"

namespace trawlix::platform {
namespace {

// Runs `crash` in a child with the handler installed; returns its wait status.
int RunChild(const std::string& report, const std::function<void()>& crash) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGABRT, SIG_DFL);
    InstallCrashHandler(report, "1.2.3");
    crash();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

std::string ReadAll(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(CrashHandler, ReportsFatalErrorsAndDropsTheHarmlessOne) {
  testing::TempTree tree;
  struct Case {
    const char* name;
    std::function<void()> crash;
    int signal;            // the signal the child ends with
    const char* reported;  // empty: no report at all
  } cases[] = {
      {"invalid memory access", [] { ::raise(SIGSEGV); }, SIGSEGV, "SIGSEGV"},
      {"unhandled exception",
       [] { std::thread([] { throw std::runtime_error("disk on fire"); }).join(); }, SIGABRT,
       "Error: disk on fire"},
      {"the dropped message",
       [] { std::thread([] { throw std::runtime_error(kDroppedErrorMessage); }).join(); }, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string report = tree.Root() + c.name + ".txt";
    const int status = RunChild(report, c.crash);
    if (c.signal) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), c.signal);
    } else {
      EXPECT_TRUE(WIFEXITED(status));
    }
    const std::string text = ReadAll(report);
    if (*c.reported) {
      EXPECT_NE(text.find("Trawlix 1.2.3"), std::string::npos) << text;
      EXPECT_NE(text.find(c.reported), std::string::npos) << text;
    } else {
      EXPECT_EQ(text, "");
    }
  }
}

}  // namespace
}  // namespace trawlix::platform
