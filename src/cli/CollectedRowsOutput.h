// Writes a search's collected rows as the list text, an HTML table or an .xls
// workbook: every row, the four list columns with their header, as the
// window's "All Items" and "Selected Columns" export gives them.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "cli/CliOptions.h"
#include "cli/ResultWriter.h"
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

// The list text and the HTML document written while the search runs: the
// header first, the rows in small batches as they are found, the end once the
// search is over; the bytes are those WriteCollectedRows gives for the same
// rows. (.xls cannot be streamed: its header records the sizes.)
class StreamedRowsOutput {
 public:
  StreamedRowsOutput(OutputFormat format, ResultWriter& writer);
  ~StreamedRowsOutput();
  StreamedRowsOutput(const StreamedRowsOutput&) = delete;
  StreamedRowsOutput& operator=(const StreamedRowsOutput&) = delete;

  static bool CanStream(OutputFormat format) {
    return format == OutputFormat::List || format == OutputFormat::Html;
  }

  // Each answers false once a write failed (a closed pipe: EPIPE in the
  // writer), so that the search can stop.
  bool Start();
  bool Add(const std::string& folder, const TSearchRec& entry);
  bool Finish();

 private:
  bool WriteBatch();

  struct Pieces;
  OutputFormat format_;
  ResultWriter& writer_;
  FoundFileList batch_;
  std::unique_ptr<Pieces> pieces_;
  std::chrono::steady_clock::time_point lastWrite_;
};

// The row format of the command line: no extension column, so the Name
// column carries the whole name.
RowFormat CliRowFormat();

}  // namespace trawlix
