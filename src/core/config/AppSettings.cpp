// The key table and the default settings.
#include "core/config/AppSettings.h"

namespace trawlix {

namespace {

using R = ReadCondition;
using W = WriteCondition;
using S = TAppSettings;

// Each row ties a stored key's text to a member pointer, and the pointer's type picks the variant
// alternative, so the same walk handles text, numbers and flags. Omitted conditions mean Always.
// Row order matters beyond the written layout: RemPath must stay above the R::Names rows and
// RemCheck above the R::Checks rows, because those rows depend on the value just read. The text is
// independent of the field's name; changing it makes a value stored under the old key go unfound.
// RecycleBin and cbCompact are R::Never, so loading leaves whatever the record already holds.
const SettingsKey kKeys[] = {
    {"Language", &S::Language},
    {"LastWizard", &S::LastWizard},
    {"Height", &S::Height, R::Always, W::NormalWindow},
    {"Width", &S::Width, R::Always, W::NormalWindow},
    {"Top", &S::Top, R::Always, W::NormalWindow},
    {"Left", &S::Left, R::Always, W::NormalWindow},
    {"CW0", &S::CW0},
    {"CW1", &S::CW1},
    {"CW2", &S::CW2},
    {"CW3", &S::CW3},
    {"CW4", &S::CW4, R::Always, W::FifthColumn},
    {"Maximized", &S::Maximized},
    {"CharPage", &S::CharPage},
    {"RemPath", &S::RemPath},
    {"Filename", &S::Filename, R::Names},
    {"NameRegex", &S::NameRegex, R::Names},
    {"Escludi", &S::Escludi, R::Names},
    {"Phrase", &S::Phrase, R::Names},
    {"Location", &S::Location, R::Names},
    {"RB_Hex", &S::RB_Hex, R::Names},
    {"RB_Uni", &S::RB_Uni, R::Names},
    {"RB_Text", &S::RB_Text, R::Names},
    {"RB_Regex", &S::RB_Regex, R::Names},
    {"RemCheck", &S::RemCheck},
    {"Directory", &S::Directory, R::Checks},
    {"Smart", &S::Smart, R::Checks},
    {"cbEscludi", &S::cbEscludi, R::Checks},
    {"cbContent", &S::cbContent, R::Checks},
    {"WholeWord", &S::WholeWord, R::Checks},
    {"IgnoreCase", &S::IgnoreCase, R::Checks},
    {"Subfolders", &S::Subfolders, R::Checks},
    {"Threaded", &S::Threaded, R::Checks},
    {"CB_Pri", &S::CB_Pri, R::Checks},
    {"cbShell", &S::cbShell, R::Registry},
    {"cbCheckUpd", &S::cbCheckUpd},
    {"CreateLOG", &S::CreateLOG},
    {"AutoStart", &S::AutoStart, R::Registry},
    {"Minimized", &S::Minimized, R::Registry},
    {"CloseToTray", &S::CloseToTray},
    {"Polygamy", &S::Polygamy},
    {"Advanced", &S::Advanced},
    {"Classic", &S::Classic},
    {"Icons", &S::Icons},
    {"Extensions", &S::Extensions},
    {"AutoResize", &S::AutoResize},
    {"SBSearch", &S::SBSearch},
    {"DateFormat", &S::DateFormat},
    {"TimeFormat", &S::TimeFormat},
    {"RecycleBin", &S::RecycleBin, R::Never},
    {"UseWildcard", &S::UseWildcard, R::Checks},
    {"CB_Color", &S::CB_Color, R::Checks},
    {"cbCompact", &S::cbCompact, R::Never, W::AsFalse},
    {"cbHotKey", &S::cbHotKey},
    {"ShortcutK", &S::ShortcutK},
    {"ShortcutB", &S::ShortcutB},
    {"cbLines", &S::cbLines},
    {"White", &S::White},
    {"WarnIfDeleteCustom", &S::WarnIfDeleteCustom, R::Checks},
    {"WarnIfDeletePlugin", &S::WarnIfDeletePlugin, R::Checks},
    {"WarnIfOverwritePlugin", &S::WarnIfOverwritePlugin, R::Checks},
    {"WarnIfApplyChanges", &S::WarnIfApplyChanges, R::Checks},
    {"cbFilter", &S::cbFilter, R::Checks},
    {"cbMyDoc", &S::cbMyDoc, R::Checks},
    {"cbMyMus", &S::cbMyMus, R::Checks},
    {"cbMyVid", &S::cbMyVid, R::Checks},
    {"cbMyPic", &S::cbMyPic, R::Checks},
    {"cbProgr", &S::cbProgr, R::Checks},
    {"cbCommo", &S::cbCommo, R::Checks},
    {"cbDocsA", &S::cbDocsA, R::Checks},
    {"cbDeskt", &S::cbDeskt, R::Checks},
    {"cbAppli", &S::cbAppli, R::Checks},
    {"cbTempo", &S::cbTempo, R::Checks},
    {"cbWindo", &S::cbWindo, R::Checks},
    {"cbSyste", &S::cbSyste, R::Checks},
    {"cbCusto", &S::cbCusto, R::Checks},
    {"Tips", &S::Tips, R::Checks},
    {"Delete", &S::Delete, R::Checks},
    {"cbC", &S::cbC, R::Checks},
    {"cbD", &S::cbD, R::Checks},
    {"cbE", &S::cbE, R::Checks},
    {"cbF", &S::cbF, R::Checks},
    {"cbG", &S::cbG, R::Checks},
    {"cbH", &S::cbH, R::Checks},
    {"cbI", &S::cbI, R::Checks},
    {"cbS", &S::cbS, R::Checks},
    {"cbZ", &S::cbZ, R::Checks},
    {"cbMyDoc2", &S::cbMyDoc2, R::Checks},
    {"cbMyMus2", &S::cbMyMus2, R::Checks},
    {"cbMyVid2", &S::cbMyVid2, R::Checks},
    {"cbMyPic2", &S::cbMyPic2, R::Checks},
    {"cbProgr2", &S::cbProgr2, R::Checks},
    {"cbCommo2", &S::cbCommo2, R::Checks},
    {"cbDocsA2", &S::cbDocsA2, R::Checks},
    {"cbDeskt2", &S::cbDeskt2, R::Checks},
    {"cbAppli2", &S::cbAppli2, R::Checks},
    {"cbTempo2", &S::cbTempo2, R::Checks},
    {"cbWindo2", &S::cbWindo2, R::Checks},
    {"cbSyste2", &S::cbSyste2, R::Checks},
    {"cbOnline", &S::cbOnline, R::Checks},
};

// Steps are tested from the largest down, so the first match wins: 1080 and 600 both give 640, 599
// gives 450, and 479 falls through to the design height of 640.
int DefaultHeightFor(int screenHeight) {
  if (screenHeight >= 600) return 640;
  if (screenHeight >= 480) return 450;
  return kDesignWindowHeight;
}

// Works like the height steps: 1920 gives 860, 1023 gives 720, 799 gives 620, and 639 falls back
// to the design width of 860.
int DefaultWidthFor(int screenWidth) {
  if (screenWidth >= 1024) return 860;
  if (screenWidth >= 800) return 720;
  if (screenWidth >= 640) return 620;
  return kDesignWindowWidth;
}

}  // namespace

// The span views the static table and takes its length from the array, so a new row needs no count
// changed and the result stays valid for the whole run.
std::span<const SettingsKey> SettingsKeys() {
  return kKeys;
}

void LoadDefaultSettings(TAppSettings& settings, ScreenSize screen, bool /*portableMode*/) {
  // The whole record is replaced first, so nothing from an earlier load survives; the
  // screen-dependent values must be set after this.
  settings = TAppSettings{};
  settings.Height = DefaultHeightFor(screen.Height);
  settings.Width = DefaultWidthFor(screen.Width);
  // A window larger than the screen starts at a negative offset (truncating division).
  settings.Top = (screen.Height - settings.Height) / 2;
  // Needs Width already set. A 1024 wide screen gives (1024 - 860) / 2 = 82; a 639 wide one gives
  // -221 / 2 = -110.
  settings.Left = (screen.Width - settings.Width) / 2;
  // Nothing is written to the desktop's autostart or file-manager folders
  // until the user has said yes; a portable copy never does.
  settings.cbShell = false;
  // The reset already left both flags false; these assignments hold that even if the member
  // initialisers change.
  settings.AutoStart = false;
}

// The initialiser is positional, so it relies on the field order SPath, Progress, None.
StatusBarChecks StatusBarChecksForMode(int mode) {
  return StatusBarChecks{mode == 0, mode == 1, mode == 2};
}

// The first checked box wins in mode order, so SPath with None reads as 0. An out-of-range mode
// does not survive the round trip: 5 checks nothing and comes back as 0.
int StatusBarModeOfChecks(const StatusBarChecks& checks) {
  if (checks.SPath) return 0;
  if (checks.Progress) return 1;
  if (checks.None) return 2;
  return 0;
}

}  // namespace trawlix
