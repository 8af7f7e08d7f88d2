// trawlix-cli with a hand-written .rules file, its output formats and its
// search log: the rules search must find what the engine finds with the same
// criteria and what GNU find or grep finds; every format is read back by an
// outside reader (python's html.parser, python3-xlrd); the log holds its
// lines in order; bad files and bad combinations end with status 2 and
// leave every file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "cli/CliProcess.h"
#include "engine/Dispatcher.h"
#include "engine/FindFile.h"
#include "engine/PhraseEncoding.h"

namespace trawlix {
namespace {

using namespace clitest;

// Days from 30 December 1899, as rules files store dates.
constexpr int kFirstJanuary2021 = 44197;

// Reads in binary mode, so CR LF pairs and bytes above 127 come back as stored. A file that cannot
// be opened gives an empty string and no failure here, so the comparison at the call has to notice
// it.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each search starts again from the beginning of the text, so text that has just been put in is
// searched too. `to` must not contain `from`, and `from` must not be empty, or the loop would not
// end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at; (at = text.find(from)) != std::string::npos;)
    text.replace(at, from.size(), to);
  return text;
}

// Lines ended by CR LF; the text must end with one.
std::vector<std::string> CrLfLines(const std::string& text) {
  // The vector holds what stands before each CR LF: "a\r\n\r\n" gives "a" and "". A tail without
  // its CR LF is reported and left out of the result. ADD_FAILURE is used because the fatal ASSERT
  // macros cannot be used in a function that returns a value.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "text does not end with CR LF: '" << text.substr(start) << "'";
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // Skips both the CR and the LF, so the next line starts on its own first character.
    start = end + 2;
  }
  return lines;
}

// A python3 that can import `module` (the system one first: the
// distribution's packages are installed for it), or empty.
std::string PythonWith(const std::string& module) {
  // An interpreter that does not exist ends in status 127 from RunProgram's child, and a failed
  // import also ends non-zero, so both lead on to the next candidate.
  for (const char* candidate : {"/usr/bin/python3", "python3"}) {
    if (RunProgram({candidate, "-c", "import " + module}).status == 0) return candidate;
  }
  return {};
}

// Prints each table row of an HTML document as its cell texts joined by TAB.
constexpr char kHtmlRows[] = R"(
import sys, html.parser
class Rows(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell = [], None
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.rows.append([])
        elif tag in ('td', 'th'): self.cell = ''
    def handle_endtag(self, tag):
        if tag in ('td', 'th') and self.cell is not None:
            self.rows[-1].append(self.cell)
            self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
parser = Rows()
parser.feed(open(sys.argv[1], encoding='utf-8').read())
parser.close()
sys.stdout.buffer.write(''.join('\t'.join(r) + '\n' for r in parser.rows).encode('utf-8'))
)";

// Prints "#" + each worksheet's name, then its rows as cell texts joined by TAB.
constexpr char kXlsRows[] = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
out = []
for sheet in book.sheets():
    out.append('#' + sheet.name)
    for r in range(sheet.nrows):
        out.append('\t'.join(str(sheet.cell_value(r, c)) for c in range(sheet.ncols)))
sys.stdout.buffer.write(''.join(line + '\n' for line in out).encode('utf-8'))
)";

