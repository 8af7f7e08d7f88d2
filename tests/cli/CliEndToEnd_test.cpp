// trawlix-cli as a program: on a small generated tree it must print the same
// set of paths that GNU find and grep print for the equivalent query, plain
// and threaded, and keep its exit statuses, summary line and pipe behaviour.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "formats/FormatsFixtures.h"

namespace {

using namespace trawlix::clitest;

// Replaces "{R}" with the tree's root folder in every argument.
Args WithRoot(Args args, const std::string& root) {
  // The search starts again after each replacement until no placeholder is left, so an argument
  // may hold several. The root itself must not contain "{R}", or the loop would never end.
  for (std::string& arg : args) {
    for (std::size_t at; (at = arg.find("{R}")) != std::string::npos;)
      arg.replace(at, 3, root);
  }
  return args;
}

// Each test gets its own empty root folder and fills it with MakeTree, MakeWideTree or files of
// its own. Cli runs the program with the given arguments, and the free function ExpectSameAsOracle
// receives it as a callback, because it stands outside the fixture.
class CliEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(CliPath()))
        << "no trawlix-cli at '" << CliPath() << "'; set TRAWLIX_BINARY_DIR to the build folder";
    // find, grep and the program all read local time through TZ.
    setenv("TZ", "UTC", 1);
    tzset();
    std::string pattern = (fs::temp_directory_path() / "trawlix-cli-XXXXXX").string();
    // The name is made in place in pattern. A failed assertion here leaves root_ empty, which
    // TearDown relies on to know that there is nothing to remove.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = fs::canonical(pattern).string();
  }

  void TearDown() override {
    if (root_.empty()) return;
    std::error_code ignored;
    // Removing entries needs write and search permission on the folder that holds them. Only the
    // root is repaired here, so a test that locks a subfolder has to unlock it itself.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
  }

  // Names, sizes, contents and times that tell the options apart; no links,
  // FIFOs or underscores next to a phrase, where find and grep differ from
  // the engine on purpose.
  void MakeTree() {
    const fs::path r = root_;
    WriteFile(r / "a.txt", "hello Needle world\n");
    // The upper-case extension makes a mask such as *.txt depend on ignoring case.
    WriteFile(r / "b.TXT", "needles everywhere\n");
    WriteFile(r / "c.log", "nothing here\n");
    WriteFile(r / ".hidden.txt", "NEEDLE\n");
    WriteFile(r / "odd name.txt", "a needle in a name with a blank\n");
    // The two bytes of this name are not valid UTF-8, so the path must be printed byte for byte to
    // equal the line find prints.
    WriteFile(r / "\xff\xfe.txt", "needle behind a name that is not UTF-8\n");
    // The literal is split after \x7f because the E that follows would otherwise be read as
    // another hex digit. The length is given since the text holds zero bytes: ten characters are
    // written out and the eleventh is the literal's own terminator.
    WriteFile(r / "prog", std::string("\x7f"
                                      "ELF\x02\x01\x01\0\0\0",
                                      11) +
                              "rest");
    // This is "a needle!" in UTF-16, low byte first: 9 characters of 2 bytes give 18. The zero
    // bytes between the letters hide it from a plain search for needle, so only the Unicode search
    // reports it.
    WriteFile(r / "wide.txt", std::string("a\0 \0n\0e\0e\0d\0l\0e\0!\0", 18));
    WriteFile(r / "ro.txt", "read only\n");
    // The owner and group may read and nobody may write, which is what the read-only case and
    // find's "! -perm /222" both select.
    fs::permissions(r / "ro.txt", fs::perms::owner_read | fs::perms::group_read);
    // With e.bin at exactly 1024 bytes, the sizes 1023, 1024 and 1025 lie on both sides of the
    // limit and on it, so an off-by-one in a size test shows.
    WriteFile(r / "s1023.dat", std::string(1023, 's'));
    WriteFile(r / "s1025.dat", std::string(1025, 's'));
    // The phrase is here but not as a whole word, so this file separates --whole-word from a plain
    // content search.
    WriteFile(r / "sub1" / "d.txt", "xneedle\n");
    // 500 zero bytes, the 6 letters and 518 more zero bytes make 1024. The phrase sits deep in
    // binary data, where a reader that stopped at the first zero byte would miss it.
    WriteFile(r / "sub1" / "e.bin",
              std::string(500, '\0') + "needle" + std::string(1024 - 506, '\0'));
    WriteFile(r / "sub1" / "deep" / "f.txt", "the needle.\n");
    WriteFile(r / "sub1" / "deep" / "g.dat", std::string(4096, 'x'));
    // Matches ne?dle only when the question mark is a wildcard, as no file contains that text
    // literally.
    WriteFile(r / "sub1" / "deep" / "deeper" / "h.txt", "ne-dle neXdle\n");
    WriteFile(r / "sub1" / "deep" / "deeper" / "i.TXT", "nothing\n");
    WriteFile(r / "sub2" / "i.cpp", "int needle = 1;\n");
    WriteFile(r / "sub2" / "j.h", "NEEDLE\n");
    WriteFile(r / "sub2" / "k.H", "Needle\n");
    // The name begins with sub1, so excluding the prefix {R}/sub1 must drop this folder as well.
    WriteFile(r / "sub10" / "k.txt", "needle\n");
    WriteFile(r / ".hiddendir" / "x.txt", "needle\n");
    fs::create_directories(r / "empty");
    // Files without a set time carry the time of the test run. The two files of 1 June 2021, at
    // 12:00 and 14:00, lie on either side of the 13:00 limit used in the date cases.
    SetModified(r / "sub1" / "deep" / "deeper" / "h.txt", 2020, 5, 5, 12, 0);
    SetModified(r / "sub2" / "i.cpp", 2021, 6, 1, 12, 0);
    SetModified(r / "sub2" / "j.h", 2021, 6, 1, 14, 0);
    SetModified(r / "a.txt", 2022, 3, 3, 12, 0);
  }

  ProcessResult Cli(Args args) {
    args.insert(args.begin(), CliPath());
    return RunProgram(args);
  }

  std::string root_;
};

