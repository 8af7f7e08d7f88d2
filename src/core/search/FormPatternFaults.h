// The regular expressions a search form holds, checked as the user types:
// which box holds one that does not compile, and why. The same boxes count
// as in the search itself, so a box marked here is the reason a search is
// refused, and a box not marked never stops one.
#pragma once

#include <optional>

#include "core/search/SearchFormState.h"
#include "engine/Pcre2Pattern.h"

namespace trawlix {

struct FormPatternFaults {
  std::optional<RegexError> FileName;  // the file-name box, while its regex switch is on
  std::optional<RegexError> Phrase;    // the phrase box, while it is searched as a regex
  bool Any() const { return FileName.has_value() || Phrase.has_value(); }
};

// The faults of the patterns the form would search with; an empty box is no
// pattern, and the phrase counts only while "Find Content" applies (ticked,
// in advanced mode).
FormPatternFaults PatternFaultsOfForm(const SearchFormState& form);

}  // namespace trawlix
