// The content scan: the documented cases on real files, the window rules,
// and a differential test of the fast scan against the byte-by-byte loop.
#include "engine/ContentScan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/FixtureFolder.h"
#include "engine/PhraseEncoding.h"
#include "engine/ReferenceScan.h"
#include "engine/SearchCriteria.h"
#include "platform/FolderHandle.h"
#include "platform/ReadOnlyFile.h"

namespace trawlix {
namespace {

namespace fs = std::filesystem;
using testing::MemorySource;
using testing::ReferenceScan;

// Tests the phrase scan from the criteria down to the byte stream. Table cases go through
// TContentCriteria::Matches on files on disk, and window cases pin the reported position, which
// counts from the start of the window that held the match and not from the start of the file.
// Random cases build a ScanInput, run it through ReferenceScan and the fast scan, and compare the
// answers. Both sides must use the same window, since the window decides the position. In the
// table and random cases a position is compared only when a match is expected.
struct ContentCase {
  const char* name;
  std::string phrase;
  std::string content;
  bool ignoreCase;
  bool wholeWord;
  bool useWildcard;
  bool expected;
  std::int32_t position;  // when expected
};

TEST(ContentCriteriaMatches, DocumentedCases) {
  // Built by count, because a string made from the literal "\0" would be empty.
  const std::string z(1, '\0');
  // Some rows hang on a single byte. In "aaab" the phrase "aab" is found at 1 only if the search
  // restarts inside a failed attempt. The UTF-16 whole word follows an "x", but the byte just
  // before it is the zero half of that "x", which counts as a delimiter. After "caf" the byte \xC3
  // does not, so the word goes on. Hex 41 is "A", which matches "a" once case is ignored.
  const ContentCase cases[] = {
      {"ignore case finds xAB at 1", "ab", "xAB", true, false, false, true, 1},
      {"exact case misses xAB", "ab", "xAB", false, false, false, false, 0},
      {"exact case finds ab", "ab", "xxab", false, false, false, true, 2},
      {"whole word between blank and stop", "cat", "a cat.", true, true, false, true, 2},
      {"whole word preceded by letter", "cat", "a bcat.", true, true, false, false, 0},
      {"whole word followed by digit", "cat", "a cat9", true, true, false, false, 0},
      {"whole word is the whole file", "cat", "cat", true, true, false, true, 0},
      {"whole word second occurrence", "cat", "cats cat", true, true, false, true, 5},
      {"whole word inside UTF-8 word", "caf", "caf\xC3\xA9", true, true, false, false, 0},
      {"wildcard cat", "c?t", "the cat", true, false, true, true, 4},
      {"wildcard cut", "c?t", "the cut", true, false, true, true, 4},
      {"no wildcard misses cat", "c?t", "the cat", true, false, false, false, 0},
      {"no wildcard literal", "c?t", "is c?t", true, false, false, true, 3},
      {"file shorter than phrase", "abcdef", "abc", true, false, false, false, 0},
      {"overlapping occurrence", "aab", "aaab", false, false, false, true, 1},
      {"zero bytes in phrase", "a" + z + "b", "xa" + z + "b", false, false, false, true, 1},
      {"UTF-16 text", UnicodePhrase("ab"),
       "\xFF\xFE"
       "a" +
           z + "b" + z,
       true, false, false, true, 2},
      {"UTF-16 whole word", UnicodePhrase("ab"), "x" + z + "a" + z + "b" + z, true, true, false,
       true, 2},
      {"hex 41 ignoring case finds a", HexPhrase("41"), "xya", true, false, false, true, 2},
      {"hex 41 exact misses a", HexPhrase("41"), "xya", false, false, false, false, 0},
      {"empty file", "a", "", true, false, false, false, 0},
  };
  testing::FixtureFolder folder;
  for (const ContentCase& c : cases) {
    SCOPED_TRACE(c.name);
    TContentCriteria criteria;
    criteria.SetPhrase(c.phrase);
    criteria.SetIgnoreCase(c.ignoreCase);
    criteria.SetWholeWord(c.wholeWord);
    criteria.SetUseWildcard(c.useWildcard);
    const std::string path = folder.Write("case.bin", c.content);
    // No match can give -1, so a match that fails to set the position is noticed.
    std::int32_t position = -1;
    EXPECT_EQ(criteria.Matches(path, position), c.expected);
    if (c.expected) {
      EXPECT_EQ(position, c.position);
    }

    // The same through an open folder.
    const auto handle = platform::FolderHandle::Open(folder.Path());
    std::int32_t atPosition = -1;
    EXPECT_EQ(criteria.Matches(handle, "case.bin", atPosition), c.expected);
    if (c.expected) {
      EXPECT_EQ(atPosition, c.position);
    }
  }
}

TEST(ContentCriteriaMatches, EmptyPhrasePassesWithoutOpening) {
  TContentCriteria criteria;
  // 77 is an arbitrary mark: an empty phrase passes every file, even one that does not exist, and
  // must leave the caller's position as it was.
  std::int32_t position = 77;
  EXPECT_TRUE(criteria.Matches("/nonexistent/trawlix/file", position));
  EXPECT_EQ(position, 77);
}

TEST(ContentCriteriaMatches, UnreadableEntriesDoNotMatch) {
  testing::FixtureFolder folder;
  fs::create_directory(folder.Path() + "/sub");
  const std::string fifo = folder.Path() + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TContentCriteria criteria;
  criteria.SetPhrase("x");
  // One mark serves all three calls below. None of them may change it, so a single check at the
  // end is enough.
  std::int32_t position = 5;
  EXPECT_FALSE(criteria.Matches(folder.Path() + "/missing", position));
  EXPECT_FALSE(criteria.Matches(folder.Path() + "/sub", position));
  // Opening a FIFO without a writer must neither block nor match.
  EXPECT_FALSE(criteria.Matches(fifo, position));
  EXPECT_EQ(position, 5);
}

TEST(ContentCriteriaMatches, PseudoFileWithZeroSizeIsReadToTheEnd) {
  platform::ReadOnlyFile probe = platform::ReadOnlyFile::Open("/proc/self/status");
  if (!probe.IsOpen()) GTEST_SKIP() << "no /proc";
  // This is the premise of the test: the kernel reports size 0 for a file that has content. A scan
  // that took 0 for "empty", or for "shorter than the phrase", would answer false here.
  ASSERT_EQ(probe.Size(), 0);
  TContentCriteria criteria;
  criteria.SetPhrase("voluntary_ctxt_switches");  // near the end of the file
  std::int32_t position = -1;
  EXPECT_TRUE(criteria.Matches("/proc/self/status", position));
  // The offset depends on the running process and kernel, so only its sign can be checked.
  EXPECT_GT(position, 0);
}

// Windows of a large file, on real files and through the criteria.
TEST(ContentScanWindows, MatchPositionsFollowTheWindows) {
  const std::size_t w = kContentWindowSize;
  // 100000 bytes make one full window of 61440 and a second one of 38560, so a phrase at the very
  // end is expected at 100000 - 6 - 61440 = 38554.
  std::string big(100000, '.');
  struct WindowCase {
    const char* name;
    std::size_t at;
    std::string phrase;
    bool wholeWord;
    bool expected;
    std::int32_t position;
    char after = '.';
  } cases[] = {
      {"first window: file offset", 1000, "needle", false, true, 1000},
      {"second window: offset in window", w + 100, "needle", false, true, 100},
      {"straddling two windows: moved to 0", w - 3, "needle", false, true, 0},
      {"whole word ending the window, delimiter next", w - 6, "needle", true, true,
       static_cast<std::int32_t>(w - 6)},
      {"whole word ending the window, letter next", w - 6, "needle", true, false, 0, 'x'},
      {"whole word at the end of the file", 100000 - 6, "needle", true, true,
       static_cast<std::int32_t>(100000 - 6 - w)},
  };
  testing::FixtureFolder folder;
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string content = big;
    content.replace(c.at, c.phrase.size(), c.phrase);
    // Sets the byte that decides the whole-word cases. A phrase that ends the file has no next
    // byte, and writing one there would go past the end of the string.
    if (c.at + c.phrase.size() < content.size()) content[c.at + c.phrase.size()] = c.after;
    const std::string path = folder.Write("big.bin", content);
    TContentCriteria criteria;
    criteria.SetPhrase(c.phrase);
    criteria.SetWholeWord(c.wholeWord);
    std::int32_t position = -1;
    EXPECT_EQ(criteria.Matches(path, position), c.expected);
    if (c.expected) {
      EXPECT_EQ(position, c.position);
    }
  }
}

// For a file larger than 61440 bytes the window is 61440, or the phrase length plus one if that is
// more: 70000 gives 70001. A smaller file gets a window of its own size, as 10 gives 10.
TEST(ContentScanWindows, WindowSizeRules) {
  EXPECT_EQ(ContentWindowSize(10, 3), 10u);
  EXPECT_EQ(ContentWindowSize(61440, 3), 61440u);
  EXPECT_EQ(ContentWindowSize(61441, 3), 61440u);
  EXPECT_EQ(ContentWindowSize(0, 3), 61440u);           // unknown size
  EXPECT_EQ(ContentWindowSize(200000, 70000), 70001u);  // long phrase
  // A phrase as long as the window still leaves room for the next byte.
  EXPECT_EQ(ContentWindowSize(200000, 61440), 61441u);
}

// A whole-word phrase as long as a window: the byte after it must be looked
// at, not skipped because the window had no room left for it.
TEST(ContentScanWindows, WindowLongWholeWordChecksTheNextByte) {
  const std::string phrase(kContentWindowSize, 'q');
  for (const char after : {'x', ' '}) {
    SCOPED_TRACE(after);
    // The leading blank is both the delimiter before the word and a shift by one. The window is
    // 61441 bytes, so it ends exactly on the last "q", and the byte that decides the answer is the
    // first one outside it.
    const std::string content = " " + phrase + after + std::string(1000, ' ');
    MemorySource source(content);
    PhraseScanOptions options;
    options.WholeWord = true;
    std::int32_t position = -1;
    EXPECT_EQ(ScanStreamForPhrase(source, phrase, options,
                                  ContentWindowSize(content.size(), phrase.size()), position),
              after == ' ');
  }
}

TEST(ContentScanWindows, ReadErrorAnswersFalse) {
  class FailingSource : public ByteSource {
   public:
    std::ptrdiff_t Read(std::uint8_t*, std::size_t) override { return -1; }
  } source;
  std::int32_t position = 3;
  EXPECT_FALSE(ScanStreamForPhrase(source, "a", PhraseScanOptions{}, 100, position));
  // A failed read must not only answer false but also leave the position alone.
  EXPECT_EQ(position, 3);
}

// ---- differential test against the byte-by-byte loop ----

std::string RandomText(std::mt19937& rng, std::size_t length, const std::string& alphabet) {
  std::string text(length, ' ');
  // Both bounds are inclusive, hence the - 1. The alphabet must not be empty, or the subtraction
  // would wrap round.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (char& c : text)
    c = alphabet[pick(rng)];
  return text;
}

// One random case. The window goes to both scans, but the chunk only to the fast one, because the
// read size must have no influence on the answer.
struct ScanInput {
  std::string data;
  std::string phrase;  // as given to the scan (normally folded)
  PhraseScanOptions options;
  std::size_t window;
  std::size_t chunk;
};

// Draws data, phrase, options and sizes from one generator, so a seed fixes the whole series. The
// order of the draws is part of that: adding or moving one changes the cases that follow.
ScanInput RandomInput(std::mt19937& rng, bool large) {
  // Small alphabets make near misses and repeated prefixes common. The explicit lengths keep the
  // zero bytes inside the strings.
  static const std::string kAlphabets[] = {
      std::string("abAB .\0?", 8),
      "aaaaab",
      std::string("xY1 \0\xC3\xA9-", 9),
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;\n",
  };
  std::uniform_int_distribution<int> coin(0, 1);
  std::uniform_int_distribution<int> percent(0, 99);
  const std::string& alphabet = kAlphabets[rng() % 4];
  ScanInput in;
  const std::size_t dataLength = large ? 61440 + rng() % 140000 : rng() % 400;
  in.data = RandomText(rng, dataLength, alphabet);
  // 85 in 100 phrases have 1 to 6 bytes, the others 1 to 40. The length is at least 1, which the
  // modulo by the phrase size further down relies on.
  const std::size_t phraseLength = 1 + (percent(rng) < 85 ? rng() % 6 : rng() % 40);
  if (!in.data.empty() && percent(rng) < 70) {
    // Mostly phrases that occur, sometimes changed a little.
    const std::size_t start = rng() % in.data.size();
    // Near the end of the data substr returns fewer bytes than asked for, but at least one, since
    // start lies inside the data.
    in.phrase = in.data.substr(start, phraseLength);
    if (percent(rng) < 30) in.phrase[rng() % in.phrase.size()] = alphabet[rng() % alphabet.size()];
  } else {
    in.phrase = RandomText(rng, phraseLength, alphabet);
  }
  in.options.UseWildcard = coin(rng);
  if (in.options.UseWildcard && percent(rng) < 50) in.phrase[rng() % in.phrase.size()] = '?';
  in.options.WholeWord = coin(rng);
  const bool ignoreCase = coin(rng);
  in.options.Map = ignoreCase ? &LowerCaseMap : &IdentityMap;
  // A phrase is normally folded; an unfolded one (which never matches an
  // upper-case letter) is allowed too.
  if (ignoreCase && percent(rng) < 90) {
    for (char& c : in.phrase)
      c = ToLowerAscii(c);
  }
  if (large) {
    in.window = ContentWindowSize(static_cast<std::int64_t>(in.data.size()), in.phrase.size());
    if (in.data.size() > 61440) in.window = 61440;
  } else {
    // Many small windows: many boundaries. A window always has room for the
    // byte after the phrase unless it holds the whole stream.
    in.window = in.phrase.size() + 1 + rng() % 24;
    if (percent(rng) < 10) in.window = std::max(in.phrase.size(), in.data.size());
  }
  // The largest chunk exceeds every window, the smallest delivers single bytes.
  const std::size_t chunks[] = {1, 7, 64, 4096, 128 * 1024};
  in.chunk = chunks[rng() % 5];
  return in;
}

struct Tally {
  int matches = 0;
  int misses = 0;
};

void ExpectSameAnswer(const ScanInput& in, Tally& tally) {
  MemorySource referenceSource(in.data);
  // A mark that no scan would report, so a position that was not set stands out in the failure
  // message.
  std::int32_t referencePosition = -12345;
  const bool expected =
      ReferenceScan(referenceSource, in.phrase, *in.options.Map, in.options.UseWildcard,
                    in.options.WholeWord, in.window, referencePosition);
  MemorySource fastSource(in.data);
  std::int32_t position = -12345;
  const bool answer =
      ScanStreamForPhrase(fastSource, in.phrase, in.options, in.window, position, in.chunk);
  // The conditional yields the counter itself and not a copy, so the increment reaches the tally.
  ++(expected ? tally.matches : tally.misses);
  // A failed whole-word candidate may leave its position behind in the loop;
  // positions only mean something for a match.
  if (answer != expected || (expected && position != referencePosition)) {
    ADD_FAILURE() << "phrase \"" << in.phrase << "\" (" << in.phrase.size() << " bytes) window "
                  << in.window << " chunk " << in.chunk << " wildcard " << in.options.UseWildcard
                  << " whole word " << in.options.WholeWord << " ignore case "
                  << (in.options.Map == &LowerCaseMap) << " data size " << in.data.size()
                  << ": expected " << expected << "@" << referencePosition << ", got " << answer
                  << "@" << position;
  }
}

TEST(ContentScanDifferential, SmallWindowsAgreeWithTheByteLoop) {
  std::mt19937 rng(20240611);
  Tally tally;
  for (int round = 0; round < 20000; ++round) {
    ExpectSameAnswer(RandomInput(rng, false), tally);
    // One disagreement is enough to study, and thousands of further messages would bury it.
    if (HasFailure()) break;
  }
  // Both answers must be common, or the comparison proves little.
  EXPECT_GT(tally.matches, 5000);
  EXPECT_GT(tally.misses, 5000);
}

TEST(ContentScanDifferential, LargeStreamsAgreeWithTheByteLoop) {
  std::mt19937 rng(77);
  Tally tally;
  for (int round = 0; round < 300; ++round) {
    ScanInput in = RandomInput(rng, true);
    // Plant an occurrence near a window boundary in half of the rounds.
    if (rng() % 2 == 0 && in.data.size() > 61440 + in.phrase.size()) {
      // The start runs from one phrase length before the boundary to one byte less than a length
      // after it. For 5 bytes that is 61435 to 61444, which covers ending at the boundary, every
      // cut across it and starting on it.
      const std::size_t at = 61440 - in.phrase.size() + rng() % (2 * in.phrase.size());
      std::string planted = in.phrase;
      for (char& c : planted) {
        // With wildcards on, "?" accepts the "z". With wildcards off, the "?" is literal and the
        // planted text is a near miss instead.
        if (c == '?') c = 'z';
      }
      in.data.replace(at, planted.size(), planted);
    }
    ExpectSameAnswer(in, tally);
    if (HasFailure()) break;
  }
  EXPECT_GT(tally.matches, 50);
  EXPECT_GT(tally.misses, 50);
}

// Here the file scan chooses its own window, so the window and chunk in the input are ignored and
// the reference gets the window worked out from the file and phrase sizes.
TEST(ContentScanDifferential, RealFilesAgreeWithTheByteLoop) {
  testing::FixtureFolder folder;
  std::mt19937 rng(4242);
  for (int round = 0; round < 60; ++round) {
    ScanInput in = RandomInput(rng, rng() % 3 == 0);
    const std::string path = folder.Write("f.bin", in.data);
    platform::ReadOnlyFile file = platform::ReadOnlyFile::Open(path);
    ASSERT_TRUE(file.IsOpen());
    std::int32_t position = -1;
    const bool answer = ScanFileForPhrase(file, in.phrase, in.options, position);

    std::int32_t referencePosition = -1;
    bool expected = false;
    // A file shorter than the phrase cannot hold it. The loop is then not run and the expected
    // answer stays false.
    if (in.data.size() >= in.phrase.size()) {
      MemorySource source(in.data);
      expected = ReferenceScan(
          source, in.phrase, *in.options.Map, in.options.UseWildcard, in.options.WholeWord,
          ContentWindowSize(in.data.size(), in.phrase.size()), referencePosition);
    }
    EXPECT_EQ(answer, expected) << "round " << round;
    if (expected) {
      EXPECT_EQ(position, referencePosition) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace trawlix
