// The search log: the header, criteria and settings lines of a search, one line
// per match and the end lines, collected in memory and written as one CR LF
// text file when the search ends. The window decides when each step runs.
#pragma once

#include <QString>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/search/SearchQuery.h"
#include "core/search/SearchSummary.h"
#include "core/text/DateTimeFormat.h"
#include "engine/SearchCriteria.h"
#include "engine/SearchRec.h"

namespace trawlix {

inline constexpr char kSearchLogFileName[] = "Trawlix.LOG";

// The system as the log's header names it.
struct OSDescriptionText {
  QString Name;     // "Debian GNU/Linux 12 (bookworm)"
  QString Version;  // "6.1.0-18-amd64 x86_64"
};

// PRETTY_NAME of /etc/os-release (NAME, then "Linux" when missing) and the
// kernel release and machine from uname.
OSDescriptionText OSDescription();
// The same from given texts: the contents of an os-release file and the uname
// release and machine fields.
OSDescriptionText OSDescriptionFrom(const std::string& osRelease, const QString& kernelRelease,
                                    const QString& machine);

// Value words of the log lines.
QString YesNo(bool flag);
QString DemandWord(TFileAttributeStatus demand);  // yes, no or irrelevant
// Upper-case hexadecimal, zero-padded to at least `digits`.
QString HexText(std::uint64_t value, int digits);
// A project version as major.minor.release.build ("0.1.0" gives "0.1.0.0").
QString FileVersionText(const QString& version);

// The desktop folder's Trawlix.LOG as raw path bytes ($XDG_DESKTOP_DIR through
// QStandardPaths, $HOME/Desktop when that is unknown).
std::string DefaultSearchLogPath();

// The program settings the log's settings lines name.
struct SearchLogSettings {
  bool Threaded = false;
  int Priority = 3;  // the priority's item index, 0 "Idle" .. 6 "TimeCritical"
  bool CheckForUpdates = false;
  bool RememberNamesAndPaths = false;
  bool RememberCheckboxes = false;
  bool HotKey = false;
  bool ContextMenu = false;
  QString Language = QStringLiteral("English");
};

class SearchLog {
 public:
  // Clears the log and writes the header up to "Criteria: ".
  void LogBegin(const QString& programVersion, const OSDescriptionText& system);
  // The criteria lines: `query` as asked (its Shown record, when there is
  // one, as the controls held them) and `criteria` as the search request
  // made them (file name after Smart Search, location, subfolders, size
  // bounds in bytes).
  void LogCriteria(const SearchQuery& query, const TSearchCriteria& criteria);
  // The settings lines and the start line.
  void LogSettings(const SearchLogSettings& settings, TDateTime now);
  // One match; safe to call from the engine's worker thread.
  void LogMatch(const std::string& folder, const TSearchRec& entry, const TMatchInfo& info);
  // A file a regular expression searched only in part, being longer than
  // the `searchedBytes` a whole-file match reads; safe to call from any
  // thread, several at once.
  void LogContentCapped(const std::string& folder, const TSearchRec& entry,
                        std::size_t searchedBytes);
  // Could not search "/a" (not found), for a location the walk could not
  // open; safe to call from the engine's worker thread.
  void LogUnsearched(const UnsearchedLocation& location);
  // Could not read "/a/b.pdf" (encrypted): one line per document whose text
  // could not be read, sorted by path so the log is the same however many
  // threads searched.
  void LogUnreadDocuments(std::vector<UnreadDocument> documents);
  // The end lines: "(Search stopped by user)" after a stop, the end time and
  // "[End Of File]".
  void LogEnd(bool stopped, TDateTime now);

  // The whole log, each line followed by CR LF (the last one too).
  std::string Contents() const;
  std::vector<std::string> Lines() const;
  // Replaces the file at `path` with the log in one step: a failed write leaves
  // any earlier log as it was. False (errno in `*error`) on failure.
  bool Save(const std::string& path, int* error = nullptr) const;

 private:
  void Add(const QString& line);
  void AddLocked(std::string line);

  mutable std::mutex mutex_;
  std::vector<std::string> lines_;  // UTF-8; names and folders as their raw bytes
};

}  // namespace trawlix