// One query written twice, once for the program and once for the outside tool. ExpectSameAsOracle
// fills in the root on both sides.
struct OracleCase {
  const char* name;
  Args cli;     // options and folders for trawlix-cli; "{R}" is the tree
  Args oracle;  // the equivalent find or grep command line
};

// Runs each case plain and threaded: both must print exactly the oracle's set
// of paths, and the two runs the same lines in the same order.
void ExpectSameAsOracle(const std::string& root, const OracleCase& c,
                        const std::function<ProcessResult(Args)>& cli) {
  SCOPED_TRACE(c.name);
  const ProcessResult expected = RunProgram(WithRoot(c.oracle, root), StdoutTo::Capture, true);
  // grep exits with 1 when nothing matches, and find passes on a failure from "-exec ... +", so 1
  // is accepted as an answer. A higher status stops the case, because the expected list could not
  // be relied on.
  ASSERT_TRUE(expected.status == 0 || expected.status == 1) << expected.err;
  const std::vector<std::string> expectedLines = Sorted(Lines(expected.out));

  const ProcessResult plain = cli(WithRoot(c.cli, root));
  // The program, like grep, returns 1 when nothing is found, so the right status follows from
  // whether the oracle's list is empty.
  EXPECT_EQ(plain.status, expectedLines.empty() ? 1 : 0) << plain.err;
  EXPECT_EQ(plain.err, "");
  // find and grep list files in their own order, so only the sets are compared here.
  EXPECT_EQ(Sorted(Lines(plain.out)), expectedLines);

  Args threadedArgs = WithRoot(c.cli, root);
  threadedArgs.insert(threadedArgs.begin(), "--threaded");
  const ProcessResult threaded = cli(threadedArgs);
  EXPECT_EQ(threaded.status, plain.status);
  // Compared unsorted, so the threaded run must also keep the order of the plain one.
  EXPECT_EQ(threaded.out, plain.out);
}

