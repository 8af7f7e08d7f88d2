// Loading and saving the settings record in either store: the registry key of
// the current user, or the INI file of the portable folder.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "core/config/AppFolders.h"
#include "core/config/AppSettings.h"

namespace trawlix {

inline constexpr char kApplicationName[] = "Trawlix";
inline constexpr char kSettingsRegistryKey[] = "\\Software\\Velmora\\Trawlix";
inline constexpr char kSettingsIniSection[] = "Trawlix";

// Where the settings live; PortableMode picks the back end, with no fallback
// from one to the other.
struct SettingsStoreLocation {
  bool PortableMode = false;
  QString IniFileName;               // <Portable>/Trawlix.ini
  std::string RegistryHivePath;      // the hive file holding HKEY_CURRENT_USER
  int LockWaitMilliseconds = 10000;  // how long a save waits for another's lock on the hive
};

// The program's own store: <Portable>/Trawlix.ini or the user's hive file.
SettingsStoreLocation SettingsStoreFor(const TAppFolders& folders, bool portableMode);

// How long a write made on the window's thread waits for another process's
// lock on the hive: a moment, so the window never freezes; the caller tries a
// failed save again later.
inline constexpr int kWindowLockWaitMilliseconds = 250;
// Every later write to the hive from this process (the settings, the
// recent-entry lists, the file-manager entries) waits at most `milliseconds`.
void LimitLockWaits(SettingsStoreLocation& store, int milliseconds);

// Where settings that could be read only in part were kept before the store
// was written anew, since the last call; each copy is named once.
QStringList TakeSetAsideSettingsCopies();

// Reads the store over `settings`, which holds the defaults: a key that is
// missing or unreadable keeps its field. The names (Filename ... RB_Text) are
// read only when RemPath is read true, the search toggles and marks only when
// RemCheck is. Portable mode: a missing file clears only Language; cbShell,
// AutoStart and Minimized always end false. Registry mode: nothing beyond
// Language is read while it is empty; a missing string value reads as empty,
// except that an empty DateFormat or TimeFormat goes back to its default.
// Both: CB_Color above 5 reads as 0.
void LoadSettings(TAppSettings& settings, const SettingsStoreLocation& store);

// What the window tells a save.
struct SettingsSaveInputs {
  bool WindowIsNormal = true;      // Height, Width, Top, Left written only then
  bool ListHasFifthColumn = true;  // CW4 written only then
  // Registry mode only: brings the shell integration in line with cbShell,
  // after the save and even when the key could not be written.
  std::function<void(bool shellIntegration)> SyncShellIntegration;
};

// Writes every key in table order; SBSearch outside 0..2 is written as 0 and
// cbCompact always as false. The result is false when the INI file or the hive
// could not be rewritten (the stored file then stays as it was), or when the
// registry key could not be opened or refused a value; `*error` (when given)
// then holds one line for the user naming the file and the reason.
bool SaveSettings(const TAppSettings& settings, const SettingsStoreLocation& store,
                  const SettingsSaveInputs& inputs, QString* error = nullptr);

}  // namespace trawlix
