// Building the special-folder table from the XDG folders of the session.
#include "core/search/SpecialFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace trawlix {
namespace {

// A folder as the table holds it: cleaned, absolute, ending with "/".
QString FolderEntry(const QString& path) {
  // An empty string stands for "no path" throughout the table, and relative paths are treated the
  // same way. As an example, "/home/u/./Music" becomes "/home/u/Music/".
  if (path.isEmpty() || !QDir::isAbsolutePath(path)) return QString();
  QString cleaned = QDir::cleanPath(path);
  // cleanPath drops a trailing slash except on the root, so the test avoids turning "/" into "//".
  if (!cleaned.endsWith(QLatin1Char('/'))) cleaned += QLatin1Char('/');
  return cleaned;
}

// A user folder that xdg-user-dirs has disabled points at the home folder
// itself; taking it would make "exclude My Music" exclude the whole home, so
// such a folder (or "/") counts as having no path.
QString UserFolderEntry(const QString& path, const QString& homeEntry) {
  const QString entry = FolderEntry(path);
  if (entry == QLatin1String("/") || (!homeEntry.isEmpty() && entry == homeEntry)) return QString();
  return entry;
}

}  // namespace

SpecialFolderSources CurrentSpecialFolderSources() {
  using SP = QStandardPaths;
  // Windows, System, ProgramFiles and CommonFiles are not filled here; they keep the defaults of
  // the struct.
  SpecialFolderSources s;
  s.Home = SP::writableLocation(SP::HomeLocation);
  s.Desktop = SP::writableLocation(SP::DesktopLocation);
  s.Documents = SP::writableLocation(SP::DocumentsLocation);
  s.Music = SP::writableLocation(SP::MusicLocation);
  s.Videos = SP::writableLocation(SP::MoviesLocation);
  s.Pictures = SP::writableLocation(SP::PicturesLocation);
  // The generic locations are the shared base folders, without the application's own subfolder
  // that the App variants would add.
  s.ConfigHome = SP::writableLocation(SP::GenericConfigLocation);
  s.DataHome = SP::writableLocation(SP::GenericDataLocation);
  s.CacheHome = SP::writableLocation(SP::GenericCacheLocation);
  return s;
}

SpecialFolders::SpecialFolders(const SpecialFolderSources& s) {
  // Normalised first, because the user folders below are compared with it as strings and must have
  // the same form.
  const QString home = FolderEntry(s.Home);
  const auto user = [&](const QString& path) { return UserFolderEntry(path, home); };
  paths_[CSIDL::DESKTOP] = user(s.Desktop);
  paths_[CSIDL::DESKTOPDIRECTORY] = user(s.Desktop);
  paths_[CSIDL::PERSONAL] = user(s.Documents);
  paths_[CSIDL::MYMUSIC] = user(s.Music);
  paths_[CSIDL::MYVIDEO] = user(s.Videos);
  paths_[CSIDL::MYPICTURES] = user(s.Pictures);
  paths_[CSIDL::APPDATA] = user(s.ConfigHome);
  paths_[CSIDL::LOCAL_APPDATA] = user(s.DataHome);
  paths_[CSIDL::INTERNET_CACHE] = user(s.CacheHome);
  // These four skip the home and root test, so "/" would be kept as a path here.
  paths_[CSIDL::WINDOWS] = FolderEntry(s.Windows);
  paths_[CSIDL::SYSTEM] = FolderEntry(s.System);
  paths_[CSIDL::PROGRAM_FILES] = FolderEntry(s.ProgramFiles);
  paths_[CSIDL::PROGRAM_FILES_COMMON] = FolderEntry(s.CommonFiles);

  // The trash has a real folder here; like the Windows bin path it carries
  // no trailing separator.
  const QString dataHome = FolderEntry(s.DataHome);
  // dataHome already ends with "/", so the pieces join directly. It comes from FolderEntry, not
  // from the LOCAL_APPDATA entry, so the trash keeps its path even when the data folder equals the
  // home folder and that entry is blank.
  if (!dataHome.isEmpty()) paths_[CSIDL::BITBUCKET] = dataHome + QStringLiteral("Trash/files");
}

// A folder without an entry and a folder entered with no path give the same answer, an empty
// string.
QString SpecialFolders::Path(CSIDL folder) const {
  const auto it = paths_.find(folder);
  return it == paths_.end() ? QString() : it->second;
}

// Lists the paths behind one predefined choice, in the order the cases name them. Folders without
// a path are dropped by add, so the result may be empty, and callers get no blank entries.
QStringList SpecialFolders::PredefinedPaths(PredefinedFolder folder) const {
  QStringList paths;
  const auto add = [&](const QString& path) {
    if (!path.isEmpty()) paths.append(path);
  };
  const auto addAll = [&](std::initializer_list<CSIDL> folders) {
    for (CSIDL f : folders)
      add(Path(f));
  };
  switch (folder) {
    case PredefinedFolder::MyDocuments:
      addAll({CSIDL::COMMON_DOCUMENTS, CSIDL::PERSONAL});
      break;
    case PredefinedFolder::MyMusic:
      addAll({CSIDL::MYMUSIC, CSIDL::COMMON_MUSIC});
      break;
    case PredefinedFolder::MyVideos:
      addAll({CSIDL::MYVIDEO, CSIDL::COMMON_VIDEO});
      break;
    case PredefinedFolder::MyPictures:
      addAll({CSIDL::MYPICTURES, CSIDL::COMMON_PICTURES});
      break;
    case PredefinedFolder::DocsAndSettings:
      // A fixed path, not looked up in the table.
      add(QString::fromLatin1(kDocumentsAndSettingsPath));
      break;
    case PredefinedFolder::Desktop: {
      const QString desktop = Path(CSIDL::DESKTOP);
      const QString directory = Path(CSIDL::DESKTOPDIRECTORY);
      const QString common = Path(CSIDL::COMMON_DESKTOPDIRECTORY);
      add(desktop);
      // The constructor fills both desktop entries from the same source, so without this
      // comparison the folder would be listed twice.
      if (directory != desktop) add(directory);
      // Compared with both earlier paths, so a shared desktop equal to either one is not repeated.
      if (common != desktop && common != directory) add(common);
      break;
    }
    case PredefinedFolder::ApplicationData:
      addAll({CSIDL::APPDATA, CSIDL::COMMON_APPDATA, CSIDL::LOCAL_APPDATA});
      break;
    case PredefinedFolder::TemporaryIE: {
      const QString cache = Path(CSIDL::INTERNET_CACHE);
      add(cache);
      // Skipped when it equals the cache already added; the cookies folder below is not compared.
      if (Path(CSIDL::INTERNET) != cache) add(Path(CSIDL::INTERNET));
      add(Path(CSIDL::COOKIES));
      break;
    }
    case PredefinedFolder::ProgramFiles:
      add(Path(CSIDL::PROGRAM_FILES));
      break;
    case PredefinedFolder::CommonFiles:
      add(Path(CSIDL::PROGRAM_FILES_COMMON));
      break;
    case PredefinedFolder::Windows:
      add(Path(CSIDL::WINDOWS));
      break;
    case PredefinedFolder::System32: {
      const QString system = Path(CSIDL::SYSTEM);
      add(system);
      // As with the desktop, the second system folder is listed only when it differs from the
      // first.
      if (Path(CSIDL::SYSTEMX86) != system) add(Path(CSIDL::SYSTEMX86));
      break;
    }
  }
  return paths;
}

QString DefaultLocationText() {
  return QStringLiteral("/");
}

}  // namespace trawlix
