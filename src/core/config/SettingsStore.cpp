// The two settings back ends over one key table. They differ on purpose: a
// registry string that is missing reads as empty, the portable store never
// restores the shell integration or the autostart, and only the registry
// falls back to the default date/time formats.
#include "core/config/SettingsStore.h"

#include <QFileInfo>

#include "core/config/IniFile.h"
#include "core/text/DateTimeFormat.h"
#include "platform/RegistryHive.h"

namespace trawlix {

namespace {

// Loads and saves a TAppSettings record by walking SettingsKeys(), whose entries pair a stored
// name with a pointer to the member it fills and the conditions for reading and writing it.
// LoadSettings and SaveSettings choose the INI file or the registry hive by PortableMode, and
// std::visit on the member pointer then picks the string, integer or boolean access. Loading
// changes the record in place, so the caller's earlier values stay wherever nothing is read, and a
// key read early in the table can decide whether later ones are read.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// clang before 17 needs the deduction guide that C++20 otherwise implies.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Names and Checks look at the record while it is being filled. RemPath and RemCheck must
// therefore stand in the table before the keys that depend on them, or the value from before the
// load decides.
bool IsReadNow(const SettingsKey& key, const TAppSettings& s, bool portable) {
  switch (key.Read) {
    case ReadCondition::Always:
      return true;
    case ReadCondition::Names:
      return s.RemPath;
    case ReadCondition::Checks:
      return s.RemCheck;
    case ReadCondition::Registry:
      return !portable;
    case ReadCondition::Never:
      return false;
  }
  return false;
}

// AsFalse counts as written: the key does reach the store, and the savers replace a boolean's
// value with false. A key refused here is neither written nor deleted.
bool IsWrittenNow(const SettingsKey& key, const SettingsSaveInputs& inputs) {
  switch (key.Write) {
    case WriteCondition::NormalWindow:
      return inputs.WindowIsNormal;
    case WriteCondition::FifthColumn:
      return inputs.ListHasFifthColumn;
    case WriteCondition::Always:
    case WriteCondition::AsFalse:
      return true;
  }
  return false;
}

// The value a key is written with; SBSearch goes through the status-bar
// boxes, so a mode they cannot show is stored as 0.
int StoredInteger(const SettingsKey& key, int value) {
  // The string_view makes == compare characters; on two plain C strings it would compare
  // addresses.
  if (std::string_view(key.Name) == "SBSearch")
    return StatusBarModeOfChecks(StatusBarChecksForMode(value));
  return value;
}

// Rules that apply after the raw values are in.
void ApplyReadRules(TAppSettings& s) {
  // Keeps the low eight bits, so a stored 300 becomes 44 and 256 becomes 0.
  s.CharPage = static_cast<quint8>(s.CharPage);
  if (s.CB_Color > 5) s.CB_Color = 0;
}

void LoadPortable(TAppSettings& s, const QString& fileName) {
  // Without a file only Language is emptied; the other fields keep the caller's values, and the
  // resets at the end of this function are not reached.
  if (!QFileInfo::exists(fileName)) {
    s.Language.clear();
    return;
  }
  const IniFile ini(fileName);
  const QString section = QString::fromLatin1(kSettingsIniSection);
  for (const SettingsKey& key : SettingsKeys()) {
    if (!IsReadNow(key, s, /*portable=*/true)) continue;
    const QString name = QString::fromLatin1(key.Name);
    std::visit(Overloaded{
                   [&](QString TAppSettings::*f) { s.*f = ini.ReadString(section, name, s.*f); },
                   [&](int TAppSettings::*f) { s.*f = ini.ReadInteger(section, name, s.*f); },
                   [&](bool TAppSettings::*f) { s.*f = ini.ReadBool(section, name, s.*f); },
               },
               key.Field);
  }
  ApplyReadRules(s);
  // The portable copy never touches the machine's start-up or shell entries.
  s.cbShell = false;
  // These resets have to follow the loop, so that a true value read from the file is overruled.
  s.AutoStart = false;
  s.Minimized = false;
}

void LoadRegistry(TAppSettings& s, const std::string& hivePath) {
  platform::TRegistry reg(hivePath);
  if (!reg.OpenKey(kSettingsRegistryKey, /*canCreate=*/false)) return;
  // Three outcomes: a missing value empties the field, a readable one replaces it, and one that
  // exists but cannot be read as a string leaves it alone.
  auto readString = [&](const char* name, QString& field) {
    if (!reg.ValueExists(name)) {
      field.clear();
    } else if (const auto value = reg.ReadString(name)) {
      field = QString::fromStdString(*value);
    }
  };
  readString("Language", s.Language);
  // Language doubles as the sign that settings were stored: when it is empty, no other key is read
  // and the format defaults below are not applied either.
  if (s.Language.isEmpty()) return;
  for (const SettingsKey& key : SettingsKeys()) {
    if (std::string_view(key.Name) == "Language" || !IsReadNow(key, s, /*portable=*/false))
      continue;
    std::visit(Overloaded{
                   [&](QString TAppSettings::*f) { readString(key.Name, s.*f); },
                   [&](int TAppSettings::*f) {
                     if (const auto v = reg.ReadInteger(key.Name)) s.*f = *v;
                   },
                   [&](bool TAppSettings::*f) {
                     // Booleans are kept as integers and any nonzero number counts as true, so 2
                     // reads as true.
                     if (const auto v = reg.ReadInteger(key.Name)) s.*f = *v != 0;
                   },
               },
               key.Field);
  }
  ApplyReadRules(s);
  // Needed because readString empties a missing format; a format stored as empty text gets the
  // default too.
  if (s.DateFormat.isEmpty()) s.DateFormat = QString::fromLatin1(kDefaultDateFormat);
  if (s.TimeFormat.isEmpty()) s.TimeFormat = QString::fromLatin1(kDefaultTimeFormat);
}

QString CannotSave(const QString& file, const QString& reason) {
  // The two-argument arg() fills both places in one pass, so a "%2" inside the file name is not
  // taken for a placeholder.
  return QStringLiteral("The settings could not be saved to \"%1\": %2.").arg(file, reason);
}

bool SavePortable(const TAppSettings& s, const QString& fileName, const SettingsSaveInputs& inputs,
                  QString* error) {
  IniFile ini(fileName);
  const QString section = QString::fromLatin1(kSettingsIniSection);
  for (const SettingsKey& key : SettingsKeys()) {
    if (!IsWrittenNow(key, inputs)) continue;
    const QString name = QString::fromLatin1(key.Name);
    std::visit(Overloaded{
                   [&](QString TAppSettings::*f) { ini.WriteString(section, name, s.*f); },
                   [&](int TAppSettings::*f) {
                     ini.WriteInteger(section, name, StoredInteger(key, s.*f));
                   },
                   [&](bool TAppSettings::*f) {
                     // With AsFalse the left operand is false, so false is stored even while the
                     // field in memory is true.
                     ini.WriteBool(section, name, key.Write != WriteCondition::AsFalse && s.*f);
                   },
               },
               key.Field);
  }
  QString reason;
  // The writes above return nothing that is checked; success is judged once, here.
  if (ini.UpdateFile(&reason)) return true;
  if (error) *error = CannotSave(fileName, reason);
  return false;
}

bool SaveRegistry(const TAppSettings& s, const SettingsStoreLocation& store,
                  const SettingsSaveInputs& inputs, QString* error) {
  const QString hiveName = QString::fromStdString(store.RegistryHivePath);
  platform::TRegistry reg(store.RegistryHivePath);
  // Set before OpenKey, so the limit already holds while the key is being opened.
  reg.LockWaitMilliseconds = store.LockWaitMilliseconds;
  if (!reg.OpenKey(kSettingsRegistryKey, /*canCreate=*/true)) {
    if (error) *error = CannotSave(hiveName, QStringLiteral("its settings key cannot be opened"));
    return false;
  }
  bool everyValueWritten = true;
  for (const SettingsKey& key : SettingsKeys()) {
    if (!IsWrittenNow(key, inputs)) continue;
    const bool written =
        std::visit(Overloaded{
                       [&](QString TAppSettings::*f) {
                         return reg.WriteString(key.Name, (s.*f).toStdString());
                       },
                       [&](int TAppSettings::*f) {
                         return reg.WriteInteger(key.Name, StoredInteger(key, s.*f));
                       },
                       [&](bool TAppSettings::*f) {
                         return reg.WriteInteger(
                             key.Name, key.Write != WriteCondition::AsFalse && s.*f ? 1 : 0);
                       },
                   },
                   key.Field);
    // The write has already run by this point, so one refused value does not stop the later keys
    // from being written, yet the result stays false.
    everyValueWritten = everyValueWritten && written;
  }
  // A failed close is reported ahead of a refused value, with the registry's own reason.
  if (!reg.CloseKey()) {
    if (error) *error = CannotSave(hiveName, QString::fromStdString(reg.WriteFailure()));
    return false;
  }
  if (!everyValueWritten && error) {
    *error = CannotSave(hiveName, QStringLiteral("a value was refused"));
  }
  return everyValueWritten;
}

}  // namespace

QStringList TakeSetAsideSettingsCopies() {
  QStringList copies;
  for (const std::string& path : platform::TakeDamagedHiveCopies())
    copies << QString::fromStdString(path);
  return copies;
}

SettingsStoreLocation SettingsStoreFor(const TAppFolders& folders, bool portableMode) {
  SettingsStoreLocation store;
  store.PortableMode = portableMode;
  // The name is appended without a separator, so folders.Portable must already end with one. Both
  // locations are filled in whatever the mode.
  store.IniFileName =
      folders.Portable + QString::fromLatin1(kApplicationName) + QStringLiteral(".ini");
  store.RegistryHivePath = platform::DefaultRegistryHivePath();
  return store;
}

// The store's own limit reaches only the TRegistry that SaveRegistry creates; the class-wide
// default is for objects that set none, such as the one in LoadRegistry.
void LimitLockWaits(SettingsStoreLocation& store, int milliseconds) {
  store.LockWaitMilliseconds = milliseconds;
  platform::TRegistry::SetDefaultLockWaitMilliseconds(milliseconds);
}

void LoadSettings(TAppSettings& settings, const SettingsStoreLocation& store) {
  if (store.PortableMode)
    LoadPortable(settings, store.IniFileName);
  else
    LoadRegistry(settings, store.RegistryHivePath);
}

bool SaveSettings(const TAppSettings& settings, const SettingsStoreLocation& store,
                  const SettingsSaveInputs& inputs, QString* error) {
  if (store.PortableMode) return SavePortable(settings, store.IniFileName, inputs, error);
  const bool written = SaveRegistry(settings, store, inputs, error);
  // Runs even when the save failed, so the shell follows the cbShell value in memory. The callback
  // may be left empty, and portable mode returns before reaching it.
  if (inputs.SyncShellIntegration) inputs.SyncShellIntegration(settings.cbShell);
  return written;
}

}  // namespace trawlix
