// The criteria model: attribute sets and their masks, per-attribute
// conditions, size bounds, the phrase's derived values, and copying.
#include "engine/SearchCriteria.h"

#include <gtest/gtest.h>

namespace trawlix {
namespace {

using enum TFileAttribute;
using enum TFileAttributeStatus;

TEST(AttributeCriteria, SetAndMaskConvertBothWays) {
  TAttributeCriteria criteria;
  // The default mask 0x27 is archive 0x20, system 0x04, hidden 0x02 and read-only 0x01. The set
  // itself numbers its members in another order, so the same four give 15 as a byte.
  EXPECT_EQ(criteria.AttributeMask(), 0x27);
  EXPECT_EQ(criteria.Attributes().ToByte(), 15);
  EXPECT_EQ(criteria.Attributes(), (TFileAttributes{ffArchive, ffReadonly, ffHidden, ffSystem}));

  criteria.SetAttributes({ffDirectory});
  EXPECT_EQ(criteria.Attributes(), TFileAttributes{ffDirectory});
  EXPECT_EQ(criteria.AttributeMask(), 0x10);
  criteria.SetAttributes({});
  EXPECT_EQ(criteria.AttributeMask(), 0);
  criteria.SetAttributes(TFileAttributes::FromByte(0x1F));
  // All five members add the directory bit to the default: 0x27 + 0x10 = 0x37.
  EXPECT_EQ(criteria.AttributeMask(), 0x37);
}

TEST(AttributeCriteria, Matches) {
  // Only the bits of 0x37 are tested. Without exact match, each tested bit an entry has must be in
  // the set, so 0x26 passes the default 0x27 and a folder's 0x10 does not. With exact match the
  // tested bits must equal the set, so 0x20 fails against 0x22.
  struct Case {
    const char* name;
    TFileAttributes set;
    bool exact;
    std::uint32_t attributes;
    bool expected;
  } cases[] = {
      {"regular file, default set", {ffArchive, ffReadonly, ffHidden, ffSystem}, false, 0x20, true},
      {"hidden system file, default set",
       {ffArchive, ffReadonly, ffHidden, ffSystem},
       false,
       0x26,
       true},
      {"folder fails the default set",
       {ffArchive, ffReadonly, ffHidden, ffSystem},
       false,
       0x10,
       false},
      {"folder with directory in the set", {ffArchive, ffDirectory}, false, 0x10, true},
      {"no tested bits pass any set", {}, false, 0x400 | 0x800, true},
      {"untested bits are ignored", {ffArchive}, false, 0x20 | 0x4000, true},
      {"exact: equal", {ffArchive, ffHidden}, true, 0x22, true},
      {"exact: subset is not enough", {ffArchive, ffHidden}, true, 0x20, false},
      {"exact: ignores untested bits", {ffArchive}, true, 0x20 | 0x200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TAttributeCriteria criteria;
    criteria.SetAttributes(c.set);
    criteria.SetExactMatch(c.exact);
    EXPECT_EQ(criteria.Matches(c.attributes), c.expected);
  }
}

TEST(AttributeCriteriaEx, StatusesAndMasks) {
  TAttributeCriteriaEx criteria;
  for (int index = 1; index <= 11; ++index)
    EXPECT_EQ(criteria.Get(index), fsIgnore);

  // Setting and then unsetting must move the bit from one mask to the other. Were it left in both,
  // no entry could ever match.
  criteria.SetHidden(fsSet);
  criteria.SetHidden(fsUnset);
  EXPECT_EQ(criteria.MustSet(), 0u);
  EXPECT_EQ(criteria.MustUnset(), 0x02u);
  EXPECT_EQ(criteria.Hidden(), fsUnset);
  criteria.SetHidden(fsIgnore);
  EXPECT_EQ(criteria.MustUnset(), 0u);

  // This list fixes which attribute each index from 1 to 11 stands for. Index 6, for example, is
  // 0x800, the bit that SetCompressed changes below.
  const std::uint32_t bits[] = {0x20,   0x01,   0x02,  0x04,  0x10, 0x800,
                                0x4000, 0x1000, 0x400, 0x200, 0x100};
  for (int index = 1; index <= 11; ++index) {
    EXPECT_EQ(TAttributeCriteriaEx::AttributeBit(index), bits[index - 1]) << index;
  }
  criteria.SetCompressed(fsSet);
  criteria.SetReparsePoint(fsUnset);
  EXPECT_EQ(criteria.Get(6), fsSet);
  EXPECT_EQ(criteria.MustSet(), 0x800u);
  EXPECT_EQ(criteria.MustUnset(), 0x400u);
  // 0x820 has the required 0x800 and lacks the forbidden 0x400; the extra 0x20 is ignored.
  EXPECT_TRUE(criteria.Matches(0x820));
  EXPECT_FALSE(criteria.Matches(0x20));           // not compressed
  EXPECT_FALSE(criteria.Matches(0x800 | 0x400));  // a symbolic link
  // Indexes out of range change nothing.
  criteria.Set(0, fsSet);
  criteria.Set(12, fsSet);
  EXPECT_EQ(criteria.MustSet(), 0x800u);
  // With all statuses at fsIgnore both masks are zero, so even an entry with all 32 bits set
  // passes.
  EXPECT_TRUE(TAttributeCriteriaEx{}.Matches(0xFFFFFFFF));
}

TEST(SizeCriteria, Bounds) {
  // A bound of 0 means no bound, and both ends are inclusive. The 4 GiB rows need 64-bit sizes:
  // cut to 32 bits, 4294967296 would become 0 and slip under the maximum of 4294967295.
  struct Case {
    const char* name;
    std::int64_t min, max, size;
    bool expected;
  } cases[] = {
      {"no bounds", 0, 0, 123456789, true},
      {"exactly 1024 only", 1024, 1024, 1024, true},
      {"1023 under 1024", 1024, 1024, 1023, false},
      {"1025 over 1024", 1024, 1024, 1025, false},
      {"4 GiB over 4 GiB - 1", 0, 4294967295LL, 4294967296LL, false},
      {"4 GiB at least 4 GiB", 4294967296LL, 0, 4294967296LL, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The outer parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ((TSizeCriteria{c.min, c.max}.Matches(c.size)), c.expected);
  }
}

TEST(ContentCriteria, DerivedValuesFollowTheSetters) {
  TContentCriteria criteria;
  EXPECT_TRUE(criteria.IgnoreCase());
  // The addresses are compared, so ByteMap must hand out the shared table itself and not a copy.
  EXPECT_EQ(&criteria.ByteMap(), &LowerCaseMap);
  criteria.SetPhrase("ABC");
  EXPECT_EQ(criteria.FoldedPhrase(), "abc");
  EXPECT_EQ(criteria.PhraseLength(), 3u);
  // Turning case folding off must bring back the capitals, so the phrase has to be kept as it was
  // given beside its folded form.
  criteria.SetIgnoreCase(false);
  EXPECT_EQ(criteria.FoldedPhrase(), "ABC");
  EXPECT_EQ(&criteria.ByteMap(), &IdentityMap);
  criteria.SetIgnoreCase(true);
  EXPECT_EQ(criteria.FoldedPhrase(), "abc");

  const TContentCriteria before = criteria;
  criteria.SetPhrase("ABC");
  EXPECT_EQ(criteria, before);

  // Only ASCII letters fold; UTF-8 bytes and zero bytes stay.
  criteria.SetPhrase(std::string("\xC3\x89Z\0q", 5));
  // The length 5 is passed because a string built from the bare literal would stop at the zero
  // byte, after three bytes. Only the Z changes.
  EXPECT_EQ(criteria.FoldedPhrase(), std::string("\xC3\x89z\0q", 5));
  EXPECT_EQ(criteria.PhraseLength(), 5u);
}

TEST(SearchCriteria, AssignMakesIndependentCopies) {
  TSearchCriteria source;
  source.Files.FileName = "*.txt";
  source.Files.Excluded = {"*.tmp"};
  source.Files.MaxLevel = 3;
  source.Attribute.SetAttributes({ffDirectory});
  source.AttributeEx.SetEncrypted(fsSet);
  source.TimeStamp.ModifiedAfter = 40000;
  source.Size.Max = 99;
  source.Content.SetPhrase("Needle");
  source.Content.SetIgnoreCase(false);
  source.Content.SetWholeWord(true);

  TSearchCriteria copy;
  copy.Assign(source);
  EXPECT_EQ(copy, source);
  EXPECT_EQ(copy.Content.FoldedPhrase(), "Needle");

  // The source is changed after the copy was made. A shared list or a folded phrase worked out
  // again from the source would show up in the copy.
  source.Files.Excluded.push_back("*.bak");
  source.Content.SetIgnoreCase(true);
  EXPECT_EQ(copy.Files.Excluded, std::vector<std::string>{"*.tmp"});
  EXPECT_EQ(copy.Content.FoldedPhrase(), "Needle");
}

TEST(EngineTables, MapsAndDelimiters) {
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(IdentityMap[i], i);
    const bool upper = i >= 'A' && i <= 'Z';
    EXPECT_EQ(LowerCaseMap[i], upper ? i + 32 : i) << i;
    const bool alnum = (i >= '0' && i <= '9') || upper || (i >= 'a' && i <= 'z');
    // Bytes from 0x80 up are not delimiters, so the bytes of a UTF-8 letter count as part of a
    // word.
    EXPECT_EQ(IsWordDelimiter(static_cast<std::uint8_t>(i)), !alnum && i < 0x80) << i;
  }
  // ReferenceScan starts with a previous byte of 0, so this is what lets a whole word match at the
  // very start of a file.
  EXPECT_TRUE(IsWordDelimiter(0));
}

}  // namespace
}  // namespace trawlix
