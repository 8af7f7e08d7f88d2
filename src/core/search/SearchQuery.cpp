// The bounds of one kind of time stamp inside the per-kind criteria.
#include "core/search/SearchQuery.h"

namespace trawlix {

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
