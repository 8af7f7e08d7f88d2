/*
 * Looks for the guide under the language's folder, then under English; an empty language is
 * skipped, so the help folder itself is not searched.
 */
#include "core/desktop/HelpFile.h"

#include <QFileInfo>

namespace trawlix {

std::optional<QString> HelpFilePath(const QString& helpFolder, const QString& language) {
  const QString name = QLatin1String(kHelpFileName);
  for (const QString& folder : {language, QStringLiteral("English")}) {
    if (folder.isEmpty()) continue;
    const QString path = helpFolder + folder + QLatin1Char('/') + name;
    if (QFileInfo(path).isFile()) return path;
  }
  return std::nullopt;
}

}  // namespace trawlix
