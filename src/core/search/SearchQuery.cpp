// The bounds of one kind of time stamp inside the per-kind criteria, and
// the check of a query's regular expressions.
#include "core/search/SearchQuery.h"

#include "engine/Pcre2Pattern.h"

namespace trawlix {

// An empty pattern counts as none, and a phrase is compiled only in the Regex mode, so a text
// phrase such as "(" gives no error here. When both patterns are bad, only the name's error is
// returned.
std::optional<std::string> QueryPatternError(const SearchQuery& query) {
  if (query.NameRegex && !query.NameMasks.empty()) {
    if (const auto error = CheckRegex(query.NameMasks)) {
      return "the file-name pattern does not compile: " + error->Text();
    }
  }
  if (query.Mode == PhraseMode::Regex && !query.Phrase.empty()) {
    if (const auto error = CheckRegex(query.Phrase)) {
      return "the content pattern does not compile: " + error->Text();
    }
  }
  return std::nullopt;
}

// A kind outside the three, kDateKindNone included, gives 0 for both bounds, which stands for no
// bound.
TimeStampRange BoundsOfKind(const TDateTimeCriteria& stamps, int kind) {
  switch (kind) {
    case kDateKindCreation:
      return {stamps.CreatedAfter, stamps.CreatedBefore};
    case kDateKindModification:
      return {stamps.ModifiedAfter, stamps.ModifiedBefore};
    case kDateKindAccess:
      return {stamps.AccessedAfter, stamps.AccessedBefore};
    default:
      return {};
  }
}

// Overwrites both bounds of the one kind and leaves the other kinds as they were. With an unknown
// kind the range is dropped and nothing changes.
void SetBoundsOfKind(TDateTimeCriteria& stamps, int kind, TimeStampRange range) {
  switch (kind) {
    case kDateKindCreation:
      stamps.CreatedAfter = range.After;
      stamps.CreatedBefore = range.Before;
      break;
    case kDateKindModification:
      stamps.ModifiedAfter = range.After;
      stamps.ModifiedBefore = range.Before;
      break;
    case kDateKindAccess:
      stamps.AccessedAfter = range.After;
      stamps.AccessedBefore = range.Before;
      break;
    default:
      break;
  }
}

}  // namespace trawlix