TEST_F(CliEndToEnd, FindsWhatFindFinds) {
  MakeTree();
  // find's + and - sizes and -newermt are strict, while the program's limits are inclusive. A
  // minimum of 1024 therefore becomes +1023c and a maximum of 1024 becomes -1025c. "Modified
  // before 2021-06-01" includes that day, so find is asked for files not newer than midnight on 2
  // June. Where folders are listed, -mindepth 1 leaves out the root, which the program does not
  // print.
  const OracleCase cases[] = {
      {"every file", {"{R}"}, {"find", "{R}", "-type", "f"}},
      {"one mask, any case",
       {"--name", "*.txt", "{R}"},
       {"find", "{R}", "-type", "f", "-iname", "*.txt"}},
      {"two masks",
       {"--name", "*.cpp;*.h", "{R}"},
       {"find", "{R}", "-type", "f", "(", "-iname", "*.cpp", "-o", "-iname", "*.h", ")"}},
      {"question mark",
       {"--name", "?.txt", "{R}"},
       {"find", "{R}", "-type", "f", "-iname", "?.txt"}},
      {"path option instead of argument",
       {"--path", "{R}/sub1", "--name", "*.txt"},
       {"find", "{R}/sub1", "-type", "f", "-iname", "*.txt"}},
      {"two folders", {"{R}/sub1", "{R}/sub2"}, {"find", "{R}/sub1", "{R}/sub2", "-type", "f"}},
      {"files and folders", {"--folders", "{R}"}, {"find", "{R}", "-mindepth", "1"}},
      {"folders by name",
       {"--folders", "--name", "sub*", "{R}"},
       {"find", "{R}", "-mindepth", "1", "-iname", "sub*"}},
      {"folders only",
       {"--folders", "--attr", "directory=yes", "{R}"},
       {"find", "{R}", "-mindepth", "1", "-type", "d"}},
      {"no subfolders",
       {"--no-subfolders", "{R}"},
       {"find", "{R}", "-maxdepth", "1", "-type", "f"}},
      {"max level 2", {"--max-level", "2", "{R}"}, {"find", "{R}", "-maxdepth", "2", "-type", "f"}},
      {"min level 3", {"--min-level", "3", "{R}"}, {"find", "{R}", "-mindepth", "3", "-type", "f"}},
      {"min size", {"--min-size", "1024", "{R}"}, {"find", "{R}", "-type", "f", "-size", "+1023c"}},
      {"max size", {"--max-size", "1024", "{R}"}, {"find", "{R}", "-type", "f", "-size", "-1025c"}},
      {"exact size",
       {"--min-size", "1024", "--max-size", "1024", "{R}"},
       {"find", "{R}", "-type", "f", "-size", "1024c"}},
      {"modified after a date",
       {"--modified-after", "2021-06-01", "{R}"},
       {"find", "{R}", "-type", "f", "-newermt", "2021-06-01 00:00"}},
      {"modified before a date, that day included",
       {"--modified-before", "2021-06-01", "{R}"},
       {"find", "{R}", "-type", "f", "!", "-newermt", "2021-06-02 00:00"}},
      {"modified after a date and time",
       {"--modified-after", "2021-06-01 13:00", "{R}"},
       {"find", "{R}", "-type", "f", "-newermt", "2021-06-01 13:00"}},
      {"modified between two dates",
       {"--modified-after", "2020-01-01", "--modified-before", "2021-12-31", "{R}"},
       {"find", "{R}", "-type", "f", "-newermt", "2020-01-01 00:00", "!", "-newermt",
        "2022-01-01 00:00"}},
      {"exclusion masks",
       {"--exclude", "*.log;*.BIN", "{R}"},
       {"find", "{R}", "-type", "f", "!", "-iname", "*.log", "!", "-iname", "*.bin"}},
      {"exclusion of one folder's files",
       {"--exclude", "deep/*.txt", "{R}"},
       {"find", "{R}", "-type", "f", "!", "(", "-ipath", "*/deep/*.txt", "!", "-ipath",
        "*/deep/*/*", ")"}},
      {"excluded path is a prefix",
       {"--exclude-path", "{R}/sub1", "{R}"},
       {"find", "{R}", "-path", "{R}/sub1*", "-prune", "-o", "-type", "f", "-print"}},
      {"hidden", {"--attr", "hidden=yes", "{R}"}, {"find", "{R}", "-type", "f", "-name", ".*"}},
      {"not hidden",
       {"--attr", "hidden=no", "{R}"},
       {"find", "{R}", "-type", "f", "!", "-name", ".*"}},
      {"read-only",
       {"--attr", "readonly=yes", "{R}"},
       {"find", "{R}", "-type", "f", "!", "-perm", "/222"}},
      {"nothing matches", {"--name", "nomatch*", "{R}"}, {"find", "{R}", "-iname", "nomatch*"}},
  };
  for (const auto& c : cases) {
    ExpectSameAsOracle(root_, c, [this](Args args) { return Cli(std::move(args)); });
  }
}

