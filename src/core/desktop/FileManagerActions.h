// "Search... (with Trawlix)" in the folder menus of the common file managers,
// as each one's own action file: Dolphin's service menu (KDE 5 and KDE 6
// folders), a Nautilus script, a Nemo action and a Thunar custom action.
// None of them registers the program for a MIME type, so opening a folder
// keeps going to the user's file manager.
#pragma once

#include <QString>
#include <QStringList>

namespace trawlix {

struct FileManagerActionPlace {
  QString DataHome;     // $XDG_DATA_HOME
  QString ConfigHome;   // $XDG_CONFIG_HOME (Thunar keeps its actions there)
  QString ProgramPath;  // the program the actions start with the folder
};

// The paths of the action files that belong to the program alone (Thunar's
// shared file is not among them).
QString DolphinKde5ActionPath(const QString& dataHome);
QString DolphinKde6ActionPath(const QString& dataHome);
QString NemoActionPath(const QString& dataHome);
QString NautilusScriptsFolder(const QString& dataHome);
QString ThunarActionsPath(const QString& configHome);
// The identifier of the program's action in Thunar's file.
inline constexpr char kThunarActionId[] = "trawlix-search-folder";

QString DolphinActionText(const QString& programPath, const QString& menuText);
QString NemoActionText(const QString& programPath, const QString& menuText);
QString NautilusScriptText(const QString& programPath);

// Writes every action with `on`, removes every one without (also a Nautilus
// script written under an earlier menu text, found by its marker line).
// Returns the files that could not be written or removed, empty on success.
QStringList ApplyFileManagerActions(bool on, const QString& menuText,
                                    const FileManagerActionPlace& place);

}  // namespace trawlix
