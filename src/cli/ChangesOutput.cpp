// trawlix-cli --changes: the comparison with the last run, as lines.
#include "cli/ChangesOutput.h"

#include <QFile>
#include <cstring>

#include "cli/ResultWriter.h"
#include "core/search/RunRecord.h"

namespace trawlix {

// Compares the collected rows with the last recorded run of the same rules file and prints the
// differences. The rows become RunEntry values, CompareWithLastRun marks them, and two writers
// carry the outcome: results go to `outFd`, notes and counts to `errFd`. The answer reflects the
// results writer alone.
OutputResult WriteRunChanges(const FoundFileList& rows, const std::string& rulesFile, int outFd,
                             int errFd, bool stats) {
  const std::vector<RunEntry> current = RunEntriesOf(rows.Rows());
  const RunChanges changes =
      CompareWithLastRun(RunRecordFolder(), QFile::decodeName(rulesFile.c_str()), current);

  ResultWriter notes(errFd, 4096);
  for (const QString& note : changes.Notes)
    notes.Write("trawlix-cli: " + note.toStdString() + "\n");
  if (!changes.HadPrevious) {
    notes.Write(
        "trawlix-cli: no earlier run of this rules file was recorded; this run is kept for the "
        "next comparison\n");
  }

  ResultWriter writer(outFd);
  const RunComparison& comparison = changes.Comparison;
  // Marks runs parallel to `current`, so index i names the same row in both, and new and changed
  // rows come out in row order.
  for (std::size_t i = 0; i < current.size(); ++i) {
    if (comparison.Marks[i] == RunMark::New)
      writer.WriteLine("new\t", current[i].Path);
    else if (comparison.Marks[i] == RunMark::Changed)
      writer.WriteLine("changed\t", current[i].Path);
  }
  for (const RunEntry& gone : comparison.Gone)
    writer.WriteLine("gone\t", gone.Path);
  // Flushed ahead of the counts and before Failed() is read, so an error in this last write still
  // reaches the result.
  writer.Flush();
  if (stats) {
    notes.Write(std::to_string(comparison.NewCount) + " new, " +
                std::to_string(comparison.ChangedCount) + " changed, " +
                std::to_string(comparison.Gone.size()) + " gone\n");
  }
  notes.Flush();

  OutputResult result;
  result.Written = !writer.Failed();
  result.Errno = writer.Error();
  if (writer.Failed())
    result.Error = std::string("cannot write the results: ") + std::strerror(writer.Error());
  return result;
}

}  // namespace trawlix