TEST_F(CliEndToEnd, FindsWhatGrepFinds) {
  MakeTree();
  // The hex and UTF-16 rows use grep -P to spell out bytes and -a so that binary files are treated
  // as text. The excluded path {R}/sub is a prefix, not a folder name: it removes sub1, sub2 and
  // sub10, which --exclude-dir=sub* does for grep.
  const OracleCase cases[] = {
      {"any case", {"--content", "needle", "{R}"}, {"grep", "-rliF", "needle", "{R}"}},
      {"match case",
       {"--content", "Needle", "--match-case", "{R}"},
       {"grep", "-rlF", "Needle", "{R}"}},
      {"whole word",
       {"--content", "needle", "--whole-word", "{R}"},
       {"grep", "-rliwF", "needle", "{R}"}},
      {"whole word, match case",
       {"--content", "NEEDLE", "--whole-word", "--match-case", "{R}"},
       {"grep", "-rlwF", "NEEDLE", "{R}"}},
      {"with a name mask",
       {"--content", "needle", "--name", "*.txt", "{R}"},
       {"find", "{R}", "-type", "f", "-iname", "*.txt", "-exec", "grep", "-liF", "needle", "{}",
        "+"}},
      {"wildcard",
       {"--content", "ne?dle", "--wildcard", "{R}"},
       {"grep", "-rliE", "ne.dle", "{R}"}},
      {"no wildcard means a literal ?",
       {"--content", "ne?dle", "{R}"},
       {"grep", "-rliF", "ne?dle", "{R}"}},
      {"hex bytes",
       {"--content", "7f454c46", "--hex", "{R}"},
       {"grep", "-rlaiP", "\\x7fELF", "{R}"}},
      {"utf-16 text",
       {"--content", "needle", "--unicode", "{R}"},
       {"grep", "-rlaiP", "n\\x00e\\x00e\\x00d\\x00l\\x00e", "{R}"}},
      {"excluded path",
       {"--content", "needle", "--exclude-path", "{R}/sub", "{R}"},
       {"grep", "-rliF", "--exclude-dir=sub*", "needle", "{R}"}},
  };
  for (const auto& c : cases) {
    ExpectSameAsOracle(root_, c, [this](Args args) { return Cli(std::move(args)); });
  }
}

// Regular expressions for contents (grep -P, which shares the syntax) and
// for names (find's extended regular expressions on the last path part).
// Line anchors are compared with grep -a: in a binary file grep takes zero
// bytes for line ends, which the engine never does.
TEST_F(CliEndToEnd, FindsWhatGrepFindsForPatterns) {
  MakeTree();
  // A match cut by the end of the first 61,440-byte window.
  WriteFile(fs::path(root_) / "sub2" / "window.txt", std::string(61437, 'x') + "colour\n");
  const OracleCase cases[] = {
      {"content pattern, any case",
       {"--regex", "ne+dle", "{R}"},
       {"grep", "-rliP", "ne+dle", "{R}"}},
      {"content pattern, match case",
       {"--regex", "N[Ee]{2}dle", "--match-case", "{R}"},
       {"grep", "-rlP", "N[Ee]{2}dle", "{R}"}},
      {"content pattern, whole word",
       {"--regex", "ne+dles?", "--whole-word", "{R}"},
       {"grep", "-rliwP", "ne+dles?", "{R}"}},
      {"line anchors", {"--regex", "^needle$", "{R}"}, {"grep", "-rliaP", "^needle$", "{R}"}},
      {"across the window",
       {"--regex", "x{5}colou?r", "{R}"},
       {"grep", "-rlP", "x{5}colou?r", "{R}"}},
      {"back-reference", {"--regex", "(e)\\1d", "{R}"}, {"grep", "-rliP", "(e)\\1d", "{R}"}},
      {"look-ahead", {"--regex", "needle(?=s)", "{R}"}, {"grep", "-rliP", "needle(?=s)", "{R}"}},
      {"name pattern",
       {"--name-regex", "^[a-c]\\.txt$", "{R}"},
       {"find", "{R}", "-type", "f", "-regextype", "posix-extended", "-iregex", ".*/[a-c]\\.txt"}},
      {"name pattern anywhere in the name, folders too",
       {"--folders", "--name-regex", "ub[0-9]", "{R}"},
       {"find", "{R}", "-mindepth", "1", "-regextype", "posix-extended", "-iregex",
        ".*/[^/]*ub[0-9][^/]*"}},
      {"name and content patterns",
       {"--name-regex", "\\.h$", "--regex", "^needle", "{R}"},
       {"find", "{R}", "-type", "f", "-iname", "*.h", "-exec", "grep", "-liP", "^needle", "{}",
        "+"}},
  };
  for (const auto& c : cases) {
    ExpectSameAsOracle(root_, c, [this](Args args) { return Cli(std::move(args)); });
  }
}

