// The command line of trawlix-cli: value readers, the option table, and the
// combinations refused before anything is searched.
#include "cli/CliOptions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cli/CliRequest.h"
#include "cli/CliRunner.h"
#include "cli/CliValues.h"
#include "core/search/SearchLog.h"
#include "engine/SearchCriteria.h"

namespace trawlix {
namespace {

using Args = std::vector<std::string>;

// 1 January 2024 is day 45292 of the TDateTime scale.
constexpr double kNewYear2024 = 45292;

// Day 0 is 30 December 1899, so 1 January 1900 is day 2. Adding January's 31 days and February's
// 28 puts 1 March 1900 on day 61; counting 1900 as a leap year would give 62. Whole numbers are
// exact in a double, hence the plain EXPECT_EQ.
TEST(CliValues, DatesCountDaysFrom30December1899) {
  struct Case {
    const char* name;
    int y, m, d;
    double days;
  } cases[] = {
      {"epoch plus one", 1899, 12, 31, 1},         {"1900-01-01", 1900, 1, 1, 2},
      {"1900 is no leap year", 1900, 3, 1, 61},    {"2000 is a leap year", 2000, 3, 1, 36586},
      {"new year 2024", 2024, 1, 1, kNewYear2024}, {"2010-03-01", 2010, 3, 1, 40238},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DateToDays(c.y, c.m, c.d), c.days);
  }
}

// A bound is one number: the day in its whole part and the time of day in its fraction, so 18:00
// on 1 January 2024 is 45292.75. The two flags record which parts were typed, which the number
// alone can't tell: a date alone and the same date at 00:00 have equal values.
TEST(CliValues, ReadsTheThreeKindsOfTimeBound) {
  struct Case {
    const char* name;
    const char* text;
    double value;
    bool hasDate, hasTime;
  } cases[] = {
      {"date alone is a whole number", "2024-01-01", kNewYear2024, true, false},
      {"one-digit month and day", "2024-1-1", kNewYear2024, true, false},
      {"time alone is a fraction", "12:00", 0.5, false, true},
      {"time with seconds", "06:00:30", (6 * 3600 + 30) / 86400.0, false, true},
      {"one-digit hour", "6:00", 0.25, false, true},
      {"date and time add up", "2024-01-01 18:00", kNewYear2024 + 0.75, true, true},
      {"several blanks between", "2024-01-01   18:00", kNewYear2024 + 0.75, true, true},
      {"leap day", "2024-02-29", kNewYear2024 + 59, true, false},
      {"last second of a day", "23:59:59", 86399 / 86400.0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    const auto bound = ParseDateTimeBound(c.text, &why);
    ASSERT_TRUE(bound.has_value()) << why;
    // Times such as 06:00:30, which is 21630 / 86400, have no exact binary form, so the comparison
    // allows the few last-place units that EXPECT_DOUBLE_EQ grants.
    EXPECT_DOUBLE_EQ(bound->value, c.value);
    EXPECT_EQ(bound->hasDate, c.hasDate);
    EXPECT_EQ(bound->hasTime, c.hasTime);
  }
}

// The reader is strict about form as well as range: the date comes before the time with blanks
// between them, the year has four digits and minutes have two, although a one-digit hour, month or
// day is accepted. 1899-12-31 is refused here even though DateToDays can count it.
TEST(CliValues, RefusesUnreadableTimeBounds) {
  const char* cases[] = {"",
                         "yesterday",
                         "2023-02-29",
                         "2024-13-01",
                         "2024-00-10",
                         "2024-04-31",
                         "2024-01-00",
                         "24:00",
                         "12:60",
                         "12:00:60",
                         "12",
                         "12:5",
                         "1899-12-31",
                         "24-01-01",
                         "2024-01-01T12:00",
                         "12:00 2024-01-01",
                         "2024-01-01 12:00 extra",
                         "2024/01/01",
                         "-2024-01-01",
                         "2024-01-01 noon"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    std::string why;
    EXPECT_FALSE(ParseDateTimeBound(text, &why).has_value());
    EXPECT_FALSE(why.empty());
    // The reason ends up inside the one-line message of the command line, so it may not bring a
    // line break of its own.
    EXPECT_EQ(why.find('\n'), std::string::npos);
  }
}

// The count is a signed 64-bit number: 9223372036854775807 is the largest accepted and one more is
// refused instead of wrapping to a negative size. The whole text must be digits, so a sign, a
// blank, a fraction or a unit suffix makes it unreadable.
TEST(CliValues, SizesAreNonNegativeWholeByteCounts) {
  std::string why;
  EXPECT_EQ(ParseByteCount("0", &why), 0);
  EXPECT_EQ(ParseByteCount("4294967296", &why), 4294967296LL);
  EXPECT_EQ(ParseByteCount("9223372036854775807", &why), INT64_MAX);
  const char* bad[] = {
      "-5", "12x", "", "1.5", "+3", " 7", "1k", "9223372036854775808", "99999999999999999999999"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // Clearing the reason first makes sure that the text found below comes from this call and not
    // from the one before.
    why.clear();
    EXPECT_FALSE(ParseByteCount(text, &why).has_value());
    EXPECT_NE(why.find(text), std::string::npos) << why;
  }
}

// 65535 is the largest value 16 bits hold, and 65536 must be refused because it would wrap to 0.
// "1e3" shows that reading may not stop after the leading digit and return 1.
TEST(CliValues, DepthsAreSixteenBit) {
  std::string why;
  EXPECT_EQ(ParseDepth("0", &why), 0);
  EXPECT_EQ(ParseDepth("65535", &why), 65535);
  for (const char* text : {"65536", "-1", "two", "", "1e3"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseDepth(text, &why).has_value());
  }
}

// Two digits make one byte, so "414" is refused for its odd length. Blanks and a "0x" prefix
// aren't skipped: "0x41" has an even length but still fails on the x.
TEST(CliValues, HexDigitsAreCheckedAndUpperCased) {
  std::string why;
  EXPECT_EQ(NormalizeHexDigits("7f454C46", &why), "7F454C46");
  EXPECT_EQ(NormalizeHexDigits("0a", &why), "0A");
  for (const char* text : {"414", "4g", "41 42", "0x41"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(NormalizeHexDigits(text, &why).has_value());
  }
}

// One accepted command line together with the checks on the options it yields. Options that a case
// doesn't name can be checked for their defaults in the same function.
struct GoodCase {
  const char* name;
  Args args;
  std::function<void(const CliOptions&)> check;
};

// Folder arguments are joined with ";" into one location, after the value of --path if there is
// one. A leading ">" or "<" has a meaning in that list, so the folder argument "<odd" is stored as
// "./<odd", which names the same folder without starting with a marker. Inside --path the marker
// stays, as in "/a;>/b".
TEST(CliOptions, ReadsEveryOption) {
  const GoodCase cases[] = {
      {"nothing searches the current folder",
       {},
       [](const CliOptions& o) {
         EXPECT_EQ(o.location, ".");
         EXPECT_EQ(o.fileName, "");
         EXPECT_TRUE(o.subfolders);
         EXPECT_FALSE(o.folders);
         EXPECT_FALSE(o.threaded);
         EXPECT_TRUE(o.content.empty());
       }},
      {"name masks are kept as typed",
       {"--name", "*.cpp;*.h"},
       [](const CliOptions& o) { EXPECT_EQ(o.fileName, "*.cpp;*.h"); }},
      {"=value form",
       {"--name=*.txt", "--min-size=10"},
       [](const CliOptions& o) {
         EXPECT_EQ(o.fileName, "*.txt");
         EXPECT_EQ(o.minSize, 10);
       }},
      {"positional folders are appended to --path",
       {"--path", "/a;>/b", "/c", "d"},
       [](const CliOptions& o) { EXPECT_EQ(o.location, "/a;>/b;/c;d"); }},
      {"positional folders alone",
       {"/x", "/y"},
       [](const CliOptions& o) { EXPECT_EQ(o.location, "/x;/y"); }},
      {"a folder starting with a recursion marker stays a folder",
       {"<odd"},
       [](const CliOptions& o) { EXPECT_EQ(o.location, "./<odd"); }},
      {"-- ends the options",
       {"--", "--name"},
       [](const CliOptions& o) {
         // After "--" even the name of a known option is taken as a folder, so the file-name mask
         // must stay empty.
         EXPECT_EQ(o.location, "--name");
         EXPECT_EQ(o.fileName, "");
       }},
      {"exclusions split, trimmed and each once",
       {"--exclude", " *.o ;*.O;;build/ "},
       [](const CliOptions& o) {
         // The value splits at ";" into " *.o ", "*.O", an empty piece and "build/ ". Trimming
         // comes before the comparison, the empty piece is dropped, and "*.O" counts as a repeat
         // of "*.o" because case is ignored; the first spelling stays.
         EXPECT_EQ(o.excluded, (std::vector<std::string>{"*.o", "build/"}));
       }},
      {"excluded paths repeat",
       {"--exclude-path", "/a/.git", "--exclude-path", "/b"},
       [](const CliOptions& o) {
         // Unlike --name, which is refused when given twice, --exclude-path adds one entry each
         // time, in the order typed.
         EXPECT_EQ(o.excludedPath, (std::vector<std::string>{"/a/.git", "/b"}));
       }},
      {"depths and recursion",
       {"--no-subfolders", "--min-level", "2", "--max-level", "3"},
       [](const CliOptions& o) {
         EXPECT_FALSE(o.subfolders);
         EXPECT_EQ(o.minLevel, 2);
         EXPECT_EQ(o.maxLevel, 3);
       }},
      {"attributes",
       {"--folders", "--attr", "hidden=yes", "--attr", "temporary=no"},
       [](const CliOptions& o) {
         EXPECT_TRUE(o.folders);
         // The slots follow the order in which the log lists the attributes, counted from 0:
         // hidden is slot 2 and temporary slot 10. A slot that no --attr touched stays at fsIgnore
         // and places no condition on the file.
         EXPECT_EQ(o.attributes[2], TFileAttributeStatus::fsSet);
         EXPECT_EQ(o.attributes[10], TFileAttributeStatus::fsUnset);
         EXPECT_EQ(o.attributes[0], TFileAttributeStatus::fsIgnore);
       }},
      {"sizes",
       {"--min-size", "1024", "--max-size", "1024"},
       [](const CliOptions& o) {
         // Equal limits are allowed and select files of exactly 1024 bytes; only a minimum above
         // the maximum is refused.
         EXPECT_EQ(o.minSize, 1024);
         EXPECT_EQ(o.maxSize, 1024);
       }},
      {"time bounds of each kind",
       {"--modified-after", "2024-01-01", "--modified-before", "2024-01-01 12:00",
        "--created-after", "06:00", "--accessed-before", "23:00"},
       [](const CliOptions& o) {
         EXPECT_EQ(o.timeStamps.ModifiedAfter, kNewYear2024);
         EXPECT_DOUBLE_EQ(o.timeStamps.ModifiedBefore, kNewYear2024 + 0.5);
         EXPECT_DOUBLE_EQ(o.timeStamps.CreatedAfter, 0.25);
         EXPECT_DOUBLE_EQ(o.timeStamps.AccessedBefore, 23 / 24.0);
         // 0 stands for "no bound", which is why an upper bound that would come out as 0 has to be
         // refused, as the midnight case among the bad command lines shows.
         EXPECT_EQ(o.timeStamps.CreatedBefore, 0);
         EXPECT_EQ(o.timeStamps.AccessedAfter, 0);
       }},
      {"midnight is a fine lower bound",
       {"--modified-after", "2024-01-01 00:00"},
       [](const CliOptions& o) { EXPECT_EQ(o.timeStamps.ModifiedAfter, kNewYear2024); }},
      {"text content with its switches",
       {"--content", "Needle", "--match-case", "--whole-word", "--wildcard"},
       [](const CliOptions& o) {
         EXPECT_EQ(o.content, "Needle");
         EXPECT_EQ(o.encoding, PhraseMode::Text);
         EXPECT_TRUE(o.matchCase && o.wholeWord && o.wildcard);
       }},
      {"content looked for inside documents",
       {"--content", "Needle", "--documents"},
       [](const CliOptions& o) {
         EXPECT_EQ(o.content, "Needle");
         EXPECT_TRUE(o.documents);
       }},
      {"content that looks like an option",
       {"--content", "--stats"},
       [](const CliOptions& o) {
         // An option that needs a value takes the next argument whatever it looks like, so
         // "--stats" becomes the phrase and the switch stays off.
         EXPECT_EQ(o.content, "--stats");
         EXPECT_FALSE(o.stats);
       }},
      {"unicode phrase",
       {"--content", "ab", "--unicode"},
       [](const CliOptions& o) { EXPECT_EQ(o.encoding, PhraseMode::Unicode); }},
      {"hex phrase is upper-cased",
       {"--hex", "--content", "7f454c46"},
       [](const CliOptions& o) {
         // Here --hex comes before the phrase it applies to. The digits can therefore be checked
         // and upper-cased only with both options known, whatever their order.
         EXPECT_EQ(o.encoding, PhraseMode::Hex);
         EXPECT_EQ(o.content, "7F454C46");
       }},
      {"content pattern with its switches, kept as typed",
       {"--regex", " ab?c ", "--match-case", "--whole-word"},
       [](const CliOptions& o) {
         EXPECT_EQ(o.encoding, PhraseMode::Regex);
         // The blanks at both ends belong to the pattern; trimming them, as is done for
         // exclusions, would change what it matches.
         EXPECT_EQ(o.content, " ab?c ");
         EXPECT_TRUE(o.matchCase && o.wholeWord);
       }},
      {"name pattern kept as typed",
       {"--name-regex", " x\\.c$"},
       [](const CliOptions& o) {
         EXPECT_EQ(o.nameRegex, " x\\.c$");
         // The pattern has a field of its own and the mask stays empty; SearchRequestFromOptions
         // later turns that into the mask "*".
         EXPECT_EQ(o.fileName, "");
       }},
      {"running switches",
       {"--threaded", "--stats"},
       [](const CliOptions& o) { EXPECT_TRUE(o.threaded && o.stats && o.jobs == 0); }},
      {"threads of the walk", {"--jobs", "3"}, [](const CliOptions& o) { EXPECT_EQ(o.jobs, 3); }},
      {"a lone dash is a folder name",
       {"-"},
       [](const CliOptions& o) { EXPECT_EQ(o.location, "-"); }},
      {"paths to standard output by default",
       {},
       [](const CliOptions& o) {
         EXPECT_EQ(o.format, OutputFormat::Paths);
         EXPECT_EQ(o.outputFile, "");
         EXPECT_EQ(o.logFile, "");
         EXPECT_EQ(o.rulesFile, "");
       }},
      {"a rules file with every option that goes with it",
       {"--rules", "x.rules", "--format", "list", "--output", "out.txt", "--log", "s.log",
        "--stats", "--threaded"},
       [](const CliOptions& o) {
         // A rules file replaces the search conditions, not the way the search runs or reports, so
         // format, output, log, statistics and threading may stand next to it.
         EXPECT_EQ(o.rulesFile, "x.rules");
         EXPECT_EQ(o.format, OutputFormat::List);
         EXPECT_EQ(o.outputFile, "out.txt");
         EXPECT_EQ(o.logFile, "s.log");
         EXPECT_TRUE(o.stats && o.threaded);
       }},
      {"html and xls",
       {"--format=html", "--output", "-"},
       [](const CliOptions& o) {
         EXPECT_EQ(o.format, OutputFormat::Html);
         // "-" is accepted as the output name for html. The xls format, in contrast, is refused
         // when no --output is given.
         EXPECT_EQ(o.outputFile, "-");
       }},
      {"xls into a file",
       {"--format", "xls", "--output", "a.xls"},
       [](const CliOptions& o) { EXPECT_EQ(o.format, OutputFormat::Xls); }},
      {"hit lines of a pattern",
       {"--format", "lines", "--regex", "ne+dle"},
       [](const CliOptions& o) { EXPECT_EQ(o.format, OutputFormat::Lines); }},
      {"hit lines of a rules file's phrase",
       {"--rules", "x.rules", "--format", "lines"},
       [](const CliOptions& o) { EXPECT_EQ(o.format, OutputFormat::Lines); }},
      {"a log with bounds of one kind",
       {"--log", "s.log", "--modified-after", "2024-01-01", "--modified-before", "2024-02-01"},
       [](const CliOptions& o) { EXPECT_EQ(o.logFile, "s.log"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliParseResult result = ParseCliArguments(c.args);
    // ASSERT stops the test here because the checks below would otherwise judge the options of a
    // refused command line and hide the real error.
    ASSERT_EQ(result.outcome, CliParseResult::Outcome::Search) << result.error;
    c.check(result.options);
  }
}

// Help is the outcome even with the unknown option "--bogus" on the same line, so a user who
// mistyped something can still get the usage text. --version likewise wins over the search that
// the other options describe.
TEST(CliOptions, HelpWinsWherever) {
  for (const Args& args : {Args{"--help"}, Args{"-h"}, Args{"--name", "x", "--help", "--bogus"}}) {
    EXPECT_EQ(ParseCliArguments(args).outcome, CliParseResult::Outcome::Help);
  }
  EXPECT_EQ(ParseCliArguments({"--name", "x", "--version"}).outcome,
            CliParseResult::Outcome::Version);
  EXPECT_TRUE(CliVersionText().starts_with("trawlix-cli "));
  const std::string usage = CliUsageText();
  for (const char* option : {"--name",
                             "--path",
                             "--exclude",
                             "--exclude-path",
                             "--no-subfolders",
                             "--min-level",
                             "--max-level",
                             "--folders",
                             "--attr",
                             "--min-size",
                             "--max-size",
                             "--created-after",
                             "--created-before",
                             "--modified-after",
                             "--modified-before",
                             "--accessed-after",
                             "--accessed-before",
                             "--content",
                             "--unicode",
                             "--hex",
                             "--match-case",
                             "--whole-word",
                             "--wildcard",
                             "--regex",
                             "--name-regex",
                             "--documents",
                             "--threaded",
                             "--stats"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

// What RunCli leaves in a pipe (small texts only: the pipe is read after).
struct PipeText {
  // A constructor can't use ASSERT, which returns from the enclosing function, so a failed pipe is
  // only recorded here.
  PipeText() { EXPECT_EQ(pipe(fds), 0); }
  ~PipeText() {
    close(fds[0]);
    // Drain sets the write end to -1 once it has closed it. Closing the same number twice could
    // hit a descriptor that was opened in between.
    if (fds[1] >= 0) close(fds[1]);
  }
  // Reading ends only when no write end is open any more, so this side's own copy must be closed
  // first; otherwise the last read would wait forever. Nothing can be written to the pipe after
  // this call.
  std::string Drain() {
    close(fds[1]);
    fds[1] = -1;
    std::string text;
    char buffer[4096];
    // read returns 0 at the end of the pipe and -1 on an error; both end the loop.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
      text.append(buffer, n);
    return text;
  }
  // As pipe() fills them, index 0 is the read end and index 1 the write end, the one handed to
  // RunCli.
  int fds[2] = {-1, -1};
};

// Only a characteristic piece of the message is given, so the wording around it can change without
// touching the case.
struct BadCase {
  const char* name;
  Args args;
  const char* says;  // a piece of the one-line message
};

// Many of these lines are readable but would silently mean something else. A maximum size of 0
// would be no maximum, an upper bound at midnight has no fraction and would look like a whole day,
// and directory=yes without --folders asks for entries that are left out. Hit lines need a phrase
// unless --rules is given, since the rules file may supply it.
TEST(CliOptions, RefusesBadCommandLinesWithOneLine) {
  const BadCase cases[] = {
      {"unknown option", {"--colour"}, "unknown option '--colour'"},
      {"unknown short option", {"-x"}, "unknown option '-x'"},
      {"missing value", {"--name"}, "--name needs a value"},
      {"value on a switch", {"--stats=yes"}, "--stats takes no value"},
      {"negative size", {"--min-size", "-5"}, "negative"},
      {"size with a suffix", {"--max-size", "12x"}, "'12x'"},
      {"size overflow", {"--min-size", "99999999999999999999"}, "too large"},
      {"empty maximum would mean no maximum", {"--max-size", "0"}, "--max-size"},
      {"minimum above maximum", {"--min-size", "10", "--max-size", "5"}, "larger"},
      {"depth too large", {"--max-level", "70000"}, "folder depth"},
      {"min depth below max depth", {"--min-level", "4", "--max-level", "2"}, "deeper"},
      {"unreadable date", {"--modified-after", "last week"}, "--modified-after"},
      {"no such day", {"--created-before", "2023-02-29"}, "no day 29"},
      {"no such hour", {"--accessed-after", "25:00"}, "time of day"},
      {"upper bound at midnight alone", {"--modified-before", "00:00"}, "midnight"},
      {"upper bound at midnight of a day", {"--modified-before", "2024-01-01 00:00"}, "whole day"},
      {"unknown attribute", {"--attr", "shiny=yes"}, "NAME=yes"},
      {"attribute without answer", {"--attr", "hidden"}, "NAME=yes"},
      {"attribute with a wrong answer", {"--attr", "hidden=maybe"}, "=yes or =no"},
      {"folders demanded but left out", {"--attr", "directory=yes"}, "needs --folders"},
      {"attribute twice", {"--attr", "hidden=yes", "--attr", "hidden=no"}, "more than once"},
      {"option twice", {"--name", "a", "--name", "b"}, "--name is given more than once"},
      {"empty phrase", {"--content", ""}, "empty"},
      {"no threads", {"--jobs", "0"}, "number of threads"},
      {"too many threads", {"--jobs", "257"}, "number of threads"},
      {"threads not a number", {"--jobs", "all"}, "number of threads"},
      {"unicode and hex", {"--content", "41", "--unicode", "--hex"}, "exclude each other"},
      {"hex without content", {"--hex"}, "--hex applies only together with --content"},
      {"documents without content",
       {"--documents"},
       "--documents applies only together with --content"},
      {"case switch without content", {"--match-case"}, "--match-case"},
      {"not hexadecimal", {"--content", "4G", "--hex"}, "not hexadecimal"},
      {"odd hex digits", {"--content", "414", "--hex"}, "odd number"},
      {"folder with a separator", {"a;b"}, "contains ';'"},
      {"folder with a trailing blank", {"dir "}, "blank"},
      {"empty folder argument", {""}, "empty folder"},
      {"path naming no folder", {"--path", " ; "}, "names no folder"},
      {"empty excluded path", {"--exclude-path", ""}, "every subfolder"},
      {"rules with a name mask",
       {"--rules", "r.rules", "--name", "*.txt"},
       "--name cannot be combined with --rules"},
      {"rules after an attribute",
       {"--attr", "hidden=yes", "--rules", "r.rules"},
       "--attr cannot be combined with --rules"},
      {"rules with a content switch",
       {"--rules", "r.rules", "--content", "x", "--match-case"},
       "--content cannot be combined"},
      {"rules with a folder", {"--rules", "r.rules", "/tmp"}, "folder arguments"},
      {"empty rules file name", {"--rules", ""}, "--rules: the file name is empty"},
      {"empty output file name", {"--output="}, "--output: the file name is empty"},
      {"unknown format", {"--format", "csv"}, "'csv' is not one of paths, list, html, xls, lines"},
      {"format in capitals", {"--format", "HTML"}, "'HTML'"},
      {"xls to standard output", {"--format", "xls"}, "--format xls needs --output"},
      {"hit lines without a phrase", {"--format", "lines"}, "--format lines needs --content"},
      {"log with bounds of two kinds",
       {"--log", "s.log", "--modified-after", "2024-01-01", "--created-before", "2024-02-01"},
       "one kind"},
      {"format twice", {"--format", "list", "--format", "html"}, "more than once"},
      {"content pattern that does not compile",
       {"--regex", "colou(r"},
       "--regex: the pattern 'colou(r' does not compile: missing closing parenthesis at offset 7"},
      {"name pattern that does not compile", {"--name-regex", "[a-"}, "missing terminating ]"},
      {"empty pattern", {"--regex", ""}, "--regex: the pattern is empty"},
      {"regex and content", {"--content", "a", "--regex", "b"}, "--content cannot be combined"},
      {"regex and wildcard", {"--regex", "b", "--wildcard"}, "--wildcard cannot be combined"},
      {"regex and hex", {"--regex", "b", "--hex"}, "--hex cannot be combined"},
      {"regex and documents", {"--regex", "b", "--documents"}, "--documents cannot be combined"},
      {"name masks and name pattern",
       {"--name", "*.c", "--name-regex", "c$"},
       "--name and --name-regex exclude each other"},
      {"rules with a pattern",
       {"--rules", "r.rules", "--regex", "x"},
       "--regex cannot be combined with --rules"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliParseResult result = ParseCliArguments(c.args);
    // ASSERT also guards the RunCli call below: a line that parses after all would start a real
    // search in the test's working folder or in the folder it names.
    ASSERT_EQ(result.outcome, CliParseResult::Outcome::UsageError);
    EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;

    // The pipes live for one case only, so their destructors give the descriptors back before the
    // next case and no text carries over.
    PipeText out;
    PipeText err;
    // The same arguments now take the path of the real program, to show that the refusal comes out
    // as the error status with nothing on standard output.
    EXPECT_EQ(RunCli(c.args, out.fds[1], err.fds[1]), kExitError);
    EXPECT_EQ(out.Drain(), "");
    // RunCli adds the program name and the line break; the parser's message has neither, and the
    // comparison is exact, so a second line such as a usage hint would fail it.
    EXPECT_EQ(err.Drain(), "trawlix-cli: " + result.error + "\n");
  }
}

// The function returns a value, which rules out ASSERT. After a refused command line the test is
// marked as failed but goes on with whatever options the result holds.
CliOptions OptionsFrom(const Args& args) {
  const CliParseResult result = ParseCliArguments(args);
  EXPECT_EQ(result.outcome, CliParseResult::Outcome::Search) << result.error;
  return result.options;
}

TEST(CliRequest, DefaultsLeaveFoldersOutAndCaseAside) {
  TSearchCriteria criteria;
  // The stale mask and phrase must both vanish with the assignment below; a request that filled in
  // only the conditions it was given would leave them in place.
  criteria.Files.Included = {"/stale/*.x"};  // whatever a reused object held
  criteria.Content.SetPhrase("stale");
  criteria = SearchRequestFromOptions(OptionsFrom({})).Criteria;
  EXPECT_EQ(criteria.Files.Location, ".");
  EXPECT_TRUE(criteria.Files.Included.empty());
  EXPECT_TRUE(criteria.Files.Subfolders);
  // 0x27 lacks the bit 0x10, the Windows directory attribute, so folders aren't reported by
  // default. With --folders the mask becomes 0x37, as the next test expects.
  EXPECT_EQ(criteria.Attribute.AttributeMask(), 0x27);
  // Joining both masks with OR checks in one step that neither demands nor forbids an attribute.
  EXPECT_EQ(criteria.AttributeEx.MustSet() | criteria.AttributeEx.MustUnset(), 0u);
  EXPECT_TRUE(criteria.Content.Phrase().empty());
  // The option says "match case" and the criteria say "ignore case", so the value is inverted on
  // the way: matchCase is false by default and IgnoreCase comes out true.
  EXPECT_TRUE(criteria.Content.IgnoreCase());
}

// Nearly all conditions are set at once, with values that differ from the defaults, so that a
// field left unset or mixed up with its neighbour shows.
TEST(CliRequest, CarriesEveryCondition) {
  TSearchCriteria criteria;
  criteria = SearchRequestFromOptions(OptionsFrom({"--name",
                                                   "*.c",
                                                   "--exclude",
                                                   "*.o;tmp/",
                                                   "--exclude-path",
                                                   "/p/.git",
                                                   "--no-subfolders",
                                                   "--min-level",
                                                   "2",
                                                   "--max-level",
                                                   "5",
                                                   "--folders",
                                                   "--attr",
                                                   "hidden=yes",
                                                   "--attr",
                                                   "readonly=no",
                                                   "--attr",
                                                   "reparsepoint=yes",
                                                   "--min-size",
                                                   "3",
                                                   "--max-size",
                                                   "9",
                                                   "--created-after",
                                                   "06:00",
                                                   "--modified-before",
                                                   "2024-01-01",
                                                   "--accessed-after",
                                                   "2024-01-01 12:00",
                                                   "--content",
                                                   "Ab?",
                                                   "--match-case",
                                                   "--whole-word",
                                                   "--wildcard",
                                                   "/r"}))
                 .Criteria;
  const TFileCriteria& files = criteria.Files;
  EXPECT_EQ(files.FileName, "*.c");
  EXPECT_EQ(files.Location, "/r");
  EXPECT_EQ(files.Excluded, (std::vector<std::string>{"*.o", "tmp/"}));
  EXPECT_EQ(files.ExcludedPath, (std::vector<std::string>{"/p/.git"}));
  EXPECT_FALSE(files.Subfolders);
  EXPECT_EQ(files.MinLevel, 2);
  EXPECT_EQ(files.MaxLevel, 5);
  EXPECT_EQ(criteria.Attribute.AttributeMask(), 0x37);
  // The masks use the Windows attribute bits: hidden 0x2 and reparse point 0x400 add up to 0x402.
  // readonly=no goes into the other mask as 0x01, so one attribute never lands in both here.
  EXPECT_EQ(criteria.AttributeEx.MustSet(), 0x402u);
  EXPECT_EQ(criteria.AttributeEx.MustUnset(), 0x01u);
  EXPECT_EQ(criteria.Size.Min, 3);
  EXPECT_EQ(criteria.Size.Max, 9);
  EXPECT_DOUBLE_EQ(criteria.TimeStamp.CreatedAfter, 0.25);
  // A date without a time is a whole number and compares exactly; the bounds with a time of day
  // are compared with EXPECT_DOUBLE_EQ.
  EXPECT_EQ(criteria.TimeStamp.ModifiedBefore, kNewYear2024);
  EXPECT_DOUBLE_EQ(criteria.TimeStamp.AccessedAfter, kNewYear2024 + 0.5);
  // The "?" stays in the phrase as typed. That it stands for a character is told by the wildcard
  // flag alone.
  EXPECT_EQ(criteria.Content.Phrase(), "Ab?");
  EXPECT_FALSE(criteria.Content.IgnoreCase());
  EXPECT_TRUE(criteria.Content.WholeWord());
  EXPECT_TRUE(criteria.Content.UseWildcard());
}

// File names on Linux are bytes: what the command line names must reach the
// walk unchanged, even where it is not UTF-8.
TEST(CliRequest, KeepsBytesThatAreNotUtf8) {
  // 0xE9 and 0xC3 open a multi-byte UTF-8 sequence but no continuation byte follows, and 0xFF
  // never occurs in UTF-8. Any step that decodes and encodes again would replace or drop them. The
  // exclusions are the tightest spot, since they are also split, trimmed and compared without
  // regard to case.
  const TSearchCriteria criteria =
      SearchRequestFromOptions(OptionsFrom({"--name", "caf\xE9*", "--exclude", "\xFF*.o",
                                            "--exclude-path", "/p/\xE9t\xE9", "/r/\xC3("}))
          .Criteria;
  EXPECT_EQ(criteria.Files.FileName, "caf\xE9*");
  EXPECT_EQ(criteria.Files.Location, "/r/\xC3(");
  EXPECT_EQ(criteria.Files.Excluded, (std::vector<std::string>{"\xFF*.o"}));
  EXPECT_EQ(criteria.Files.ExcludedPath, (std::vector<std::string>{"/p/\xE9t\xE9"}));
}

// With --unicode, "ab" becomes 61 00 62 00 without its last zero, so three bytes. Hex digits are
// turned into the bytes they name, so 7f454c46 gives 7F followed by "ELF". The expected literal is
// split after \x7F because the E would otherwise be read as part of the escape.
TEST(CliRequest, EncodesThePhrase) {
  struct Case {
    const char* name;
    Args args;
    // A std::string with an explicit length is needed because two of the expected phrases contain
    // zero bytes, where a plain C string would end.
    std::string bytes;
  } cases[] = {
      {"text as typed", {"--content", " a b "}, " a b "},
      {"utf-16 without the last zero", {"--content", "ab", "--unicode"}, std::string("a\0b", 3)},
      {"hex in either case",
       {"--content", "7f454c46", "--hex"},
       "\x7F"
       "ELF"},
      {"hex zero byte", {"--content", "00ff", "--hex"}, std::string("\0\xFF", 2)},
      {"bytes that are not UTF-8", {"--content", "\xFF\xFE \xC3("}, "\xFF\xFE \xC3("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSearchCriteria criteria;
    criteria = SearchRequestFromOptions(OptionsFrom(c.args)).Criteria;
    EXPECT_EQ(criteria.Content.Phrase(), c.bytes);
  }
}

// Patterns reach the engine as typed: no trimming, no wildcard reading of
// "?", and every name passes the masks so that the name pattern decides.
TEST(CliRequest, CarriesPatternsAsTyped) {
  const SearchRequest request = SearchRequestFromOptions(OptionsFrom(
      {"--regex", "colou?r\\b", "--match-case", "--whole-word", "--name-regex", " x$"}));
  // The request carries the search twice: Query as the user put it and Criteria as the engine
  // takes it. Both have to agree that these are patterns.
  EXPECT_EQ(request.Query.Mode, PhraseMode::Regex);
  EXPECT_TRUE(request.Query.NameRegex);
  const TSearchCriteria& criteria = request.Criteria;
  EXPECT_TRUE(criteria.Content.Regex());
  EXPECT_EQ(criteria.Content.Phrase(), "colou?r\\b");
  EXPECT_FALSE(criteria.Content.UseWildcard());
  EXPECT_FALSE(criteria.Content.IgnoreCase());
  EXPECT_TRUE(criteria.Content.WholeWord());
  EXPECT_EQ(criteria.Files.FileName, "*");
  EXPECT_EQ(criteria.Files.NameRegex, " x$");
  // No value means that both patterns compile.
  EXPECT_EQ(QueryPatternError(request.Query), std::nullopt);

  // The counter-check: the same "?" in plain content must not switch the pattern mode on, and
  // without --name-regex the name pattern stays empty, so the masks decide.
  const SearchRequest plain = SearchRequestFromOptions(OptionsFrom({"--content", "a?"}));
  EXPECT_FALSE(plain.Criteria.Content.Regex());
  EXPECT_TRUE(plain.Criteria.Files.NameRegex.empty());
}

TEST(CliRequest, QueryNamesWhichPatternDoesNotCompile) {
  SearchQuery query;
  // NameMasks holds the typed text in both modes, and the NameRegex flag decides whether it is
  // read as masks or as one pattern. Both texts are broken as patterns here, and the name must be
  // reported first.
  query.NameMasks = "(";
  query.NameRegex = true;
  query.Phrase = "a)";
  query.Mode = PhraseMode::Regex;
  const auto nameError = QueryPatternError(query);
  ASSERT_TRUE(nameError.has_value());
  EXPECT_NE(nameError->find("file-name pattern"), std::string::npos) << *nameError;
  query.NameRegex = false;  // "(" is then a mask, which is fine
  const auto contentError = QueryPatternError(query);
  ASSERT_TRUE(contentError.has_value());
  EXPECT_NE(contentError->find("content pattern"), std::string::npos) << *contentError;
  // Offsets count from 0: in "a)" the unmatched parenthesis is at 1.
  EXPECT_NE(contentError->find("at offset 1"), std::string::npos) << *contentError;
}

// Expected lines are compared whole and may have others between them, while the absent entries are
// compared with the start of a line, so "-- After" rules out both the date line and the time line.
struct LogLinesCase {
  const char* name;
  Args args;
  std::vector<std::string> expected;  // lines that must appear, in this order
  std::vector<std::string> absent;    // beginnings no line may have
};

// The log's criteria lines name the options as the window would show the
// same search: one kind of time stamp, each bound as a date and a time.
TEST(CliRequest, OptionsShowInTheLogAsTheWindowWouldShowThem) {
  std::vector<std::string> irrelevant;
  for (const char* name : {"Archive", "Read Only", "Hidden", "System", "Directory", "Compressed",
                           "Encrypted", "Offline", "ReparsePoint", "SparseFile", "Temporary"})
    irrelevant.push_back(std::string("-- ") + name + ": irrelevant");
  std::vector<std::string> nothingAsked = {"- Smart Search: no", "- Exclude: no", "- Content: no",
                                           "- Ignore Case: yes"};
  // The joined list follows the order of the log: the general lines, then the eleven attributes,
  // then the time stamp line. The check below depends on that order.
  nothingAsked.insert(nothingAsked.end(), irrelevant.begin(), irrelevant.end());
  nothingAsked.push_back("- Match TimeStamp: no");
  // The log shows what was typed, not what is searched for: the hex phrase appears as "4142" with
  // its mode and not as the two bytes it stands for. A bound with date and time gives two lines,
  // and a part that wasn't typed gives none, so 06:00 alone must not bring a date line.
  const LogLinesCase cases[] = {
      {"nothing asked", {}, nothingAsked, {"-- (", "-- Before", "-- After"}},
      {"exclusions joined, content with its mode",
       {"--exclude", "*.o;*.a", "--content", "4142", "--hex", "--match-case", "--whole-word"},
       {"- Exclude=\"*.o;*.a\"", "- Content=\"4142\" (Hex)", "- Ignore Case: no",
        "- Whole Word: yes"},
       {}},
      {"attributes as box states",
       {"--folders", "--attr", "archive=yes", "--attr", "hidden=no"},
       {"-- Archive: yes", "-- Hidden: no", "-- System: irrelevant"},
       {}},
      {"a date and time bound split over the date and time pickers",
       {"--accessed-before", "2024-01-01 12:00", "--accessed-after", "06:00"},
       {"- Match TimeStamp: yes", "-- (Access)", "-- Before date: 01/01/2024",
        "-- Before time: 12:00:00", "-- After time: 06:00:00"},
       {"-- After date"}},
      {"a date alone ticks only the date box",
       {"--created-after", "2024-01-01"},
       {"-- (Creation)", "-- After date: 01/01/2024"},
       {"-- After time", "-- Before date", "-- Before time"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchRequest request = SearchRequestFromOptions(OptionsFrom(c.args));
    SearchLog log;
    // LogCriteria needs both halves of the request.
    log.LogCriteria(request.Query, request.Criteria);
    const std::vector<std::string> lines = log.Lines();
    // The position carries over from one expected line to the next, so a line that stands earlier
    // in the log than its predecessor isn't found.
    auto at = lines.begin();
    for (const std::string& line : c.expected) {
      at = std::find(at, lines.end(), line);
      // Going on from the end would report all later lines as missing too, so the first miss stops
      // the test.
      ASSERT_NE(at, lines.end()) << "missing or out of order: " << line;
    }
    for (const std::string& start : c.absent) {
      // rfind with position 0 can match only at the start of the line, so a result of 0 means that
      // the line begins with the forbidden text. The same words further in are allowed.
      for (const std::string& line : lines)
        EXPECT_NE(line.rfind(start, 0), 0u) << line;
    }
  }
}

}  // namespace
}  // namespace trawlix
