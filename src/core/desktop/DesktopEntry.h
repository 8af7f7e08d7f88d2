// Desktop entry files (the freedesktop.org format) that the program writes
// for the user: the autostart entry that starts it with the desktop session.
// The file-manager entries are in ShellIntegration.h.
#pragma once

#include <QString>

namespace trawlix {

// One argument of an Exec line: quoted where the format requires it, with
// the format's escapes inside the quotes and "%" doubled; then escaped as a
// string value of the file.
QString DesktopExecArgument(const QString& argument);
// A string value of the file: backslashes, newlines and tabs escaped.
QString DesktopStringValue(const QString& text);

// Writes `text` to `path` through a temporary file (creating the folder);
// `executable` marks it so, as some file managers require. False on failure.
bool WriteDesktopFile(const QString& path, const QString& text, bool executable = false);

// <config home>/autostart/Trawlix.desktop
QString AutostartEntryPath(const QString& configHome);
QString AutostartEntryText(const QString& programPath);

// Makes the autostart entry match the "Start with the desktop session" option:
// enabled writes it (also over an entry that starts another program file),
// disabled removes it. Failures change nothing and are not reported.
void SyncAutostart(bool enabled, const QString& programPath, const QString& configHome);

// $XDG_CONFIG_HOME, or ~/.config; $XDG_DATA_HOME, or ~/.local/share (a
// relative value counts as unset).
QString ConfigHomeFolder();
QString DataHomeFolder();

}  // namespace trawlix
