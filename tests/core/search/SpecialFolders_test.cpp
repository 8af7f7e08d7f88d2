// The special-folder table built from injected XDG folders.
#include "core/search/SpecialFolders.h"

#include <gtest/gtest.h>

namespace trawlix {
namespace {

// The values mix usable and unusable entries on purpose. Documents has a doubled and a trailing
// slash to be cleaned, while Music equals Home, Videos is relative and Pictures is the root, and
// all three have to end up without a path. Windows, System, ProgramFiles and CommonFiles keep the
// defaults of the struct, which the table test expects as /usr/, /usr/lib/, /opt/ and /usr/local/.
SpecialFolderSources Sources() {
  SpecialFolderSources s;
  s.Home = QStringLiteral("/home/u");
  s.Desktop = QStringLiteral("/home/u/Desktop");
  s.Documents = QStringLiteral("/home/u//Docs/");
  s.Music = QStringLiteral("/home/u/");  // disabled in user-dirs.dirs
  s.Videos = QStringLiteral("relative/Videos");
  s.Pictures = QStringLiteral("/");
  s.ConfigHome = QStringLiteral("/home/u/.config");
  s.DataHome = QStringLiteral("/home/u/.local/share");
  s.CacheHome = QStringLiteral("/home/u/.cache");
  return s;
}

TEST(SpecialFolders, TableMapsShellFoldersToXdgFolders) {
  const SpecialFolders folders(Sources());
  struct Case {
    const char* name;
    CSIDL folder;
    const char* expected;
  } cases[] = {
      {"desktop", CSIDL::DESKTOP, "/home/u/Desktop/"},
      {"desktop directory", CSIDL::DESKTOPDIRECTORY, "/home/u/Desktop/"},
      {"documents cleaned", CSIDL::PERSONAL, "/home/u/Docs/"},
      {"music disabled: the home folder is no music folder", CSIDL::MYMUSIC, ""},
      {"relative path ignored", CSIDL::MYVIDEO, ""},
      {"root is no pictures folder", CSIDL::MYPICTURES, ""},
      {"application data", CSIDL::APPDATA, "/home/u/.config/"},
      {"local application data", CSIDL::LOCAL_APPDATA, "/home/u/.local/share/"},
      {"internet cache", CSIDL::INTERNET_CACHE, "/home/u/.cache/"},
      {"windows", CSIDL::WINDOWS, "/usr/"},
      {"system", CSIDL::SYSTEM, "/usr/lib/"},
      {"program files", CSIDL::PROGRAM_FILES, "/opt/"},
      {"common files", CSIDL::PROGRAM_FILES_COMMON, "/usr/local/"},
      {"recycle bin without trailing slash", CSIDL::BITBUCKET, "/home/u/.local/share/Trash/files"},
      {"common documents", CSIDL::COMMON_DOCUMENTS, ""},
      {"cookies", CSIDL::COOKIES, ""},
      {"system x86", CSIDL::SYSTEMX86, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The path is compared as a std::string, where a null and an empty QString both become "", so
    // "no such folder" is the same expectation for either. Folder paths end in a slash; the
    // recycle bin is the one entry here without it.
    EXPECT_EQ(folders.Path(c.folder).toStdString(), c.expected);
  }
  EXPECT_EQ(folders.RecycleBinPath(), QStringLiteral("/home/u/.local/share/Trash/files"));
}

TEST(SpecialFolders, PredefinedFoldersSkipEmptyAndEqualEntries) {
  const SpecialFolders folders(Sources());
  EXPECT_EQ(folders.PredefinedPaths(PredefinedFolder::MyDocuments), (QStringList{"/home/u/Docs/"}));
  EXPECT_TRUE(folders.PredefinedPaths(PredefinedFolder::MyMusic).isEmpty());
  EXPECT_EQ(folders.PredefinedPaths(PredefinedFolder::Desktop), (QStringList{"/home/u/Desktop/"}));
  // This entry does not follow Home: it is "/home" without a trailing slash here, and
  // EmptySourcesGiveNoPaths gets the same answer when no home is given.
  EXPECT_EQ(folders.PredefinedPaths(PredefinedFolder::DocsAndSettings), (QStringList{"/home"}));
  EXPECT_EQ(folders.PredefinedPaths(PredefinedFolder::TemporaryIE),
            (QStringList{"/home/u/.cache/"}));
  EXPECT_EQ(folders.PredefinedPaths(PredefinedFolder::System32), (QStringList{"/usr/lib/"}));
}

TEST(SpecialFolders, EmptySourcesGiveNoPaths) {
  SpecialFolderSources none;
  // These four fields have non-empty defaults, so they must be cleared by hand. Otherwise entries
  // such as System32 would still list a folder below.
  none.Windows = none.System = none.ProgramFiles = none.CommonFiles = QString();
  const SpecialFolders folders(none);
  // The loop casts each number below kPredefinedFolderCount to the enum, so the values must stay
  // contiguous from 0 for the check to reach every folder.
  for (int f = 0; f < kPredefinedFolderCount; ++f) {
    SCOPED_TRACE(f);
    const QStringList paths = folders.PredefinedPaths(static_cast<PredefinedFolder>(f));
    if (static_cast<PredefinedFolder>(f) == PredefinedFolder::DocsAndSettings)
      EXPECT_EQ(paths, QStringList{"/home"});
    else
      EXPECT_TRUE(paths.isEmpty());
  }
  EXPECT_TRUE(folders.RecycleBinPath().isEmpty());
}

TEST(SpecialFolders, SessionTableAndDefaultLocation) {
  const SpecialFolders folders = SpecialFolders::Current();
  // Current() depends on the session the test runs in, so only the fixed end of the path can be
  // compared.
  EXPECT_TRUE(folders.RecycleBinPath().endsWith(QStringLiteral("/Trash/files")));
  EXPECT_EQ(DefaultLocationText(), QStringLiteral("/"));
}

}  // namespace
}  // namespace trawlix
