// The freedesktop MIME-application database.
#include "core/actions/DesktopApplications.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <set>

namespace trawlix {
namespace {

// Builds an in-memory picture of installed applications and their MIME associations, then answers
// lookups from it. CurrentXdgFolders supplies the search folders, and the constructor walks them
// by importance, filling the entries, the caches and the association files, whose order later code
// relies on. ApplicationsFor merges these sources for each type, and both it and Find pass ids
// through IsUsable before they touch an entry. Lookups change nothing, but IsUsable checks the
// disk for TryExec each time, so answers can differ between calls.
QString EnvironmentOr(const char* name, const QString& fallback) {
  // An unset variable reads as an empty string, so unset and empty both take the fallback.
  const QString value = qEnvironmentVariable(name);
  return value.isEmpty() ? fallback : value;
}

QByteArray ReadWhole(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// "[Group]" -> key -> the ";"-separated list, for the groups of an
// association or cache file.
std::map<QString, std::map<QString, QStringList>> ReadListGroups(const QString& path) {
  std::map<QString, std::map<QString, QStringList>> groups;
  QString group;
  for (const QByteArray& rawLine : ReadWhole(path).split('\n')) {
    const QString line = QString::fromUtf8(rawLine).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      // "[MIME Cache]" has 12 characters, so the 10 after the bracket give "MIME Cache".
      group = line.mid(1, line.size() - 2);
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // Drops lines with no "=", with nothing before it, or ahead of the first group.
    if (equals <= 0 || group.isEmpty()) continue;
    QStringList& list = groups[group][line.left(equals).trimmed()];
    for (const QString& id : line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString trimmed = id.trimmed();
      if (!trimmed.isEmpty() && !list.contains(trimmed)) list << trimmed;
    }
  }
  return groups;
}

void Append(QStringList& to, const QStringList& from) {
  for (const QString& id : from)
    if (!to.contains(id)) to << id;
}

}  // namespace

XdgFolders CurrentXdgFolders() {
  const QString home = QDir::homePath();
  XdgFolders folders;
  folders.ConfigHome = EnvironmentOr("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
  folders.ConfigDirs = EnvironmentOr("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"))
                           .split(QLatin1Char(':'), Qt::SkipEmptyParts);
  folders.DataHome = EnvironmentOr("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
  folders.DataDirs = EnvironmentOr("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"))
                         .split(QLatin1Char(':'), Qt::SkipEmptyParts);
  // The names become file name prefixes, so "GNOME" leads to gnome-mimeapps.list.
  for (const QString& desktop :
       qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
    folders.Desktops << desktop.toLower();
  return folders;
}

DesktopApplications::DesktopApplications(const XdgFolders& folders, const QString& locale) {
  QStringList dataFolders{folders.DataHome};
  dataFolders += folders.DataDirs;

  for (const QString& data : dataFolders) {
    const QString applications = data + QStringLiteral("/applications");
    QDirIterator files(applications, {QStringLiteral("*.desktop")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      // The id is the path below applications/ with "/" as "-".
      QString id = path.mid(applications.size() + 1);
      // "kde/viewer.desktop" becomes "kde-viewer.desktop", the form in which association files
      // name it.
      id.replace(QLatin1Char('/'), QLatin1Char('-'));
      // DataHome is walked first, so a user's entry hides a system one with the same id.
      if (entries_.count(id) != 0) continue;
      std::optional<DesktopEntry> entry = ParseDesktopEntry(ReadWhole(path), locale);
      if (!entry) {
        // An unreadable or non-application entry still hides lower ones.
        DesktopEntry hidden;
        hidden.Id = id;
        hidden.Hidden = true;
        entries_[id] = hidden;
        continue;
      }
      entry->Id = id;
      entry->FilePath = path;
      entries_[id] = *entry;
    }
    // Indexing the map yields an empty group when the file or the group is absent, so there is one
    // cache per data folder.
    caches_.push_back(ReadListGroups(
        applications + QStringLiteral("/mimeinfo.cache"))[QStringLiteral("MIME Cache")]);
  }

  // mimeapps.list files, the most important first: per desktop, then plain.
  QStringList lists;
  // The order of pushes is the order of importance: for a ConfigHome of ~/.config and the desktop
  // gnome, ~/.config/gnome-mimeapps.list comes first, then ~/.config/mimeapps.list.
  auto addFolder = [&](const QString& folder) {
    for (const QString& desktop : folders.Desktops)
      lists << folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
    lists << folder + QStringLiteral("/mimeapps.list");
  };
  addFolder(folders.ConfigHome);
  for (const QString& config : folders.ConfigDirs)
    addFolder(config);
  for (const QString& data : dataFolders)
    addFolder(data + QStringLiteral("/applications"));
  for (const QString& list : lists) {
    if (!QFile::exists(list)) continue;
    auto groups = ReadListGroups(list);
    associations_.push_back({groups[QStringLiteral("Default Applications")],
                             groups[QStringLiteral("Added Associations")],
                             groups[QStringLiteral("Removed Associations")]});
  }
}

bool DesktopApplications::IsUsable(const QString& id) const {
  const auto found = entries_.find(id);
  if (found == entries_.end() || found->second.Hidden) return false;
  const DesktopEntry& entry = found->second;
  if (!entry.TryExec.isEmpty() && FindProgram(entry.TryExec.toStdString()).empty()) return false;
  return true;
}

std::vector<DesktopEntry> DesktopApplications::ApplicationsFor(const QStringList& types) const {
  // Types are handled in the given order and Append ignores known ids, so an application for the
  // first type stays ahead of one found just for a later type.
  QStringList ids;
  for (const QString& type : types) {
    // Removed associations count for their own file and the less important ones.
    QStringList removed;
    QStringList defaults, added;
    for (const AssociationFile& file : associations_) {
      if (auto it = file.Removed.find(type); it != file.Removed.end()) Append(removed, it->second);
      auto keep = [&](const std::map<QString, QStringList>& group, QStringList& into) {
        if (auto it = group.find(type); it != group.end())
          for (const QString& id : it->second)
            if (!removed.contains(id)) Append(into, {id});
      };
      keep(file.Defaults, defaults);
      keep(file.Added, added);
    }
    // The first usable default leads; the others follow the added ones.
    QStringList ordered;
    for (const QString& id : defaults)
      if (IsUsable(id)) {
        // One default is enough to lead; later defaults can still come in through the other
        // sources.
        ordered << id;
        break;
      }
    // Append keeps the earliest position, so the default does not move when a later source names
    // it again.
    Append(ordered, added);
    for (const auto& cache : caches_)
      if (auto it = cache.find(type); it != cache.end()) Append(ordered, it->second);
    // Entries that list the type themselves, whether a cache was built or not.
    for (const auto& [id, entry] : entries_)
      if (entry.MimeTypes.contains(type)) Append(ordered, {id});
    for (const QString& id : ordered)
      if (!removed.contains(id)) Append(ids, {id});
  }
  // An id without an entry fails IsUsable, so at() cannot throw here; associations may well name
  // applications that are not installed.
  std::vector<DesktopEntry> applications;
  for (const QString& id : ids)
    if (IsUsable(id)) applications.push_back(entries_.at(id));
  return applications;
}

std::optional<DesktopEntry> DesktopApplications::Find(const QString& id) const {
  if (!IsUsable(id)) return std::nullopt;
  return entries_.at(id);
}

}  // namespace trawlix
