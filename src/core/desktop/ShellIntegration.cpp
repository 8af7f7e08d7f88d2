#include "core/desktop/ShellIntegration.h"

#include <QFile>

#include "core/config/SettingsStore.h"
#include "core/desktop/DesktopEntry.h"
#include "platform/RegistryHive.h"

namespace trawlix {
namespace {

constexpr const char* kClasses[] = {"Directory", "Drive"};

}  // namespace

QString ShellProgramPath(const QString& programFolder) {
  return programFolder + QStringLiteral("trawlix");
}

QString ShellCommandLine(const QString& programFolder) {
  return QLatin1Char('"') + ShellProgramPath(programFolder) + QStringLiteral("\" \"%1\"");
}

QString FolderActionEntryPath(const QString& dataHome) {
  return dataHome + QStringLiteral("/applications/") + QLatin1String(kFolderActionEntryName);
}

QString ServiceMenuEntryPath(const QString& dataHome) {
  return dataHome + QStringLiteral("/kio/servicemenus/") + QLatin1String(kServiceMenuEntryName);
}

QString FolderActionEntryText(const QString& programFolder, const QString& menuText) {
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=%1\n"
             "Comment=Search in this folder with Trawlix\n"
             "Exec=%2 %f\n"
             "Icon=system-search\n"
             "MimeType=inode/directory;\n"
             "NoDisplay=true\n"
             "Terminal=false\n")
      .arg(DesktopStringValue(menuText), DesktopExecArgument(ShellProgramPath(programFolder)));
}

QString ServiceMenuEntryText(const QString& programFolder, const QString& menuText) {
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Service\n"
             "Name=Trawlix\n"
             "MimeType=inode/directory;\n"
             "Actions=TrawlixSearch;\n"
             "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
             "\n"
             "[Desktop Action TrawlixSearch]\n"
             "Name=%1\n"
             "Icon=system-search\n"
             "Exec=%2 %f\n")
      .arg(DesktopStringValue(menuText), DesktopExecArgument(ShellProgramPath(programFolder)));
}

void ApplyShellIntegration(bool on, const QString& menuText, const ShellIntegrationPlace& place) {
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
  const QString folderAction = FolderActionEntryPath(place.DataHome);
  const QString serviceMenu = ServiceMenuEntryPath(place.DataHome);
  if (on) {
    WriteDesktopFile(folderAction, FolderActionEntryText(place.ProgramFolder, menuText));
    WriteDesktopFile(serviceMenu, ServiceMenuEntryText(place.ProgramFolder, menuText), true);
  } else {
    QFile::remove(folderAction);
    QFile::remove(serviceMenu);
  }
}

}  // namespace trawlix
