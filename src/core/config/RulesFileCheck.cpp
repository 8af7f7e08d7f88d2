// A rules file is known by its sections, as reading one finds them.
#include "core/config/RulesFileCheck.h"

#include <QFileInfo>

#include "core/config/IniFile.h"

namespace trawlix {

bool IsRulesFile(const QString& path) {
  const IniFile ini(path);
  return ini.SectionExists(QStringLiteral("Mode")) ||
         ini.SectionExists(QStringLiteral("Standard")) ||
         ini.SectionExists(QStringLiteral("Advanced"));
}

bool MaySaveRulesOver(const QString& path) {
  const QFileInfo info(path);
  return !info.exists() || (info.isFile() && info.size() == 0) || IsRulesFile(path);
}

}  // namespace trawlix
