#include "core/desktop/StartCommand.h"

#include <QDir>
#include <QFileInfo>

namespace trawlix {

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
  QStringList lines = text.split(QLatin1Char('\r'));
  lines.removeFirst();
  return lines;
}

std::optional<QString> LocationFromArgument(const QString& argument) {
  if (argument.isEmpty()) return std::nullopt;
  const QFileInfo info(argument);
  if (info.isFile()) {
    QString folder = info.absolutePath();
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
  const QString text = arguments.isEmpty() ? locationText : arguments.first();
  if (text.compare(QLatin1String(kAutoStartArgument), Qt::CaseInsensitive) == 0) {
    command.AutoStart = true;
    return command;
  }
  command.Location = LocationFromArgument(text);
  return command;
}

QString LocationAfterStart(const QString& locationText) {
  return locationText == QLatin1String(kAutoStartArgument) ? QStringLiteral("/") : locationText;
}

}  // namespace trawlix
