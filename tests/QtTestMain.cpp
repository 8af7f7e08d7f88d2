// main() of a folder's Qt Test program: `<program> MainForm_qtest [Qt Test
// options]` runs the test class of that file, alone in the process as when
// each file was a program of its own; with no name, each one runs in turn.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "QtTestRegistry.h"

namespace trawlix::testing {
namespace {

std::map<std::string, QtTestMain>& QtTests() {
  static std::map<std::string, QtTestMain> tests;
  return tests;
}

// Runs `<program> name` as a child and tells whether it passed.
bool RunAlone(const char* program, const std::string& name) {
  const pid_t child = fork();
  if (child == 0) {
    execl("/proc/self/exe", program, name.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace

bool RegisterQtTest(const char* file, QtTestMain run) {
  std::string name = file;
  name.erase(0, name.find_last_of('/') + 1);
  name.erase(name.find_last_of('.'));
  QtTests()[name] = run;
  return true;
}

}  // namespace trawlix::testing

int main(int argc, char* argv[]) {
  const auto& tests = trawlix::testing::QtTests();
  if (argc < 2) {
    std::vector<std::string> failed;
    for (const auto& [name, run] : tests) {
      if (!trawlix::testing::RunAlone(argv[0], name)) failed.push_back(name);
    }
    for (const std::string& name : failed)
      std::fprintf(stderr, "FAILED: %s\n", name.c_str());
    std::printf("%zu passed, %zu failed\n", tests.size() - failed.size(), failed.size());
    return failed.empty() ? 0 : 1;
  }
  const auto test = tests.find(argv[1]);
  if (test == tests.end()) {
    std::fprintf(stderr, "%s: no test file %s; this program holds:\n", argv[0], argv[1]);
    for (const auto& entry : tests)
      std::fprintf(stderr, "  %s\n", entry.first.c_str());
    return 2;
  }
  // The class sees the command line it had as a program of its own, named
  // after its file as that program was, so its application name is unchanged.
  std::string self = argv[0];
  self.erase(self.find_last_of('/') + 1);
  self += TRAWLIX_QTEST_PREFIX + test->first;
  std::vector<char*> args(argv + 1, argv + argc);
  args[0] = self.data();
  args.push_back(nullptr);
  return test->second(argc - 1, args.data());
}
