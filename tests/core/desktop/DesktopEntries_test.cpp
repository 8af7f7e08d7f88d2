// The entries the program writes for the desktop: the autostart entry and the
// file-manager entries with the hive's class keys, checked with
// desktop-file-validate where it is installed; and the user guide's lookup.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/desktop/DesktopEntry.h"
#include "core/desktop/FileManagerActions.h"
#include "core/desktop/HelpFile.h"
#include "core/desktop/ShellIntegration.h"
#include "platform/RegistryHive.h"

namespace trawlix {
namespace {

// A file that cannot be opened reads as an empty string, just like an empty file, so the tests
// check existence separately where the difference counts.
QString ReadText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Empty when the file validates (or the validator is missing), else its output.
QString ValidatorComplaints(const QString& path) {
  // An empty result means the tool is not on the PATH. The function then returns an empty string,
  // so the caller's check passes without it.
  const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  if (validator.isEmpty()) return {};
  QProcess process;
  process.start(validator, {path});
  // The wait is capped at 30 seconds, so a validator that hangs cannot stall the test run for
  // good.
  process.waitForFinished(30000);
  if (process.exitCode() == 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

TEST(DesktopEntry, ExecArgumentsAreQuotedAsTheFormatSays) {
  // Each pair is the raw argument and the text expected after Exec=. In the third, /a$b/t becomes
  // "/a\\$b/t" in the file: one backslash quotes the dollar sign and the second escapes the first.
  // A percent sign starts a field code in this format, so it is doubled, which needs no quotes. An
  // empty argument must become a pair of quotes, or it would vanish from the command line.
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/trawlix/trawlix", "/opt/trawlix/trawlix"},
      {"/home/me/My Tools/trawlix", "\"/home/me/My Tools/trawlix\""},
      // Inside quotes " ` $ \ get a backslash, which the string escape doubles.
      {"/a$b/t", "\"/a\\\\$b/t\""},
      {"/100%/t", "/100%%/t"},
      {"", "\"\""},
  };
  for (const auto& [argument, quoted] : cases) {
    SCOPED_TRACE(argument);
    EXPECT_EQ(DesktopExecArgument(QString::fromUtf8(argument)), QString::fromUtf8(quoted));
  }
}

TEST(DesktopEntry, AutostartEntryFollowsTheOption) {
  QTemporaryDir home;
  // The space in the folder name forces quotes in Exec, while Path takes the same folder without
  // them. The program itself is never created, so writing the entry must not depend on it.
  const QString program = home.path() + QStringLiteral("/My Programs/trawlix");
  const QString path = AutostartEntryPath(home.path());

  SyncAutostart(true, program, home.path());
  ASSERT_TRUE(QFileInfo::exists(path));
  const QString text = ReadText(path);
  // The word auto stands outside the quotes because it is an argument of its own, and the line
  // break shows that nothing follows it.
  EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"") + program + QStringLiteral("\" auto\n")));
  EXPECT_TRUE(
      text.contains(QStringLiteral("Path=") + home.path() + QStringLiteral("/My Programs")));
  EXPECT_EQ(ValidatorComplaints(path), QString());

