// The criteria's conversions and their attribute, size and time tests; the
// content test lives with the scan (ContentScan.cpp).
#include "engine/SearchCriteria.h"

#include <cmath>

#include "platform/FileTimes.h"

namespace trawlix {

namespace {

// The Windows attribute bit of each TFileAttribute element, in element order.
constexpr std::uint8_t kElementBits[] = {0x20, 0x01, 0x02, 0x04, 0x10};

// Index 1..11 of TAttributeCriteriaEx.
constexpr std::uint32_t kIndexBits[] = {0x20,   0x01,   0x02,  0x04,  0x10, 0x800,
                                        0x4000, 0x1000, 0x400, 0x200, 0x100};

// Folding is byte for byte, so the folded phrase keeps the length of the original.
std::string FoldPhrase(const std::string& phrase, bool ignoreCase) {
  if (!ignoreCase) return phrase;
  std::string folded = phrase;
  for (char& c : folded)
    c = ToLowerAscii(c);
  return folded;
}

// One side of InDateRange: compares like the bound's kind (date, time, both).
bool BoundHolds(TDateTime bound, TDateTime x, bool isUpperBound) {
  // Zero stands for "no bound" on this side, so it holds for every stamp.
  if (bound == 0) return true;
  const double boundDays = std::trunc(bound);
  const double boundTime = bound - boundDays;
  double value = x;
  // A bound without a time part compares whole days: an upper bound of 45000 still admits
  // 45000.75. A bound without a day part compares the time of day alone: an upper bound of 0.5
  // admits 45000.25 and refuses 45000.75.
  if (boundTime == 0) {
    value = std::trunc(x);
  } else if (boundDays == 0) {
    value = x - std::trunc(x);
  }
  return isUpperBound ? value <= bound : value >= bound;
}

}  // namespace

TFileAttributes TAttributeCriteria::Attributes() const {
  TFileAttributes set;
  for (int i = 0; i < 5; ++i) {
    if (attributeMask_ & kElementBits[i]) set.Include(static_cast<TFileAttribute>(i));
  }
  return set;
}

void TAttributeCriteria::SetAttributes(TFileAttributes attributes) {
  std::uint8_t mask = 0;
  for (int i = 0; i < 5; ++i) {
    if (attributes.Contains(static_cast<TFileAttribute>(i))) mask |= kElementBits[i];
  }
  attributeMask_ = mask;
}

// An exact match needs the tested bits to equal the mask. Otherwise the mask lists what a file may
// have, not what it must have: with mask 0x21, tested bits 0x01 or none pass, while 0x02 fails.
bool TAttributeCriteria::Matches(std::uint32_t attributes) const {
  const std::uint32_t tested = attributes & kTestedAttributeBits;
  if (exactMatch_) return tested == attributeMask_;
  return (tested & ~static_cast<std::uint32_t>(attributeMask_)) == 0;
}

// An index out of range gives 0, a bit that is in no mask: Get then answers fsIgnore and Set
// changes nothing.
std::uint32_t TAttributeCriteriaEx::AttributeBit(int index) {
  if (index < kFirstIndex || index > kLastIndex) return 0;
  return kIndexBits[index - kFirstIndex];
}

TFileAttributeStatus TAttributeCriteriaEx::Get(int index) const {
  const std::uint32_t bit = AttributeBit(index);
  if (mustSet_ & bit) return TFileAttributeStatus::fsSet;
  if (mustUnset_ & bit) return TFileAttributeStatus::fsUnset;
  return TFileAttributeStatus::fsIgnore;
}

void TAttributeCriteriaEx::Set(int index, TFileAttributeStatus status) {
  const std::uint32_t bit = AttributeBit(index);
  // Clearing both masks first keeps a bit from being required set and unset at once, and is all
  // that fsIgnore needs.
  mustSet_ &= ~bit;
  mustUnset_ &= ~bit;
  if (status == TFileAttributeStatus::fsSet) mustSet_ |= bit;
  if (status == TFileAttributeStatus::fsUnset) mustUnset_ |= bit;
}

// With both masks empty, any attributes match.
bool TAttributeCriteriaEx::Matches(std::uint32_t attributes) const {
  return (attributes & mustSet_) == mustSet_ && (attributes & mustUnset_) == 0;
}

bool InDateRange(TDateTime after, TDateTime before, TDateTime x) {
  return BoundHolds(before, x, true) && BoundHolds(after, x, false);
}

bool TDateTimeCriteria::HasBounds() const {
  return CreatedBefore != 0 || CreatedAfter != 0 || ModifiedBefore != 0 || ModifiedAfter != 0 ||
         AccessedBefore != 0 || AccessedAfter != 0;
}

// Every group that has a bound must hold. `stamp` receives the local time of the last such group,
// or 0 when there is none, and is left untouched on a mismatch.
bool TDateTimeCriteria::Matches(TFileTime created, TFileTime written, TFileTime accessed,
                                TDateTime& stamp) const {
  TDateTime x = 0;
  const struct {
    TDateTime after;
    TDateTime before;
    TFileTime time;
  } groups[] = {{CreatedAfter, CreatedBefore, created},
                {ModifiedAfter, ModifiedBefore, written},
                {AccessedAfter, AccessedBefore, accessed}};
  for (const auto& group : groups) {
    if (group.after == 0 && group.before == 0) continue;
    x = platform::FileTimeToLocalDateTime(group.time);
    if (!InDateRange(group.after, group.before, x)) return false;
  }
  stamp = x;
  return true;
}

void TContentCriteria::SetPhrase(const std::string& phrase) {
  if (phrase == phrase_) return;
  phrase_ = phrase;
  foldedPhrase_ = FoldPhrase(phrase_, ignoreCase_);
}

void TContentCriteria::SetIgnoreCase(bool ignoreCase) {
  if (ignoreCase == ignoreCase_) return;
  ignoreCase_ = ignoreCase;
  // Both folded copies depend on the flag, so they are rebuilt together.
  foldedPhrase_ = FoldPhrase(phrase_, ignoreCase_);
  foldedDocumentPhrase_ = FoldPhrase(documentPhrase_, ignoreCase_);
}

void TContentCriteria::SetDocumentPhrase(const std::string& text) {
  documentPhrase_ = text;
  foldedDocumentPhrase_ = FoldPhrase(documentPhrase_, ignoreCase_);
}

// Going through the setters rebuilds the folded copies here, whichever of phrase and case flag
// changes.
void TContentCriteria::Assign(const TContentCriteria& source) {
  SetPhrase(source.phrase_);
  SetIgnoreCase(source.ignoreCase_);
  SetWholeWord(source.wholeWord_);
  SetUseWildcard(source.useWildcard_);
  SetRegex(source.regex_);
  SetDocumentPhrase(source.documentPhrase_);
}

void TSearchCriteria::Assign(const TSearchCriteria& source) {
  Files.Assign(source.Files);
  Attribute.Assign(source.Attribute);
  AttributeEx.Assign(source.AttributeEx);
  TimeStamp.Assign(source.TimeStamp);
  Size.Assign(source.Size);
  Content.Assign(source.Content);
}

}  // namespace trawlix
