/*
 * Turns the words of a start into an action: text to print, an automatic start, or a location to
 * show. For a hand-over, ActivationText packs the arguments into one string and
 * ActivationArguments unpacks them. ReadStartCommand looks at the first argument only and leaves
 * the check of the file system to LocationFromArgument.
 */
#include "core/desktop/StartCommand.h"

#include <QDir>
#include <QFileInfo>

namespace trawlix {

// StartCommandInformation has to see the arguments before this step: "--help" is a relative path
// here and would come out as <folder>/--help, which no longer matches. A folder that is really
// named auto can be given as "./auto", which does become a path.
QStringList AbsoluteArguments(const QStringList& arguments, const QString& workingFolder) {
  QStringList absolute;
  absolute.reserve(arguments.size());
  for (const QString& argument : arguments) {
    const bool keep = argument.isEmpty() || QDir::isAbsolutePath(argument) ||
                      argument.compare(QLatin1String(kAutoStartArgument), Qt::CaseInsensitive) == 0;
    absolute.append(keep ? argument
                         : QDir::cleanPath(QDir(workingFolder).absoluteFilePath(argument)));
  }
  return absolute;
}

QString ActivationText(const QString& programPath, const QStringList& arguments) {
  QString text = programPath;
  for (const QString& argument : arguments)
    text += QLatin1Char('\r') + argument;
  return text;
}

QStringList ActivationArguments(const QString& text) {
  // Empty parts are kept, so empty arguments survive the round trip. Even an empty text splits
  // into one part, so there is always a first one to remove.
  QStringList lines = text.split(QLatin1Char('\r'));
  lines.removeFirst();
  return lines;
}

std::optional<QString> LocationFromArgument(const QString& argument) {
  if (argument.isEmpty()) return std::nullopt;
  const QFileInfo info(argument);
  if (info.isFile()) {
    QString folder = info.absolutePath();
    // A file directly under the root already has "/" as its folder; the test keeps that from
    // becoming "//".
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
  }
  // Absolute: a relative folder would mean another one at the next start.
  if (info.isDir())
    return QDir::isAbsolutePath(argument) ? argument : QDir::cleanPath(info.absoluteFilePath());
  return std::nullopt;
}

StartCommand ReadStartCommand(const QStringList& arguments, const QString& locationText) {
  StartCommand command;
  // The location text counts only when there are no arguments at all. An empty first argument does
  // not fall back to it and yields no location.
  const QString text = arguments.isEmpty() ? locationText : arguments.first();
  if (text.compare(QLatin1String(kAutoStartArgument), Qt::CaseInsensitive) == 0) {
    command.AutoStart = true;
    return command;
  }
  command.Location = LocationFromArgument(text);
  return command;
}

// Replaces the word only after ReadStartCommand has had the text; done earlier, a start that
// relies on "auto" in the location box would not be seen as automatic. The match is exact here, so
// "Auto" is kept.
QString LocationAfterStart(const QString& locationText) {
  return locationText == QLatin1String(kAutoStartArgument) ? QStringLiteral("/") : locationText;
}

std::optional<QString> StartCommandInformation(const QStringList& arguments,
                                               const QString& version) {
  if (arguments.isEmpty()) return std::nullopt;
  // The options are matched in this exact letter case and only in first place; after a folder they
  // have no effect.
  if (arguments.first() == QLatin1String("--version"))
    return QStringLiteral("trawlix %1\n").arg(version);
  if (arguments.first() != QLatin1String("--help") && arguments.first() != QLatin1String("-h"))
    return std::nullopt;
  return QStringLiteral(
      "Usage: trawlix [FOLDER | FILE | auto]\n"
      "Find files and folders by name, contents, size, dates and attributes, in a\n"
      "window; trawlix-cli runs the same searches from the command line.\n"
      "\n"
      "Arguments\n"
      "  FOLDER                 search there (it becomes the search location)\n"
      "  FILE                   search the folder that holds FILE\n"
      "  auto                   a start with the desktop session: the window\n"
      "                         stays in the tray when \"Start minimized\" is on\n"
      "  -h, --help             print this help\n"
      "  --version              print the program's version\n"
      "\n"
      "A second start hands its argument to the running window and ends, unless\n"
      "\"Allow multiple instances\" is on.\n"
      "\n"
      "Files (of an installed program; a copy with its own Languages/ folder keeps\n"
      "them in Config/ and Rules/ beside itself)\n"
      "  ~/.config/Trawlix/     settings, recent lists and crash reports\n"
      "  ~/.local/share/Trawlix/\n"
      "                         the user's search rules\n"
      "  Config/Portable/ beside the program\n"
      "                         when this folder exists, every setting is kept\n"
      "                         beside the program (portable mode)\n"
      "\n"
      "Environment\n"
      "  TRAWLIX_NO_FIRST_RUN_OFFERS\n"
      "                         when set, the first start asks no questions (and\n"
      "                         so writes nothing to the desktop)\n");
}

}  // namespace trawlix
