// The command line: what a start's argument does to the location, the
// hand-over text between two starts, and the "auto" start.
#include "core/desktop/StartCommand.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace trawlix {
namespace {

// These tests follow the arguments of a start: ReadStartCommand turns them into an optional
// location and the auto flag, and StartCommandInformation answers the ones that ask only for a
// text. A location without a value means that the argument changes nothing. AbsoluteArguments
// resolves relative paths against the folder they were typed in. ActivationText and
// ActivationArguments form a pair that must join and split at the same carriage return.
TEST(StartCommand, AnArgumentBecomesTheLocation) {
  QTemporaryDir temp;
  const QString folder = temp.path() + QStringLiteral("/Mixed Case");
  // QFile creates no folders, so the folder has to exist before a file in it can be opened for
  // writing.
  QDir().mkpath(folder);
  QFile file(folder + QStringLiteral("/Notes.TXT"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  struct Case {
    const char* name;
    QStringList arguments;
    // Used only when there are no arguments. The rows with an argument hold "/" here, so a
    // location box read by mistake would show up as a wrong location or as one where none is
    // expected.
    QString locationText;
    bool autoStart;
    std::optional<QString> location;
  } cases[] = {
      {"a file gives its folder with a slash", {file.fileName()}, "/", false, folder + "/"},
      {"a folder gives itself, letter case kept", {folder}, "/", false, folder},
      {"a missing path changes nothing", {folder + "/nothing"}, "/", false, std::nullopt},
      {"auto in any case", {"AuTo"}, "/", true, std::nullopt},
      {"no argument reads the location box", {}, folder, false, folder},
      {"only the first argument counts", {folder, "/"}, "/", false, folder},
      {"a relative folder is made absolute", {"."}, "/", false, QDir::currentPath()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StartCommand command = ReadStartCommand(c.arguments, c.locationText);
    EXPECT_EQ(command.AutoStart, c.autoStart);
    EXPECT_EQ(command.Location, c.location);
  }
}

// A relative path means the folder it was typed in, never the one the
// running window (or the next start) happens to be in.
TEST(StartCommand, RelativeArgumentsAreMadeAbsoluteInTheirFolder) {
  // Results are compared as text, so dots must be resolved away: "../A/file.txt" typed in
  // /home/user/B leaves B and gives /home/user/A/file.txt.
  const QString typedIn = QStringLiteral("/home/user/B");
  struct Case {
    const char* name;
    QString argument;
    QString absolute;
  } cases[] = {
      {"a sub-folder", "sub", "/home/user/B/sub"},
      {"the folder itself", ".", "/home/user/B"},
      {"the parent", "../A/file.txt", "/home/user/A/file.txt"},
      {"an absolute path stays", "/data/x", "/data/x"},
      {"auto stays in any case", "AUTO", "AUTO"},
      {"an empty argument stays", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AbsoluteArguments({c.argument}, typedIn), QStringList{c.absolute});
  }
}

TEST(StartCommand, HandOverTextRoundTripsItsArguments) {
  // The last argument is empty on purpose. It shows only as the closing carriage return of the
  // text, and a reader that dropped empty parts would return two arguments instead of three.
  const QStringList arguments = {QStringLiteral("/tmp/a b"), QStringLiteral("ünï"),
                                 QStringLiteral("")};
  const QString text = ActivationText(QStringLiteral("/opt/trawlix/trawlix"), arguments);
  EXPECT_EQ(text, QStringLiteral("/opt/trawlix/trawlix\r/tmp/a b\rünï\r"));
  EXPECT_EQ(ActivationArguments(text), arguments);
  // Without a carriage return the text holds just the program path, which is not an argument.
  EXPECT_TRUE(ActivationArguments(QStringLiteral("/opt/trawlix/trawlix")).isEmpty());
}

TEST(StartCommand, HelpAndVersionOnlyAsTheFirstArgument) {
  struct Case {
    const char* name;
    QStringList arguments;
    const char* startsWith;  // nullptr: an ordinary start
  } const cases[] = {
      {"help", {QStringLiteral("--help")}, "Usage: trawlix "},
      {"short help", {QStringLiteral("-h"), QStringLiteral("/tmp")}, "Usage: trawlix "},
      {"version", {QStringLiteral("--version")}, "trawlix 1.2.3\n"},
      {"a folder first", {QStringLiteral("/tmp"), QStringLiteral("--help")}, nullptr},
      {"no arguments", {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<QString> text =
        StartCommandInformation(c.arguments, QStringLiteral("1.2.3"));
    // An ASSERT, because past it a present text guarantees that startsWith is not null and the
    // prefix check compares with a real prefix.
    ASSERT_EQ(text.has_value(), c.startsWith != nullptr);
    if (text) EXPECT_TRUE(text->startsWith(QString::fromUtf8(c.startsWith))) << text->toStdString();
  }
}

TEST(StartCommand, ALocationOfAutoBecomesTheRoot) {
  EXPECT_EQ(LocationAfterStart(QStringLiteral("auto")), QStringLiteral("/"));
  // Letter case counts here, unlike for the argument in ReadStartCommand: "Auto" stays a location,
  // "auto" becomes the root.
  EXPECT_EQ(LocationAfterStart(QStringLiteral("Auto")), QStringLiteral("Auto"));
  EXPECT_EQ(LocationAfterStart(QStringLiteral("/home")), QStringLiteral("/home"));
}

}  // namespace
}  // namespace trawlix
