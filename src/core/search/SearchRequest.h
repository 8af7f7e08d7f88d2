// Turning a search query into the engine's criteria: the one place where
// criteria are built, for the window and for trawlix-cli alike; and the
// window's side of the query, from the search controls (QueryFromForm).
// Pure functions: nothing here touches a control, and nothing throws; a
// field that cannot be read is reported in the request and never stops it.
#pragma once

#include <sys/types.h>

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/search/ExcludedPathList.h"
#include "core/search/SearchFormState.h"
#include "core/search/SearchQuery.h"
#include "core/search/SpecialFolders.h"
#include "engine/SearchCriteria.h"
#include "platform/ThreadPriority.h"

namespace trawlix {

class TFindFile;

// What the request reads besides the controls.
struct SearchRequestContext {
  SpecialFolders Folders;               // the recycle-bin path and the predefined folders
  QStringList EnabledVolumes;           // mount points of the enabled drive boxes D: to Z:
  uid_t UserId = 0;                     // whose trash folders the recycle-bin scan walks
  ExclusionMarks Marks;                 // the exclusion tree's marks
  std::vector<CustomPath> CustomPaths;  // the custom excluded paths in tree order
  QString ThousandsSeparators;  // removed from the size texts (the locale's group separator)
};

// The context of the running session: the XDG folders, the real user id and
// the system locale. No volume is enabled (as with "Online Volumes" off, so
// that no other volume, perhaps a dead network mount, is touched); volumes,
// marks and custom paths are left for the caller to fill.
SearchRequestContext CurrentSearchRequestContext();

// A field the request could not read and what it used instead.
enum class RequestNote {
  MinSizeNotANumber,  // read as 0 KB: no lower bound
  MaxSizeNotANumber,  // read as 0 KB: a maximum of 1 byte
};

struct SearchRequest {
  // What was asked: also the log's criteria lines.
  SearchQuery Query;
  TSearchCriteria Criteria;
  // The file-name text after trimming, before Smart Search.
  QString TrimmedFileName;
  std::vector<RequestNote> Notes;
};

// The query the controls describe. The simple mode leaves the advanced
// conditions out; sizes are read in KB (`context`'s thousands separators
// removed), a field that is not a number noted in `notes`; the excluded
// paths come from `context`'s marks and custom paths when their box is on.
SearchQuery QueryFromForm(const SearchFormState& state, const SearchRequestContext& context,
                          std::vector<RequestNote>* notes = nullptr);

// Assembles the request from a query and the context.
SearchRequest AssembleSearchRequest(const SearchQuery& query, const SearchRequestContext& context);
// The same from the controls, with the notes of QueryFromForm.
SearchRequest AssembleSearchRequest(const SearchFormState& state,
                                    const SearchRequestContext& context);

// Copies the request's criteria, threading and priority into the search component.
void ApplySearchRequest(const SearchRequest& request, TFindFile& engine);

// Smart Search: encloses every name part and extension part in "*" and drops
// blanks around ";" ("report.doc" becomes "*report*.*doc*"). Meant for a text
// without "*"; the caller leaves such a text as typed.
QString ApplySmartSearch(const QString& masks);

// Appends the trimmed, non-empty items of a ";"-separated text, skipping an
// item the list already holds (compared without regard to case).
void AddSplitItems(QStringList& list, const QString& text);

// unchecked -> fsUnset, checked -> fsSet, grayed -> fsIgnore.
TFileAttributeStatus AttributeBoxStatus(CheckBoxState box);

// A size field in KB: every character of `thousandsSeparators` removed, then
// a signed 64-bit decimal number with optional surrounding blanks. Nothing
// when the rest is empty or not such a number.
std::optional<std::int64_t> ParseKB(const QString& text, const QString& thousandsSeparators);

// KB to bytes, held at the int64 limits instead of overflowing.
std::int64_t KilobytesToBytes(std::int64_t kilobytes);

// One time-stamp bound: a date, a time of day, both added, or 0 for none.
TDateTime DateBound(bool dateOn, TDateTime date, bool timeOn, TDateTime time);

// The state of a fresh "New Search" in the default location, not threaded:
// what a rules file is read over when no window holds other values.
SearchFormState NewSearchFormState();

// A rules file turned into a request, for callers without a window (the
// command line): the file is read over NewSearchFormState(). A file that
// is missing, unreadable or holds none of the rules sections gives no
// request and a one-line error naming the file.
struct RulesFileRequest {
  std::optional<SearchRequest> Request;
  QString Error;
};
RulesFileRequest SearchRequestFromRulesFile(const QString& path,
                                            const SearchRequestContext& context);

}  // namespace trawlix