class CliRules : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so a missing program is reported once and
  // not as a string of confusing mismatches.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(CliPath())) << "no trawlix-cli at '" << CliPath() << "'";
    // The program and find read local time through TZ.
    setenv("TZ", "UTC", 1);
    // Makes the new TZ count in this process as well: SetModified turns calendar times into file
    // times with mktime, and the engine runs in-process. Child processes inherit TZ through the
    // environment.
    tzset();
    std::string pattern = (fs::temp_directory_path() / "trawlix-rules-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs the string's writable buffer, and
    // `pattern` holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Resolves symbolic links in the temporary folder's path, so the expected paths, the rules
    // files and the log lines are all built from one spelling.
    base_ = fs::canonical(pattern);
    root_ = base_ / "tree";
    MakeTree();
  }

  void TearDown() override {
    // The error_code overload reports a failed removal without throwing, so cleaning up cannot
    // turn a passed test into a failed one.
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }

  // Names, contents, sizes and times that tell the conditions apart; every
  // time is pinned, so that the list's Last changes column is known.
  void MakeTree() {
    const fs::path r = root_;
    const struct {
      fs::path path;
      // The lengths matter later: the 1536 bytes are one and a half KB and test the rounding, and
      // the 2000006 bytes of big.dat need a thousands separator and have their "needle" at the
      // very end.
      std::string bytes;
      int year, month, day, hour, minute;
    } files[] = {
        {"a.txt", "hello needle\n", 2022, 3, 3, 12, 0},
        {"b.TXT", "no match here\n", 2022, 3, 3, 12, 0},
        {"c.log", "needle in a log\n", 2022, 3, 3, 12, 0},
        {".hidden.txt", "needle\n", 2022, 3, 3, 12, 0},
        {"report-2021.doc", "x", 2022, 3, 3, 12, 0},
        {"empty.txt", "", 2021, 5, 1, 0, 0},  // midnight: the date alone
        {"one & a <half>.txt", std::string(1536, 'h'), 2022, 3, 3, 12, 0},
        {"big.dat", std::string(2000000, 'b') + "needle", 2022, 3, 3, 12, 0},
        {"caf\xc3\xa9.txt", "needle <&> needle\n", 2019, 1, 1, 10, 0},
        {"sub/d.txt", "xx needle\n", 2022, 3, 3, 12, 0},
        {"sub/Report.TXT", "NEEDLE\n", 2019, 1, 1, 10, 0},
        {"sub/deep/e.log", "deep\n", 2022, 3, 3, 12, 0},
        {"sub/deep/old.txt", "needle\n", 2020, 5, 5, 8, 30},
    };
    for (const auto& f : files) {
      // The content goes in first, because writing it would move the last-write time away from the
      // value pinned on the next line. WriteFile also creates sub and sub/deep on the way.
      WriteFile(r / f.path, f.bytes);
      SetModified(r / f.path, f.year, f.month, f.day, f.hour, f.minute);
    }
  }

  // Writes a rules file whose "{R}" is the tree.
  fs::path WriteRules(const std::string& name, const std::string& text) {
    // The file lands beside the tree and not inside it, so a search of the tree does not report
    // it. A second call with the same name replaces the text.
    const fs::path path = base_ / name;
    WriteFile(path, Replaced(text, "{R}", root_.string()));
    return path;
  }

  // trawlix-cli in the C locale (the thousands separator is ",").
  ProcessResult Cli(Args args) {
    // `args` is the function's own copy, so putting the program in front leaves the caller's list
    // as it was.
    args.insert(args.begin(), CliPath());
    return RunProgram(args, StdoutTo::Capture, /*cLocale=*/true);
  }

  // The test's own folder: rules files, logs and most output files go here, next to the searched
  // tree, and TearDown removes it whole.
  fs::path base_;
  // The folder that is searched. What a test adds here becomes a possible result.
  fs::path root_;
};

// The paths the engine reports for `criteria`, run directly, sorted.
std::vector<std::string> EngineFinds(const std::function<void(TSearchCriteria&)>& fill) {
  // Declared before the finder that is given its address, so it is destroyed after it.
  QueueDispatcher dispatcher;
  TFindFile finder(&dispatcher);
  // The criteria and the callback are both set before StartSearch, and `found` is read as soon as
  // that call returns.
  fill(finder.Criteria);
  std::vector<std::string> found;
  finder.OnFileMatch = [&](TFindFile&, const std::string& folder, const TSearchRec& entry,
                           const TMatchInfo&) { found.push_back(folder + entry.Name); };
  // Matches come in the order of the walk, which need not be the order of find or grep, hence the
  // sorting before the comparison.
  finder.StartSearch();
  return Sorted(found);
}

// Files only, as a rules file with "Files and / or Folder" off asks.
void FilesOnly(TSearchCriteria& c) {
  // ffDirectory is left out of the set, which is what keeps folders from being reported. The case
  // that wants folders calls this function and then sets the list again with ffDirectory added.
  c.Attribute.SetAttributes({TFileAttribute::ffArchive, TFileAttribute::ffReadonly,
                             TFileAttribute::ffHidden, TFileAttribute::ffSystem});
  c.Attribute.SetExactMatch(false);
}

// One search stated three times: as rules text, as engine criteria and as an outside command. The
// three must be changed together, since the test demands the same paths from each.
struct RulesCase {
  const char* name;
  std::string rules;                               // "{R}" is the tree
  std::function<void(TSearchCriteria&)> criteria;  // the same search for the engine
  Args oracle;                                     // GNU find or grep; "{R}" is the tree
};

