// Descriptors are read with the program's INI class, so a damaged one shows
// the defaults and is never rewritten except for the Enabled flag.
#include "core/shell/PluginList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "core/config/IniFile.h"

namespace trawlix {

namespace {

// "X.KVO.ini" -> "X.KVO.pas" beside it (either case of the extension).
bool HasSourceCompanion(const QString& folder, const QString& descriptor) {
  // Only "ini" is cut and the dot stays: "X.KVO." then takes "pas" or "PAS". On a case-sensitive
  // file system a mixed spelling such as "Pas" is not found.
  const QString stem = descriptor.chopped(3);
  return QFileInfo(folder + stem + QStringLiteral("pas")).isFile() ||
         QFileInfo(folder + stem + QStringLiteral("PAS")).isFile();
}

}  // namespace

// A folder that does not exist yields an empty list. File names are appended directly to
// `pluginsFolder`, hence its required trailing "/".
std::vector<PluginDescriptor> ReadPluginDescriptors(const QString& pluginsFolder) {
  std::vector<PluginDescriptor> plugins;
  QDir folder(pluginsFolder);
  const QStringList names = folder.entryList(
      {QStringLiteral("*.KVO.ini")},
      QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QString& name : names) {
    // Guarantees that the three characters HasSourceCompanion cuts off are "ini", in whatever
    // case.
    if (!name.endsWith(QStringLiteral(".kvo.ini"), Qt::CaseInsensitive)) continue;
    if (!HasSourceCompanion(pluginsFolder, name)) continue;
    const IniFile ini(pluginsFolder + name);
    PluginDescriptor plugin;
    const QString section = QStringLiteral("Plugin");
    // The struct's own "Missing ..." texts serve as fallbacks for absent keys. Enabled falls back
    // to false, so a plug-in without the flag is listed as off.
    plugin.Name = ini.ReadString(section, QStringLiteral("Name"), plugin.Name);
    plugin.Author = ini.ReadString(section, QStringLiteral("Author"), plugin.Author);
    plugin.Description = ini.ReadString(section, QStringLiteral("Description"), plugin.Description);
    plugin.Enabled = ini.ReadBool(QStringLiteral("Setup"), QStringLiteral("Enabled"), false);
    plugin.FileName = name;
    plugins.push_back(plugin);
  }
  return plugins;
}

bool WritePluginEnabled(const QString& pluginsFolder, const QString& fileName, bool enabled) {
  // The name must be a bare one: a "/" would lead to a file outside this folder's own entries.
  if (fileName.isEmpty() || fileName.contains(u'/')) return false;
  IniFile ini(pluginsFolder + fileName);
  ini.WriteBool(QStringLiteral("Setup"), QStringLiteral("Enabled"), enabled);
  return ini.UpdateFile();
}

QString PluginInstallTarget(const QString& pluginsFolder, const QString& chosenFile) {
  return pluginsFolder + QFileInfo(chosenFile).fileName();
}

bool InstallPluginFile(const QString& chosenFile, const QString& target) {
  const QFileInfo source(chosenFile);
  if (!source.isFile()) return false;
  const QFileInfo existing(target);
  // Canonical paths resolve symbolic links, so a link to the target also counts as the same file.
  // A target that does not exist has no canonical path, so existence is tested first.
  if (existing.exists() && existing.canonicalFilePath() == source.canonicalFilePath()) return false;
  // Copied beside the target first, so a failed copy never loses the old file.
  const QString partial = target + QStringLiteral(".part");
  // QFile::copy refuses to overwrite, so a partial file left by an interrupted run would block
  // every later install to this target.
  QFile::remove(partial);
  if (!QFile::copy(chosenFile, partial)) return false;
  std::error_code error;
  // Replaces an existing target, which QFile::rename would refuse to do. The partial file lies in
  // the same folder, so the rename does not cross file systems.
  std::filesystem::rename(QFile::encodeName(partial).toStdString(),
                          QFile::encodeName(target).toStdString(), error);
  if (error) QFile::remove(partial);
  return !error;
}

}  // namespace trawlix
