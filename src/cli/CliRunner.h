// Runs one trawlix-cli search with the engine and turns its outcome into
// the results output, the search log, the optional summary line and the exit
// status.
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

// Searches (by the options, or by the rules file they name) and delivers the
// matches in the chosen format to `outFd` or the output file: full paths as
// raw bytes, streamed as found, or the collected rows as list text, HTML or
// .xls once the search ends; writes the search log when asked. The summary
// and any error go to `errFd`. When the reader of `outFd` goes away (EPIPE)
// the search stops and the program ends quietly; SIGPIPE must be ignored by
// the caller for that to be seen.
int RunSearch(const CliOptions& options, int outFd, int errFd);

// The whole program behind main(): parse, then help, usage error or search.
int RunCli(const std::vector<std::string>& arguments, int outFd, int errFd);

}  // namespace trawlix
