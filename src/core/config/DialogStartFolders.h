// Where the file dialogs start: an export in the folder the last export went
// to (kept in Options.ini) or else in Documents; the rules dialogs in the
// user's rules folder, which is made with copies of the shipped rules the
// first time it is needed.
#pragma once

#include <QString>

namespace trawlix {

inline constexpr char kExportSection[] = "Export";
inline constexpr char kExportFolderKey[] = "LastFolder";

// The folder an export dialog opens in: the remembered one while it exists,
// else `documents` while it exists, else `home`. None ends with "/".
QString ExportStartFolder(const QString& optionsIniPath, const QString& documents,
                          const QString& home);

// Remembers the folder `exportedFile` was written to for the next export.
// False when Options.ini could not be written.
bool RememberExportFolder(const QString& optionsIniPath, const QString& exportedFile);

// Makes the user's rules folder `userFolder` when it does not exist yet,
// with copies of the files in `shippedFolder` (the program's own, which may
// be read-only), so that the rules dialogs open where the shipped rules are
// offered. An existing folder is left as the user keeps it. True when the
// folder exists afterwards.
bool SeedUserRulesFolder(const QString& shippedFolder, const QString& userFolder);

}  // namespace trawlix
