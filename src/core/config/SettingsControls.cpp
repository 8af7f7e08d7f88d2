// The table of settings keys and the object names of their controls.
#include "core/config/SettingsControls.h"

#include <array>
#include <cstring>

namespace trawlix {
namespace {

// In the order of the key table. Keys without a control of their own (the
// language, the wizard version, the window geometry and column widths, the
// character set, the status-bar mode with its three boxes, the colour scheme,
// the hot key's key and modifiers, the exclusion marks of the exclusion tree,
// the unused cbCompact) are left to their owners.
constexpr std::array kBindings = {
    SettingsControlBinding{"RemPath", "CB_RemPath"},
    SettingsControlBinding{"Filename", "MRU_CB1"},
    SettingsControlBinding{"Escludi", "MRU_CB2"},
    SettingsControlBinding{"Phrase", "MRU_CB3"},
    SettingsControlBinding{"Location", "MRU_CB4"},
    SettingsControlBinding{"RB_Hex", "RB_Hex"},
    SettingsControlBinding{"RB_Uni", "RB_Unicode"},
    SettingsControlBinding{"RB_Text", "RB_Text"},
    SettingsControlBinding{"RemCheck", "CB_RemCheck"},
    SettingsControlBinding{"Directory", "CB_Directory"},
    SettingsControlBinding{"Smart", "CB_Smart"},
    SettingsControlBinding{"cbEscludi", "CB_Exclude"},
    SettingsControlBinding{"cbContent", "CB_FindContent"},
    SettingsControlBinding{"WholeWord", "CB_WholeWord"},
    SettingsControlBinding{"IgnoreCase", "CB_IgnoreCase"},
    SettingsControlBinding{"Subfolders", "CB_Subfolders"},
    SettingsControlBinding{"Threaded", "CB_Threaded"},
    SettingsControlBinding{"CB_Pri", "CB_Pri"},
    SettingsControlBinding{"cbShell", "CB_Shell"},
    SettingsControlBinding{"cbCheckUpd", "CB_Check"},
    SettingsControlBinding{"CreateLOG", "CB_CreateLOG"},
    SettingsControlBinding{"AutoStart", "CB_AutoStart"},
    SettingsControlBinding{"Minimized", "CB_Minimized"},
    SettingsControlBinding{"CloseToTray", "CB_CloseToTray"},
    SettingsControlBinding{"Polygamy", "CB_Polygamy"},
    SettingsControlBinding{"Advanced", "CB_Advanced"},
    SettingsControlBinding{"Classic", "CB_Classic"},
    SettingsControlBinding{"Icons", "CB_Icons"},
    SettingsControlBinding{"Extensions", "CB_Extensions"},
    SettingsControlBinding{"AutoResize", "CB_AutoResize"},
    SettingsControlBinding{"DateFormat", "CB_DateFormat"},
    SettingsControlBinding{"TimeFormat", "CB_TimeFormat"},
    SettingsControlBinding{"RecycleBin", "CB_RecycleBin"},
    SettingsControlBinding{"UseWildcard", "CB_UseWildcard"},
    SettingsControlBinding{"cbHotKey", "CB_HotKey"},
    SettingsControlBinding{"cbLines", "CB_Lines"},
    SettingsControlBinding{"White", "CB_White"},
    SettingsControlBinding{"WarnIfDeleteCustom", "CB_WarnIfDeleteCustom"},
    SettingsControlBinding{"WarnIfDeletePlugin", "CB_WarnIfDeletePlugin"},
    SettingsControlBinding{"WarnIfOverwritePlugin", "CB_WarnIfOverwritePlugin"},
    SettingsControlBinding{"WarnIfApplyChanges", "CB_WarnIfApplyChanges"},
    SettingsControlBinding{"cbFilter", "CB_ExcludePath"},
    SettingsControlBinding{"Tips", "CB_Tips"},
    SettingsControlBinding{"Delete", "CB_Delete"},
    // The remembered drive and predefined-folder boxes of the locations panel.
    SettingsControlBinding{"cbC", "CB_C"},
    SettingsControlBinding{"cbD", "CB_D"},
    SettingsControlBinding{"cbE", "CB_E"},
    SettingsControlBinding{"cbF", "CB_F"},
    SettingsControlBinding{"cbG", "CB_G"},
    SettingsControlBinding{"cbH", "CB_H"},
    SettingsControlBinding{"cbI", "CB_I"},
    SettingsControlBinding{"cbS", "CB_S"},
    SettingsControlBinding{"cbZ", "CB_Z"},
    SettingsControlBinding{"cbMyDoc2", "CB_MyDocuments"},
    SettingsControlBinding{"cbMyMus2", "CB_MyMusic"},
    SettingsControlBinding{"cbMyVid2", "CB_MyVideos"},
    SettingsControlBinding{"cbMyPic2", "CB_MyPictures"},
    SettingsControlBinding{"cbProgr2", "CB_ProgramFiles"},
    SettingsControlBinding{"cbCommo2", "CB_CommonFiles"},
    SettingsControlBinding{"cbDocsA2", "CB_DocsAndSettings"},
    SettingsControlBinding{"cbDeskt2", "CB_Desktop"},
    SettingsControlBinding{"cbAppli2", "CB_ApplicationData"},
    SettingsControlBinding{"cbTempo2", "CB_TemporaryIE"},
    SettingsControlBinding{"cbWindo2", "CB_Windows"},
    SettingsControlBinding{"cbSyste2", "CB_System32"},
    SettingsControlBinding{"cbOnline", "CB_Online"},
};

}  // namespace

std::span<const SettingsControlBinding> SettingsControlBindings() {
  return kBindings;
}

const char* ControlNameOfKey(const char* key) {
  for (const auto& binding : kBindings) {
    if (std::strcmp(binding.Key, key) == 0) return binding.ControlName;
  }
  return nullptr;
}

}  // namespace trawlix
