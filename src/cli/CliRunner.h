// Runs one trawlix-cli search with the engine and turns its outcome into
// printed paths, the optional summary line and the exit status.
#pragma once

#include <string>
#include <vector>

#include "cli/CliOptions.h"

namespace trawlix {

enum CliExitStatus : int {
  kExitMatched = 0,
  kExitNothingMatched = 1,
  kExitError = 2,  // a usage error, or results that could not be written
};

// Searches and prints each match's folder + name as raw bytes, one per line,
// to `outFd`; the summary and any error go to `errFd`. When the reader of
// `outFd` goes away (EPIPE) the search stops and the program ends quietly;
// SIGPIPE must be ignored by the caller for that to be seen.
int RunSearch(const CliOptions& options, int outFd, int errFd);

// The whole program behind main(): parse, then help, usage error or search.
int RunCli(const std::vector<std::string>& arguments, int outFd, int errFd);

}  // namespace trawlix
