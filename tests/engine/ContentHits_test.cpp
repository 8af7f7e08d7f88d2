// Where the hits are, against GNU grep on the same files: `grep -nobaP` and
// `grep -nobaF` give each hit's line, byte offset and bytes, `grep -na` the
// lines. Fixtures cut hits by the 61,440-byte reads, hold binary bytes, and
// a UTF-16 file; then the limits and the failures.
#include "engine/ContentHits.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "engine/ContentScan.h"
#include "engine/FixtureFolder.h"
#include "engine/PhraseEncoding.h"
#include "engine/SearchCriteria.h"

namespace trawlix {
namespace {

namespace fs = std::filesystem;

// The common form of a row from grep and a hit from FindHits, so that whole lists compare with ==.
// Lines count from 1 and offsets from 0 at the start of the file: in "ab ab\nab\n" the third "ab"
// is 2:6:ab.
struct ExpectedHit {
  std::int64_t line = 0;
  std::int64_t offset = 0;
  std::string matched;
  bool operator==(const ExpectedHit&) const = default;
};

// GoogleTest uses this to print both lists when they differ, in the same layout as grep's own
// rows.
std::ostream& operator<<(std::ostream& out, const ExpectedHit& hit) {
  return out << hit.line << ":" << hit.offset << ":" << hit.matched;
}

clitest::ProcessResult RunGrep(clitest::Args args) {
  args.insert(args.begin(), "grep");
  clitest::ProcessResult result =
      clitest::RunProgram(args, clitest::StdoutTo::Capture, /*cLocale=*/true);
  // Status 1 only means that no line matched, which is normal for empty.txt; anything higher is an
  // error of grep itself and would make an empty list look like a valid answer.
  EXPECT_TRUE(result.status == 0 || result.status == 1) << result.err;
  return result;
}

// Each output line of `grep -nob` is "line:offset:bytes".
std::vector<ExpectedHit> GrepHits(clitest::Args options, const std::string& pattern,
                                  const std::string& file) {
  // With -o each hit gets its own row and -b gives the offset of the hit, not of its line. -a
  // keeps grep from replacing the rows of a binary file with a short notice.
  options.insert(options.begin(), "-noba");
  options.insert(options.end(), {"-e", pattern, file});
  const std::string out = RunGrep(options).out;
  std::vector<ExpectedHit> hits;
  std::size_t at = 0;
  while (at < out.size()) {
    // Relies on every row ending in a line feed. grep adds one even when the file's last line has
    // none, as in tail.txt.
    const std::size_t end = out.find('\n', at);
    const std::string row = out.substr(at, end - at);
    at = end + 1;
    // Only the first two colons separate fields, so a colon inside the matched bytes stays in
    // them.
    const std::size_t first = row.find(':');
    const std::size_t second = row.find(':', first + 1);
    hits.push_back({std::stoll(row.substr(0, first)),
                    std::stoll(row.substr(first + 1, second - first - 1)), row.substr(second + 1)});
  }
  return hits;
}

// Line number to line, from `grep -na`.
std::map<std::int64_t, std::string> GrepLines(clitest::Args options, const std::string& pattern,
                                              const std::string& file) {
  // Without -o there is one row per matching line, however many hits it has, so the line number
  // can serve as the key.
  options.insert(options.begin(), "-na");
  options.insert(options.end(), {"-e", pattern, file});
  const std::string out = RunGrep(options).out;
  std::map<std::int64_t, std::string> lines;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t end = out.find('\n', at);
    const std::size_t colon = out.find(':', at);
    lines[std::stoll(out.substr(at, colon - at))] = out.substr(colon + 1, end - colon - 1);
    at = end + 1;
  }
  return lines;
}

// Keeps just what grep can confirm; the line text, the position in it and the encoding are checked
// separately by the tests.
std::vector<ExpectedHit> Found(const HitsResult& result) {
  std::vector<ExpectedHit> hits;
  for (const ContentHit& hit : result.Hits)
    hits.push_back({hit.Line, hit.Offset, hit.Matched});
  return hits;
}

struct HitsFixtureFile {
  std::string name;
  std::string content;
};

// The first fixture puts 61,437 bytes before "colour", so "col" ends the first read and "our"
// begins the second.
std::vector<HitsFixtureFile> HitsFixtureFiles() {
  // "colour" and "Grey" are cut by the first and the second read.
  std::string cut = std::string(kContentWindowSize - 3, 'y') + "colour grey\n";
  cut += std::string(2 * kContentWindowSize - 5 - cut.size(), 'z') + " Grey matter\nend\n";
  // The binary content needs its explicit length of 22, because a plain literal would end at its
  // first zero byte. "abcabc" is there for the back-reference, and tail.txt for a hit on a line
  // without a line feed.
  return {
      {"reads.txt", cut},
      {"small.txt", "The color of money\nfoo bar colour\nabcabc color-colour\n\nfoobar\n"},
      {"binary.bin", std::string("\0\0\xff\xfe col\0our 42\ncolor\0", 22)},
      {"tail.txt", "no newline at the end: colour"},
      {"empty.txt", ""},
  };
}

// One case sets both sides: the grep options and the search criteria are derived from the same
// flags, so they cannot drift apart.
struct HitsOracleCase {
  const char* phrase;
  bool regex;
  bool ignoreCase;
  bool wholeWord;
};

// Runs ten phrases over five files. Cases without a hit count too: both sides must then give an
// empty list.
TEST(FindHits, GivesTheLinesOffsetsAndBytesGrepGives) {
  const HitsOracleCase cases[] = {
      {"colou?r", true, false, false},    {"colou?r", true, true, true},
      {"GREY", true, true, false},        {"[0-9]+", true, false, false},
      {"(abc)\\1", true, false, false},  // a back-reference
      {"foo(?=bar)", true, false, false}, {"colour", false, false, false},
      {"COLOR", false, true, false},      {"color", false, false, true},
      {"o", false, false, false},
  };
  testing::FixtureFolder folder;
  for (const HitsFixtureFile& file : HitsFixtureFiles()) {
    const std::string path = folder.Write(file.name, file.content);
    for (const HitsOracleCase& c : cases) {
      SCOPED_TRACE(file.name + " " + c.phrase + (c.regex ? " regex" : "") +
                   (c.ignoreCase ? " any case" : "") + (c.wholeWord ? " whole word" : ""));
      clitest::Args options = {c.regex ? "-P" : "-F"};
      if (c.ignoreCase) options.push_back("-i");
      if (c.wholeWord) options.push_back("-w");
      TContentCriteria criteria;
      criteria.SetRegex(c.regex);
      criteria.SetPhrase(c.phrase);
      criteria.SetIgnoreCase(c.ignoreCase);
      criteria.SetWholeWord(c.wholeWord);
      HitLimits limits;
      // Well above the number of hits in any fixture, so Truncated must stay false and the lists
      // compare in full.
      limits.MaxHits = 1000;
      const HitsResult result = FindHits(path, criteria, limits);
      EXPECT_FALSE(result.Failed);
      EXPECT_FALSE(result.Truncated);
      EXPECT_EQ(Found(result), GrepHits(options, c.phrase, path));

      const auto lines = GrepLines(options, c.phrase, path);
      for (const ContentHit& hit : result.Hits) {
        ASSERT_TRUE(lines.contains(hit.Line)) << hit.Line;
        const std::string& line = lines.at(hit.Line);
        // The limits above change only MaxHits, so the default line length applies. The first line
        // of reads.txt is over 61,000 bytes long.
        if (line.size() <= HitLimits{}.MaxLineBytes) {
          EXPECT_EQ(hit.LineText, line);
        } else {  // a stretch of the long line around the hit
          EXPECT_LE(hit.LineText.size(), HitLimits{}.MaxLineBytes);
          EXPECT_NE(line.find(hit.LineText), std::string::npos);
        }
        // TextStart counts from the start of LineText, not of the file or the full line. For "foo
        // bar colour" it is 8; in a shortened line it counts from where the stretch begins.
        EXPECT_EQ(hit.LineText.substr(hit.TextStart, hit.TextLength), hit.Matched);
        // Holds for binary.bin as well, whose bytes FF and FE are not valid UTF-8: its line comes
        // back as raw bytes and is still marked Utf8.
        EXPECT_EQ(hit.Encoding, HitEncoding::Utf8);
      }
    }
  }
}

// The same hit wherever the reads cut it: the hit straddles the 61,440-byte
// boundary at every offset of its bytes.
TEST(FindHits, AHitCutByTheReadBoundaryIsFoundWhole) {
  testing::FixtureFolder folder;
  // The count of the word's bytes that fall into the first read: from "c" alone to "colou", so
  // each of the five inner cuts is tried.
  for (std::size_t before = 1; before < 6; ++before) {
    const std::string content =
        "a\n" + std::string(kContentWindowSize - 2 - before, '.') + "colour\nz\n";
    const std::string path = folder.Write("cut.txt", content);
    TContentCriteria criteria;
    criteria.SetPhrase("colour");
    const HitsResult result = FindHits(path, criteria);
    ASSERT_EQ(result.Hits.size(), 1u) << before;
    EXPECT_EQ(result.Hits[0].Offset, static_cast<std::int64_t>(kContentWindowSize - before));
    EXPECT_EQ(result.Hits[0].Line, 2);
    EXPECT_EQ(Found(result), GrepHits({"-F"}, "colour", path));
  }
}

// A UTF-16 phrase in a UTF-16 file with a byte-order mark: grep counts the
// line feeds' low bytes, which for these lines are the line feeds; the line
// comes back decoded.
TEST(FindHits, AUnicodePhraseInAUtf16FileGivesItsLinesDecoded) {
  const std::u16string text =
      u"\uFEFFfirst line\nsecond w\u00f6rd line\nthird\nw\u00f6rd again "
      u"\U0001F600 w\u00f6rd\n";
  std::string bytes;
  for (const char16_t unit : text) {
    // Low byte first, so U+FEFF becomes the mark FF FE. It is part of the file, and offsets count
    // its two bytes.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  testing::FixtureFolder folder;
  const std::string path = folder.Write("utf16.txt", bytes);
  TContentCriteria criteria;
  criteria.SetPhrase(UnicodePhrase("w\xc3\xb6rd"));
  criteria.SetIgnoreCase(false);
  HitLimits limits;
  // Asks for the line to be decoded; Matched and Offset still refer to the raw bytes and so can be
  // compared with grep.
  limits.Encoding = HitEncoding::Utf16Le;
  const HitsResult result = FindHits(path, criteria, limits);
  ASSERT_FALSE(result.Failed);

  // "w\0\xf6\0r\0d" as a byte pattern for grep.
  const std::vector<ExpectedHit> grep = GrepHits({"-P"}, "w\\x00\\xf6\\x00r\\x00d", path);
  // The first hit is at byte 38: 2 for the mark, 22 for "first line\n" and 14 for "second ". Its
  // bytes end at the low byte of "d", without the zero that follows.
  ASSERT_EQ(grep.size(), 3u);
  EXPECT_EQ(Found(result), grep);
  const std::string second = "second w\xc3\xb6rd line";
  const std::string fourth = "w\xc3\xb6rd again \xf0\x9f\x98\x80 w\xc3\xb6rd";
  const std::string lineTexts[] = {second, fourth, fourth};
  const std::size_t textStarts[] = {7, 0, fourth.size() - 5};
  for (std::size_t i = 0; i < result.Hits.size(); ++i) {
    const ContentHit& hit = result.Hits[i];
    EXPECT_EQ(hit.Encoding, HitEncoding::Utf16Le);
    EXPECT_EQ(hit.LineText, lineTexts[i]) << i;
    EXPECT_EQ(hit.TextStart, textStarts[i]) << i;
    // Compared with the UTF-8 word and not with hit.Matched, which holds the undecoded UTF-16
    // bytes.
    EXPECT_EQ(hit.LineText.substr(hit.TextStart, hit.TextLength), "w\xc3\xb6rd") << i;
  }
}

TEST(FindHits, StopsAtItsLimitsAndSaysSo) {
  testing::FixtureFolder folder;
  const std::string path = folder.Write("many.txt", "ab ab\nab\nxx ab\nab\n");
  TContentCriteria criteria;
  criteria.SetPhrase("ab");

  // The file has five hits, at 0, 3, 6, 12 and 15. A limit of three keeps the first three in file
  // order.
  HitLimits fewHits;
  fewHits.MaxHits = 3;
  HitsResult result = FindHits(path, criteria, fewHits);
  EXPECT_TRUE(result.Truncated);
  EXPECT_EQ(Found(result), (std::vector<ExpectedHit>{{1, 0, "ab"}, {1, 3, "ab"}, {2, 6, "ab"}}));

  // Reaching the limit is not enough to be truncated: there must be a further hit that was left
  // out.
  fewHits.MaxHits = 5;  // exactly as many as there are
  result = FindHits(path, criteria, fewHits);
  EXPECT_FALSE(result.Truncated);
  EXPECT_EQ(result.Hits.size(), 5u);

  HitLimits fewBytes;
  // The third hit covers bytes 6 and 7, and only bytes 0 to 6 may be read, so half a hit is not
  // reported.
  fewBytes.MaxBytes = 7;  // "ab ab\na": the third hit is cut off
  result = FindHits(path, criteria, fewBytes);
  EXPECT_TRUE(result.Truncated);
  EXPECT_EQ(result.Hits.size(), 2u);

  // Set before the search begins. A stopped search reports Failed and not Truncated, so its empty
  // list cannot be taken for "no hits".
  std::atomic<bool> stop{true};
  HitLimits stopped;
  stopped.Stop = &stop;
  result = FindHits(path, criteria, stopped);
  EXPECT_TRUE(result.Failed);
  EXPECT_TRUE(result.Hits.empty());
}

TEST(FindHits, FailsOnWhatItCannotReadOrCompile) {
  TContentCriteria criteria;
  criteria.SetPhrase("ab");
  // Here the path cannot be opened at all, while the folder below exists but has no content to
  // read as a file.
  EXPECT_TRUE(FindHits("/nonexistent/trawlix-hits", criteria).Failed);
  EXPECT_TRUE(FindHits("/proc", criteria).Failed);  // a folder
  testing::FixtureFolder folder;
  const std::string path = folder.Write("one.txt", "ab\n");
  criteria.SetRegex(true);
  // The group is never closed, so the pattern does not compile; the file itself is readable, which
  // leaves the pattern as the only cause of failure.
  criteria.SetPhrase("(ab");
  EXPECT_TRUE(FindHits(path, criteria).Failed);
  criteria.SetPhrase("");  // no content condition: nothing to show
  // An empty phrase is a success with no hits even with the regex flag still on, so callers can
  // tell it from a failure.
  const HitsResult none = FindHits(path, criteria);
  EXPECT_FALSE(none.Failed);
  EXPECT_TRUE(none.Hits.empty());
}

}  // namespace
}  // namespace trawlix
