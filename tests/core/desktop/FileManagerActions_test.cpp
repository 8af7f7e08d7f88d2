// The file managers' folder actions: each file written and removed again, the
// Nautilus script run for real, Thunar's shared file merged without losing
// the user's own actions, and xdg-mime's default for folders left alone.
#include "core/desktop/FileManagerActions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/desktop/DesktopEntry.h"
#include "core/desktop/ShellIntegration.h"
#include "core/desktop/ThunarActions.h"

namespace trawlix {
namespace {

// The Nautilus script takes this text as its file name unchanged, so it must remain valid as one:
// a slash in it would break the paths built below.
const QString kMenu = QStringLiteral("Search... (with Trawlix)");

// A file that cannot be opened reads as empty, so a check that some text is absent also passes
// when the file is gone.
QString ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The parent folders are made first because QFile does not create them. Old content is replaced,
// and an empty text counts as success, since write returns -1 only on an error.
bool WriteAll(const QString& path, const QString& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// A scratch home for one test. The member dir removes its folder when it is destroyed, so paths
// taken from place are good only while the object lives.
struct ActionHome {
  QTemporaryDir dir;
  FileManagerActionPlace place;
  ActionHome() {
    place.DataHome = dir.path() + QStringLiteral("/data");
    place.ConfigHome = dir.path() + QStringLiteral("/config");
    // The space and the apostrophe are there to test quoting: an apostrophe would end a
    // single-quoted shell string early if it were copied in unescaped.
    place.ProgramPath = dir.path() + QStringLiteral("/My Tools/it's/trawlix");
  }
};

TEST(FileManagerActions, EachFileManagerGetsItsActionAndLosesItAgain) {
  ActionHome home;
  const FileManagerActionPlace& place = home.place;
  // The returned list names the files that could not be handled, as the damaged Thunar file below
  // shows, so an empty list means success.
  EXPECT_TRUE(ApplyFileManagerActions(true, kMenu, place).isEmpty());
  // The paths are worked out once and serve both halves of the test: the files must appear there
  // when the option is on and be cleared when it is off.
  struct Expected {
    const char* name;
    QString path;
    bool executable;
  } const files[] = {
      {"Dolphin, KDE 5", DolphinKde5ActionPath(place.DataHome), true},
      {"Dolphin, KDE 6", DolphinKde6ActionPath(place.DataHome), true},
      {"Nemo", NemoActionPath(place.DataHome), false},
      {"Nautilus", NautilusScriptsFolder(place.DataHome) + kMenu, true},
      {"Thunar", ThunarActionsPath(place.ConfigHome), false},
  };
  for (const Expected& file : files) {
    SCOPED_TRACE(file.name);
    ASSERT_TRUE(QFileInfo::exists(file.path));
    // The comparison works in both directions: the Nemo and Thunar files are data and must not be
    // executable, while the other three must be.
    EXPECT_EQ(QFileInfo(file.path).isExecutable(), file.executable);
    const QString text = ReadAll(file.path);
    // Only this part of the program path is looked for, because the apostrophe further on may be
    // escaped differently in each format.
    EXPECT_TRUE(text.contains(QStringLiteral("My Tools"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("MimeType=x-"))) << "no MIME type of its own";
  }
  // Index 2 is the Nemo row, so this line depends on the order of the table above.
  EXPECT_TRUE(ReadAll(files[2].path).contains(QStringLiteral("Extensions=dir;")));

  EXPECT_TRUE(ApplyFileManagerActions(false, kMenu, place).isEmpty());
  for (const Expected& file : files) {
    SCOPED_TRACE(file.name);
    // The file is shared with the user's own actions, so only the program's action has to go and
    // the file may remain. The string_view makes this a comparison of text rather than of
    // pointers.
    if (std::string_view(file.name) == "Thunar") {
      EXPECT_FALSE(ReadAll(file.path).contains(QLatin1String(kThunarActionId)));
    } else {
      EXPECT_FALSE(QFileInfo::exists(file.path));
    }
  }
}

TEST(FileManagerActions, TheNautilusScriptStartsTheProgramWithTheFolder) {
  ActionHome home;
  // The program stands in as a script that notes the folder it was given.
  const QString noted = home.dir.path() + QStringLiteral("/noted");
  ASSERT_TRUE(WriteDesktopFile(home.place.ProgramPath,
                               QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(noted),
                               true));
  ASSERT_TRUE(ApplyFileManagerActions(true, kMenu, home.place).isEmpty());
  const QString shown = home.dir.path() + QStringLiteral("/shown folder");
  ASSERT_TRUE(QDir().mkpath(shown + QStringLiteral("/sub dir")));
  // A relative name is completed with the working folder, no argument yields that folder followed
  // by "/.", and an absolute path passes through unchanged. The spaces in the folder names would
  // split the argument if the script left out its quotes.
  struct Case {
    const char* name;
    QStringList arguments;
    QString expected;
  } const cases[] = {
      {"a selected folder", {QStringLiteral("sub dir")}, shown + QStringLiteral("/sub dir")},
      {"nothing selected", {}, shown + QStringLiteral("/.")},
      {"an absolute path", {home.dir.path()}, home.dir.path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a script that started nothing would still pass on the note left by the case
    // before.
    QFile::remove(noted);
    QProcess script;
    // Nautilus runs its scripts in the folder being shown and passes the selected names relative
    // to it, which this imitates.
    script.setWorkingDirectory(shown);
    script.start(NautilusScriptsFolder(home.place.DataHome) + kMenu, c.arguments);
    // The note is read as soon as the script ends, so the script must not end before the program
    // it started has written it.
    ASSERT_TRUE(script.waitForFinished(30000));
    EXPECT_EQ(script.exitCode(), 0);
    EXPECT_EQ(ReadAll(noted), c.expected);
  }
}

TEST(FileManagerActions, AScriptOfAnEarlierMenuTextIsReplacedAndOthersStay) {
  ActionHome home;
  const QString scripts = NautilusScriptsFolder(home.place.DataHome);
  // Another menu text means another file name, so the later call cannot simply overwrite this
  // script; it has to find and remove it.
  ASSERT_TRUE(ApplyFileManagerActions(true, QStringLiteral("Suchen... (mit Trawlix)"), home.place)
                  .isEmpty());
  ASSERT_TRUE(WriteAll(scripts + QStringLiteral("My own script"), QStringLiteral("#!/bin/sh\n")));
  ASSERT_TRUE(ApplyFileManagerActions(true, kMenu, home.place).isEmpty());
  // The whole list is compared, so a leftover script under the German name would show up. Sorted
  // by name, "My own script" comes before "Search...".
  EXPECT_EQ(QDir(scripts).entryList(QDir::Files, QDir::Name),
            QStringList({QStringLiteral("My own script"), kMenu}));
  EXPECT_EQ(ApplyFileManagerActions(false, kMenu, home.place), QStringList());
  EXPECT_EQ(QDir(scripts).entryList(QDir::Files), QStringList({QStringLiteral("My own script")}));
}

// The tabs, the escaped ampersand, the empty elements and the second action on a single line are
// details that parsing and rewriting the XML could change. Comparing against this text therefore
// shows whether the merge leaves foreign parts untouched.
const QString kUsersActions = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<actions>\n"
    "<action>\n"
    "\t<icon>utilities-terminal</icon>\n"
    "\t<name>Open Terminal Here</name>\n"
    "\t<unique-id>1-1</unique-id>\n"
    "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
    "\t<description>Example &amp; more</description>\n"
    "\t<patterns>*</patterns>\n"
    "\t<startup-notify/>\n"
    "\t<directories/>\n"
    "</action>\n"
    "<action><name>Two</name><unique-id>2-2</unique-id><command>true</command></action>\n"
    "</actions>\n");

TEST(ThunarActions, TheUsersActionsSurviveByteForByte) {
  ThunarAction own;
  own.UniqueId = QLatin1String(kThunarActionId);
  own.Name = QStringLiteral("Search <&> here");
  own.Command = QStringLiteral("'/usr/bin/trawlix' %f");
  own.Icon = QStringLiteral("trawlix");

  const std::optional<QString> added = MergeThunarAction(kUsersActions, own, true);
  ASSERT_TRUE(added);
  // Everything before the closing tag is unchanged, so the new action must have been inserted
  // right in front of that tag.
  EXPECT_TRUE(
      added->startsWith(kUsersActions.left(kUsersActions.indexOf(QStringLiteral("</actions>")))));
  EXPECT_TRUE(added->contains(QStringLiteral("<name>Search &lt;&amp;&gt; here</name>")));
  EXPECT_EQ(added->count(QLatin1String(kThunarActionId)), 1);
  // Turned on twice: still one action of ours.
  const std::optional<QString> again = MergeThunarAction(*added, own, true);
  ASSERT_TRUE(again) << added->toStdString();
  // The action is recognised by its unique id and replaced, not appended, so a second merge gives
  // the same text.
  EXPECT_EQ(*again, *added);
  const std::optional<QString> removed = MergeThunarAction(*again, own, false);
  ASSERT_TRUE(removed);
  // Any line break or indentation added along with the action has to go with it, or the texts
  // would differ.
  EXPECT_EQ(*removed, kUsersActions);

  // A missing file is created with ours alone; off, nothing is made.
  const std::optional<QString> fresh = MergeThunarAction(QString(), own, true);
  ASSERT_TRUE(fresh);
  // The search text ends in ">", so it does not match the enclosing <actions> tag, which may
  // remain.
  EXPECT_EQ(MergeThunarAction(*fresh, own, false)->count(QStringLiteral("<action>")), 0);
  // The result here is an empty text, not nullopt, which stands for a file that could not be
  // merged.
  EXPECT_EQ(MergeThunarAction(QString(), own, false), QString());
}

TEST(ThunarActions, ADamagedFileIsLeftAlone) {
  ThunarAction own;
  own.UniqueId = QLatin1String(kThunarActionId);
  // One text is cut off, one is well-formed but has the wrong root element, and one is no XML at
  // all.
  const QString damaged[] = {
      QStringLiteral("<actions><action><name>cut off"),
      QStringLiteral("<other><action/></other>"),
      QStringLiteral("not xml at all"),
  };
  for (const QString& text : damaged) {
    SCOPED_TRACE(text.toStdString());
    // This tests the optional itself: the merge must give no result at all, since an empty text
    // would be a result that could be written over the user's file.
    EXPECT_FALSE(MergeThunarAction(text, own, true));
    EXPECT_FALSE(MergeThunarAction(text, own, false));
  }
  ActionHome home;
  const QString path = ThunarActionsPath(home.place.ConfigHome);
  ASSERT_TRUE(WriteAll(path, damaged[0]));
  // Only the Thunar path is reported, so one damaged file does not count as a failure of the other
  // file managers' actions.
  EXPECT_EQ(ApplyFileManagerActions(true, kMenu, home.place), QStringList({path}));
  EXPECT_EQ(ReadAll(path), damaged[0]);
}

// What xdg-mime answers for folders, with the XDG folders of a scratch home.
QString FolderHandler(const QString& home) {
  // The environment starts out empty instead of copying the caller's, so the desktop session and
  // the real home cannot influence the answer. The system folders point into the scratch home as
  // well, which keeps installed applications out.
  QProcessEnvironment env;
  env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
  env.insert(QStringLiteral("XDG_DATA_DIRS"), home + QStringLiteral("/system"));
  env.insert(QStringLiteral("XDG_CONFIG_DIRS"), home + QStringLiteral("/system"));
  QProcess query;
  query.setProcessEnvironment(env);
  query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                           QStringLiteral("inode/directory")});
  query.waitForFinished(30000);
  // Trimming removes the line break after the name. An empty string means that no handler was
  // reported.
  return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

TEST(FileManagerActions, TheFolderHandlerIsNotChanged) {
  if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
    GTEST_SKIP() << "xdg-mime is not installed";
  QTemporaryDir home;
  ShellIntegrationPlace place;
  place.HivePath = (home.path() + QStringLiteral("/registry.reg")).toStdString();
  place.DataHome = home.path() + QStringLiteral("/data");
  place.ConfigHome = home.path() + QStringLiteral("/config");
  place.ProgramFolder = home.path() + QStringLiteral("/bin/");
  // A file manager the user chose stays the handler; with none chosen there
  // stays none.
  for (const bool chosen : {false, true}) {
    SCOPED_TRACE(chosen);
    if (chosen) {
      ASSERT_TRUE(WriteAll(home.path() + QStringLiteral("/config/mimeapps.list"),
                           QStringLiteral("[Default Applications]\n"
                                          "inode/directory=org.example.Files.desktop\n")));
    }
    // The answer is taken after the user's choice is written and before the program touches
    // anything, so it is the reference for both the on and the off step.
    const QString before = FolderHandler(home.path());
    ApplyShellIntegration(true, kMenu, place);
    // The autostart entry is also a desktop file, so it is switched along with the folder actions
    // to show that it does not affect the handler either.
    SyncAutostart(true, place.ProgramFolder + QStringLiteral("trawlix"), place.ConfigHome);
    EXPECT_EQ(FolderHandler(home.path()), before);
    ApplyShellIntegration(false, kMenu, place);
    SyncAutostart(false, place.ProgramFolder + QStringLiteral("trawlix"), place.ConfigHome);
    EXPECT_EQ(FolderHandler(home.path()), before);
  }
}

}  // namespace
}  // namespace trawlix
