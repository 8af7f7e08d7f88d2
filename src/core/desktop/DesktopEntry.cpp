/*
 * Builds the text of desktop entries and puts such files on disk. Text passes through two layers
 * of escaping: DesktopExecArgument applies the quoting of an Exec line, then hands its result to
 * DesktopStringValue for the escapes of the file itself. SyncAutostart joins the parts: it derives
 * the path and the text, compares the text with what is stored, and writes through
 * WriteDesktopFile only when they differ.
 */
#include "core/desktop/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace trawlix {
namespace {

QString HomeFolder(const char* variable, const char* fallback) {
  const QString value = qEnvironmentVariable(variable);
  if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
  return QDir::homePath() + QLatin1Char('/') + QLatin1String(fallback);
}

}  // namespace

// The order of the two layers matters, because a backslash added for the quotes must itself be
// escaped for the file. The argument a$b becomes "a\$b" with its quotes, and is stored as "a\\$b".
QString DesktopExecArgument(const QString& argument) {
  static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  // An empty argument needs quotes too, or it would vanish from the command line.
  bool quote = argument.isEmpty();
  for (const QChar c : argument)
    quote = quote || reserved.contains(c);
  QString result;
  for (const QChar c : argument) {
    if (c == QLatin1Char('%')) {
      result += QStringLiteral("%%");
    } else if (quote && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                         c == QLatin1Char('\\'))) {
      result += QLatin1Char('\\') + c;
    } else {
      result += c;
    }
  }
  if (quote) result = QLatin1Char('"') + result + QLatin1Char('"');
  return DesktopStringValue(result);
}

QString DesktopStringValue(const QString& text) {
  QString result;
  for (const QChar c : text) {
    if (c == QLatin1Char('\\')) {
      result += QStringLiteral("\\\\");
    } else if (c == QLatin1Char('\n')) {
      result += QStringLiteral("\\n");
    } else if (c == QLatin1Char('\t')) {
      result += QStringLiteral("\\t");
    } else if (c == QLatin1Char('\r')) {
      result += QStringLiteral("\\r");
    } else {
      result += c;
    }
  }
  return result;
}

bool WriteDesktopFile(const QString& path, const QString& text, bool executable) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // The result needs no test here: QSaveFile remembers a write error, and commit() then returns
  // false and leaves the old file in place.
  file.write(text.toUtf8());
  QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadGroup | QFileDevice::ReadOther;
  if (executable)
    permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
  file.setPermissions(permissions);
  return file.commit();
}

QString AutostartEntryPath(const QString& configHome) {
  return configHome + QStringLiteral("/autostart/Trawlix.desktop");
}

QString AutostartEntryText(const QString& programPath) {
  const QString folder = QFileInfo(programPath).absolutePath();
  // Both values go in through one arg() call, so a "%2" within the program path is not taken for
  // the second marker.
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Trawlix\n"
             "Comment=Search for files and folders\n"
             "Exec=%1 auto\n"
             "Path=%2\n"
             "Icon=trawlix\n"
             "Terminal=false\n"
             "X-GNOME-Autostart-enabled=true\n")
      .arg(DesktopExecArgument(programPath), DesktopStringValue(folder));
}

void SyncAutostart(bool enabled, const QString& programPath, const QString& configHome) {
  const QString path = AutostartEntryPath(configHome);
  if (!enabled) {
    QFile::remove(path);
    return;
  }
  const QString text = AutostartEntryText(programPath);
  QFile existing(path);
  // An entry that already holds these bytes is left untouched; a missing or unreadable one falls
  // through to the write.
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text.toUtf8()) return;
  existing.close();
  WriteDesktopFile(path, text);
}

QString ConfigHomeFolder() {
  return HomeFolder("XDG_CONFIG_HOME", ".config");
}

QString DataHomeFolder() {
  return HomeFolder("XDG_DATA_HOME", ".local/share");
}

}  // namespace trawlix
