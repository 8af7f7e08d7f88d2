// The criteria model: what a search looks for, as plain copyable values. The
// search component owns one TSearchCriteria; a running search works on its own
// copy (TTargetSearch), so the criteria may change at any time.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/EngineTables.h"
#include "engine/SearchRec.h"

namespace trawlix {

namespace platform {
class FolderHandle;
}

// Element i is bit i of the set's byte value.
enum class TFileAttribute : std::uint8_t { ffArchive, ffReadonly, ffHidden, ffSystem, ffDirectory };

// A set of the five TFileAttribute elements.
class TFileAttributes {
 public:
  constexpr TFileAttributes() = default;
  constexpr TFileAttributes(std::initializer_list<TFileAttribute> elements) {
    for (TFileAttribute element : elements)
      Include(element);
  }
  // The stored form: element i is bit i; bits above the fifth are dropped.
  static constexpr TFileAttributes FromByte(std::uint8_t value) {
    TFileAttributes set;
    set.bits_ = value & 0x1F;
    return set;
  }
  constexpr std::uint8_t ToByte() const { return bits_; }

  constexpr bool Contains(TFileAttribute element) const { return (bits_ & Bit(element)) != 0; }
  constexpr void Include(TFileAttribute element) { bits_ |= Bit(element); }
  constexpr void Exclude(TFileAttribute element) { bits_ &= ~Bit(element); }
  constexpr bool IsEmpty() const { return bits_ == 0; }
  friend constexpr bool operator==(TFileAttributes, TFileAttributes) = default;

 private:
  static constexpr std::uint8_t Bit(TFileAttribute element) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(element));
  }
  std::uint8_t bits_ = 0;
};

enum class TFileAttributeStatus : std::uint8_t { fsIgnore = 0, fsSet = 1, fsUnset = 2 };

// The Windows attribute bits that the attribute set test looks at.
inline constexpr std::uint32_t kTestedAttributeBits = 0x37;

struct TFileCriteria {
  std::string FileName;  // masks separated by ";"; empty means "*.*"
  // A regular expression that a name must also contain a match of (any
  // case); empty for none.
  std::string NameRegex;
  std::string Location;               // folders separated by ";", each optionally "<" or ">" first
  std::vector<std::string> Included;  // folder path followed by a mask
  std::vector<std::string> Excluded;  // mask, optionally after a drive and/or folder
  std::vector<std::string> ExcludedPath;  // subfolders starting with one are not entered
  bool Subfolders = true;
  std::uint16_t MinLevel = 0;
  std::uint16_t MaxLevel = 0;  // 0: no limit

  void Assign(const TFileCriteria& source) { *this = source; }
  friend bool operator==(const TFileCriteria&, const TFileCriteria&) = default;
};

class TAttributeCriteria {
 public:
  TFileAttributes Attributes() const;
  void SetAttributes(TFileAttributes attributes);
  // The set as Windows attribute bits (default 0x27).
  std::uint8_t AttributeMask() const { return attributeMask_; }
  bool ExactMatch() const { return exactMatch_; }
  void SetExactMatch(bool exact) { exactMatch_ = exact; }

  void Assign(const TAttributeCriteria& source) { *this = source; }
  bool Matches(std::uint32_t attributes) const;
  friend bool operator==(const TAttributeCriteria&, const TAttributeCriteria&) = default;

 private:
  std::uint8_t attributeMask_ = 0x27;
  bool exactMatch_ = false;
};

class TAttributeCriteriaEx {
 public:
  // Index 1..11: Archive, Readonly, Hidden, System, Directory, Compressed,
  // Encrypted, Offline, ReparsePoint, SparseFile, Temporary.
  static constexpr int kFirstIndex = 1;
  static constexpr int kLastIndex = 11;
  // The Windows attribute bit of an index; 0 for an index out of range.
  static std::uint32_t AttributeBit(int index);

  TFileAttributeStatus Get(int index) const;
  // An index out of range changes nothing.
  void Set(int index, TFileAttributeStatus status);

  TFileAttributeStatus Archive() const { return Get(1); }
  TFileAttributeStatus Readonly() const { return Get(2); }
  TFileAttributeStatus Hidden() const { return Get(3); }
  TFileAttributeStatus System() const { return Get(4); }
  TFileAttributeStatus Directory() const { return Get(5); }
  TFileAttributeStatus Compressed() const { return Get(6); }
  TFileAttributeStatus Encrypted() const { return Get(7); }
  TFileAttributeStatus Offline() const { return Get(8); }
  TFileAttributeStatus ReparsePoint() const { return Get(9); }
  TFileAttributeStatus SparseFile() const { return Get(10); }
  TFileAttributeStatus Temporary() const { return Get(11); }
  void SetHidden(TFileAttributeStatus s) { Set(3, s); }
  void SetCompressed(TFileAttributeStatus s) { Set(6, s); }
  void SetEncrypted(TFileAttributeStatus s) { Set(7, s); }
  void SetReparsePoint(TFileAttributeStatus s) { Set(9, s); }

