/*
 * Checks the way from the text of a desktop entry to a running program: reading the main group,
 * splitting the Exec line, filling in the field codes and starting the result. The first tests
 * work on literal text, where refused input gives an empty optional; the launch test runs a real
 * script that records what it was given. File paths travel as std::string bytes, because a name
 * such as "caf\xe9" is not valid UTF-8 and must still reach the program unchanged.
 */
#include "core/actions/DesktopEntry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/actions/ActionFixtures.h"
#include "platform/TempTree.h"

namespace trawlix {
namespace {

using testing::ReadWholeFile;
using testing::TempTree;

TEST(DesktopEntry, ReadsTheMainGroupWithLocalisedNameAndEscapes) {
  const QByteArray text =
      "# comment\n"
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Text Editor\n"
      "Name[de]=Texteditor\n"
      "Name[de_AT]=Texteditor AT\n"
      "Exec=edit\\s--new %F\n"
      "Icon=accessories-text-editor\n"
      "MimeType=text/plain;text/x-c;\n"
      "Terminal=true\n"
      "[Desktop Action new-window]\n"
      "Name=New Window\n"
      "Exec=other\n";
  const auto german = ParseDesktopEntry(text, QStringLiteral("de_DE"));
  ASSERT_TRUE(german);
  // There is no Name[de_DE], so the lookup falls back to Name[de]; fr_FR finds neither and gets
  // the plain Name. The action group further down has its own Name and Exec, which must not
  // replace these.
  EXPECT_EQ(german->Name, QStringLiteral("Texteditor"));
  // The \s in the value stands for a space, so it is decoded before the Exec line is split into
  // arguments.
  EXPECT_EQ(german->Exec, QStringLiteral("edit --new %F"));
  EXPECT_EQ(german->MimeTypes, QStringList({"text/plain", "text/x-c"}));
  EXPECT_TRUE(german->Terminal);
  EXPECT_EQ(ParseDesktopEntry(text, QStringLiteral("de_AT"))->Name,
            QStringLiteral("Texteditor AT"));
  EXPECT_EQ(ParseDesktopEntry(text, QStringLiteral("fr_FR"))->Name, QStringLiteral("Text Editor"));
}

TEST(DesktopEntry, WhatIsNoApplicationIsRefused) {
  struct Case {
    const char* name;
    QByteArray text;
  } cases[] = {
      {"link", "[Desktop Entry]\nType=Link\nName=x\nURL=http://127.0.0.1/\n"},
      {"no exec", "[Desktop Entry]\nType=Application\nName=x\n"},
      {"exec in another group", "[Other]\nExec=x\n[Desktop Entry]\nType=Application\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the third case an Exec key exists, but in another group, so the main group still counts
    // as having none.
    EXPECT_FALSE(ParseDesktopEntry(c.text));
  }
}

TEST(DesktopEntry, ExecLinesSplitWithTheirQuotingRules) {
  struct Case {
    const char* name;
    QString exec;
    std::optional<QStringList> arguments;
  } cases[] = {
      {"plain", "app -x %f", QStringList{"app", "-x", "%f"}},
      {"quoted space", "\"/opt/my app/run\" %U", QStringList{"/opt/my app/run", "%U"}},
      {"escapes in quotes", "sh -c \"echo \\\"\\$HOME\\\" \\\\\"",
       QStringList{"sh", "-c", "echo \"$HOME\" \\"}},
      {"runs of blanks", "  a   b ", QStringList{"a", "b"}},
      {"open quote", "app \"unfinished", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitExecLine(c.exec), c.arguments);
  }
}

TEST(DesktopEntry, FieldCodesBecomeSeparateArgumentsFromRawBytes) {
  using Lines = std::vector<std::vector<std::string>>;
  // A space, a byte that is not UTF-8 and a semicolon: splitting after the names are filled in, or
  // a detour through text decoding, would change the arguments.
  const std::vector<std::string> files{"/d/a b.txt", "/d/caf\xe9;rm -rf"};
  DesktopEntry entry;
  entry.Name = QStringLiteral("Viewer");
  entry.Icon = QStringLiteral("viewer-icon");
  entry.FilePath = QStringLiteral("/usr/share/applications/viewer.desktop");
  struct Case {
    const char* name;
    QString exec;
    std::optional<Lines> lines;
  } cases[] = {
      {"list of files", "view %F", Lines{{"view", "/d/a b.txt", "/d/caf\xe9;rm -rf"}}},
      {"one per file", "view --file=%f",
       Lines{{"view", "--file=/d/a b.txt"}, {"view", "--file=/d/caf\xe9;rm -rf"}}},
      {"urls", "view %U", Lines{{"view", "file:///d/a%20b.txt", "file:///d/caf%E9%3Brm%20-rf"}}},
      {"one url per file", "view %u",
       Lines{{"view", "file:///d/a%20b.txt"}, {"view", "file:///d/caf%E9%3Brm%20-rf"}}},
      {"icon, caption, location, percent", "view %i --title=%c %k 100%% %F",
       Lines{{"view", "--icon", "viewer-icon", "--title=Viewer",
              "/usr/share/applications/viewer.desktop", "100%", "/d/a b.txt",
              "/d/caf\xe9;rm -rf"}}},
      {"deprecated codes removed", "view %d%m %F",
       Lines{{"view", "/d/a b.txt", "/d/caf\xe9;rm -rf"}}},
      {"no file code runs once without files", "view --new", Lines{{"view", "--new"}}},
      {"malformed", "\"view %F", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entry.Exec = c.exec;
    // %F and %U put all files into one command line, %f and %u give one line per file. URLs encode
    // the raw bytes, so the space becomes %20 and byte E9 becomes %E9. %i grows into two
    // arguments, while an argument made up of removed codes, such as %d%m, disappears.
    EXPECT_EQ(ExecCommandLines(entry, files), c.lines);
  }
}

TEST(DesktopEntry, LaunchRunsTheProgramWithTheFilesAsArgumentsAndNoShell) {
  TempTree tree;
  const std::string out = tree.Path("out");
  // A program that writes its arguments, one per line, proves no shell split them.
  tree.File("record",
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OUT.tmp\"\n"
            "pwd >> \"$OUT.tmp\"\nmv \"$OUT.tmp\" \"$OUT\"\n");
  ::chmod(tree.Path("record").c_str(), 0755);
  ::setenv("OUT", out.c_str(), 1);
  DesktopEntry entry;
  // The path goes into the Exec line without quotes, so the temporary folder's path must hold no
  // blanks.
  entry.Exec = QString::fromStdString(tree.Path("record")) + QStringLiteral(" %F");
  entry.WorkingFolder = QString::fromStdString(tree.Root());
  // A shell would run the touch command in the working folder, which is the tree's root, where the
  // last check looks for "pwned".
  const std::vector<std::string> files{"/x/$(touch pwned) b", "/y/caf\xe9"};
  ASSERT_TRUE(LaunchDesktopEntry(entry, files));
  // The program runs detached; wait for the file it renames into place.
  for (int i = 0; i < 500 && !testing::IsThere(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The last line comes from pwd and proves the working folder. Root ends in a slash that pwd does
  // not print, so one character is cut off.
  EXPECT_EQ(ReadWholeFile(out), "/x/$(touch pwned) b\n/y/caf\xe9\n" +
                                    tree.Root().substr(0, tree.Root().size() - 1) + "\n");
  EXPECT_FALSE(testing::IsThere(tree.Path("pwned")));
  ::unsetenv("OUT");
}

TEST(DesktopEntry, AProgramThatCannotStartIsReported) {
  DesktopEntry entry;
  entry.Exec = QStringLiteral("trawlix-no-such-program-here %F");
  EXPECT_FALSE(LaunchDesktopEntry(entry, {"/tmp/x"}));
  // A working folder that does not exist must be reported to the caller like a missing program,
  // even though the program would run detached.
  EXPECT_FALSE(SpawnDetached({"/bin/true"}, "/nonexistent/trawlix-folder"));
  EXPECT_TRUE(SpawnDetached({"true"}, ""));
  EXPECT_FALSE(FindProgram("sh").empty());
}

}  // namespace
}  // namespace trawlix