TEST_F(CliRules, RulesFileFindsWhatTheEngineAndFindFind) {
  const std::string tree = root_.string();
  // Ends inside [Standard], so a case can go on with that section's keys at once, and has to open
  // [Advanced] itself.
  const std::string head = "[Mode]\r\nAdvancedMode=1\r\n[Standard]\r\nPath={R}\r\n";
  const RulesCase cases[] = {
      {"masks in any case, files only",
       head + "FileName=*.txt;*.log\r\nAndOrFolders=0\r\nSmartSearch=0\r\nIncludeSubDirs=1\r\n",
       [&](TSearchCriteria& c) {
         FilesOnly(c);
         c.Files.FileName = "*.txt;*.log";
         c.Files.Location = tree;
       },
       {"find", "{R}", "-type", "f", "(", "-iname", "*.txt", "-o", "-iname", "*.log", ")"}},
      {"smart search wraps the name in stars",
       head + "FileName=report\r\nAndOrFolders=0\r\nSmartSearch=1\r\nIncludeSubDirs=1\r\n",
       [&](TSearchCriteria& c) {
         FilesOnly(c);
         // The rules text says "report" and the engine is given "*report*". The stars let it find
         // report-2021.doc and, in any case, sub/Report.TXT.
         c.Files.FileName = "*report*";
         c.Files.Location = tree;
       },
       {"find", "{R}", "-type", "f", "-iname", "*report*"}},
      {"a missing IncludeSubDirs reads as off",
       head + "FileName=*\r\nAndOrFolders=0\r\n",
       [&](TSearchCriteria& c) {
         FilesOnly(c);
         c.Files.FileName = "*";
         c.Files.Location = tree;
         // The rules text has no IncludeSubDirs line, so the engine must be told to stay in the
         // top folder, just as -maxdepth 1 tells find.
         c.Files.Subfolders = false;
       },
       {"find", "{R}", "-maxdepth", "1", "-type", "f"}},
      {"files and folders",
       head + "FileName=*\r\nAndOrFolders=1\r\nIncludeSubDirs=1\r\n",
       [&](TSearchCriteria& c) {
         FilesOnly(c);
         // Replaces the list set by FilesOnly but keeps its inexact match. On the find side,
         // -mindepth 1 leaves out the tree's own folder, which is the start of the search and not
         // a result.
         c.Attribute.SetAttributes({TFileAttribute::ffArchive, TFileAttribute::ffReadonly,
                                    TFileAttribute::ffHidden, TFileAttribute::ffSystem,
                                    TFileAttribute::ffDirectory});
         c.Files.FileName = "*";
         c.Files.Location = tree;
       },
       {"find", "{R}", "-mindepth", "1"}},
      {"exclusion masks",
       head + "FileName=*\r\nAndOrFolders=0\r\nIncludeSubDirs=1\r\nExclude=1\r\nExcludeS=*.log ; "
              "*.dat\r\n",
       [&](TSearchCriteria& c) {
         FilesOnly(c);
         c.Files.FileName = "*";
         c.Files.Location = tree;
         // The rules text has blanks around the semicolon, "*.log ; *.dat", while these masks have
         // none, so the reader of the rules file must trim them.
         c.Files.Excluded = {"*.log", "*.dat"};
       },
       {"find", "{R}", "-type", "f", "!", "-iname", "*.log", "!", "-iname", "*.dat"}},
      {"content in any case",
       head + "FileName=*\r\nAndOrFolders=0\r\nIncludeSubDirs=1\r\nFindContent=1\r\n"
              "FindContentS=needle\r\nIgnoreCase=1\r\n",
       [&](TSearchCriteria& c) {
         FilesOnly(c);
         c.Files.FileName = "*";
         c.Files.Location = tree;
         c.Content.SetPhrase(TextPhrase("needle"));
         c.Content.SetIgnoreCase(true);
       },
       {"grep", "-rliF", "needle", "{R}"}},
      {"minimum size in KB",
       head + "FileName=*\r\nAndOrFolders=0\r\nIncludeSubDirs=1\r\n[Advanced]\r\nFileSize=1\r\n"
              "SizeMinE=1\r\nSizeMin=1\r\n",
       [&](TSearchCriteria& c) {
         FilesOnly(c);
         c.Files.FileName = "*";
         c.Files.Location = tree;
         // A minimum of 1 KB is 1024 bytes. find's "+1023c" means more than 1023 bytes, which is
         // the same limit. The 1536-byte file and big.dat pass it.
         c.Size.Min = 1024;
       },
       {"find", "{R}", "-type", "f", "-size", "+1023c"}},
      {"modified after a date",
       head + "FileName=*\r\nAndOrFolders=0\r\nIncludeSubDirs=1\r\n[Advanced]\r\nDateTime=1\r\n"
              "DateType=1\r\nAfterDate=1\r\nAfterDateT=44348\r\n",
       [&](TSearchCriteria& c) {
         FilesOnly(c);
         c.Files.FileName = "*";
         c.Files.Location = tree;
         // 44348 is 151 days after 44197, the first of January 2021, which gives the first of
         // June, the date passed to find. empty.txt, from the first of May, falls out. No file
         // sits exactly on the limit, so it does not matter whether the limit itself counts.
         c.TimeStamp.ModifiedAfter = 44348;
       },
       {"find", "{R}", "-type", "f", "-newermt", "2021-06-01 00:00"}},
      {"not hidden",
       head + "FileName=*\r\nAndOrFolders=0\r\nIncludeSubDirs=1\r\n[Advanced]\r\nAttributes=1\r\n"
              "Hidden=0\r\n",
       [&](TSearchCriteria& c) {
         FilesOnly(c);
         c.Files.FileName = "*";
         c.Files.Location = tree;
         // For a file on this system hidden means a name with a leading dot, so find leaves out
         // ".*". In this tree that drops .hidden.txt alone.
         c.AttributeEx.SetHidden(TFileAttributeStatus::fsUnset);
       },
       {"find", "{R}", "-type", "f", "!", "-name", ".*"}},
      {"simple mode leaves the content and exclusions aside",
       "[Mode]\r\nAdvancedMode=0\r\n[Standard]\r\nPath={R}\r\nFileName=*.txt\r\nAndOrFolders=0\r\n"
       "IncludeSubDirs=1\r\nFindContent=1\r\nFindContentS=needle\r\nExclude=1\r\nExcludeS=a*\r\n",
       [&](TSearchCriteria& c) {
         // No content or exclusion is set although the rules text has both. If they were used,
         // b.TXT would be missing for lack of the phrase, and a.txt because of the mask a*.
         FilesOnly(c);
         c.Files.FileName = "*.txt";
         c.Files.Location = tree;
       },
       {"find", "{R}", "-type", "f", "-iname", "*.txt"}},
      {"a content pattern in any case",
       head + "FileName=*\r\nAndOrFolders=0\r\nIncludeSubDirs=1\r\nFindContent=1\r\n"
              "FindContentS=ne+dle$\r\nFindMode=0\r\nFindRegex=1\r\nIgnoreCase=1\r\n",
       [&](TSearchCriteria& c) {
         FilesOnly(c);
         c.Files.FileName = "*";
         c.Files.Location = tree;
         // The anchor makes this differ from the plain phrase search: c.log begins with "needle"
         // but its line does not end with it, so it must not be found.
         c.Content.SetPhrase("ne+dle$");
         c.Content.SetRegex(true);
         c.Content.SetIgnoreCase(true);
       },
       {"grep", "-rliE", "ne+dle$", "{R}"}},
      {"a name pattern instead of masks",
       head + "FileName=^[a-c]\\.(txt|log)$\r\nFileNameRegex=1\r\nAndOrFolders=0\r\n"
              "SmartSearch=1\r\nIncludeSubDirs=1\r\n",
       [&](TSearchCriteria& c) {
         FilesOnly(c);
         c.Files.FileName = "*";
         c.Files.NameRegex = "^[a-c]\\.(txt|log)$";
         c.Files.Location = tree;
       },
       {"find", "{R}", "-type", "f", "-regextype", "posix-extended", "-iregex",
        ".*/[a-c]\\.(txt|log)"}},
  };
  for (const RulesCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The same file name serves every case, so each round overwrites the rules of the one before.
    const fs::path rules = WriteRules("case.rules", c.rules);
    Args oracle = c.oracle;
    for (std::string& arg : oracle)
      arg = Replaced(arg, "{R}", tree);
    const ProcessResult expected = RunProgram(oracle, StdoutTo::Capture, true);
    // grep ends with 1 when nothing matches and with a higher status on an error, and a program
    // that cannot be started gives 127. An empty result is caught separately below.
    ASSERT_TRUE(expected.status == 0 || expected.status == 1) << expected.err;
    const std::vector<std::string> expectedPaths = Sorted(Lines(expected.out));
    // Without this check, a case whose oracle finds nothing would pass as soon as the engine and
    // the program found nothing too.
    ASSERT_FALSE(expectedPaths.empty()) << "the case should find something";

    EXPECT_EQ(EngineFinds(c.criteria), expectedPaths);
    const ProcessResult plain = Cli({"--rules", rules.string()});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.err, "");
    EXPECT_EQ(Sorted(Lines(plain.out)), expectedPaths);
    const ProcessResult threaded = Cli({"--rules", rules.string(), "--threaded"});
    EXPECT_EQ(threaded.status, 0) << threaded.err;
    // Compared without sorting: a threaded search must print the same paths in the same order as a
    // plain one.
    EXPECT_EQ(threaded.out, plain.out);
  }
}

