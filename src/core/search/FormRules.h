// Which controls of the main window are shown and usable, from the search
// controls' state and the view: the window applies this record after every
// change of a control the rules read, and nothing else sets these states.
#pragma once

#include "core/search/SearchFormState.h"

namespace trawlix {

// What the rules read beside the search controls.
struct FormModeState {
  bool ClassicView = false;   // CB_Classic: the list under the search boxes
  bool SearchLocked = false;  // a running search has locked the window
};

// One flag per control or group of controls, named after what it shows.
struct FormRules {
  // The tab pages each mode has.
  bool AdvancedTabShown = false;
  bool ListTabShown = true;

  // The Search tab's ribbon. Of each pair of mode and view toggles only the
  // one leading to the other state shows; the hidden one reads as checked.
  bool ExcludeGroupShown = false;      // CB_Exclude2
  bool FindContentGroupShown = false;  // CB_FindContent2
  bool PathGroupShown = false;         // CB_Path
  bool AdvancedModeShown = true;       // CB_Advanced
  bool SimpleModeShown = false;        // CB_Simple
  bool SimpleModeChecked = true;
  bool ClassicViewShown = true;  // CB_Classic
  bool XtViewShown = false;      // CB_XT
  bool XtViewChecked = true;
  bool StopOnSearchTabShown = false;   // B_Stop2
  bool ItemsActionGroupShown = false;  // GB_Search2b

  // The Search page: the panels shown, stacked from the top, and which boxes
  // (with their labels and options) can be used.
  bool ExcludePanelShown = false;
  bool FindContentPanelShown = false;
  bool PathPanelShown = true;
  bool ExcludeEnabled = false;      // MRU_CB2 and its label
  bool FindContentEnabled = false;  // MRU_CB3, its label and the six content options
  // "Look inside documents": with the content options, but not for a Hex
  // phrase, which is always looked for in the bytes.
  bool LookInsideDocumentsEnabled = false;
  // MRU_CB4, its label, "Predefined...", "Browse..." and "Include Subfolders".
  bool PathEnabled = true;
  bool ListOnSearchPage = false;  // the found-files list under the boxes

  // The Advanced page: each group's controls follow its ribbon toggle.
  bool DateTimeEnabled = false;
  bool FileSizeEnabled = false;
  bool AttributesEnabled = false;

  bool operator==(const FormRules&) const = default;
};

FormRules RulesFor(const SearchFormState& form, const FormModeState& mode);

}  // namespace trawlix
