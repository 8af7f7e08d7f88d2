/*
 * Switches the folder menu entry on or off in two places, one after the other: the verb keys in
 * the registry hive, then the file managers' own files. The hive part does not decide whether the
 * second part runs, and its failures are not in the returned list, which comes from
 * ApplyFileManagerActions alone.
 */
#include "core/desktop/ShellIntegration.h"

#include <QFile>

#include "core/config/SettingsStore.h"
#include "core/desktop/DesktopEntry.h"
#include "core/desktop/FileManagerActions.h"
#include "platform/RegistryHive.h"

namespace trawlix {
namespace {

constexpr const char* kClasses[] = {"Directory", "Drive"};

}  // namespace

QString ShellProgramPath(const QString& programFolder) {
  return programFolder + QStringLiteral("trawlix");
}

QString ShellCommandLine(const QString& programFolder) {
  // The %1 stays in the text as the placeholder for the folder; no arg() call may fill it. The
  // folder /opt/t/ gives "/opt/t/trawlix" "%1".
  return QLatin1Char('"') + ShellProgramPath(programFolder) + QStringLiteral("\" \"%1\"");
}

QStringList ApplyShellIntegration(bool on, const QString& menuText,
                                  const ShellIntegrationPlace& place) {
  const std::string name = kApplicationName;
  {
    platform::TRegistry registry(place.HivePath);
    registry.RootKey = platform::RegistryRoot::ClassesRoot;
    if (on) {
      const std::string text = menuText.toStdString();
      const std::string command = ShellCommandLine(place.ProgramFolder).toStdString();
      // A hive another process keeps locked refuses every write alike: the
      // first refusal ends the attempt rather than waiting once per key.
      for (const char* type : kClasses) {
        const std::string verb = std::string(type) + "\\shell\\" + name;
        // A key that can't be opened is skipped and the next one is still tried; only a failed
        // CloseKey leaves the loop.
        if (registry.OpenKey(verb, true)) {
          registry.WriteString("", text);
          if (!registry.CloseKey()) break;
        }
        if (registry.OpenKey(verb + "\\Command", true)) {
          registry.WriteString("", command);
          if (!registry.CloseKey()) break;
        }
      }
    } else {
      registry.DeleteKey("Drive\\shell\\" + name);
      registry.DeleteKey("Directory\\shell\\" + name);
    }
  }
  // Runs for on and off alike, so that switching the entry on also clears the old handler.
  QFile::remove(place.DataHome + QStringLiteral("/applications/") +
                QLatin1String(kOldFolderEntryName));
  FileManagerActionPlace actions;
  actions.DataHome = place.DataHome;
  actions.ConfigHome = place.ConfigHome;
  actions.ProgramPath = ShellProgramPath(place.ProgramFolder);
  return ApplyFileManagerActions(on, menuText, actions);
}

}  // namespace trawlix