  std::uint32_t MustSet() const { return mustSet_; }
  std::uint32_t MustUnset() const { return mustUnset_; }

  void Assign(const TAttributeCriteriaEx& source) { *this = source; }
  bool Matches(std::uint32_t attributes) const;
  friend bool operator==(const TAttributeCriteriaEx&, const TAttributeCriteriaEx&) = default;

 private:
  std::uint32_t mustSet_ = 0;
  std::uint32_t mustUnset_ = 0;
};

// Whether x lies within the bounds; a bound of 0 is none, a whole number is a
// date (the whole day counts), a value below 1 is a time of day on any date.
bool InDateRange(TDateTime after, TDateTime before, TDateTime x);

struct TDateTimeCriteria {
  TDateTime CreatedBefore = 0;
  TDateTime CreatedAfter = 0;
  TDateTime ModifiedBefore = 0;
  TDateTime ModifiedAfter = 0;
  TDateTime AccessedBefore = 0;
  TDateTime AccessedAfter = 0;

  void Assign(const TDateTimeCriteria& source) { *this = source; }
  // The times are UTC FILETIME ticks. `stamp` receives the local time last
  // compared (0 when no bound is set) and is left alone when a test fails.
  bool Matches(TFileTime created, TFileTime written, TFileTime accessed, TDateTime& stamp) const;
  bool HasBounds() const;
  friend bool operator==(const TDateTimeCriteria&, const TDateTimeCriteria&) = default;
};

struct TSizeCriteria {
  std::int64_t Min = 0;  // 0: no lower bound
  std::int64_t Max = 0;  // 0: no upper bound

  void Assign(const TSizeCriteria& source) { *this = source; }
  bool Matches(std::int64_t size) const {
    return (Min == 0 || size >= Min) && (Max == 0 || size <= Max);
  }
  friend bool operator==(const TSizeCriteria&, const TSizeCriteria&) = default;
};

class TContentCriteria {
 public:
  // The bytes to find; may hold zero bytes; empty means no content condition.
  const std::string& Phrase() const { return phrase_; }
  void SetPhrase(const std::string& phrase);
  bool IgnoreCase() const { return ignoreCase_; }
  void SetIgnoreCase(bool ignoreCase);
  bool WholeWord() const { return wholeWord_; }
  void SetWholeWord(bool wholeWord) { wholeWord_ = wholeWord; }
  // A "?" byte of the phrase matches any byte.
  bool UseWildcard() const { return useWildcard_; }
  void SetUseWildcard(bool useWildcard) { useWildcard_ = useWildcard; }
  // The phrase is a regular expression (PCRE syntax, matched on the file's
  // bytes); Ignore case and Whole word apply to it, the wildcard does not.
  bool Regex() const { return regex_; }
  void SetRegex(bool regex) { regex_ = regex; }
  // The phrase as UTF-8 text, looked for in the text of documents (PDF,
  // Office, OpenDocument, EPUB, RTF) rather than their bytes; empty reads
  // documents as bytes like any file (as a hexadecimal phrase asks).
  const std::string& DocumentPhrase() const { return documentPhrase_; }
  void SetDocumentPhrase(const std::string& text);
  // DocumentPhrase through ByteMap().
  const std::string& FoldedDocumentPhrase() const { return foldedDocumentPhrase_; }

  std::size_t PhraseLength() const { return phrase_.size(); }
  // The phrase in lower case when IgnoreCase is set, else the phrase.
  const std::string& FoldedPhrase() const { return foldedPhrase_; }
  // LowerCaseMap when IgnoreCase is set, else IdentityMap.
  const TByteMap& ByteMap() const { return ignoreCase_ ? LowerCaseMap : IdentityMap; }

  void Assign(const TContentCriteria& source);
  // True without opening the file when the phrase is empty (position is then
  // left alone); false when the file cannot be opened or read.
  bool Matches(const std::string& path, std::int32_t& position) const;
  // The same for the entry `name` of an open folder (no PATH_MAX limit).
  bool Matches(const platform::FolderHandle& folder, const std::string& name,
               std::int32_t& position) const;
  friend bool operator==(const TContentCriteria&, const TContentCriteria&) = default;

 private:
  std::string phrase_;
  std::string foldedPhrase_;
  bool ignoreCase_ = true;
  bool wholeWord_ = false;
  bool useWildcard_ = false;
  bool regex_ = false;
  std::string documentPhrase_;
  std::string foldedDocumentPhrase_;
};

struct TSearchCriteria {
  TFileCriteria Files;
  TAttributeCriteria Attribute;
  TAttributeCriteriaEx AttributeEx;
  TDateTimeCriteria TimeStamp;
  TSizeCriteria Size;
  TContentCriteria Content;

  void Assign(const TSearchCriteria& source);
  friend bool operator==(const TSearchCriteria&, const TSearchCriteria&) = default;
};

}  // namespace trawlix
