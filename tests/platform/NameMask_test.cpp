// The include-mask matcher against the Windows wildcard rules, including the
// dot rules, Unicode case folding and names that are not valid UTF-8.
#include "platform/NameMask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/CaseFolding.h"

namespace trawlix::platform {
namespace {

// Checks the matcher first against a table of fixed answers and then against a slow second matcher
// written here. Reference picks one representation for mask and name, Units converts both to it,
// and ReferenceMatch compares the results unit by unit. The second matcher knows no dot rules, so
// masks such as "*.*", "readme.*" or "abc." belong in the table and not in the comparison. The
// last tests check case folding and UTF-8 decoding directly, since Units relies on both.
struct MaskCase {
  const char* name;
  std::string mask;
  std::string entry;
  bool matches;
};

// Some literals are split after a hex escape because such an escape takes in all hex digits that
// follow: "\xA9c" would be read as one oversized character instead of the byte A9 and the letter
// c.
const MaskCase kCases[] = {
    {"star dot star matches a dotless name", "*.*", "Makefile", true},
    {"star dot star matches a dot file", "*.*", ".bashrc", true},
    {"lone star matches everything", "*", "a.b.c", true},
    {"suffix", "*.h", "stdio.h", true},
    {"suffix ignores case", "*.h", "STDIO.H", true},
    {"suffix needs the whole extension", "*.h", "stdio.hpp", false},
    {"suffix with more dots", "*.h", "a.b.h", true},
    {"suffix longer than the name", "*.html", ".h", false},
    {"suffix alone", "*.h", ".h", true},
    {"prefix", "read*", "README.txt", true},
    {"prefix mismatch", "read*", "xreadme", false},
    {"exact ignores case", "Makefile", "MAKEFILE", true},
    {"exact is whole", "Makefile", "Makefile.in", false},
    {"question mark is one character", "a?c", "abc", true},
    {"question mark is not zero characters", "a?c", "ac", false},
    {"question mark is not two characters", "a?c", "abbc", false},
    {"question mark takes one multibyte character", "a?c",
     "a\xC3\xA9"
     "c",
     true},
    {"inner star", "a*z.txt", "abcz.txt", true},
    {"inner star needs the rest", "a*z.txt", "abc.txt", false},
    {"two stars backtrack", "*a*b", "xaxxab", true},
    {"two stars fail", "*a*b", "xaxxa", false},
    {"dot star reaches a dotless name", "readme.*", "readme", true},
    {"dot star matches an extension", "readme.*", "readme.md", true},
    {"dot star keeps the stem", "readme.*", "readmefile", false},
    {"star dot reaches dotless names", "*.", "LICENSE", true},
    {"star dot rejects extensions", "*.", "a.txt", false},
    {"name dot matches the dotless name", "abc.", "ABC", true},
    {"name dot still matches itself", "abc.", "abc.", true},
    {"accented letters fold", "\xC3\x89t\xC3\xA9.txt", "\xC3\xA9T\xC3\x89.TXT", true},  // Été / éTÉ
    {"accented suffix folds", "*.\xC3\xA9", "x.\xC3\x89", true},
    {"kelvin sign folds to k", "*.k", "a.\xE2\x84\xAA", true},
    {"sharp s is not ss",
     "stra\xC3\x9F"
     "e",
     "strasse", false},
    {"greek final sigma folds", "\xCF\x83", "\xCF\x82", true},  // σ / ς
    {"non-utf8 name by suffix", "*.txt", "caf\xE9.TXT", true},
    {"non-utf8 name by prefix", "CAF*", "caf\xE9", true},
    {"non-utf8 name by wildcard", "c?f?.txt", "caf\xE9.txt", true},
    {"non-utf8 byte matches itself", "caf\xE9*", "caf\xE9.txt", true},
    {"non-utf8 byte is not its latin-1 letter", "caf\xC3\xA9*", "caf\xE9.txt", false},
    {"empty mask matches nothing", "", "a", false},
};

TEST(NameMask, FollowsTheWildcardRules) {
  for (const MaskCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NameMask(c.mask).Matches(c.entry), c.matches)
        << "mask \"" << c.mask << "\" name \"" << c.entry << "\"";
  }
}

// A plain recursive transcription of the rules, used as the oracle for the
// compiled shapes (exact, prefix, suffix, general) on masks without the dot
// rules.
std::vector<std::uint32_t> Units(const std::string& text, bool asCodePoints) {
  // Turns text into the numbers that are compared. As code points, "\xC3\x89" becomes the single
  // folded unit E9; as bytes it stays two units, C3 and 89, and nothing but ASCII letters is
  // lowered.
  std::vector<std::uint32_t> units;
  if (asCodePoints && DecodeUtf8(text, units)) {
    for (auto& u : units)
      u = FoldCase(u);
    return units;
  }
  // A decode that failed partway may have left units behind; they must not stand in front of the
  // bytes.
  units.clear();
  for (unsigned char c : text)
    units.push_back(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return units;
}

// A star either stands for nothing, and the mask moves on, or takes one unit of the text and stays
// in place. Each call shortens the text or the mask, so the recursion ends, but several stars on a
// long failing name would make it explode; it is meant for short inputs.
bool ReferenceMatch(const std::uint32_t* t, std::size_t tn, const std::uint32_t* m,
                    std::size_t mn) {
  // This has to come before the first read of *m, since an exhausted mask has no unit left to look
  // at.
  if (mn == 0) return tn == 0;
  if (*m == '*')
    return ReferenceMatch(t, tn, m + 1, mn - 1) || (tn > 0 && ReferenceMatch(t + 1, tn - 1, m, mn));
  // The star is handled before this check so that a trailing star can still match nothing, as
  // "ab*" does with "ab".
  if (tn == 0) return false;
  if (*m == '?' || *m == *t) return ReferenceMatch(t + 1, tn - 1, m + 1, mn - 1);
  return false;
}

bool Reference(const std::string& mask, const std::string& name) {
  std::vector<std::uint32_t> probe;
  // If either side is not valid UTF-8, both are compared as bytes. Mixing the two forms would set
  // the code point E9 of a mask against the raw byte E9 of a name and find a false match.
  const bool codePoints = DecodeUtf8(mask, probe) && DecodeUtf8(name, probe);
  const auto m = Units(mask, codePoints);
  const auto t = Units(name, codePoints);
  return ReferenceMatch(t.data(), t.size(), m.data(), m.size());
}

TEST(NameMask, CompiledShapesAgreeWithAPlainMatcher) {
  const std::string masks[] = {"*.h",
                               "*.H",
                               "abc",
                               "ab*",
                               "*bc",
                               "a*c",
                               "?b?",
                               "*",
                               "*\xC3\x89*",
                               "\xC3\xA9*",
                               "*.\xE2\x84\xAA",
                               "a?*c",
                               "**"};
  const std::string names[] = {"a.h",
                               "A.H",
                               "ab.h",
                               "h",
                               ".h",
                               "x.hh",
                               "abc",
                               "ABC",
                               "ab",
                               "abc.h",
                               "\xC3\x89.h",
                               "caf\xE9.h",
                               "\xC3\xA9t\xC3\xA9",
                               "",
                               "a.k",
                               "a.K",
                               "abbbc",
                               "\xE9\xE9"};
  for (const std::string& mask : masks) {
    // One compiled mask serves all the names, so a result that depended on an earlier call would
    // show up here too.
    const NameMask compiled(mask);
    for (const std::string& name : names) {
      SCOPED_TRACE("mask \"" + mask + "\" name \"" + name + "\"");
      EXPECT_EQ(compiled.Matches(name), Reference(mask, name));
    }
  }
}

TEST(NameMask, LongNamesAndManyStarsStayCorrect) {
  const std::string longName(1000, 'a');
  EXPECT_TRUE(NameMask("*a*a*a*a*a*a*a*a*a*a*").Matches(longName));
  // The final b is missing from the name. A matcher that tried every placement of the ten letters
  // among 1000 would face about 2.6 x 10^23 combinations before giving up, so this line also
  // guards the running time.
  EXPECT_FALSE(NameMask("*a*a*a*a*a*a*a*a*a*a*b").Matches(longName));
  // The appended byte makes the whole name invalid UTF-8, which takes a long name through that
  // case as well.
  EXPECT_TRUE(NameMask("?*").Matches(longName + "\xE9"));
}

TEST(CaseFolding, FoldsSimpleCases) {
  EXPECT_EQ(FoldCase(U'A'), U'a');
  EXPECT_EQ(FoldCase(U'z'), U'z');
  EXPECT_EQ(FoldCase(U'\u00C9'), U'\u00E9');  // É
  EXPECT_EQ(FoldCase(U'\u0130'), U'\u0130');  // İ has no simple folding
  EXPECT_EQ(FoldCase(U'\u1E9E'), U'\u00DF');  // capital sharp s
  EXPECT_EQ(FoldCase(U'\u0100'), U'\u0101');  // alternating block
  // In an alternating block the even code point is the capital; the odd one must stay put and not
  // move on to U+0102.
  EXPECT_EQ(FoldCase(U'\u0101'), U'\u0101');
  EXPECT_EQ(FoldCase(U'\U00010400'), U'\U00010428');  // Deseret
  EXPECT_EQ(FoldCase(U'\u13F8'), U'\u13F0');          // Cherokee folds to upper
}

// C0 AF spells "/" in two bytes where one is enough, ED A0 80 would be the surrogate U+D800, and
// F4 90 80 80 would be U+110000, one past the last code point.
TEST(DecodeUtf8, RejectsMalformedSequences) {
  const struct {
    const char* name;
    std::string text;
    bool valid;
  } cases[] = {
      {"ascii", "abc", true},
      {"two bytes", "\xC3\xA9", true},
      {"four bytes", "\xF0\x9F\x98\x80", true},
      {"overlong slash", "\xC0\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above the range", "\xF4\x90\x80\x80", false},
      {"truncated", "\xE2\x84", false},
      {"lone continuation", "\x80", false},
  };
  // Shared by all cases on purpose or not, the vector still holds earlier output when the next
  // decode starts, so the results must not depend on its being empty.
  std::vector<std::uint32_t> codePoints;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeUtf8(c.text, codePoints), c.valid);
  }
}

}  // namespace
}  // namespace trawlix::platform
