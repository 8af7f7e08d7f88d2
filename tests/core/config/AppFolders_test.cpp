// The program's folders and the portable-mode probe.
#include "core/config/AppFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace trawlix {
namespace {

// Checks how ResolveAppFolders turns a program folder and an environment into the paths of a
// TAppFolders, and when PortableMode accepts the result. The table of fixed paths and the
// portable-mode test use an environment whose answer about writability is set here, so file
// permissions cannot sway them. The other tests work on real temporary folders and let the real
// probe decide. Config and Rules follow writability and the installed layout, while Portable stays
// below the program folder throughout.
AppFolderEnvironment FakeEnvironment(bool writable) {
  AppFolderEnvironment env;
  env.IsWritableFolder = [writable](const QString&) { return writable; };
  env.ConfigHome = QStringLiteral("/home/u/.config");
  // One home ends in a slash and the other does not. The expected paths hold a single slash before
  // Trawlix in both cases, so the join has to cope with either form.
  env.DataHome = QStringLiteral("/home/u/.local/share/");
  return env;
}

TEST(ResolveAppFolders, FoldersByWritability) {
  struct Case {
    const char* name;
    const char* executableFolder;
    bool writable;
    // Filled by position: the strings in each row must stand in the order in which TAppFolders
    // declares its fields.
    TAppFolders expected;
  } const cases[] = {
      {"beside a writable program",
       "/opt/trawlix/",
       true,
       {"/opt/trawlix/", "/opt/trawlix/Config/", "/opt/trawlix/Help/", "/opt/trawlix/Languages/",
        "/opt/trawlix/Plugins/", "/opt/trawlix/Rules/", "/opt/trawlix/Config/Portable/"}},
      {"folder given without its slash",
       "/opt/trawlix",
       true,
       {"/opt/trawlix/", "/opt/trawlix/Config/", "/opt/trawlix/Help/", "/opt/trawlix/Languages/",
        "/opt/trawlix/Plugins/", "/opt/trawlix/Rules/", "/opt/trawlix/Config/Portable/"}},
      {"installed system-wide",
       "/usr/lib/trawlix",
       false,
       {"/usr/lib/trawlix/", "/home/u/.config/Trawlix/", "/usr/lib/trawlix/Help/",
        "/usr/lib/trawlix/Languages/", "/usr/lib/trawlix/Plugins/", "/home/u/.local/share/Trawlix/",
        "/usr/lib/trawlix/Config/Portable/"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TAppFolders f =
        ResolveAppFolders(QString::fromUtf8(c.executableFolder), FakeEnvironment(c.writable));
    // Compared field by field so that a failure names the folder that is wrong.
    EXPECT_EQ(f.Base, c.expected.Base);
    EXPECT_EQ(f.Config, c.expected.Config);
    EXPECT_EQ(f.Help, c.expected.Help);
    EXPECT_EQ(f.Languages, c.expected.Languages);
    EXPECT_EQ(f.Plugins, c.expected.Plugins);
    EXPECT_EQ(f.Rules, c.expected.Rules);
    EXPECT_EQ(f.Portable, c.expected.Portable);
  }
}

TEST(ResolveAppFolders, ProbesTheRealProgramFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Without an environment argument the current one is used, and its probe finds the new temporary
  // folder writable.
  const TAppFolders writable = ResolveAppFolders(dir.path());
  EXPECT_EQ(writable.Config, dir.path() + "/Config/");
  EXPECT_EQ(writable.Rules, dir.path() + "/Rules/");
}

TEST(ResolveAppFolders, ReadOnlyProgramFolderMovesConfigAndRules) {
  // Permission bits do not stop root, so the chmod below would not make the folder read-only.
  if (::geteuid() == 0) GTEST_SKIP() << "root can write every folder";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
  ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-config", 1);
  ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  // Has to run while the mode is 0555 and both variables are set; they are undone straight after,
  // before anything is checked.
  const TAppFolders readOnly = ResolveAppFolders(dir.path());
  ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(readOnly.Config, QStringLiteral("/tmp/xdg-config/Trawlix/"));
  // XDG base directories must be absolute, so the relative XDG_DATA_HOME is passed over and the
  // default below the home folder is used.
  EXPECT_EQ(readOnly.Rules, QDir::homePath() + "/.local/share/Trawlix/");
  EXPECT_EQ(readOnly.Portable, dir.path() + "/Config/Portable/");
}

// Real folders: an installed tree (bin/ beside share/trawlix/), a copy with its
// data beside the program, and a copy with both, where its own data wins.
TEST(ResolveAppFolders, InstalledTreeReadsTheSharedDataAndKeepsSettingsPerUser) {
  struct Case {
    const char* name;
    bool sharedData;
    bool dataBeside;
    // True only for shared data without data beside the program; this one flag picks the expected
    // place of data and settings alike.
    bool installed;
  } const cases[] = {
      {"installed under a prefix", true, false, true},
      {"unpacked copy", false, true, false},
      {"copy inside a prefix that also has shared data", true, true, false},
      {"neither", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString bin = prefix.path() + "/bin/";
    const QString shared = prefix.path() + "/share/trawlix/";
    ASSERT_TRUE(QDir().mkpath(bin));
    if (c.sharedData) {
      // Languages alone is made, yet Help and Plugins are expected under the same root: this one
      // folder settles where all three are looked for.
      ASSERT_TRUE(QDir().mkpath(shared + "Languages"));
    }
    if (c.dataBeside) {
      ASSERT_TRUE(QDir().mkpath(bin + "Languages"));
    }
    // Keeps the real writability probe and redirects just the two homes, so the expected paths lie
    // inside the temporary prefix.
    AppFolderEnvironment env = CurrentAppFolderEnvironment();
    env.ConfigHome = prefix.path() + "/config/";
    env.DataHome = prefix.path() + "/data/";
    const TAppFolders f = ResolveAppFolders(bin, env);
    const QString data = c.installed ? shared : bin;
    EXPECT_EQ(f.Base, bin);
    EXPECT_EQ(f.Help, data + "Help/");
    EXPECT_EQ(f.Languages, data + "Languages/");
    EXPECT_EQ(f.Plugins, data + "Plugins/");
    // The folder is writable here: only an installed program moves these.
    EXPECT_EQ(f.Config, c.installed ? prefix.path() + "/config/Trawlix/" : bin + "Config/");
    EXPECT_EQ(f.Rules, c.installed ? prefix.path() + "/data/Trawlix/" : bin + "Rules/");
    EXPECT_EQ(f.Portable, bin + "Config/Portable/");
  }
}

TEST(PortableMode, OnlyAnExistingPortableFolderSelectsIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Resolved once, before any Config folder exists. The answers below change with the disk while f
  // stays the same, so PortableMode must look at the disk at each call.
  const TAppFolders f = ResolveAppFolders(dir.path(), FakeEnvironment(true));
  EXPECT_FALSE(PortableMode(f)) << "no Config folder at all";
  ASSERT_TRUE(QDir().mkpath(dir.path() + "/Config"));
  QFile file(dir.path() + "/Config/Portable");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_FALSE(PortableMode(f)) << "a file named Portable is not the folder";
  // The file has to go first, because mkpath cannot make a folder where a file of that name
  // stands.
  ASSERT_TRUE(file.remove());
  ASSERT_TRUE(QDir().mkpath(dir.path() + "/Config/Portable"));
  EXPECT_TRUE(PortableMode(f));
  EXPECT_FALSE(PortableMode(TAppFolders{}));
}

}  // namespace
}  // namespace trawlix
