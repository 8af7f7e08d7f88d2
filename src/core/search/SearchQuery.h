// What a search looks for, as typed values: the one description of a search
// that the window (QueryFromForm, SearchRequest.h) and trawlix-cli
// (QueryFromCliOptions) both make, and that request assembly and the search
// log read. A new kind of condition is one field here and one mapping on
// each side.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/SearchCriteria.h"
#include "platform/ThreadPriority.h"

namespace trawlix {

// How the phrase's text turns into the bytes looked for.
// Regex: the phrase is a regular expression (PCRE syntax) run on the bytes.
enum class PhraseMode : std::uint8_t { Text = 0, Unicode = 1, Hex = 2, Regex = 3 };

// The attribute demands, in the order of TAttributeCriteriaEx's indexes
// (Archive, Readonly, Hidden, System, Directory, Compressed, Encrypted,
// Offline, ReparsePoint, SparseFile, Temporary).
inline constexpr int kAttributeCount = 11;
using AttributeDemands = std::array<TFileAttributeStatus, kAttributeCount>;

// How a search runs, besides what it looks for.
struct SearchRunOptions {
  bool Threaded = false;
  // Only an item index from 0 to 6 sets the engine's priority; otherwise the
  // engine keeps the one it has.
  std::optional<platform::TThreadPriority> Priority;
  bool CreateLog = false;
  // The recycle-bin box was ticked: a trash folder that was never made is an
  // empty trash, and the log says the bin was scanned.
  bool RecycleBinScan = false;
  bool operator==(const SearchRunOptions&) const = default;
};

// What the window's controls showed where it says more than the search:
// the log names the criteria as the controls held them, and a box may be
// ticked on a page that the simple mode leaves out. The command line has
// none; its log lines come from the query itself.
struct ShownCriteria {
  std::optional<QString> Exclusions;  // the exclusion text while "Exclude" is ticked
  std::optional<QString> Phrase;      // the phrase as shown while "Find content" is ticked
  AttributeDemands Attributes{};      // the attribute boxes, whether or not they apply
  int DateKind = 0;                   // the time-stamp kind chosen, -1 for none
  // Each picker's value while its box is ticked.
  std::optional<TDateTime> BeforeDate;
  std::optional<TDateTime> BeforeTime;
  std::optional<TDateTime> AfterDate;
  std::optional<TDateTime> AfterTime;
  bool operator==(const ShownCriteria&) const = default;
};

struct SearchQuery {
  // Name masks separated by ";" as asked (raw bytes); assembly trims them
  // and, with SmartSearch, encloses a text without "*" in stars.
  std::string NameMasks = "*";
  // NameMasks is one regular expression instead, found anywhere in a name
  // (any case); neither trimming nor Smart Search applies to it.
  bool NameRegex = false;
  bool SmartSearch = false;
  bool FilesAndFolders = true;  // folders are reported too

  // Folders separated by ";" (raw bytes), each optionally "<" or ">" first;
  // the recycle bin's folders instead when RecycleBin is set.
  std::string Folders;
  bool RecycleBin = false;
  bool Subfolders = true;
  std::uint16_t MinLevel = 0;  // report entries from this folder depth on
  std::uint16_t MaxLevel = 0;  // enter subfolders only above this depth (0: no limit)
  // Masks (raw bytes) of entries left out, and folder prefixes not entered.
  std::vector<std::string> Exclusions;
  std::vector<std::string> ExcludedPaths;

  // The phrase as typed (raw bytes; hexadecimal digits in the Hex mode);
  // empty for no content condition.
  std::string Phrase;
  PhraseMode Mode = PhraseMode::Text;
  bool WholeWord = false;
  bool IgnoreCase = true;
  bool UseWildcard = false;
  // The phrase is looked for in the text of PDF, Office, OpenDocument, EPUB
  // and RTF files rather than in their bytes (not in the Hex mode).
  bool LookInsideDocuments = false;

  AttributeDemands Attributes{};  // all fsIgnore
  std::int64_t MinSize = 0;       // bytes; 0: no lower bound
  std::int64_t MaxSize = 0;       // bytes; 0: no upper bound
  TDateTimeCriteria TimeStamps;   // after/before per kind of stamp; 0: no bound

  SearchRunOptions Run;
  std::optional<ShownCriteria> Shown;

  bool operator==(const SearchQuery&) const = default;
};

// Why a regular expression the query holds (the name's, then the
// phrase's) does not compile, as one line naming which it is; nothing when
// both compile or the query holds none. Checked before a search starts, so
// that a bad pattern is an error rather than a search that finds nothing.
std::optional<std::string> QueryPatternError(const SearchQuery& query);

// The kinds of time stamp, as the date page numbers them.
inline constexpr int kDateKindNone = -1;
inline constexpr int kDateKindCreation = 0;
inline constexpr int kDateKindModification = 1;
inline constexpr int kDateKindAccess = 2;

// The bounds on one kind of stamp; nothing for a kind out of range.
struct TimeStampRange {
  TDateTime After = 0;
  TDateTime Before = 0;
  bool operator==(const TimeStampRange&) const = default;
};
TimeStampRange BoundsOfKind(const TDateTimeCriteria& stamps, int kind);
void SetBoundsOfKind(TDateTimeCriteria& stamps, int kind, TimeStampRange range);

}  // namespace trawlix
