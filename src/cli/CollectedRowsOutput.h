// Writes a search's collected rows as the list text, an HTML table or an .xls
// workbook: every row, the four list columns with their header, as the
// window's "All Items" and "Selected Columns" export gives them.
#pragma once

#include <string>

#include "cli/CliOptions.h"
#include "core/search/FoundFileList.h"

namespace trawlix {

struct OutputResult {
  bool Written = false;
  int Errno = 0;      // EPIPE when standard output's reader went away
  std::string Error;  // one line, for a failure
};

// Writes `rows` in `format` (List, Html or Xls) to `outputFile`, replacing
// it only once complete, or to `outFd` when no file is named. The bytes on
// standard output are those the file would hold.
OutputResult WriteCollectedRows(const FoundFileList& rows, OutputFormat format,
                                const std::string& outputFile, int outFd);

// The row format of the command line: no extension column, so the Name
// column carries the whole name.
RowFormat CliRowFormat();

}  // namespace trawlix