// The table every format must hold: the header, then per row the name,
// folder, size in KB and last change, in the order the paths were printed.
class CliFormats : public CliRules {
 protected:
  void SetUp() override {
    // Has to come first, because WriteRules needs the folder and the tree path that the base class
    // sets up.
    CliRules::SetUp();
    rules_ = WriteRules("all.rules",
                        "[Mode]\r\nAdvancedMode=1\r\n[Standard]\r\nFileName=*\r\nPath={R}\r\n"
                        "AndOrFolders=0\r\nIncludeSubDirs=1\r\n");
  }

  std::vector<std::string> ExpectedTable() {
    // The order of the rows is taken from a real run, since the order of a folder's entries is not
    // fixed. The later exports must then list the files in this same order, so the tree must not
    // change in between.
    const ProcessResult paths = Cli({"--rules", rules_.string()});
    EXPECT_EQ(paths.status, 0) << paths.err;
    // Keyed by bare file name, so names must be unique across the whole tree. Sizes are rounded up
    // to whole KB: 0 bytes give 0 KB, 13 give 1, 1536 give 2, and 2000006 / 1024 = 1953.1 gives
    // 1,954. Dates have the day first, and midnight shows no time.
    const std::map<std::string, std::string> sizeAndTime = {
        {"a.txt", "1 KB\t03/03/2022 12:00:00"},
        {"b.TXT", "1 KB\t03/03/2022 12:00:00"},
        {"c.log", "1 KB\t03/03/2022 12:00:00"},
        {".hidden.txt", "1 KB\t03/03/2022 12:00:00"},
        {"report-2021.doc", "1 KB\t03/03/2022 12:00:00"},
        {"empty.txt", "0 KB\t01/05/2021"},
        {"one & a <half>.txt", "2 KB\t03/03/2022 12:00:00"},
        {"big.dat", "1,954 KB\t03/03/2022 12:00:00"},
        {"caf\xc3\xa9.txt", "1 KB\t01/01/2019 10:00:00"},
        {"d.txt", "1 KB\t03/03/2022 12:00:00"},
        {"Report.TXT", "1 KB\t01/01/2019 10:00:00"},
        {"e.log", "1 KB\t03/03/2022 12:00:00"},
        {"old.txt", "1 KB\t05/05/2020 08:30:00"},
    };
    std::vector<std::string> table = {"Name\tLocation\tSize\tLast changes"};
    for (const std::string& path : Lines(paths.out)) {
      const fs::path p(path);
      const std::string name = p.filename().string();
      // parent_path drops the final slash that the Location column shows, so it is put back. A
      // file missing from the map makes at() throw, which fails the test.
      table.push_back(name + "\t" + p.parent_path().string() + "/\t" + sizeAndTime.at(name));
    }
    // One row per file plus the header, 14 with the present tree. The loop above notices an
    // unknown file, and this count notices a missing one.
    EXPECT_EQ(table.size(), sizeAndTime.size() + 1);
    return table;
  }