TEST_F(CliEndToEnd, FollowsLinkedFoldersLikeFindL) {
  MakeTree();
  const fs::path r = root_;
  // Files in sub2 are now expected under both paths, once as sub2 and once as linked, because find
  // -L prints them that way.
  fs::create_directory_symlink(r / "sub2", r / "linked");
  fs::create_directory_symlink(r, r / "sub1" / "loop");  // back to the root: walked once
  // A link to a file counts as a file under -L, and it appears below linked as well.
  fs::create_symlink(r / "a.txt", r / "sub2" / "a-link.txt");
  // The oracle has no name test, so the mask *.* has to accept names without a dot too, such as
  // prog. find reports the loop and exits with 1, which the status check in ExpectSameAsOracle
  // allows.
  const OracleCase c = {
      "linked folders", {"--name", "*.*", "{R}"}, {"find", "-L", "{R}", "-type", "f"}};
  ExpectSameAsOracle(root_, c, [this](Args args) { return Cli(std::move(args)); });
}

TEST_F(CliEndToEnd, EveryNumberOfThreadsPrintsTheSameBytes) {
  // The read-ahead walk prints exactly what the single walk prints, rows and
  // details alike, over links, a cycle, a FIFO and a phrase at the end of the
  // content window.
  MakeTree();
  const fs::path r = root_;
  fs::create_directory_symlink(r / "sub2", r / "linked");
  fs::create_directory_symlink(r, r / "sub1" / "loop");
  // Opening a FIFO for reading waits for a writer, and none exists here. Its name fits the *.txt
  // mask, so it is listed by name searches, but a content search that opened it would hang.
  ASSERT_EQ(::mkfifo((r / "pipe.txt").c_str(), 0644), 0);
  for (int i = 0; i < 40; ++i) {
    fs::create_directories(r / ("many" + std::to_string(i)) / "inner");
    std::ofstream(r / ("many" + std::to_string(i)) / "inner" / "n.txt") << "needle " << i;
  }
  // The first three letters of needle end the 61,440-byte window and the last three start the next
  // one.
  std::ofstream(r / "window.txt") << std::string(61437, 'x') << "needle";
  // Documents read on the helper threads: a hit, a miss and an unreadable one.
  for (int i = 0; i < 12; ++i) {
    // The folders numbered 0, 3, 6 and 9 get a PDF with the phrase and the other eight a PDF
    // without it. Every one of the twelve also gets a locked PDF.
    const std::string needle = i % 3 == 0 ? "needle" : "thread";
    trawlix::formats::testing::WriteFile(
        (r / ("many" + std::to_string(i)) / "doc.pdf").string(),
        trawlix::formats::testing::MakePdf({{"a " + needle + " in a PDF"}}, {.compress = true}));
    trawlix::formats::testing::WriteFile(
        (r / ("many" + std::to_string(i)) / "locked.pdf").string(),
        trawlix::formats::testing::MakePdf({{"needle"}}, {.locked = true}));
  }
  // The list and HTML formats print more than the path, so details gathered by different threads
  // must end up on the right rows. The last two searches bring in patterns on contents and names.
  const std::vector<Args> searches = {
      {"--format", "list", "--name", "*.*", root_},
      {"--name", "*.txt;n*", root_},
      {"--content", "needle", root_},
      {"--documents", "--content", "needle", root_},
      {"--threaded", "--format", "html", "--content", "needle", "--max-level", "3", root_},
      {"--regex", "ne+dle|x{3}needle", root_},
      {"--name-regex", "^n|window", "--regex", "(e)\\1d", root_},
  };
  for (const Args& search : searches) {
    // One job gives the reference output that the runs with 2 and 4 jobs must repeat.
    Args single = {"--jobs", "1"};
    single.insert(single.end(), search.begin(), search.end());
    const ProcessResult expected = Cli(single);
    // Every search must find something, since two empty outputs would agree without showing
    // anything.
    ASSERT_EQ(expected.status, 0);
    for (const char* jobs : {"2", "4"}) {
      SCOPED_TRACE(search.back() + " --jobs " + jobs);
      Args ahead = {"--jobs", jobs};
      ahead.insert(ahead.end(), search.begin(), search.end());
      const ProcessResult result = Cli(ahead);
      EXPECT_EQ(result.status, 0);
      // Compared as raw bytes without sorting. EXPECT_TRUE reports a mismatch without printing
      // both outputs in full.
      EXPECT_TRUE(result.out == expected.out);
    }
  }
}

