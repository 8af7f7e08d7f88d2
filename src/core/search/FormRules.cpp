// The enabling and showing rules of the main window's search controls.
#include "core/search/FormRules.h"

namespace trawlix {

FormRules RulesFor(const SearchFormState& form, const FormModeState& mode) {
  const bool advanced = form.AdvancedMode;
  const bool classic = mode.ClassicView;
  // A running search keeps the boxes it locked out of reach.
  const bool usable = !mode.SearchLocked;
  FormRules rules;

  // Simple mode hides the advanced conditions; they keep their states.
  rules.AdvancedTabShown = advanced;
  rules.ExcludeGroupShown = advanced;
  rules.FindContentGroupShown = advanced;
  rules.PathGroupShown = advanced;
  rules.AdvancedModeShown = !advanced;
  rules.SimpleModeShown = advanced;
  rules.SimpleModeChecked = !advanced;

  // Classic view shows the list and its commands on the Search tab.
  rules.ListTabShown = !classic;
  rules.ClassicViewShown = !classic;
  rules.XtViewShown = classic;
  rules.XtViewChecked = !classic;
  rules.StopOnSearchTabShown = classic;
  rules.ItemsActionGroupShown = classic;
  rules.ListOnSearchPage = classic;

  rules.ExcludePanelShown = advanced && form.ExcludeOn;
  rules.FindContentPanelShown = advanced && form.FindContentOn;
  rules.ExcludeEnabled = form.ExcludeOn && usable;
  rules.FindContentEnabled = form.FindContentOn && usable;
  rules.LookInsideDocumentsEnabled =
      rules.FindContentEnabled && form.Mode != PhraseMode::Hex && form.Mode != PhraseMode::Regex;
  // The trash is its own location: the typed paths do not apply meanwhile,
  // and its deleted folders are always searched through.
  rules.PathPanelShown = !form.RecycleBinScan;
  rules.PathEnabled = !form.RecycleBinScan && usable;

  rules.DateTimeEnabled = form.DateTimeOn;
  rules.FileSizeEnabled = form.SizeOn;
  rules.AttributesEnabled = form.AttributesOn;
  return rules;
}

}  // namespace trawlix