  fs::path rules_;
};

TEST_F(CliFormats, ListTextOnStandardOutputAndInAFile) {
  const std::vector<std::string> expected = ExpectedTable();
  const ProcessResult out = Cli({"--rules", rules_.string(), "--format", "list"});
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.err, "");
  std::vector<std::string> lines = CrLfLines(out.out);
  // The list text ends with an empty line, as the exported text file does.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "");
  // Takes off the closing empty line, which is not a row, so that header and rows can be compared
  // directly.
  lines.pop_back();
  EXPECT_EQ(lines, expected);

  const fs::path file = base_ / "list.txt";
  const ProcessResult written =
      Cli({"--rules", rules_.string(), "--format", "list", "--output", file.string()});
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.out, "");
  // Both ways out must give the same bytes, so the rows need no second check here.
  EXPECT_EQ(ReadFile(file), out.out);
}

TEST_F(CliFormats, HtmlReadBackByAnHtmlParser) {
  const std::string python = PythonWith("html.parser");
  if (python.empty()) GTEST_SKIP() << "python3 is needed to read the HTML back";
  const std::vector<std::string> expected = ExpectedTable();
  const fs::path file = base_ / "list.html";
  const ProcessResult written =
      Cli({"--rules", rules_.string(), "--format", "html", "--output", file.string()});
  ASSERT_EQ(written.status, 0) << written.err;
  // With -c the file name becomes sys.argv[1] for the script.
  const ProcessResult read = RunProgram({python, "-c", kHtmlRows, file.string()});
  ASSERT_EQ(read.status, 0) << read.err;
  // The parser turns character references back into text, so "one & a <half>.txt" compares equal
  // only if the export escaped it properly.
  EXPECT_EQ(Lines(read.out), expected);

  // Standard output gets the same document.
  const ProcessResult out = Cli({"--rules", rules_.string(), "--format", "html"});
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, ReadFile(file));
}

TEST_F(CliFormats, XlsReadBackByXlrd) {
  const std::string python = PythonWith("xlrd");
  if (python.empty()) GTEST_SKIP() << "python3-xlrd is needed to read the workbook back";
  std::vector<std::string> expected = ExpectedTable();
  // The script prints "#" and the sheet's name before its rows, so this line also demands exactly
  // one worksheet, named Trawlix.
  expected.insert(expected.begin(), "#Trawlix");
  const fs::path file = base_ / "list.xls";
  WriteFile(file, "an older export, to be replaced");
  const ProcessResult written =
      Cli({"--rules", rules_.string(), "--format", "xls", "--output", file.string()});
  ASSERT_EQ(written.status, 0) << written.err;
  const ProcessResult read = RunProgram({python, "-c", kXlsRows, file.string()});
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(Lines(read.out), expected);
}

