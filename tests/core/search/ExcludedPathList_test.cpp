// The excluded-folder list: marks and special folders, and the custom paths
// read from the registry hive and from the portable INI file.
#include "core/search/ExcludedPathList.h"

#include <gtest/gtest.h>

#include <QFile>

#include "core/config/AppSettings.h"
#include "core/search/SpecialFolders.h"
#include "platform/RegistryHive.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

// The list of excluded folders is built in steps, and each step is checked alone. Settings become
// ExclusionMarks, the marks pick paths out of SpecialFolders, and custom paths read from the
// registry hive or the INI file are added behind those. A group mark stands in for its children,
// so a parent folder is not listed together with the folders it covers. The list tests use one
// made-up home, which keeps their results independent of the machine and its user.
SpecialFolders FoldersWithoutPictures() {
  SpecialFolderSources s;
  s.Home = QStringLiteral("/home/u");
  s.Desktop = QStringLiteral("/home/u/Desktop");
  s.Documents = QStringLiteral("/home/u/Documents");
  s.Music = QStringLiteral("/home/u/Music");
  s.Videos = QStringLiteral("/home/u/Videos");
  s.Pictures = QStringLiteral("/home/u");  // disabled by xdg-user-dirs: no path
  s.ConfigHome = QStringLiteral("/home/u/.config");
  s.DataHome = QStringLiteral("/home/u/.local/share");
  s.CacheHome = QStringLiteral("/home/u/.cache");
  return SpecialFolders(s);
}

TEST(BuildExcludedPathList, MarksSelectTheirFoldersAndGroupsCoverChildren) {
  struct Case {
    const char* name;
    // Marks left out of an initializer stay false, and C++ wants the named ones in the order in
    // which the struct declares them.
    ExclusionMarks marks;
    QStringList expected;
  } cases[] = {
      {"nothing marked", {}, {}},
      {"group covers its children",
       {.cbMyDoc = true, .cbMyMus = true, .cbMyVid = true},
       {"/home/u/Documents/"}},
      {"children without their group, one without a path",
       {.cbMyMus = true, .cbMyVid = true, .cbMyPic = true},
       {"/home/u/Music/", "/home/u/Videos/"}},
      {"documents and settings is the fixed folder", {.cbDocsA = true, .cbDeskt = true}, {"/home"}},
      {"desktop once although two table entries name it", {.cbDeskt = true}, {"/home/u/Desktop/"}},
      {"application data and cache",
       {.cbAppli = true, .cbTempo = true},
       {"/home/u/.config/", "/home/u/.local/share/", "/home/u/.cache/"}},
      {"program files over common files", {.cbProgr = true, .cbCommo = true}, {"/opt/"}},
      {"common files alone", {.cbCommo = true}, {"/usr/local/"}},
      {"windows and system32", {.cbSyste = true}, {"/usr/lib/"}},
      {"groups in order",
       {.cbMyDoc = true, .cbProgr = true, .cbDocsA = true, .cbWindo = true},
       {"/home/u/Documents/", "/home", "/opt/", "/usr/"}},
  };
  const SpecialFolders folders = FoldersWithoutPictures();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order of the list counts as well: it follows the groups, not the order of the path
    // texts. Folders taken from the table end with a slash, while the fixed "/home" does not.
    EXPECT_EQ(BuildExcludedPathList(c.marks, folders, {}), c.expected);
  }
}

TEST(BuildExcludedPathList, CustomPathsWhenTickedOrAllUnderTheGroupMark) {
  // The third entry has no path and must be dropped although it is ticked, under the group mark
  // too.
  const std::vector<CustomPath> custom = {{QStringLiteral("/srv/a"), true},
                                          {QStringLiteral("/srv/b"), false},
                                          {QString(), true},
                                          {QStringLiteral("/srv/c"), true}};
  const SpecialFolders folders = FoldersWithoutPictures();
  // A mark for another group does not touch the custom paths: only the ticked ones join, after the
  // special folder.
  EXPECT_EQ(BuildExcludedPathList({.cbWindo = true}, folders, custom),
            (QStringList{"/usr/", "/srv/a", "/srv/c"}));
  // The group mark overrides the single ticks, so the unticked /srv/b is listed as well.
  EXPECT_EQ(BuildExcludedPathList({.cbCusto = true}, folders, custom),
            (QStringList{"/srv/a", "/srv/b", "/srv/c"}));
}

