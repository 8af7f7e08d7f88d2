// The start folders of the export and rules dialogs.
#include "core/config/DialogStartFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/config/AppFolders.h"
#include "core/config/IniFile.h"

namespace trawlix {

QString ExportStartFolder(const QString& optionsIniPath, const QString& documents,
                          const QString& home) {
  const IniFile ini(optionsIniPath);
  const QString remembered = ini.ReadString(QString::fromLatin1(kExportSection),
                                            QString::fromLatin1(kExportFolderKey), QString());
  for (const QString& folder : {remembered, documents}) {
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir())
      return QDir::cleanPath(folder);
  }
  return QDir::cleanPath(home);
}

bool RememberExportFolder(const QString& optionsIniPath, const QString& exportedFile) {
  const QString folder = QFileInfo(exportedFile).absolutePath();
  // A folder name with a line break cannot be kept as one INI value.
  if (folder.contains(u'\n') || folder.contains(u'\r')) return false;
  CreateProgramFolder(QFileInfo(optionsIniPath).absolutePath());
  IniFile ini(optionsIniPath);
  ini.WriteString(QString::fromLatin1(kExportSection), QString::fromLatin1(kExportFolderKey),
                  folder);
  return ini.UpdateFile();
}

bool SeedUserRulesFolder(const QString& shippedFolder, const QString& userFolder) {
  if (userFolder.isEmpty()) return false;
  if (QFileInfo(userFolder).isDir()) return true;
  if (!QDir().mkpath(userFolder)) return false;
  const QDir shipped(shippedFolder);
  if (shippedFolder.isEmpty() || !shipped.exists()) return true;
  const QDir user(userFolder);
  for (const QFileInfo& file : shipped.entryInfoList(QDir::Files | QDir::Readable)) {
    const QString copy = user.filePath(file.fileName());
    // A shipped file may be read-only; the user's copy is theirs to change.
    if (QFile::copy(file.absoluteFilePath(), copy))
      QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
  }
  return true;
}

}  // namespace trawlix
