// What the command line means: one optional argument, a file (its folder) or
// a folder that becomes the search location, or "auto" for a start with the
// desktop session. A second start hands the same words to the running
// instance as one text: the program's path, then each argument, each
// preceded by a carriage return.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace trawlix {

// The argument of a start with the desktop session (any letter case).
inline constexpr char kAutoStartArgument[] = "auto";

// The arguments with every relative path made absolute in `workingFolder`, the
// folder they were typed in: a running window or a later start resolves them
// in another folder. "auto" and empty arguments stay as they are.
QStringList AbsoluteArguments(const QStringList& arguments, const QString& workingFolder);

QString ActivationText(const QString& programPath, const QStringList& arguments);
// The arguments of a hand-over text (its lines after the first).
QStringList ActivationArguments(const QString& text);

// An existing file gives its folder with a trailing "/", an existing folder
// itself (both absolute, relative to the current folder); anything else
// gives nothing. Letter case is kept: file names here
// are case-sensitive.
std::optional<QString> LocationFromArgument(const QString& argument);

// The start's command line read against the location box's text.
struct StartCommand {
  bool AutoStart = false;           // the first argument is "auto"
  std::optional<QString> Location;  // what the location box must show
};
StartCommand ReadStartCommand(const QStringList& arguments, const QString& locationText);

// A location box that reads exactly "auto" after loading holds the root.
QString LocationAfterStart(const QString& locationText);

// What "--help" or "--version" as the first argument print (the manual page
// is made from the help); nothing for any other start.
std::optional<QString> StartCommandInformation(const QStringList& arguments,
                                               const QString& version);

}  // namespace trawlix
