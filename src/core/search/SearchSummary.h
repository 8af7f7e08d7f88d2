// The one-line summary shown when a search ends, the note naming the locations
// that could not be searched, and the 32-bit millisecond tick count the
// duration is measured with.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trawlix {

// Milliseconds of a monotonic clock, truncated to 32 bits: it wraps after
// about 49.7 days, and durations are taken as unsigned differences.
std::uint32_t GetTickCount();

// Seconds between two tick counts, correct across one wrap of the counter.
double ElapsedSeconds(std::uint32_t startTick, std::uint32_t endTick);

// What the summary is made of.
struct SearchSummaryInput {
  std::uint32_t SearchStartTick = 0;
  std::uint32_t SearchEndTick = 0;
  int FoldersSearched = 0;
  int FilesFound = 0;    // rows in the list
  bool Stopped = false;  // the engine reported a stop
  QChar DecimalSeparator = QLatin1Char('.');
  int UnreadDocuments = 0;  // documents whose text could not be read
};

// "Searched for 1.50 second(s) into 3 folder(s); 2 file(s) found", translated,
// with "Search stopped - " in front after a stop and " - 1 document(s) could
// not be read" after it when a document's text could not be read.
QString SearchSummary(const SearchSummaryInput& input);

// A search location the walk could not open: the folder as the engine names
// it (absolute, ending with "/", raw bytes) and the errno.
struct UnsearchedLocation {
  std::string Folder;
  int Error = 0;
  bool operator==(const UnsearchedLocation&) const = default;
};

// A document whose text could not be read: its path (raw bytes) and why,
// in a few English words ("encrypted", "damaged", "too large: ratio").
struct UnreadDocument {
  std::string Path;
  std::string Reason;
  bool operator==(const UnreadDocument&) const = default;
  auto operator<=>(const UnreadDocument&) const = default;
};

// The location as typed: the folder without its trailing "/" (raw bytes).
std::string UnsearchedPath(const UnsearchedLocation& location);
// Why a location was not searched, in a few words: "not found", "access
// denied", "not a folder", or the system's text for any other error.
QString UnsearchedReason(int error);
// One location as the note and the log name it, the path as its raw bytes:
// "/a" (not found).
std::string UnsearchedLocationText(const UnsearchedLocation& location);
// Could not search "/a" (not found), "/b" (access denied) -- empty for none.
std::string UnsearchedLocationsNote(const std::vector<UnsearchedLocation>& locations);
// The note as the window shows it, in the current language; the log and
// trawlix-cli keep the English note above.
QString ShownUnsearchedNote(const std::vector<UnsearchedLocation>& locations);
// The summary followed by " - " and the shown note when some location was
// not searched; the summary alone otherwise.
QString WithUnsearchedNote(const QString& summary,
                           const std::vector<UnsearchedLocation>& locations);

// Fills a translated summary format: one "%f" (seconds) and two "%d" (folders,
// files), in that order unless the format names them by index ("%1:d").
// Delphi's specifier form is read: % [index:] [-] [width] [.precision] type.
// Nothing when the format does not fit the three values, so that a damaged
// language file falls back to the English text rather than showing garbage.
std::optional<QString> FillSummaryFormat(const QString& format, double seconds, int folders,
                                         int files, QChar decimalSeparator);

}  // namespace trawlix
