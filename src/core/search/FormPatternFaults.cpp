// Checking the form's patterns with the engine's own compiler.
#include "core/search/FormPatternFaults.h"

#include "core/text/RawBytes.h"

namespace trawlix {

// The boxes are checked independently, so both faults can be set at once. A box that is skipped
// keeps its empty optional, which Any() counts as no fault.
FormPatternFaults PatternFaultsOfForm(const SearchFormState& form) {
  FormPatternFaults faults;
  if (form.NameRegex && !form.FileNameText.isEmpty())
    faults.FileName = CheckRegex(RawBytesOfText(form.FileNameText));
  const bool phraseSearched = form.FindContentOn && form.AdvancedMode;
  if (phraseSearched && form.Mode == PhraseMode::Regex && !form.PhraseText.isEmpty())
    faults.Phrase = CheckRegex(RawBytesOfText(form.PhraseText));
  return faults;
}

}  // namespace trawlix
