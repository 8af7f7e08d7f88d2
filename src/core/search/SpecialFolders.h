// The table of well-known folders the program reads once at start-up
// (SpecialFolders), the twelve predefined folders built from it, and the
// default search location. Windows shell folders map to the XDG folders of
// the desktop; the sources are injectable so that tests pin every path.
#pragma once

#include <QString>
#include <QStringList>
#include <map>

namespace trawlix {

// The shell folders the program uses, under their Windows numbers.
enum class CSIDL : int {
  DESKTOP = 0x00,
  INTERNET = 0x01,
  PERSONAL = 0x05,
  BITBUCKET = 0x0A,
  MYMUSIC = 0x0D,
  MYVIDEO = 0x0E,
  DESKTOPDIRECTORY = 0x10,
  COMMON_DESKTOPDIRECTORY = 0x19,
  APPDATA = 0x1A,
  LOCAL_APPDATA = 0x1C,
  INTERNET_CACHE = 0x20,
  COOKIES = 0x21,
  COMMON_APPDATA = 0x23,
  WINDOWS = 0x24,
  SYSTEM = 0x25,
  PROGRAM_FILES = 0x26,
  MYPICTURES = 0x27,
  SYSTEMX86 = 0x29,
  PROGRAM_FILES_COMMON = 0x2B,
  COMMON_DOCUMENTS = 0x2E,
  COMMON_MUSIC = 0x35,
  COMMON_PICTURES = 0x36,
  COMMON_VIDEO = 0x37,
};

// Where the folders come from: the user's home and XDG folders, and the
// system folders that stand in for the Windows ones. Empty means "none".
struct SpecialFolderSources {
  QString Home;
  QString Desktop;     // XDG_DESKTOP_DIR
  QString Documents;   // XDG_DOCUMENTS_DIR
  QString Music;       // XDG_MUSIC_DIR
  QString Videos;      // XDG_VIDEOS_DIR
  QString Pictures;    // XDG_PICTURES_DIR
  QString ConfigHome;  // $XDG_CONFIG_HOME
  QString DataHome;    // $XDG_DATA_HOME
  QString CacheHome;   // $XDG_CACHE_HOME
  QString Windows = QStringLiteral("/usr");
  QString System = QStringLiteral("/usr/lib");
  QString ProgramFiles = QStringLiteral("/opt");
  QString CommonFiles = QStringLiteral("/usr/local");
};

// The sources of the running session (QStandardPaths, which reads the XDG
// environment and user-dirs.dirs).
SpecialFolderSources CurrentSpecialFolderSources();

// The fixed folder that stands for "C:\Documents and Settings".
inline constexpr char kDocumentsAndSettingsPath[] = "/home";

// The twelve predefined folders, in the order of their check boxes.
enum class PredefinedFolder : int {
  MyDocuments,
  MyMusic,
  MyVideos,
  MyPictures,
  DocsAndSettings,
  Desktop,
  ApplicationData,
  TemporaryIE,
  ProgramFiles,
  CommonFiles,
  Windows,
  System32,
};
inline constexpr int kPredefinedFolderCount = 12;

// The read-only table: one path per shell folder, ending with "/", or empty
// for a folder that has no path here.
class SpecialFolders {
 public:
  SpecialFolders() = default;
  explicit SpecialFolders(const SpecialFolderSources& sources);
  static SpecialFolders Current() { return SpecialFolders(CurrentSpecialFolderSources()); }

  QString Path(CSIDL folder) const;
  // The recycle-bin folder: the home trash's files folder, without a
  // trailing "/" (empty only when no data folder is known).
  QString RecycleBinPath() const { return Path(CSIDL::BITBUCKET); }

  // A predefined folder's paths: its non-empty entries in table order, an
  // entry taken "unless equal" compared exactly, with case.
  QStringList PredefinedPaths(PredefinedFolder folder) const;

 private:
  std::map<CSIDL, QString> paths_;
};

// The location of a fresh search: "/", which holds every mounted volume,
// so the drives that "Online Volumes" enables add nothing to it.
QString DefaultLocationText();

}  // namespace trawlix