TEST_F(CliEndToEnd, ReportsFoldersAndMatchesInTheSummary) {
  MakeTree();
  // find counts the root itself, the empty folder and the hidden one, so the program's folder
  // count has to include them too.
  const ProcessResult folders = RunProgram({"find", root_, "-type", "d"});
  const ProcessResult matching = RunProgram({"find", root_, "-type", "f", "-iname", "*.txt"});
  const auto folderCount = Lines(folders.out).size();
  const auto matchCount = Lines(matching.out).size();
  for (const char* mode : {"--stats", "--threaded"}) {
    SCOPED_TRACE(mode);
    Args args = {"--stats", "--name", "*.txt", root_};
    // --stats is already among the arguments, so the first mode adds nothing and serves as the
    // plain run.
    if (std::string(mode) == "--threaded") args.insert(args.begin(), mode);
    const ProcessResult result = Cli(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(Lines(result.out).size(), matchCount);
    const std::regex summary(
        R"(Searched for \d+\.\d\d second\(s\) into (\d+) folder\(s\); (\d+) file\(s\) found\n)");
    std::smatch parts;
    // The whole of standard error has to be the summary line, so a stray warning fails the test as
    // well.
    ASSERT_TRUE(std::regex_match(result.err, parts, summary)) << result.err;
    EXPECT_EQ(std::stoul(parts[1]), folderCount);
    EXPECT_EQ(std::stoul(parts[2]), matchCount);
  }
}

TEST_F(CliEndToEnd, ExitStatusesAndMessages) {
  MakeTree();
  // The statuses are 0 for something found or shown, 1 for a search without results and 2 for
  // arguments that are refused. A folder that cannot be searched does not change this: with a
  // match elsewhere the run still ends with 0. The --version row shows that an unknown option
  // after it is not complained about.
  struct Case {
    const char* name;
    Args args;
    int status;
    bool printsPaths;
    const char* says;  // on standard error; empty: nothing there
  } cases[] = {
      {"a match", {"--name", "a.txt", "{R}"}, 0, true, ""},
      {"no match", {"--name", "zzz", "{R}"}, 1, false, ""},
      {"a missing folder finds nothing",
       {"{R}/missing"},
       1,
       false,
       "trawlix-cli: Could not search \"{R}/missing\" (not found)\n"},
      {"a file is no folder",
       {"--name", "a.txt", "{R}", "{R}/c.log"},
       0,
       true,
       "trawlix-cli: Could not search \"{R}/c.log\" (not a folder)\n"},
      {"help", {"--help"}, 0, true, ""},
      {"version", {"--version", "--bogus"}, 0, true, ""},
      {"unknown option", {"--bogus", "{R}"}, 2, false, "trawlix-cli: unknown option '--bogus'\n"},
      {"negative size", {"--min-size", "-5", "{R}"}, 2, false, "trawlix-cli: --min-size: '-5'"},
      {"bad date",
       {"--modified-after", "2024-02-30", "{R}"},
       2,
       false,
       "trawlix-cli: --modified-after"},
      {"separator in a folder", {"{R}/a;b"}, 2, false, "contains ';'"},
      {"a pattern that does not compile",
       {"--regex", "ne(dle", "{R}"},
       2,
       false,
       "trawlix-cli: --regex: the pattern 'ne(dle' does not compile: missing closing "
       "parenthesis at offset 6\n"},
      {"a name pattern that does not compile",
       {"--name-regex", "*.txt", "{R}"},
       2,
       false,
       "trawlix-cli: --name-regex: the pattern '*.txt' does not compile: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult result = Cli(WithRoot(c.args, root_));
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(!result.out.empty(), c.printsPaths);
    // The messages quote full paths, so the placeholder is filled in here just as it is in the
    // arguments.
    const std::string says = WithRoot({c.says}, root_)[0];
    if (says.empty()) {
      EXPECT_EQ(result.err, "");
    } else {
      // Some rows give only the beginning or a middle part of the message, so it is searched for
      // instead of compared whole. The line count below then makes sure that nothing else was
      // written.
      EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
  }
}

// A folder that cannot be read is named after the search with the same note
// the window shows; the other folders are searched all the same.
TEST_F(CliEndToEnd, UnreadableFolderIsNamedAndTheOthersSearched) {
  // Permission bits do not stop root, so the folder would be readable and no note would appear.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  MakeTree();
  const fs::path locked = fs::path(root_) / "locked";
  fs::create_directory(locked);
  WriteFile(locked / "a.txt", "hidden from the walk\n");
  fs::permissions(locked, fs::perms::none);
  for (const char* mode : {"--stats", "--threaded"}) {
    SCOPED_TRACE(mode);
    // The locked folder lies inside root_, so it is both a search folder and a subfolder. Level 1
    // keeps the walk of root_ from entering it a second time, and it also limits the expected
    // result to the a.txt at the top.
    const ProcessResult result = Cli(
        {mode, "--name", "a.txt", "--max-level", "1", locked.string(), root_, "/nonexistent-x"});
    // Access is given back right after the run and taken away again at the end of the loop for the
    // next mode. The folder must be open when the test ends, or TearDown could not delete the file
    // inside it.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, root_ + "/a.txt\n");
    const std::string note = "trawlix-cli: Could not search \"" + locked.string() +
                             "\" (access denied), \"/nonexistent-x\" (not found)\n";
    // Only the start is compared, because with --stats the summary line follows the note.
    EXPECT_EQ(result.err.substr(0, note.size()), note);
    fs::permissions(locked, fs::perms::none);
  }
  fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(CliEndToEnd, RelativeFoldersAndPrefixesAreAnchoredAtTheCurrentFolder) {
  MakeTree();
  const auto inRoot = [this](const std::string& options) {
    // The second "sh" becomes $0, so the root is $1 and the program $2. Both are quoted and
    // survive blanks, while options is pasted into the script and split by the shell, so it must
    // not hold characters the shell would expand. exec replaces the shell, so the status is the
    // program's own.
    return RunProgram({"sh", "-c", "cd \"$1\" && exec \"$2\" " + options, "sh", root_, CliPath()});
  };
  // No folder is given, so the current one is searched, and the result is still printed as an
  // absolute path.
  const ProcessResult one = inRoot("--name a.txt");
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out, root_ + "/a.txt\n");

  // Both prefixes are relative, one of them with a leading "./". They must be resolved against the
  // current folder before they can match absolute paths; sub1 then covers sub10 too, as the find
  // pattern does.
  const ProcessResult pruned = inRoot("--exclude-path sub1 --exclude-path ./.hiddendir .");
  const ProcessResult expected =
      RunProgram({"find", root_, "(", "-path", root_ + "/sub1*", "-o", "-path",
                  root_ + "/.hiddendir*", ")", "-prune", "-o", "-type", "f", "-print"});
  EXPECT_EQ(pruned.status, 0) << pruned.err;
  EXPECT_EQ(Sorted(Lines(pruned.out)), Sorted(Lines(expected.out)));
}

// Enough output to fill the writer's buffer several times, so that the walk
// is still going when the first write fails.
void MakeWideTree(const fs::path& root) {
  // 40 folders of 150 files make 6,000 paths of over 60 bytes each, so the output exceeds 360,000
  // bytes.
  for (int folder = 0; folder < 40; ++folder) {
    const fs::path dir = root / ("folder-with-a-long-name-" + std::to_string(folder));
    fs::create_directories(dir);
    for (int file = 0; file < 150; ++file) {
      // The temporary stream creates an empty file and closes it at once; only the names matter
      // here.
      std::ofstream(dir / ("file-with-a-rather-long-name-" + std::to_string(file) + ".txt"));
    }
  }
}

// Listing names asks nothing of an entry but its name and listed type: the
// walk must not look up each of them (counted with strace), yet it still does
// when the output or a test needs sizes, times or attributes.
TEST_F(CliEndToEnd, PlainPathsNeedNoLookUpPerEntry) {
  if (std::system("strace -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace missing";
  constexpr int kFiles = 2000;
  const fs::path dir = fs::path(root_) / "many";
  fs::create_directories(dir);
  for (int file = 0; file < kFiles; ++file)
    std::ofstream(dir / ("f" + std::to_string(file)));
  // The number of stat-family calls a run makes, from strace's summary.
  const auto lookUps = [&](Args args) {
    // The summary is written outside the searched folder, so it does not add an entry to the
    // listing.
    const std::string summary = root_ + "/strace.txt";
    // LeakSanitizer cannot run under ptrace: a sanitized build runs without it.
    Args argv = {"strace",
                 "-f",
                 "-c",
                 "-o",
                 summary,
                 "-E",
                 "ASAN_OPTIONS=detect_leaks=0",
                 "-e",
                 "trace=statx,newfstatat,fstatat64,lstat,stat",
                 CliPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    const ProcessResult result = RunProgram(argv);
    EXPECT_EQ(result.status, 0) << result.err;
    // Only the plain listing passes a single argument. Checking that it prints all 2,000 names
    // rules out a low count that comes from a walk that found nothing.
    if (args.size() == 1) {
      EXPECT_EQ(Lines(result.out).size(), static_cast<std::size_t>(kFiles));
    }
    // The summary's last line: "100.00 seconds usecs/call calls [errors] total".
    std::ifstream in(summary);
    long calls = 0;
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      std::vector<std::string> words;
      for (std::string word; fields >> word;)
        words.push_back(word);
      // The errors column is present only when some calls failed, so the total line has five or
      // six words. The number of calls is the fourth word in both forms.
      if (words.size() >= 5 && words.back() == "total") calls = std::atol(words[3].c_str());
    }
    return calls;
  };
  // The limit of 200 leaves room for the calls a program makes while starting, yet lies far below
  // the 2,000 that one look-up per entry would cost.
  EXPECT_LT(lookUps({dir.string()}), kFiles / 10) << "names alone";
  // Every file is empty and passes the limit, but the program has to learn each size to know that.
  EXPECT_GE(lookUps({"--max-size", "1000000", dir.string()}), kFiles) << "a size test";
  EXPECT_GE(lookUps({"--format", "list", dir.string()}), kFiles) << "sizes shown";
}

TEST_F(CliEndToEnd, EndsQuietlyWhenTheReaderGoesAway) {
  MakeWideTree(root_);
  // The threaded mode is tried too, because there the failed write has to end a walk that runs
  // apart from the output.
  for (const Args& mode : {Args{}, Args{"--threaded"}}) {
    SCOPED_TRACE(mode.empty() ? "plain" : "threaded");
    Args args = {CliPath(), root_};
    args.insert(args.end(), mode.begin(), mode.end());
    const ProcessResult result = RunProgram(args, StdoutTo::ClosedPipe);
    EXPECT_EQ(result.status, 0);  // not killed by SIGPIPE (128 + 13)
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(CliEndToEnd, ReportsAFailedWrite) {
  MakeWideTree(root_);
  // Writes to /dev/full fail with "no space left on device", so here, unlike with a closed pipe,
  // results are really lost and the program must say so and return 2.
  const ProcessResult result = RunProgram({CliPath(), root_}, StdoutTo::DevFull);
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("trawlix-cli: cannot write the results"), std::string::npos)
      << result.err;
}

}  // namespace
