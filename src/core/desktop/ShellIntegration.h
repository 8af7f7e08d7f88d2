// "Search... (with Trawlix)" in the file manager's menu of every folder: the
// class keys of the registry hive (the verb keys under Directory\shell and
// Drive\shell, which the program's other parts read), and the file managers'
// own action files (FileManagerActions.h).
#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace trawlix {

// An application entry for folders that earlier versions wrote: it made the
// program a handler of inode/directory, so it is only ever removed now.
inline constexpr char kOldFolderEntryName[] = "trawlix-search-folder.desktop";

struct ShellIntegrationPlace {
  std::string HivePath;   // the registry hive file
  QString DataHome;       // $XDG_DATA_HOME
  QString ConfigHome;     // $XDG_CONFIG_HOME
  QString ProgramFolder;  // the program's folder, ending with "/"
};

// The program file the entries start: the program's folder + "trawlix".
QString ShellProgramPath(const QString& programFolder);
// The hive's command line: the program in double quotes, a blank, "%1" in
// double quotes.
QString ShellCommandLine(const QString& programFolder);

// With `on`: writes the four default values (menu text and command of both
// verb keys) and the file managers' actions; without: deletes the verb keys
// of Drive, then Directory, and removes the actions. Errors end a step
// quietly; the files that could not be written or removed are returned.
QStringList ApplyShellIntegration(bool on, const QString& menuText,
                                  const ShellIntegrationPlace& place);

}  // namespace trawlix