TEST_F(CliFormats, PathsFileIsReplacedWholeAndNeverListsItself) {
  // The output file lies inside the searched tree and already exists with
  // its own permission bits: the walk meets the old file but never the new
  // one, and the new list takes its place with the same bits.
  const fs::path file = root_ / "found.lst";
  WriteFile(file, "old\n");
  // Mode 0640, chosen here so that the check after the run can tell kept bits from freshly given
  // ones.
  const fs::perms bits = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(file, bits);
  const ProcessResult toStdout = Cli({"--rules", rules_.string()});
  // The old file must be among the results before the run that replaces it, or the comparison
  // below would prove nothing about an output file inside the tree.
  ASSERT_NE(toStdout.out.find("/found.lst\n"), std::string::npos);

  const ProcessResult run = Cli({"--rules", rules_.string(), "--output", file.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // The list must name found.lst once, as the old file, and must not name a temporary file that
  // the walk came across while the list was being written.
  EXPECT_EQ(Sorted(Lines(ReadFile(file))), Sorted(Lines(toStdout.out)));
  EXPECT_EQ(fs::status(file).permissions(), bits);
  for (const auto& entry : fs::directory_iterator(root_)) {
    // rfind with position 0 tests for a prefix. The finished found.lst has no leading dot, so it
    // does not count as a leftover.
    EXPECT_EQ(entry.path().filename().string().rfind(".found.lst", 0), std::string::npos)
        << "a temporary file was left behind: " << entry.path();
  }
}

// The log of one search, line by line. The search is asked for twice, once by
// a rules file and once by options, and both logs must say the same.
TEST_F(CliRules, LogHoldsItsLinesInOrder) {
  // The numbers mirror the options below: a SizeMax of 10 in KB is --max-size 10240, and 44197 is
  // --modified-after 2021-01-01. For the attributes, 0 is logged as no, 1 as yes and 2 as
  // irrelevant.
  const fs::path rules = WriteRules(
      "logged.rules",
      "[Mode]\r\nAdvancedMode=1\r\n[Standard]\r\nFileName=*.txt\r\nAndOrFolders=0\r\n"
      "SmartSearch=0\r\nExclude=1\r\nExcludeS=*.log\r\nFindContent=1\r\nFindContentS=needle\r\n"
      "FindMode=0\r\nWholeWord=0\r\nIgnoreCase=1\r\nUseWildcard=0\r\nPath={R}\r\n"
      "IncludeSubDirs=1\r\nSearchRecycle=0\r\n[Advanced]\r\nDateTime=1\r\nDateType=1\r\n"
      "AfterDate=1\r\nAfterDateT=" +
          std::to_string(kFirstJanuary2021) +
          "\r\nFileSize=1\r\nSizeMinE=0\r\nSizeMaxE=1\r\nSizeMax=10\r\nAttributes=1\r\n"
          "Archive=1\r\nReadOnly=2\r\nHidden=0\r\nSystem=2\r\nDirectory=2\r\nCompressed=2\r\n"
          "Encrypted=2\r\nOffline=2\r\nReparsePoint=2\r\nSparseFile=2\r\nTemporary=2\r\n");
  const std::string tree = root_.string();
  const Args byRules = {"--rules", rules.string()};
  // Leaves out what the rules file spells out, such as subfolders, ignoring case and the other
  // attributes, so the program's defaults must log the same lines.
  const Args byOptions = {"--name",           "*.txt",       "--exclude",  "*.log",
                          "--content",        "needle",      "--path",     tree,
                          "--modified-after", "2021-01-01",  "--max-size", "10240",
                          "--attr",           "archive=yes", "--attr",     "hidden=no"};
  const std::vector<std::string> criteria = {
      "- File Name=\"*.txt\"",       "- Smart Search: no",
      "- Location=\"" + tree + "\"", "- Subfolders: yes",
      "- Exclude=\"*.log\"",         "- Content=\"needle\" (Text)",
      "- Ignore Case: yes",          "- Whole Word: no",
      "- Use Wildcard: no",          "-- Archive: yes",
      "-- Read Only: irrelevant",    "-- Hidden: no",
      "-- System: irrelevant",       "-- Directory: irrelevant",
      "-- Compressed: irrelevant",   "-- Encrypted: irrelevant",
      "-- Offline: irrelevant",      "-- ReparsePoint: irrelevant",
      "-- SparseFile: irrelevant",   "-- Temporary: irrelevant",
      "- Minimum File Size: 0KB",    "- Maximum File Size: 10KB (0 = no limit)",
      "- Match TimeStamp: yes",      "-- (Modification)",
      "-- After date: 01/01/2021",
  };
  // Only a.txt and sub/d.txt pass every condition; "needle" starts at byte 6
  // and 3 of them.
  const std::map<std::string, std::string> matchLines = {
      {tree + "/a.txt",
       "Match: Attr=$00000020, Size=$0000000D, TimeStamp=03/03/2022 12:00:00, Content=$0006, "
       "Folder=\"" +
           tree + "/\", Name=\"a.txt\""},
      {tree + "/sub/d.txt",
       "Match: Attr=$00000020, Size=$0000000A, TimeStamp=03/03/2022 12:00:00, Content=$0003, "
       "Folder=\"" +
           tree + "/sub/\", Name=\"d.txt\""},
  };

  for (const auto& [name, args, threaded] :
       {std::tuple{"rules file", byRules, false}, std::tuple{"options", byOptions, false},
        std::tuple{"rules file, threaded", byRules, true}}) {
    SCOPED_TRACE(name);
    const fs::path logFile = base_ / "search.log";
    // Written anew in each round, so each of the three runs meets an old log that it has to
    // replace.
    WriteFile(logFile, "an older log that is replaced, not appended to\r\n");
    Args run = args;
    run.push_back("--log");
    run.push_back(logFile.string());
    if (threaded) run.push_back("--threaded");
    const ProcessResult result = Cli(run);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> printed = Lines(result.out);
    // Checked before the log is read: the printed order is used below to predict the order of the
    // Match lines, and the lookup there needs exactly these two paths.
    ASSERT_EQ(Sorted(printed), (std::vector<std::string>{tree + "/a.txt", tree + "/sub/d.txt"}));

    std::vector<std::string> expected = {"KVO Debug LOG file (Rel. 1.2)", "", "Environment:"};
    const std::vector<std::string> lines = CrLfLines(ReadFile(logFile));
    ASSERT_GE(lines.size(), 7u);
    // The version and the system differ from one build or machine to the next, so these two lines
    // are checked by shape and then copied into the expected text.
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(R"(- Trawlix \d+\.\d+\.\d+\.\d+)")))
        << lines[3];
    EXPECT_TRUE(std::regex_match(lines[4], std::regex(R"(- .+, version .*)"))) << lines[4];
    expected.push_back(lines[3]);
    expected.push_back(lines[4]);
    expected.insert(expected.end(), {"", "Criteria: "});
    expected.insert(expected.end(), criteria.begin(), criteria.end());
    expected.insert(
        expected.end(),
        {"", "Settings:",
         threaded ? "- Threaded search mode, pririty level:3" : "- Not threaded search mode",
         "- Check for updates: no", "- Remember Names and Paths: no", "- Remember Checkboxes: no",
         "- Activate from shortcuts: no", "- Contextual Menu Integration: no",
         "- Language: English", ""});
    // The index of the line with the start time: 7 heading lines, 25 criteria and 10 lines from
    // the blank one through the settings put it at 42. The two matches take 43 and 44, and the end
    // time follows at 45.
    const std::size_t startLine = expected.size();
    expected.push_back("");  // the start time, checked below
    for (const std::string& path : printed)
      expected.push_back(matchLines.at(path));  // the order the matches were printed in
    const std::size_t endLine = expected.size();
    // The first of the two empty strings holds the place of the end time at `endLine`; the second
    // is a real blank line in the log.
    expected.insert(expected.end(), {"", "", "[End Of File]"});

    // Must be fatal, because the loop below indexes `lines` with positions counted in `expected`.
    ASSERT_EQ(lines.size(), expected.size());
    // The time of day is optional, since a time stamp at exactly midnight is written as the date
    // alone.
    const std::regex stamp(R"(\d\d/\d\d/\d{4}( \d\d:\d\d:\d\d)?)");
    for (const auto& [index, label] :
         {std::pair{startLine, "--> Search start: "}, std::pair{endLine, "--> Search end: "}}) {
      const std::string prefix = label;
      ASSERT_EQ(lines[index].substr(0, prefix.size()), prefix);
      EXPECT_TRUE(std::regex_match(lines[index].substr(prefix.size()), stamp)) << lines[index];
      // Once its shape is checked, the real line goes into the expected text, so that the
      // comparison of the whole log below covers the remaining lines exactly.
      expected[index] = lines[index];
    }
    EXPECT_EQ(lines, expected);
  }
}

