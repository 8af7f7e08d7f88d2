// The settings record (one field per stored key, under the key's name), the key
// table that load and save walk, and the defaults that exist before loading.
#pragma once

#include <QString>
#include <span>
#include <variant>

namespace trawlix {

// Column widths the found-files list has by design, before any auto-size.
inline constexpr int kDesignColumnWidths[5] = {122, 40, 262, 85, 115};

// The main window's design size, kept on screens too small for the defaults.
inline constexpr int kDesignWindowWidth = 860;
inline constexpr int kDesignWindowHeight = 640;

// Fields are in the order the keys are written.
struct TAppSettings {
  QString Language;
  int LastWizard = 0;
  int Height = kDesignWindowHeight;  // the window applies it when first shown
  int Width = kDesignWindowWidth;
  int Top = 0;
  int Left = 0;
  int CW0 = kDesignColumnWidths[0];
  int CW1 = kDesignColumnWidths[1];
  int CW2 = kDesignColumnWidths[2];
  int CW3 = kDesignColumnWidths[3];
  int CW4 = kDesignColumnWidths[4];
  bool Maximized = false;
  int CharPage = 1;  // a byte: the font character set
  bool RemPath = true;
  QString Filename = QStringLiteral("*.*");
  bool NameRegex = false;  // Filename is a regular expression, not masks
  QString Escludi = QStringLiteral("*.tmp ; *.bak ; *.~*");
  QString Phrase;
  QString Location = QStringLiteral("/");
  bool RB_Hex = false;
  bool RB_Uni = false;
  bool RB_Text = true;
  bool RB_Regex = false;
  bool RemCheck = true;
  bool Directory = false;
  bool Smart = false;
  bool cbEscludi = false;
  bool cbContent = false;
  bool WholeWord = false;
  bool IgnoreCase = true;
  bool Subfolders = true;
  bool Threaded = true;
  int CB_Pri = 3;  // 0 Idle .. 6 TimeCritical
  // Both change the desktop outside the program's folders: off until the
  // user agrees (the first-run question or the Setup page).
  bool cbShell = false;
  bool cbCheckUpd = true;
  bool CreateLOG = false;
  bool AutoStart = false;
  bool Minimized = false;
  bool CloseToTray = true;
  bool Polygamy = false;
  bool Advanced = false;
  bool Classic = false;
  bool Icons = true;
  bool Extensions = true;
  bool AutoResize = true;
  int SBSearch = 0;  // 0 current path, 1 activity bar, 2 none
  QString DateFormat = QStringLiteral("dd/mm/yyyy");
  QString TimeFormat = QStringLiteral("hh:mm:ss");
  bool RecycleBin = false;
  bool UseWildcard = false;
  int CB_Color = 0;  // colour scheme 0..5
  bool cbCompact = false;
  bool cbHotKey = true;
  int ShortcutK = 70;  // the key F
  int ShortcutB = 3;   // 1 Alt, 2 Ctrl, 4 Shift, 8 Win
  bool cbLines = true;
  bool White = false;
  bool WarnIfDeleteCustom = true;
  bool WarnIfDeletePlugin = true;
  bool WarnIfOverwritePlugin = true;
  bool WarnIfApplyChanges = true;
  bool cbFilter = false;
  // Path-exclusion marks.
  bool cbMyDoc = false, cbMyMus = false, cbMyVid = false, cbMyPic = false, cbProgr = false,
       cbCommo = false, cbDocsA = false, cbDeskt = false, cbAppli = false, cbTempo = false,
       cbWindo = false, cbSyste = false, cbCusto = false;
  bool Tips = true;
  bool Delete = true;
  // Remembered drive check boxes; only these nine letters are stored.
  bool cbC = false, cbD = false, cbE = false, cbF = false, cbG = false, cbH = false, cbI = false,
       cbS = false, cbZ = false;
  // Remembered predefined-folder check boxes.
  bool cbMyDoc2 = false, cbMyMus2 = false, cbMyVid2 = false, cbMyPic2 = false, cbProgr2 = false,
       cbCommo2 = false, cbDocsA2 = false, cbDeskt2 = false, cbAppli2 = false, cbTempo2 = false,
       cbWindo2 = false, cbSyste2 = false;
  bool cbOnline = false;

  bool operator==(const TAppSettings&) const = default;
};

// When loading reads a key.
enum class ReadCondition {
  Always,
  Names,     // only when RemPath, as just read, is true
  Checks,    // only when RemCheck, as just read, is true
  Registry,  // only by the registry back end
  Never,     // written, never read
};

// Which window inputs gate a key's write.
enum class WriteCondition {
  Always,
  NormalWindow,  // only while the window is in its normal state
  FifthColumn,   // only when the list has its fifth column
  AsFalse,       // always written, as false
};

using SettingsField =
    std::variant<QString TAppSettings::*, int TAppSettings::*, bool TAppSettings::*>;

struct SettingsKey {
  const char* Name;
  SettingsField Field;
  ReadCondition Read = ReadCondition::Always;
  WriteCondition Write = WriteCondition::Always;
};

// Every key in the order it is written.
std::span<const SettingsKey> SettingsKeys();

// Screen-dependent defaults take the screen's size.
struct ScreenSize {
  int Width = 0;
  int Height = 0;
};

// Resets every field to its default: the window sized for the screen and
// centred, the shell integration and autostart off (in every mode), the
// location "/" (no drive is probed before "Online Volumes" is read).
void LoadDefaultSettings(TAppSettings& settings, ScreenSize screen, bool portableMode);

// The status-bar display choice as its three check boxes and back: a mode
// outside 0..2 checks none, and no box checked reads as 0.
struct StatusBarChecks {
  bool SPath = false;
  bool Progress = false;
  bool None = false;
  bool operator==(const StatusBarChecks&) const = default;
};
StatusBarChecks StatusBarChecksForMode(int mode);
int StatusBarModeOfChecks(const StatusBarChecks& checks);

}  // namespace trawlix
