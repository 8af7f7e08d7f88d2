// Loading, saving and updating the recent-rules list in Options.ini.
#include "core/config/RecentRules.h"

#include <QFileInfo>

#include "core/config/AppFolders.h"
#include "core/config/IniFile.h"

namespace trawlix {

bool RulesFileExists(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  return info.exists() && !info.isDir();
}

void LoadRecentRules(const QString& optionsIniPath, const QString& newSearchFile,
                     QStringList& items) {
  const QString section = QString::fromLatin1(kRecentRulesSection);
  const IniFile ini(optionsIniPath);
  if (ini.SectionExists(section)) {
    items.clear();
    for (const auto& [key, value] : ini.ReadSectionValues(section)) {
      if (RulesFileExists(value)) items.append(value);
    }
  }
  if (items.isEmpty() && RulesFileExists(newSearchFile)) items.append(newSearchFile);
}

bool SaveRecentRules(const QString& optionsIniPath, const QStringList& items) {
  const QString section = QString::fromLatin1(kRecentRulesSection);
  // Options.ini lives in the Config folder, which a fresh install does not have.
  CreateProgramFolder(QFileInfo(optionsIniPath).absolutePath());
  IniFile ini(optionsIniPath);
  ini.EraseSection(section);
  for (qsizetype i = 0; i < items.size(); ++i) {
    // A path holding a line break would split into lines of its own; such a
    // path cannot be written back as one entry, so it is left out.
    if (items[i].contains(u'\n') || items[i].contains(u'\r')) continue;
    ini.WriteString(section, QStringLiteral("MRU%1").arg(i), items[i]);
  }
  return ini.UpdateFile();
}

void UpdateRecentRules(QStringList& items, const QString& path, bool fileExists) {
  if (!fileExists) return;
  items.removeAll(path);
  items.prepend(path);
}

bool SetCurrentRules(QStringList& items, const QString& path, const QString& optionsIniPath) {
  UpdateRecentRules(items, path, RulesFileExists(path));
  return SaveRecentRules(optionsIniPath, items);
}

QString RulesDocumentName(const QString& path) {
  return QFileInfo(path).completeBaseName();
}

}  // namespace trawlix
