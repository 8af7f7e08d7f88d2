// trawlix-cli: one search from the command line (see CliRunner).
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "platform/OpenFileLimit.h"

int main(int argc, char** argv) {
  // A closed pipe must show up as EPIPE, so the search can stop and end
  // quietly instead of being killed mid-write.
  std::signal(SIGPIPE, SIG_IGN);
  trawlix::platform::RaiseOpenFileLimit();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return trawlix::RunCli(arguments, STDOUT_FILENO, STDERR_FILENO);
}
