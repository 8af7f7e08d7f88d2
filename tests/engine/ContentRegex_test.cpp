// The regular-expression content test against GNU grep -P on the same
// files: streamed through chunks of every awkward size (a match cut by a
// read, by the 61,440-byte windows, decided only at the file's end), the
// whole-file fallback for what Hyperscan refuses, its cap, and bad patterns.
#include "engine/ContentRegex.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "engine/FixtureFolder.h"
#include "engine/ReferenceScan.h"
#include "engine/SearchCriteria.h"

namespace trawlix {
namespace {

namespace fs = std::filesystem;
using testing::MemorySource;

// Checks the regular-expression scan against grep, then its compile errors, its size cap and its
// failed reads. Each fixture takes two routes: its bytes are written to a folder, where grep and
// TContentCriteria::Matches read them, and the same bytes are fed from memory to
// ContentRegex::Scan in pieces of a given size. The exit status of grep is the expected answer, so
// no table here says which file holds which match. A pattern has to compile before it can be
// scanned, and Streams() tells which of the two ways of scanning it takes.
struct RegexFixtureFile {
  std::string name;
  std::string content;
};

// Matches cut by the first two 61,440-byte windows, one decided only by the
// end of the file, binary bytes, and an empty file.
std::vector<RegexFixtureFile> RegexFixtureFiles() {
  // The run of x makes "colour" start at 61437, so "col" fills the last three bytes of the first
  // window and "our" opens the second.
  std::string windows = std::string(61437, 'x') + "colour";
  // The text is 61443 bytes long here, so 61435 fillers bring it to 122878. The blank lands there,
  // "G" takes 122879, the last byte of the second window, and "rey" opens the third.
  windows += std::string(122878 - windows.size(), 'y') + " Grey matter\n";
  // The binary entry gives its length, 15, because a string built from the pointer alone would
  // stop at the first zero byte. Its literal is in two parts because a "c" right after \xfe would
  // be read as another hex digit.
  return {
      {"windows.txt", windows},
      {"small.txt", "The color of money\nfoo bar\nabcabc\n"},
      {"upper.txt", "COLOR CODES\n"},
      {"colorful.txt", "colorful\nfoobar\n"},
      {"binary.bin", std::string("\0\0\xff\xfe"
                                 "col\0our 42\0",
                                 15)},
      {"tail.txt", "no newline at the end: colour"},
      {"empty.txt", ""},
  };
}

struct RegexOracleCase {
  const char* pattern;
  bool ignoreCase;
  bool wholeWord;
  bool streams;  // whether Hyperscan takes the pattern
};

// grep exits with 0 for a match, 1 for none and a higher number for an error. An error is recorded
// as a test failure and then answered as false.
bool GrepFinds(const RegexOracleCase& c, const std::string& file) {
  clitest::Args args = {"grep", "-q", "-P"};
  if (c.ignoreCase) args.push_back("-i");
  if (c.wholeWord) args.push_back("-w");
  // With -e the next argument is the pattern even if it starts with a dash.
  args.insert(args.end(), {"-e", c.pattern, file});
  const clitest::ProcessResult result =
      clitest::RunProgram(args, clitest::StdoutTo::Capture, /*cLocale=*/true);
  EXPECT_TRUE(result.status == 0 || result.status == 1) << c.pattern << ": " << result.err;
  return result.status == 0;
}

TEST(ContentRegex, FindsWhatGrepFindsInEveryChunking) {
  const RegexOracleCase cases[] = {
      {"colou?r", false, false, true},
      {"colou?r", true, false, true},
      {"colou?r", true, true, true},
      {"x{3}colou?r", false, false, true},  // cut by the first window
      {"grey", true, true, true},           // cut by the second window
      {"colou?r$", false, false, true},     // decided at the end of the file
      {"^foo", false, false, true},
      {"[0-9]{2}", false, true, true},
      {"our [0-9]+", false, false, true},
      {"color|grey", true, true, true},
      {"(abc)\\1", false, false, false},    // a back-reference
      {"foo(?=bar)", false, false, false},  // look-ahead
      {"(?<!o)bar", false, false, false},   // look-behind
      {"(o)\\1", true, false, false},
  };
  testing::FixtureFolder folder;
  const std::vector<RegexFixtureFile> files = RegexFixtureFiles();
  for (const RegexOracleCase& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + (c.ignoreCase ? " any case" : "") +
                 (c.wholeWord ? " whole word" : ""));
    ContentRegexOptions options;
    options.IgnoreCase = c.ignoreCase;
    options.WholeWord = c.wholeWord;
    RegexError error;
    const auto regex = ContentRegex::Compile(c.pattern, options, &error);
    ASSERT_NE(regex, nullptr) << error.Text();
    // Pins the path each pattern takes, so that neither path can drop out of the comparison
    // unnoticed.
    EXPECT_EQ(regex->Streams(), c.streams);

    TContentCriteria criteria;
    criteria.SetRegex(true);
    criteria.SetPhrase(c.pattern);
    criteria.SetIgnoreCase(c.ignoreCase);
    criteria.SetWholeWord(c.wholeWord);
    for (const RegexFixtureFile& file : files) {
      SCOPED_TRACE(file.name);
      const std::string path = folder.Write(file.name, file.content);
      const bool expected = GrepFinds(c, path);
      for (const std::size_t chunk :
           {std::size_t{1}, std::size_t{7}, std::size_t{4096}, kContentWindowSize}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        // Each chunk size gets a fresh source, since a scan uses up the one it reads.
        MemorySource source(file.content);
        const RegexScanResult result = regex->Scan(source, chunk);
        EXPECT_EQ(result.Matched, expected);
        EXPECT_FALSE(result.Capped);
        EXPECT_FALSE(result.GaveUp);
      }
      std::int32_t position = -1;
      EXPECT_EQ(criteria.Matches(path, position), expected);
      if (expected) {
        // "color" starts at offset 0 in colorful.txt and still has to give a position above 0, so
        // for a regular expression this is not the start of the match.
        EXPECT_GT(position, 0);
      }
    }
  }
}

// Offsets count in the pattern as the user typed it, even when whole-word wrapping is asked for.
// An unclosed group or class is reported at the end of the pattern: 7 for the seven characters of
// "colou(r".
TEST(ContentRegex, ABadPatternNamesTheFaultAndWhere) {
  const struct {
    const char* pattern;
    bool wholeWord;
    const char* says;
    std::size_t offset;
  } cases[] = {
      {"colou(r", false, "missing closing parenthesis", 7},
      {"a)(b", true, "unmatched closing parenthesis", 1},  // not mended by the wrapping
      {"[a-", false, "missing terminating ]", 3},
      {"x{2,1}", false, "out of order", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    ContentRegexOptions options;
    options.WholeWord = c.wholeWord;
    RegexError error;
    EXPECT_EQ(ContentRegex::Compile(c.pattern, options, &error), nullptr);
    EXPECT_NE(error.Message.find(c.says), std::string::npos) << error.Message;
    EXPECT_EQ(error.Offset, c.offset) << error.Message;
    EXPECT_EQ(error.Text(), error.Message + " at offset " + std::to_string(c.offset));
    // CheckRegex takes no options, so here "a)(b" is judged without the whole-word setting.
    ASSERT_TRUE(CheckRegex(c.pattern).has_value());
  }
  EXPECT_FALSE(CheckRegex("colou?r").has_value());
}

TEST(ContentRegex, WholeFileFallbackSearchesUpToItsCap) {
  ContentRegexOptions options;
  options.WholeFileCap = 100;
  const auto regex = ContentRegex::Compile("(a)\\1", options);
  ASSERT_NE(regex, nullptr);
  ASSERT_FALSE(regex->Streams());
  // Capped says that the file is longer than the cap, whether or not a match was found. With a cap
  // of 100, 98 + 2 bytes fit, while 99 + 2 leave the second "a" outside, so the pair is not seen.
  const struct {
    const char* name;
    std::string content;
    bool matched;
    bool capped;
  } cases[] = {
      {"fits exactly", std::string(98, 'x') + "aa", true, false},
      {"match inside the cap", std::string(50, 'x') + "aa" + std::string(100, 'y'), true, true},
      {"match cut by the cap", std::string(99, 'x') + "aa", false, true},
      {"match past the cap", std::string(300, 'x') + "aa", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{64}, kContentWindowSize}) {
      MemorySource source(c.content);
      const RegexScanResult result = regex->Scan(source, chunk);
      EXPECT_EQ(result.Matched, c.matched);
      EXPECT_EQ(result.Capped, c.capped);
      // One byte past the cap is all that is read of a longer file.
      EXPECT_LE(source.Consumed(), 101u);
    }
  }
}

TEST(ContentRegex, AFailedReadIsNoMatch) {
  class FailingRegexSource : public ByteSource {
   public:
    std::ptrdiff_t Read(std::uint8_t* buffer, std::size_t count) override {
      // The first read succeeds, so the failure comes when part of the content has already been
      // scanned.
      if (reads_++ > 0) return -1;
      std::fill(buffer, buffer + count, 'x');
      return static_cast<std::ptrdiff_t>(count);
    }

   private:
    int reads_ = 0;
  };
  // One pattern for each path: the first can be streamed, the second has a back-reference and
  // needs the whole-file fallback. Both want a "y", which the source does not deliver before it
  // fails.
  for (const char* pattern : {"x{3}y", "(x)\\1y"}) {
    SCOPED_TRACE(pattern);
    const auto regex = ContentRegex::Compile(pattern, ContentRegexOptions());
    ASSERT_NE(regex, nullptr);
    FailingRegexSource source;
    const RegexScanResult result = regex->Scan(source, 16);
    EXPECT_FALSE(result.Matched);
    EXPECT_TRUE(result.ReadFailed);
  }
}

}  // namespace
}  // namespace trawlix
