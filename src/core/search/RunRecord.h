// What a saved rules file found last time, and what changed since: the rows
// of a run as path, size and last change; the comparison of two runs (New,
// Changed and Gone rows); and the compact file that keeps one run per rules
// file in the program's state folder. The file is checked before it is used:
// a damaged one is reported and replaced, never compared against.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/FoundFileListStore.h"

namespace trawlix {

// One found row as a run remembers it. Time is the packed local date-time
// the list shows (two-second steps).
struct RunEntry {
  std::string Path;  // raw bytes of the full path
  std::int64_t Size = 0;
  std::int32_t Time = 0;
  bool IsFolder = false;

  bool operator==(const RunEntry&) const = default;
};

// The rows of a found-files list as a run keeps them, in list order.
std::vector<RunEntry> RunEntriesOf(const FoundFileListStore& rows);

enum class RunMark : std::uint8_t { Same, New, Changed };

struct RunComparison {
  std::vector<RunMark> Marks;  // one per current row, in the current order
  std::vector<RunEntry> Gone;  // rows of the previous run not found now, by path
  std::size_t NewCount = 0;
  std::size_t ChangedCount = 0;
};

// Compares `current` with `previous` (any order) by path: a path not there
// before is New, one whose size or last change differs is Changed, and the
// previous paths not found now are Gone.
RunComparison CompareRuns(const std::vector<RunEntry>& previous,
                          const std::vector<RunEntry>& current);

// The bounds of a kept run: larger results are not kept (the old record is
// removed, so that a later run is never compared with a stale one).
inline constexpr std::size_t kMaxRunEntries = 2'000'000;
inline constexpr std::size_t kMaxRunFileBytes = std::size_t{128} << 20;

// The bytes of a run record for the rules file `rulesPath`, and back. The
// entries are kept sorted by path, each path sharing its start with the one
// before; a checksum closes the record. DecodeRun answers false, with the
// reason, for anything that is not a whole record of `rulesPath`.
std::string EncodeRun(const std::string& rulesPath, std::vector<RunEntry> entries);
bool DecodeRun(std::string_view bytes, const std::string& rulesPath, std::vector<RunEntry>& entries,
               QString& problem);

// The folder of the run records: $XDG_STATE_HOME/trawlix/runs, or
// ~/.local/state/trawlix/runs.
QString RunRecordFolder();
// The record of the rules file at `rulesPath` (made absolute) in `folder`:
// named after a hash of the absolute path, which the record also holds.
QString RunRecordPath(const QString& folder, const QString& rulesPath);

// The outcome of comparing a run with the one before and keeping it.
struct RunChanges {
  bool HadPrevious = false;  // a sound record of an earlier run was found
  RunComparison Comparison;  // against that record (no marks without one)
  // Problems to tell the user: a damaged record (replaced) or a failed save.
  QStringList Notes;
};

// Loads the record of `rulesPath` from `folder`, compares `current` with it
// and replaces it with `current`, written atomically.
RunChanges CompareWithLastRun(const QString& folder, const QString& rulesPath,
                              const std::vector<RunEntry>& current);

}  // namespace trawlix
