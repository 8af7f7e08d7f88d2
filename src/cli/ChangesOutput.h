// What --changes prints: the rows that differ from the last run of the rules
// file, each as a word ("new", "changed", "gone"), a TAB and the path; the
// run is then kept for the next comparison.
#pragma once

#include <string>

#include "cli/CollectedRowsOutput.h"
#include "core/search/FoundFileList.h"

namespace trawlix {

// Notes (a damaged record replaced, a first run, a record not kept) go to
// `errFd`; with `stats` a count of each kind follows them.
OutputResult WriteRunChanges(const FoundFileList& rows, const std::string& rulesFile, int outFd,
                             int errFd, bool stats);

}  // namespace trawlix
