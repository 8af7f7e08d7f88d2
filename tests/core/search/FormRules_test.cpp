// The main window's showing and enabling rules over its modes and toggles.
#include "core/search/FormRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace trawlix {
namespace {

struct RulesCase {
  std::string name;
  std::function<void(SearchFormState&, FormModeState&)> setUp;
  std::function<void(FormRules&)> expect;  // the changes from the fresh window's rules
};

// A fresh window: simple mode, XT view, every toggle off.
FormRules FreshRules() {
  FormRules r;
  r.AdvancedTabShown = false;
  r.ListTabShown = true;
  r.ExcludeGroupShown = r.FindContentGroupShown = r.PathGroupShown = false;
  r.AdvancedModeShown = true;
  r.SimpleModeShown = false;
  r.SimpleModeChecked = true;
  r.ClassicViewShown = true;
  r.XtViewShown = false;
  r.XtViewChecked = true;
  r.StopOnSearchTabShown = r.ItemsActionGroupShown = r.ListOnSearchPage = false;
  r.ExcludePanelShown = r.FindContentPanelShown = false;
  r.PathPanelShown = true;
  r.ExcludeEnabled = r.FindContentEnabled = false;
  r.PathEnabled = true;
  r.DateTimeEnabled = r.FileSizeEnabled = r.AttributesEnabled = false;
  return r;
}

void Advanced(FormRules& r) {
  r.AdvancedTabShown = r.ExcludeGroupShown = r.FindContentGroupShown = r.PathGroupShown = true;
  r.AdvancedModeShown = false;
  r.SimpleModeShown = true;
  r.SimpleModeChecked = false;
}

void Classic(FormRules& r) {
  r.ListTabShown = r.ClassicViewShown = r.XtViewChecked = false;
  r.XtViewShown = r.StopOnSearchTabShown = r.ItemsActionGroupShown = r.ListOnSearchPage = true;
}

class FormRulesTable : public ::testing::TestWithParam<RulesCase> {};

TEST_P(FormRulesTable, GivesTheShownAndUsableControls) {
  SearchFormState form;
  form.FileNameText = QStringLiteral("*.txt");
  form.SmartSearch = form.IncludeSubfolders = form.FilesAndFolders = true;
  FormModeState mode;
  GetParam().setUp(form, mode);
  FormRules expected = FreshRules();
  GetParam().expect(expected);
  EXPECT_EQ(RulesFor(form, mode), expected);
}

using S = SearchFormState;
using M = FormModeState;
using R = FormRules;

const RulesCase kCases[] = {
    {"FreshWindow", [](S&, M&) {}, [](R&) {}},
    {"AdvancedMode", [](S& s, M&) { s.AdvancedMode = true; }, Advanced},
    {"ClassicView", [](S&, M& m) { m.ClassicView = true; }, Classic},
    {"AdvancedModeInClassicView",
     [](S& s, M& m) {
       s.AdvancedMode = true;
       m.ClassicView = true;
     },
     [](R& r) {
       Advanced(r);
       Classic(r);
     }},
    // Simple mode hides the panels of the advanced conditions but keeps their
    // toggles' states, so the boxes are usable again when they show.
    {"ExclusionsAndContentInSimpleMode", [](S& s, M&) { s.ExcludeOn = s.FindContentOn = true; },
     [](R& r) { r.ExcludeEnabled = r.FindContentEnabled = r.LookInsideDocumentsEnabled = true; }},
    {"ExclusionsInAdvancedMode", [](S& s, M&) { s.AdvancedMode = s.ExcludeOn = true; },
     [](R& r) {
       Advanced(r);
       r.ExcludePanelShown = r.ExcludeEnabled = true;
     }},
    {"ContentInAdvancedMode", [](S& s, M&) { s.AdvancedMode = s.FindContentOn = true; },
     [](R& r) {
       Advanced(r);
       r.FindContentPanelShown = r.FindContentEnabled = r.LookInsideDocumentsEnabled = true;
     }},
    // A hexadecimal phrase is looked for in the bytes: documents are not read.
    {"HexContentKeepsDocumentsAsBytes",
     [](S& s, M&) {
       s.AdvancedMode = s.FindContentOn = true;
       s.Mode = PhraseMode::Hex;
     },
     [](R& r) {
       Advanced(r);
       r.FindContentPanelShown = r.FindContentEnabled = true;
     }},
    // A regular expression runs on the bytes too, until patterns run on text.
    {"RegexContentKeepsDocumentsAsBytes",
     [](S& s, M&) {
       s.AdvancedMode = s.FindContentOn = true;
       s.Mode = PhraseMode::Regex;
     },
     [](R& r) {
       Advanced(r);
       r.FindContentPanelShown = r.FindContentEnabled = true;
     }},
    // The trash hides and disables the typed paths in either mode.
    {"TrashInAdvancedMode", [](S& s, M&) { s.AdvancedMode = s.RecycleBinScan = true; },
     [](R& r) {
       Advanced(r);
       r.PathPanelShown = r.PathEnabled = false;
     }},
    {"TrashInSimpleMode", [](S& s, M&) { s.RecycleBinScan = true; },
     [](R& r) { r.PathPanelShown = r.PathEnabled = false; }},
    // A running search keeps the boxes it locked, whatever the toggles say;
    // what shows does not change.
    {"LockedBySearch",
     [](S& s, M& m) {
       s.AdvancedMode = s.ExcludeOn = s.FindContentOn = true;
       m.SearchLocked = true;
     },
     [](R& r) {
       Advanced(r);
       r.ExcludePanelShown = r.FindContentPanelShown = true;
       r.PathEnabled = false;
     }},
    {"AdvancedGroupsFollowTheirToggles",
     [](S& s, M&) {
       s.AdvancedMode = true;
       s.DateTimeOn = s.AttributesOn = true;
     },
     [](R& r) {
       Advanced(r);
       r.DateTimeEnabled = r.AttributesEnabled = true;
     }},
    {"SizeGroupAlone", [](S& s, M&) { s.SizeOn = true; }, [](R& r) { r.FileSizeEnabled = true; }},
};

INSTANTIATE_TEST_SUITE_P(Modes, FormRulesTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace trawlix