TEST_F(CliRules, LogOfAStoppedSearchSaysSo) {
  // A reader that is gone stops the search once the first block of results
  // is written: give it more than one block.
  const std::string longName(150, 'n');
  // 3000 names of more than 150 characters come to over 450,000 bytes of output, even before the
  // folder part of each path.
  for (int i = 0; i < 3000; ++i)
    WriteFile(root_ / "many" / (longName + std::to_string(i)), "");
  const fs::path logFile = base_ / "stopped.log";
  // Calls RunProgram directly because Cli captures standard output, and this test needs a pipe
  // whose reader is already closed.
  const ProcessResult result = RunProgram(
      {CliPath(), "--path", root_.string(), "--log", logFile.string()}, StdoutTo::ClosedPipe);
  // A reader that went away counts as a normal stop: the status is 0, and the log is still
  // finished down to its last line.
  EXPECT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> lines = CrLfLines(ReadFile(logFile));
  ASSERT_GE(lines.size(), 4u);
  // Counted from the end, because the number of Match lines before the stop is not known.
  EXPECT_EQ(lines[lines.size() - 4], "(Search stopped by user)");
  EXPECT_EQ(lines[lines.size() - 3].rfind("--> Search end: ", 0), 0u);
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines[lines.size() - 1], "[End Of File]");
}

