// `--format lines` against `grep -rn` on a small tree: the same
// "path:line:text" rows for phrases and patterns, a hit cut by the
// 61,440-byte read, a binary file, and a UTF-16 file (whose lines grep
// prints undecoded, so only the places are compared); the hit marks a
// terminal gets; and the refusal without a phrase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "cli/HitLinesOutput.h"

namespace trawlix {
namespace {

using namespace clitest;

// GoogleTest builds a fresh fixture for each test, so the tree is written anew before the body and
// removed after it. Both programs search that one tree, which makes their rows comparable.
class CliHitLines : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(CliPath())) << "no trawlix-cli at '" << CliPath() << "'";
    std::string pattern = (fs::temp_directory_path() / "trawlix-lines-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so the string must be writable and
    // is read only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = fs::canonical(pattern).string();
    const fs::path r = root_;
    WriteFile(r / "a.txt", "one needle\ntwo\nNeedle and needle\n");
    // The text before the hit is 6 + 61,431 = 61,437 bytes, so a read of 61,440 ends after "nee"
    // and "dle" comes with the next one. The last line has no newline, which covers a hit at the
    // end of a file.
    WriteFile(r / "sub" / "cut.txt",
              "first\n" + std::string(61431, 'x') + "needle here\ntail needle");
    WriteFile(r / "sub" / "none.log", "nothing\n");
    // The length 16 is passed because the text holds zero bytes; without it the string would end
    // at the first of them.
    WriteFile(r / "bin.dat", std::string("\0\0needle\0\nNEEDLE", 16));
    std::string wide = "\xff\xfe";
    for (const char c : std::string("line one\nneedle two\nthree needle\n")) {
      wide += c;
      wide += '\0';
    }
    WriteFile(r / "wide.txt", wide);
  }
  void TearDown() override {
    std::error_code ignored;
    // TearDown also runs when SetUp stopped early; root_ is then still empty and nothing may be
    // removed.
    if (!root_.empty()) fs::remove_all(root_, ignored);
  }

  // The root goes last because both programs take the folder after their options. The C locale is
  // asked for grep alone.
  ProcessResult Run(Args args, bool cli) const {
    args.push_back(root_);
    if (cli) {
      args.insert(args.begin(), {CliPath(), "--format", "lines"});
    } else {
      args.insert(args.begin(), "grep");
    }
    return RunProgram(args, StdoutTo::Capture, /*cLocale=*/!cli);
  }

  std::string root_;
};

// "path:line:" of every row.
std::vector<std::string> Places(const std::vector<std::string>& rows) {
  std::vector<std::string> places;
  for (const std::string& row : rows) {
    // The search for the colon starts at the last slash: "/t/wide.txt:2:needle two" gives
    // "/t/wide.txt:2:". A slash in the matched text would break this, so the compared lines must
    // hold none.
    const std::size_t colon = row.find(':', row.rfind('/'));
    places.push_back(row.substr(0, row.find(':', colon + 1) + 1));
  }
  return places;
}

TEST_F(CliHitLines, PrintsTheRowsGrepNPrints) {
  struct Case {
    Args cli;
    Args grep;
    bool placesOnly = false;  // grep shows UTF-16 lines undecoded
  } const cases[] = {
      {{"--content", "needle"}, {"-rnaiF", "needle"}},
      {{"--content", "Needle", "--match-case"}, {"-rnaF", "Needle"}},
      {{"--content", "needle", "--whole-word"}, {"-rnaiwF", "needle"}},
      {{"--regex", "ne+dle$"}, {"-rnaiP", "ne+dle$"}},
      {{"--regex", "x{3}needle", "--match-case"}, {"-rnaP", "x{3}needle"}},
      {{"--regex", "^(t|n)"}, {"-rnaiP", "^(t|n)"}},
      {{"--content", "needle", "--unicode"}, {"-rnaiP", "n\\x00e\\x00e\\x00d\\x00l\\x00e"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cli[0] + " " + c.cli[1]);
    const ProcessResult grep = Run(c.grep, false);
    // grep exits with 1 when nothing matches, so this also keeps a case from passing on two empty
    // lists.
    ASSERT_EQ(grep.status, 0) << grep.err;
    const std::vector<std::string> expected = Sorted(Lines(grep.out));
    for (const bool threaded : {false, true}) {
      Args args = c.cli;
      if (threaded) args.push_back("--threaded");
      const ProcessResult cli = Run(args, true);
      EXPECT_EQ(cli.status, 0) << cli.err;
      // Neither program promises the order of its files, least of all with --threaded, so both
      // sides are sorted.
      const std::vector<std::string> rows = Sorted(Lines(cli.out));
      EXPECT_EQ(cli.out.find('\x1b'), std::string::npos);  // not a terminal: no marks
      if (c.placesOnly) {
        EXPECT_EQ(Places(rows), Places(expected));
      } else {
        EXPECT_EQ(rows, expected);
      }
    }
  }
  // The UTF-16 lines come out decoded.
  const ProcessResult wide = Run({"--content", "needle", "--unicode"}, true);
  EXPECT_EQ(Lines(wide.out), (std::vector<std::string>{root_ + "/wide.txt:2:needle two",
                                                       root_ + "/wide.txt:3:three needle"}));
}

TEST_F(CliHitLines, RefusesWithoutAPhrase) {
  const ProcessResult result = Run({"--name", "*.txt"}, true);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err,
            "trawlix-cli: --format lines needs --content or --regex: without a phrase there are "
            "no lines\n");
  EXPECT_TRUE(result.out.empty());
}

ContentHit LineHit(std::int64_t line, const std::string& text, std::size_t start,
                   std::size_t length) {
  ContentHit hit;
  hit.Line = line;
  hit.LineText = text;
  hit.TextStart = start;
  hit.TextLength = length;
  return hit;
}

TEST(HitLinesText, OneRowPerLineWithEveryHitMarkedForATerminal) {
  HitsResult hits;
  hits.Hits = {LineHit(3, "a needle, a needle", 2, 6), LineHit(3, "a needle, a needle", 12, 6),
               LineHit(7, "needle", 0, 6)};
  EXPECT_EQ(HitLinesText("/d/f", hits, false), "/d/f:3:a needle, a needle\n/d/f:7:needle\n");
  EXPECT_EQ(HitLinesText("/d/f", hits, true),
            "/d/f:3:a \x1b[01;31mneedle\x1b[m, a \x1b[01;31mneedle\x1b[m\n"
            "/d/f:7:\x1b[01;31mneedle\x1b[m\n");
  EXPECT_EQ(HitLinesText("/d/f", HitsResult{}, true), "");
}

}  // namespace
}  // namespace trawlix