  // A moved program rewrites the entry; the option off removes it.
  SyncAutostart(true, home.path() + QStringLiteral("/elsewhere/trawlix"), home.path());
  // This path has no space, so the match also shows that no closing quote comes between the
  // program and its argument.
  EXPECT_TRUE(ReadText(path).contains(QStringLiteral("/elsewhere/trawlix auto")));
  // The path passed here is the first one, not the one now in the entry: removal must not depend
  // on which program the entry names.
  SyncAutostart(false, program, home.path());
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ShellIntegration, WritesAndRemovesTheClassKeysAndTheActions) {
  QTemporaryDir home;
  ShellIntegrationPlace place;
  place.HivePath = (home.path() + QStringLiteral("/registry.reg")).toStdString();
  place.DataHome = home.path() + QStringLiteral("/data");
  place.ConfigHome = home.path() + QStringLiteral("/config");
  // The folder ends with a slash because the program name is appended to it directly when the
  // expected command is built below.
  place.ProgramFolder = home.path() + QStringLiteral("/Tools/");
  const QString menu = QStringLiteral("Search... (with Trawlix)");
  // A key of another program under the same class survives both steps.
  {
    // The inner block ends this registry object's life before ApplyShellIntegration works on the
    // same hive file.
    platform::TRegistry registry(place.HivePath);
    registry.RootKey = platform::RegistryRoot::ClassesRoot;
    ASSERT_TRUE(registry.OpenKey("Directory\\shell\\Other", true));
    registry.WriteString("", "other");
  }

  ApplyShellIntegration(true, menu, place);
  {
    platform::TRegistry registry(place.HivePath);
    registry.RootKey = platform::RegistryRoot::ClassesRoot;
    // The program and %1 are quoted separately, so a space in either path does not split the
    // command.
    const std::string command =
        "\"" + (place.ProgramFolder + "trawlix").toStdString() + "\" \"%1\"";
    for (const char* type : {"Directory", "Drive"}) {
      SCOPED_TRACE(type);
      const std::string verb = std::string(type) + "\\shell\\Trawlix";
      // Both keys are spelled out from the class root, even when another key is already open on
      // this object, and the opens are expected to succeed that way.
      ASSERT_TRUE(registry.OpenKeyReadOnly(verb));
      EXPECT_EQ(registry.ReadString(""), menu.toStdString());
      ASSERT_TRUE(registry.OpenKeyReadOnly(verb + "\\Command"));
      EXPECT_EQ(registry.ReadString(""), command);
    }
  }
  // The folder entry is file-manager actions only: never an application
  // entry, which would make the program a handler of every folder.
  EXPECT_FALSE(QFileInfo::exists(place.DataHome + QStringLiteral("/applications")));
  const QString dolphin = DolphinKde6ActionPath(place.DataHome);
  ASSERT_TRUE(QFileInfo::exists(dolphin));
  EXPECT_TRUE(QFileInfo(dolphin).isExecutable());
  EXPECT_TRUE(ReadText(dolphin).contains(QStringLiteral("Name=") + menu));

  ApplyShellIntegration(false, menu, place);
  // This object is created after the removal, so it does not carry over a key opened while the
  // entries were still there.
  platform::TRegistry registry(place.HivePath);
  registry.RootKey = platform::RegistryRoot::ClassesRoot;
  EXPECT_FALSE(registry.KeyExists("Directory\\shell\\Trawlix"));
  EXPECT_FALSE(registry.KeyExists("Drive\\shell\\Trawlix"));
  // Removal may take out the program's own verb key only, not the shell key above it, which other
  // programs share.
  EXPECT_TRUE(registry.KeyExists("Directory\\shell\\Other"));
  EXPECT_FALSE(QFileInfo::exists(dolphin));
}

// An earlier version's application entry for folders goes at either setting.
TEST(ShellIntegration, RemovesTheOldFolderApplicationEntry) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    QTemporaryDir home;
    ShellIntegrationPlace place;
    place.HivePath = (home.path() + QStringLiteral("/registry.reg")).toStdString();
    place.DataHome = home.path() + QStringLiteral("/data");
    place.ConfigHome = home.path() + QStringLiteral("/config");
    place.ProgramFolder = home.path() + QStringLiteral("/bin/");
    const QString old =
        place.DataHome + QStringLiteral("/applications/") + QLatin1String(kOldFolderEntryName);
    // The applications folder does not exist yet, so this write has to create it. It is asserted
    // because the check for absence below would prove nothing if the file had never been there.
    ASSERT_TRUE(
        WriteDesktopFile(old, QStringLiteral("[Desktop Entry]\nMimeType=inode/directory;\n")));
    ApplyShellIntegration(on, QStringLiteral("Search"), place);
    EXPECT_FALSE(QFileInfo::exists(old));
  }
}

TEST(HelpFile, TheLanguagesGuideThenTheEnglishOneThenNone) {
  QTemporaryDir help;
  const QString folder = help.path() + QLatin1Char('/');
  // A failed ASSERT inside the lambda leaves only the lambda, so the test itself carries on. The
  // guide is created empty, since the lookup is expected to go by the file's presence, not its
  // content.
  const auto make = [&](const char* language) {
    QDir().mkpath(folder + QLatin1String(language));
    QFile file(folder + QLatin1String(language) + QStringLiteral("/Trawlix.html"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  };
  QDir().mkpath(folder + QStringLiteral("Deutsch"));  // a language folder without a guide
  EXPECT_EQ(HelpFilePath(folder, QStringLiteral("Deutsch")), std::nullopt);
  make("English");
  // The Deutsch folder exists throughout, so it is the missing guide file, not a missing folder,
  // that leads to the English one.
  EXPECT_EQ(HelpFilePath(folder, QStringLiteral("Deutsch")),
            folder + QStringLiteral("English/Trawlix.html"));
  make("Italiano");
  // The English guide is still in place, which shows that the language's own guide comes first.
  EXPECT_EQ(HelpFilePath(folder, QStringLiteral("Italiano")),
            folder + QStringLiteral("Italiano/Trawlix.html"));
}

}  // namespace
}  // namespace trawlix