TEST(ExclusionMarksFromSettings, EachKeyReachesItsMark) {
  // One key at a time, so that two swapped fields cannot hide each other.
  bool TAppSettings::*keys[] = {
      &TAppSettings::cbMyDoc, &TAppSettings::cbMyMus, &TAppSettings::cbMyVid,
      &TAppSettings::cbMyPic, &TAppSettings::cbProgr, &TAppSettings::cbCommo,
      &TAppSettings::cbDocsA, &TAppSettings::cbDeskt, &TAppSettings::cbAppli,
      &TAppSettings::cbTempo, &TAppSettings::cbWindo, &TAppSettings::cbSyste,
      &TAppSettings::cbCusto};
  // Position i must mean the same mark here as in the list of keys above, so a new mark goes into
  // both lists at the same place.
  bool ExclusionMarks::*marks[] = {
      &ExclusionMarks::cbMyDoc, &ExclusionMarks::cbMyMus, &ExclusionMarks::cbMyVid,
      &ExclusionMarks::cbMyPic, &ExclusionMarks::cbProgr, &ExclusionMarks::cbCommo,
      &ExclusionMarks::cbDocsA, &ExclusionMarks::cbDeskt, &ExclusionMarks::cbAppli,
      &ExclusionMarks::cbTempo, &ExclusionMarks::cbWindo, &ExclusionMarks::cbSyste,
      &ExclusionMarks::cbCusto};
  // The bound comes from the keys alone, so the list of marks must not be shorter.
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    SCOPED_TRACE(i);
    TAppSettings settings;
    settings.*keys[i] = true;
    ExclusionMarks expected;
    expected.*marks[i] = true;
    // Whole structs are compared, which also catches a key that sets a second mark besides its
    // own.
    EXPECT_EQ(ExclusionMarksFromSettings(settings), expected);
  }
}

TEST(ParseCustomPathValue, SplitsPathAndMarker) {
  struct Case {
    const char* name;
    const char* value;
    CustomPath expected;
  } cases[] = {
      {"enabled", "/tmp/x<!-1->", {QStringLiteral("/tmp/x"), true}},
      {"disabled", "/tmp/x<!-0->", {QStringLiteral("/tmp/x"), false}},
      {"no marker", "/tmp/x", {QStringLiteral("/tmp/x"), false}},
      {"cut marker", "/tmp/x<!-", {QStringLiteral("/tmp/x"), false}},
      {"first marker counts", "/a<!-0-><!-1->", {QStringLiteral("/a"), false}},
  };
  // A missing or cut marker leaves the path disabled, and even the cut "<!-" still ends the path.
  // In "/a<!-0-><!-1->" the first marker ends the path and gives the flag, so the second has no
  // effect.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseCustomPathValue(QString::fromUtf8(c.value)), c.expected);
  }
  // A long path without its marker is kept whole: cut short it would be the
  // prefix of other folders.
  const QString longPath = QStringLiteral("/") + QString(300, QLatin1Char('d'));
  EXPECT_EQ(ParseCustomPathValue(longPath).Path, longPath);
}

TEST(ReadCustomPaths, RegistryOrderFollowsValueNamesAsTexts) {
  testing::TempTree tree;
  const std::string hive = tree.Path("registry.reg");
  {
    platform::TRegistry registry(hive);
    ASSERT_TRUE(registry.OpenKey(kCustomPathsKey, true));
    // Ten values would not do, since 0 to 9 sort the same as numbers and as texts. With twelve,
    // the names sort as 0, 1, 10, 11, 2, so /p10 comes third. Odd numbers are stored as enabled.
    for (int i = 0; i < 12; ++i)
      registry.WriteString(std::to_string(i),
                           "/p" + std::to_string(i) + (i % 2 ? "<!-1->" : "<!-0->"));
    registry.WriteInteger("99", 5);  // not a string: skipped
    registry.CloseKey();
  }
  const std::vector<CustomPath> paths = ReadCustomPathsFromRegistry(hive);
  // Stops the test before the indexing below could run past the end. The count of 12 also shows
  // that the integer value 99 was left out.
  ASSERT_EQ(paths.size(), 12u);
  EXPECT_EQ(paths[0], (CustomPath{QStringLiteral("/p0"), false}));
  EXPECT_EQ(paths[1], (CustomPath{QStringLiteral("/p1"), true}));
  EXPECT_EQ(paths[2].Path, QStringLiteral("/p10"));
  EXPECT_EQ(paths[3].Path, QStringLiteral("/p11"));
  EXPECT_EQ(paths[4].Path, QStringLiteral("/p2"));

  // A hive file that does not exist gives an empty list.
  EXPECT_TRUE(ReadCustomPathsFromRegistry(tree.Path("missing.reg")).empty());
}

TEST(ReadCustomPaths, PortableFileIsSortedWithoutRegardToCase) {
  testing::TempTree tree;
  const QString ini = QString::fromStdString(tree.Path(kCustomPathsIniName));
  {
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[Other]\r\n0=/nope<!-1->\r\n"
        "[CustomExPath]\r\n0=/srv/b<!-1->\r\n1=/SRV/A<!-0->\r\n2=/srv/c=x<!-1->\r\n");
  }
  // "/nope" must not appear although its name 0 also occurs in the wanted section. Only the first
  // "=" of a line separates name and value, so "/srv/c=x" keeps its own.
  EXPECT_EQ(ReadCustomPathsFromIni(ini),
            (std::vector<CustomPath>{{QStringLiteral("/SRV/A"), false},
                                     {QStringLiteral("/srv/b"), true},
                                     {QStringLiteral("/srv/c=x"), true}}));
  EXPECT_TRUE(ReadCustomPathsFromIni(QString::fromStdString(tree.Path("missing.ini"))).empty());
}

}  // namespace
}  // namespace trawlix