struct BadRun {
  const char* name;
  Args args;         // "{B}" is the test's folder, "{R}" the tree
  const char* says;  // a piece of the one-line message
};

TEST_F(CliRules, BadFilesAndCombinationsEndWithStatusTwoAndKeepEveryFile) {
  const std::string rulesText = "[Standard]\r\nFileName=*\r\nPath={R}\r\n";
  const fs::path rules = WriteRules("good.rules", rulesText);
  const char garbage[] = "\x00\x01\xff binary, no sections\n";
  // The text starts with a zero byte, so the length is passed explicitly; built from the bare
  // pointer, the string would be empty. The minus one drops the literal's own terminator.
  WriteFile(base_ / "garbage.rules", std::string(garbage, sizeof garbage - 1));
  WriteFile(base_ / "keep.txt", "keep me\n");
  // A folder with the name of a rules file: it exists, so the program must refuse it with another
  // message than for a missing file.
  fs::create_directories(base_ / "folder.rules");
  // "colou(r" has 7 characters and its open parenthesis is missed at the end, hence offset 7 in
  // the message. AdvancedMode=1 is needed, because simple mode leaves the content search aside and
  // the pattern would go unnoticed.
  WriteRules("bad-content.rules",
             "[Mode]\r\nAdvancedMode=1\r\n[Standard]\r\nFileName=*\r\nPath={R}\r\n"
             "FindContent=1\r\nFindContentS=colou(r\r\nFindRegex=1\r\n");
  WriteRules("bad-name.rules", "[Standard]\r\nFileName=a(b\r\nFileNameRegex=1\r\nPath={R}\r\n");
  // The log case writes the path as "/./good.rules", so comparing the two paths as plain text
  // would not show that they name the same file.
  const BadRun cases[] = {
      {"missing rules file", {"--rules", "{B}/none.rules"}, "not found"},
      {"a folder as rules file", {"--rules", "{B}/folder.rules"}, "cannot be read"},
      {"not a rules file", {"--rules", "{B}/garbage.rules"}, "not a rules file"},
      {"a search option with rules", {"--rules", "{B}/good.rules", "--content", "x"}, "--content"},
      {"a folder with rules", {"--rules", "{B}/good.rules", "{R}"}, "folder arguments"},
      {"output over the rules file",
       {"--rules", "{B}/good.rules", "--format", "list", "--output", "{B}/good.rules"},
       "rules file"},
      {"log over the rules file",
       {"--rules", "{B}/good.rules", "--log", "{B}/./good.rules"},
       "rules file"},
      {"output and log in one file",
       {"--rules", "{B}/good.rules", "--output", "{B}/keep.txt", "--log", "{B}/keep.txt"},
       "same file"},
      {"output into a missing folder",
       {"--rules", "{B}/good.rules", "--output", "{B}/no/such/out.txt"},
       "no folder"},
      {"output onto a folder", {"--rules", "{B}/good.rules", "--output", "{B}"}, "is a folder"},
      {"xls to standard output", {"--rules", "{B}/good.rules", "--format", "xls"}, "--output"},
      {"hit lines of a search without a phrase",
       {"--rules", "{B}/good.rules", "--format", "lines"},
       "no lines to show"},
      {"unknown format", {"--format", "csv", "{R}"}, "'csv'"},
      {"a content pattern that does not compile",
       {"--rules", "{B}/bad-content.rules"},
       "missing closing parenthesis at offset 7"},
      {"a name pattern that does not compile", {"--rules", "{B}/bad-name.rules"}, "file-name"},
  };
  for (const BadRun& c : cases) {
    SCOPED_TRACE(c.name);
    Args args = c.args;
    for (std::string& arg : args)
      arg = Replaced(Replaced(arg, "{B}", base_.string()), "{R}", root_.string());
    const ProcessResult result = Cli(args);
    EXPECT_EQ(result.status, 2);
    // The refusal must come before the first result is printed, even where the rules themselves
    // are good.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("trawlix-cli: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    // Exactly one line break, so the message is a single finished line with no usage text or
    // second error after it.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    // Checked after each case and not once at the end, so a damaged file is reported under the
    // case that did it. WriteRules filled in the tree path, so the same replacement is made here.
    EXPECT_EQ(ReadFile(rules), Replaced(rulesText, "{R}", root_.string()));
    EXPECT_EQ(ReadFile(base_ / "keep.txt"), "keep me\n");
  }
}

TEST_F(CliRules, UnreadableRulesFileIsAClearError) {
  // Permission bits do not stop root from reading, so the error could not be brought about.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const fs::path rules = WriteRules("locked.rules", "[Standard]\r\nFileName=*\r\n");
  // Takes away the owner's read permission too. TearDown can still delete the file, since that
  // depends on the folder's permissions.
  fs::permissions(rules, fs::perms::none);
  const ProcessResult result = Cli({"--rules", rules.string()});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("cannot be read"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace trawlix
