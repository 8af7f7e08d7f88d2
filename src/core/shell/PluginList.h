// The installed search plug-ins: descriptors "*.KVO.ini" in the Plugins folder,
// each listed only beside its source file "*.KVO.pas"; their enable flag is
// written back on a toggle, and installing copies a source file in.
#pragma once

#include <QString>
#include <vector>

namespace trawlix {

struct PluginDescriptor {
  QString Name = QStringLiteral("Missing Name");
  QString Author = QStringLiteral("Missing Author");
  QString Description = QStringLiteral("Missing Description");
  QString FileName;  // the descriptor's name inside the folder
  bool Enabled = false;
};

// The descriptors of `pluginsFolder` (ending with "/") in directory order.
std::vector<PluginDescriptor> ReadPluginDescriptors(const QString& pluginsFolder);

// Writes [Setup] Enabled; false when the descriptor could not be written.
bool WritePluginEnabled(const QString& pluginsFolder, const QString& fileName, bool enabled);

// The folder's copy of a chosen plug-in file (its name without its folder).
QString PluginInstallTarget(const QString& pluginsFolder, const QString& chosenFile);

// Copies `chosenFile` onto `target`, replacing it. A file copied onto itself
// fails and leaves the file as it was.
bool InstallPluginFile(const QString& chosenFile, const QString& target);

}  // namespace trawlix
