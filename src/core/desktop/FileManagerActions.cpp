#include "core/desktop/FileManagerActions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/desktop/DesktopEntry.h"
#include "core/desktop/ThunarActions.h"

namespace trawlix {
namespace {

constexpr char kDolphinActionName[] = "trawlix-search.desktop";
// The line by which a Nautilus script is known as the program's own, whatever
// menu text (its file name) it was written under.
constexpr char kNautilusMarker[] = "# trawlix-search-folder: written by Trawlix";
constexpr qint64 kLargestScript = 64 * 1024;

// One word for a POSIX shell, or GLib's command-line parser: single quotes,
// with each quote inside closed, escaped and reopened.
QString ShellWord(const QString& word) {
  QString quoted = word;
  quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The menu text as a file name: no folder separator, never hidden.
QString ScriptFileName(const QString& menuText) {
  QString name = menuText;
  name.replace(QLatin1Char('/'), QLatin1Char('-'));
  while (name.startsWith(QLatin1Char('.')))
    name.remove(0, 1);
  return name.trimmed().isEmpty() ? QStringLiteral("Search with Trawlix") : name;
}

bool IsOwnNautilusScript(const QString& path) {
  QFile file(path);
  if (file.size() > kLargestScript || !file.open(QIODevice::ReadOnly)) return false;
  return file.readAll().contains(kNautilusMarker);
}

bool RemoveIfPresent(const QString& path) {
  return !QFileInfo::exists(path) || QFile::remove(path);
}

void Note(bool done, const QString& path, QStringList& failures) {
  if (!done) failures << path;
}

void ApplyNautilusScript(bool on, const QString& menuText, const FileManagerActionPlace& place,
                         QStringList& failures) {
  const QString folder = NautilusScriptsFolder(place.DataHome);
  const QString ownPath = folder + ScriptFileName(menuText);
  // A script of an earlier menu text (another language) goes in both cases.
  const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
  for (const QFileInfo& entry : entries) {
    const QString path = entry.absoluteFilePath();
    if ((!on || path != ownPath) && IsOwnNautilusScript(path))
      Note(QFile::remove(path), path, failures);
  }
  if (on)
    Note(WriteDesktopFile(ownPath, NautilusScriptText(place.ProgramPath), true), ownPath, failures);
}

void ApplyThunarAction(bool on, const QString& menuText, const FileManagerActionPlace& place,
                       QStringList& failures) {
  const QString path = ThunarActionsPath(place.ConfigHome);
  QString existing;
  QFile file(path);
  if (file.exists()) {
    if (!file.open(QIODevice::ReadOnly)) {
      failures << path;
      return;
    }
    existing = QString::fromUtf8(file.readAll());
    file.close();
  } else if (!on) {
    return;
  }
  ThunarAction action;
  action.UniqueId = QLatin1String(kThunarActionId);
  action.Name = menuText;
  action.Description = QStringLiteral("Search in this folder with Trawlix");
  action.Command = ShellWord(place.ProgramPath) + QStringLiteral(" %f");
  action.Icon = QStringLiteral("trawlix");
  const std::optional<QString> merged = MergeThunarAction(existing, action, on);
  // A file Thunar could not read either is the user's to mend, not ours to replace.
  if (!merged) {
    failures << path;
    return;
  }
  if (*merged == existing) return;
  Note(WriteDesktopFile(path, *merged), path, failures);
}

}  // namespace

QString DolphinKde5ActionPath(const QString& dataHome) {
  return dataHome + QStringLiteral("/kservices5/ServiceMenus/") + QLatin1String(kDolphinActionName);
}

QString DolphinKde6ActionPath(const QString& dataHome) {
  return dataHome + QStringLiteral("/kio/servicemenus/") + QLatin1String(kDolphinActionName);
}

QString NemoActionPath(const QString& dataHome) {
  return dataHome + QStringLiteral("/nemo/actions/trawlix-search.nemo_action");
}

QString NautilusScriptsFolder(const QString& dataHome) {
  return dataHome + QStringLiteral("/nautilus/scripts/");
}

QString ThunarActionsPath(const QString& configHome) {
  return configHome + QStringLiteral("/Thunar/uca.xml");
}

QString DolphinActionText(const QString& programPath, const QString& menuText) {
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Service\n"
             "Name=Trawlix\n"
             "MimeType=inode/directory;\n"
             "Actions=TrawlixSearch;\n"
             "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
             "\n"
             "[Desktop Action TrawlixSearch]\n"
             "Name=%1\n"
             "Icon=trawlix\n"
             "Exec=%2 %f\n")
      .arg(DesktopStringValue(menuText), DesktopExecArgument(programPath));
}

QString NemoActionText(const QString& programPath, const QString& menuText) {
  QString name = menuText;
  name.replace(QLatin1Char('%'), QStringLiteral("%%"));
  return QStringLiteral(
             "[Nemo Action]\n"
             "Active=true\n"
             "Name=%1\n"
             "Comment=Search in this folder with Trawlix\n"
             "Exec=%2 %F\n"
             "Icon-Name=trawlix\n"
             "Selection=s\n"
             "Extensions=dir;\n"
             "Quote=double\n")
      .arg(DesktopStringValue(name), DesktopStringValue(ShellWord(programPath)));
}

QString NautilusScriptText(const QString& programPath) {
  // Nautilus starts a script in the shown folder with the selected names as
  // arguments; with none selected, the shown folder is searched.
  return QStringLiteral(
             "#!/bin/sh\n"
             "%1\n"
             "folder=\"${1:-.}\"\n"
             "case \"$folder\" in /*) ;; *) folder=\"$PWD/$folder\" ;; esac\n"
             "exec %2 \"$folder\"\n")
      .arg(QLatin1String(kNautilusMarker), ShellWord(programPath));
}

QStringList ApplyFileManagerActions(bool on, const QString& menuText,
                                    const FileManagerActionPlace& place) {
  QStringList failures;
  const QString dolphin = DolphinActionText(place.ProgramPath, menuText);
  // KDE 6 runs a service menu only when it is marked executable.
  for (const QString& path :
       {DolphinKde5ActionPath(place.DataHome), DolphinKde6ActionPath(place.DataHome)}) {
    Note(on ? WriteDesktopFile(path, dolphin, true) : RemoveIfPresent(path), path, failures);
  }
  const QString nemo = NemoActionPath(place.DataHome);
  Note(on ? WriteDesktopFile(nemo, NemoActionText(place.ProgramPath, menuText))
          : RemoveIfPresent(nemo),
       nemo, failures);
  ApplyNautilusScript(on, menuText, place, failures);
  ApplyThunarAction(on, menuText, place, failures);
  return failures;
}

}  // namespace trawlix
