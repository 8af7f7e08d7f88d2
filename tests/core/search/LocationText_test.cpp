// The predefined locations: drive letters for volumes, which boxes can be
// clicked, the conflict test against the excluded folders and the location
// text, as tables of tick combinations.
#include "core/search/LocationText.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/config/AppSettings.h"

namespace trawlix {
namespace {

using PF = PredefinedFolder;

// Turns ticked drive and folder boxes into a location text and checks the rules around it, using
// fixed paths. TestFolders and kDrives supply the paths, Ticks builds a PredefinedMarks value, and
// BuildLocationText writes the paths, ending each with a semicolon. The tests hold one hierarchy
// from several sides: the system drive covers every folder, and a ticked group covers its
// children. The others cover volume probing, the start folder for browsing and storage in
// TAppSettings.
SpecialFolders TestFolders() {
  SpecialFolderSources s;
  s.Home = QStringLiteral("/home/u");
  s.Desktop = QStringLiteral("/home/u/Desktop");
  s.Documents = QStringLiteral("/home/u/Documents");
  s.Music = QStringLiteral("/home/u/Music");
  s.Videos = QStringLiteral("/home/u/Videos");
  s.Pictures = QStringLiteral("/home/u/Pictures");
  s.ConfigHome = QStringLiteral("/home/u/.config");
  s.DataHome = QStringLiteral("/home/u/.local/share");
  s.CacheHome = QStringLiteral("/home/u/.cache");
  return SpecialFolders(s);
}

// These become D:, E: and F:, after "/" at C:. "/srv/" already ends in a slash and "/boot" does
// not, yet both must reach the location text with exactly one: "/boot/;/srv/;".
const DriveTable kDrives = AssignDriveLetters(
    {QStringLiteral("/boot"), QStringLiteral("/mnt/data"), QStringLiteral("/srv/")});

// Drive letters must be upper case: 'C' gives index 2, but 'c' would give 34, past Z at 25. No
// parent or child rule is applied, so a test can build ticks that disabled boxes would prevent,
// such as C: with MyDocuments.
PredefinedMarks Ticks(std::initializer_list<char> drives, std::initializer_list<PF> folders) {
  PredefinedMarks m;
  for (char d : drives)
    m.Drives[static_cast<std::size_t>(d - 'A')] = true;
  for (PF f : folders)
    m.SetFolder(f, true);
  return m;
}

TEST(AssignDriveLetters, SystemDriveIsRootAndVolumesFollowFromD) {
  EXPECT_TRUE(kDrives[0].isEmpty());
  EXPECT_TRUE(kDrives[1].isEmpty());
  EXPECT_EQ(kDrives[2], QStringLiteral("/"));
  EXPECT_EQ(kDrives[3], QStringLiteral("/boot"));
  EXPECT_EQ(kDrives[4], QStringLiteral("/mnt/data"));
  EXPECT_EQ(kDrives[5], QStringLiteral("/srv/"));
  EXPECT_TRUE(kDrives[6].isEmpty());
  EXPECT_EQ(DriveCaption(0, kDrives), QStringLiteral("A:"));
  EXPECT_EQ(DriveCaption(2, kDrives), QStringLiteral("C: /"));
  EXPECT_EQ(DriveCaption(4, kDrives), QStringLiteral("E: /mnt/data"));

  // More volumes than letters: Z: is the last one that gets a drive.
  QStringList many;
  // D: to Z: are 23 letters, so of these 30 volumes /v00 to /v22 get a drive and the last seven
  // get none.
  for (int i = 0; i < 30; ++i)
    many.append(QStringLiteral("/v%1").arg(i, 2, 10, QLatin1Char('0')));
  const DriveTable full = AssignDriveLetters(many);
  EXPECT_EQ(full[25], QStringLiteral("/v22"));
}

// Drives come first in letter order, then folders in table order, whatever the order of the ticks.
// Coverage follows the groups of boxes and not the paths: a MyDocuments tick absorbs MyMusic
// although /home/u/Music lies beside /home/u/Documents.
TEST(BuildLocationText, TickCombinations) {
  struct Case {
    const char* name;
    PredefinedMarks marks;
    QString expected;
  } cases[] = {
      {"nothing ticked", {}, ""},
      {"system drive alone", Ticks({'C'}, {}), "/;"},
      {"drives in letter order with a final slash", Ticks({'F', 'D', 'C'}, {}), "/;/boot/;/srv/;"},
      {"a drive without a volume adds nothing", Ticks({'A', 'Q'}, {}), ""},
      {"system drive covers every folder", Ticks({'C'}, {PF::MyDocuments, PF::Windows}), "/;"},
      {"drives then a child's paths", Ticks({'D', 'F'}, {PF::MyMusic}),
       "/boot/;/srv/;/home/u/Music/;"},
      {"a ticked group covers its ticked children",
       Ticks({}, {PF::MyDocuments, PF::MyMusic, PF::MyPictures}), "/home/u/Documents/;"},
      {"children in table order", Ticks({}, {PF::MyPictures, PF::MyMusic, PF::MyVideos}),
       "/home/u/Music/;/home/u/Videos/;/home/u/Pictures/;"},
      {"groups in their order",
       Ticks({}, {PF::Windows, PF::ProgramFiles, PF::DocsAndSettings, PF::MyDocuments}),
       "/home/u/Documents/;/home;/opt/;/usr/;"},
      {"application data has three folders", Ticks({}, {PF::ApplicationData}),
       "/home/u/.config/;/home/u/.local/share/;"},
      {"desktop once though two entries name it", Ticks({}, {PF::Desktop}), "/home/u/Desktop/;"},
      {"common files and system32", Ticks({}, {PF::CommonFiles, PF::System32}),
       "/usr/local/;/usr/lib/;"},
  };
  const SpecialFolders folders = TestFolders();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Exclusions are off here, because a conflict would empty the text and hide what the ticks
    // produce.
    EXPECT_EQ(BuildLocationText(c.marks, kDrives, folders, false, {}), c.expected);
  }
}

// xdg-user-dirs marks a folder as disabled by pointing it at the home folder. Taken literally, a
// Music tick would search the whole home, so it counts as having no path, like the Desktop left
// unset here. Other ticks still add theirs.
TEST(BuildLocationText, FoldersWithoutAPathGiveNothing) {
  SpecialFolderSources s;
  s.Home = QStringLiteral("/home/u");
  s.Music = QStringLiteral("/home/u");  // disabled by xdg-user-dirs
  const SpecialFolders folders(s);
  EXPECT_EQ(BuildLocationText(Ticks({}, {PF::MyMusic, PF::Desktop}), kDrives, folders, false, {}),
            QString());
  EXPECT_EQ(BuildLocationText(Ticks({'D'}, {PF::MyMusic}), kDrives, folders, false, {}),
            QStringLiteral("/boot/;"));
}

// A conflict means that a ticked box is itself excluded. C: switches the test off. A child is
// tested only if its group is neither ticked nor excluded: MyMusic with cbMyMus conflicts, but no
// longer once cbMyDoc is set or MyDocuments is ticked.
TEST(SelectionConflictsWithExclusions, TickAndExclusionCombinations) {
  struct Case {
    const char* name;
    PredefinedMarks marks;
    bool exclusionsOn;
    ExclusionMarks exclusions;
    bool conflict;
  } cases[] = {
      {"excluded group ticked", Ticks({}, {PF::ProgramFiles}), true, {.cbProgr = true}, true},
      {"the same with exclusions off",
       Ticks({}, {PF::ProgramFiles}),
       false,
       {.cbProgr = true},
       false},
      {"system drive ticked skips the test",
       Ticks({'C'}, {PF::ProgramFiles}),
       true,
       {.cbProgr = true},
       false},
      {"other drives do not skip it", Ticks({'D'}, {PF::Windows}), true, {.cbWindo = true}, true},
      {"excluded child under a free group",
       Ticks({}, {PF::MyMusic}),
       true,
       {.cbMyMus = true},
       true},
      {"child under an excluded group is not tested",
       Ticks({}, {PF::MyMusic}),
       true,
       {.cbMyDoc = true, .cbMyMus = true},
       false},
      {"child excluded, only its ticked group",
       Ticks({}, {PF::MyDocuments}),
       true,
       {.cbMyMus = true},
       false},
      {"child ticked under a ticked group is not tested",
       Ticks({}, {PF::MyDocuments, PF::MyMusic}),
       true,
       {.cbMyMus = true},
       false},
      {"group excluded, not ticked, child ticked",
       Ticks({}, {PF::System32}),
       true,
       {.cbWindo = true},
       false},
      {"a different child excluded", Ticks({}, {PF::Desktop}), true, {.cbAppli = true}, false},
      {"last child of the last group", Ticks({}, {PF::System32}), true, {.cbSyste = true}, true},
      {"custom paths mark is no predefined folder",
       Ticks({}, {PF::Desktop}),
       true,
       {.cbCusto = true},
       false},
  };
  const SpecialFolders folders = TestFolders();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SelectionConflictsWithExclusions(c.marks, c.exclusionsOn, c.exclusions), c.conflict);
    // A conflict always empties the text; no conflict leaves the folders' paths.
    const QString text = BuildLocationText(c.marks, kDrives, folders, c.exclusionsOn, c.exclusions);
    // This equality needs at least one tick with a path in each case. A case without one would
    // give an empty text without a conflict and fail here.
    EXPECT_EQ(text.isEmpty(), c.conflict);
  }
}

