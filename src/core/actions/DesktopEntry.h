// One application's freedesktop desktop entry: reading its [Desktop Entry]
// group, turning its Exec line and a set of files into command lines (field
// codes expanded as separate arguments, never through a shell), and starting
// them detached.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace trawlix {

struct DesktopEntry {
  QString Id;        // "org.gnome.TextEditor.desktop"
  QString FilePath;  // where it was read
  QString Name;      // in the user's language where the entry has it
  QString Exec;      // unescaped as a string value; quoting is still in it
  QString Icon;
  QString TryExec;
  QString WorkingFolder;  // Path=
  QStringList MimeTypes;
  bool Terminal = false;
  bool Hidden = false;
  bool NoDisplay = false;
};

// Reads the [Desktop Entry] group of an application entry; nothing when the
// text is no application entry or has no Exec. `locale` as "de_DE" chooses
// Name[de_DE], then Name[de], then Name.
std::optional<DesktopEntry> ParseDesktopEntry(const QByteArray& text, const QString& locale = {});

// The arguments of an Exec line (quotes and their escapes resolved); nothing
// when a quote is left open.
std::optional<QStringList> SplitExecLine(const QString& exec);

// The command lines that open `paths` (raw bytes) with `entry`: one for all
// of them when the line takes a list (%F, %U), else one per path (%f, %u).
// A line without a file code runs once, without the files. Nothing when the
// line is malformed or names no program.
std::optional<std::vector<std::vector<std::string>>> ExecCommandLines(
    const DesktopEntry& entry, const std::vector<std::string>& paths);

// The full path of `program` as the PATH search would find it; a name with
// a "/" is taken as it is. Empty when it is no executable file.
std::string FindProgram(const std::string& program);

// Starts `arguments` (a program and its arguments, resolved through PATH) in
// its own session, in `workingFolder` when that is not empty, without waiting
// for it. False when the program could not be started.
bool SpawnDetached(const std::vector<std::string>& arguments, const std::string& workingFolder);

// Opens `paths` with `entry`: each command line of ExecCommandLines, in a
// terminal (x-terminal-emulator -e) when the entry asks for one. False when
// any of them could not be started.
bool LaunchDesktopEntry(const DesktopEntry& entry, const std::vector<std::string>& paths);

}  // namespace trawlix
