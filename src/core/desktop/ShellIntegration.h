// "Search... (with Trawlix)" in the file manager's menu of every folder: the
// class keys of the registry hive (the verb keys under Directory\shell and
// Drive\shell, which the program's other parts read), and the desktop's own
// per-user entries that file managers actually show: an application entry for
// folders and a service menu for file managers that read those.
#pragma once

#include <QString>
#include <string>

namespace trawlix {

inline constexpr char kFolderActionEntryName[] = "trawlix-search-folder.desktop";
inline constexpr char kServiceMenuEntryName[] = "trawlix-search.desktop";

struct ShellIntegrationPlace {
  std::string HivePath;   // the registry hive file
  QString DataHome;       // $XDG_DATA_HOME
  QString ProgramFolder;  // the program's folder, ending with "/"
};

// The program file the entries start: the program's folder + "trawlix".
QString ShellProgramPath(const QString& programFolder);
// The hive's command line: the program in double quotes, a blank, "%1" in
// double quotes.
QString ShellCommandLine(const QString& programFolder);

QString FolderActionEntryPath(const QString& dataHome);  // applications/
QString ServiceMenuEntryPath(const QString& dataHome);   // kio/servicemenus/
QString FolderActionEntryText(const QString& programFolder, const QString& menuText);
QString ServiceMenuEntryText(const QString& programFolder, const QString& menuText);

// With `on`: writes the four default values (menu text and command of both
// verb keys) and the two desktop entries; without: deletes the verb keys of
// Drive, then Directory, and removes the entries. Errors end a step quietly.
void ApplyShellIntegration(bool on, const QString& menuText, const ShellIntegrationPlace& place);

}  // namespace trawlix