// Disabling runs downwards: a ticked group turns off its own children, while a ticked child leaves
// its group and siblings clickable. Of the drives tested, C: turns off all twelve boxes and D:
// adds nothing.
TEST(EnabledFolderBoxes, SystemDriveAndParentsDisableBoxes) {
  struct Case {
    const char* name;
    PredefinedMarks marks;
    std::initializer_list<PF> disabled;
  } cases[] = {
      {"nothing ticked", {}, {}},
      {"system drive disables all twelve",
       Ticks({'C'}, {}),
       {PF::MyDocuments, PF::MyMusic, PF::MyVideos, PF::MyPictures, PF::DocsAndSettings,
        PF::Desktop, PF::ApplicationData, PF::TemporaryIE, PF::ProgramFiles, PF::CommonFiles,
        PF::Windows, PF::System32}},
      {"my documents disables its three",
       Ticks({}, {PF::MyDocuments}),
       {PF::MyMusic, PF::MyVideos, PF::MyPictures}},
      {"documents and settings disables its three",
       Ticks({'D'}, {PF::DocsAndSettings}),
       {PF::Desktop, PF::ApplicationData, PF::TemporaryIE}},
      {"program files and windows",
       Ticks({}, {PF::ProgramFiles, PF::Windows}),
       {PF::CommonFiles, PF::System32}},
      {"a ticked child disables nothing", Ticks({}, {PF::MyMusic}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<bool, kPredefinedFolderCount> expected;
    // Boxes start as enabled and the listed ones are cleared, so a box that is disabled without
    // being listed fails too. The enum value serves as the index.
    expected.fill(true);
    for (PF f : c.disabled)
      expected[static_cast<std::size_t>(f)] = false;
    EXPECT_EQ(EnabledFolderBoxes(c.marks), expected);
  }
}

TEST(ProbeDriveBoxes, OnlineVolumesDecidesWhetherAnyVolumeIsTouched) {
  int probes = 0;
  const platform::VolumeSizeReader reader = [&probes](const std::string& path) {
    ++probes;
    return path != "/mnt/data";  // an empty card reader
  };
  // With online volumes off, all drive boxes come back disabled, even C:, and the reader is not
  // called.
  const EnabledDrives off = ProbeDriveBoxes(kDrives, false, std::chrono::seconds(30), reader);
  EXPECT_EQ(probes, 0);
  EXPECT_EQ(off, EnabledDrives{});

  const EnabledDrives on = ProbeDriveBoxes(kDrives, true, std::chrono::seconds(30), reader);
  EXPECT_EQ(probes, 4) << "only letters with a volume are probed";
  EnabledDrives expected{};
  expected[2] = expected[3] = expected[5] = true;  // C:, D:, F:
  EXPECT_EQ(on, expected);
  // The root is left out of the volume list although C: is enabled.
  EXPECT_EQ(EnabledVolumes(kDrives, on), (QStringList{"/boot", "/srv/"}));

  // A: has no volume and E: failed its probe, so both lose their ticks while the folder tick
  // stays. With the all-disabled result below, even C: is unticked.
  PredefinedMarks marks = Ticks({'A', 'C', 'E', 'F'}, {PF::Windows});
  UntickDisabledDrives(marks, on);
  EXPECT_EQ(marks, Ticks({'C', 'F'}, {PF::Windows}));
  UntickDisabledDrives(marks, off);
  EXPECT_EQ(marks, Ticks({}, {PF::Windows}));
}

// The part before the first semicolon is taken as it is. A leading semicolon makes it empty; the
// function does not move on to /srv.
TEST(BrowseStartFolder, TheFirstLocation) {
  EXPECT_EQ(BrowseStartFolder(QStringLiteral("/data/x;/srv")), QStringLiteral("/data/x"));
  EXPECT_EQ(BrowseStartFolder(QStringLiteral("/only")), QStringLiteral("/only"));
  EXPECT_EQ(BrowseStartFolder(QStringLiteral(";/srv")), QString());
  EXPECT_EQ(BrowseStartFolder(QString()), QString());
}

TEST(PredefinedMarks, TheNineStoredLettersAndTwelveFoldersRoundTrip) {
  PredefinedMarks all;
  // All letters are ticked, but the settings keep nine of them, so the round trip returns just C
  // to I, S and Z.
  all.Drives.fill(true);
  all.Folders.fill(true);
  TAppSettings settings;
  StorePredefinedMarks(all, settings);
  EXPECT_EQ(PredefinedMarksFromSettings(settings),
            Ticks({'C', 'D', 'E', 'F', 'G', 'H', 'I', 'S', 'Z'},
                  {PF::MyDocuments, PF::MyMusic, PF::MyVideos, PF::MyPictures, PF::DocsAndSettings,
                   PF::Desktop, PF::ApplicationData, PF::TemporaryIE, PF::ProgramFiles,
                   PF::CommonFiles, PF::Windows, PF::System32}));

  // One folder at a time, so that two swapped keys cannot hide each other.
  bool TAppSettings::*keys[] = {
      &TAppSettings::cbMyDoc2, &TAppSettings::cbMyMus2, &TAppSettings::cbMyVid2,
      &TAppSettings::cbMyPic2, &TAppSettings::cbProgr2, &TAppSettings::cbCommo2,
      &TAppSettings::cbDocsA2, &TAppSettings::cbDeskt2, &TAppSettings::cbAppli2,
      &TAppSettings::cbTempo2, &TAppSettings::cbWindo2, &TAppSettings::cbSyste2};
  // Matched with keys by position: entry i must name the folder that entry i of keys stores.
  const PF folders[] = {PF::MyDocuments,     PF::MyMusic,     PF::MyVideos,        PF::MyPictures,
                        PF::ProgramFiles,    PF::CommonFiles, PF::DocsAndSettings, PF::Desktop,
                        PF::ApplicationData, PF::TemporaryIE, PF::Windows,         PF::System32};
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    SCOPED_TRACE(i);
    TAppSettings one;
    // Reading and storing are tested apart, with fresh settings for each, so a key swapped in both
    // directions cannot cancel out. The read check relies on the other drive and folder keys
    // defaulting to false.
    one.*keys[i] = true;
    EXPECT_EQ(PredefinedMarksFromSettings(one), Ticks({}, {folders[i]}));
    TAppSettings back;
    StorePredefinedMarks(Ticks({}, {folders[i]}), back);
    EXPECT_TRUE(back.*keys[i]);
  }
}

}  // namespace
}  // namespace trawlix
