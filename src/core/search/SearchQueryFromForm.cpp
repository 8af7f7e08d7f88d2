// The window's side of the query: the search controls -> SearchQuery.
#include <limits>

#include "core/search/SearchRequest.h"
#include "core/text/RawBytes.h"

namespace trawlix {
namespace {

constexpr std::int64_t kBytesPerKB = 1024;

// Keeps a ticked box holding 0 distinct from an unticked one, which gives no value at all.
std::optional<TDateTime> WhenTicked(bool ticked, TDateTime value) {
  return ticked ? std::optional<TDateTime>(value) : std::nullopt;
}

std::optional<QString> WhenTicked(bool ticked, const QString& text) {
  return ticked ? std::optional<QString>(text) : std::nullopt;
}

// A box and its demand share one index, so the boxes must stay in the order of AttributeDemands
// and not outnumber its entries.
AttributeDemands DemandsOfBoxes(const SearchFormState& s) {
  AttributeDemands demands{};
  for (int box = 0; box < kAttributeBoxCount; ++box) {
    const auto at = static_cast<std::size_t>(box);
    demands[at] = AttributeBoxStatus(s.AttributeBoxes[at]);
  }
  return demands;
}

// The log names the boxes as they were, whether or not the mode used them.
ShownCriteria ShownOnForm(const SearchFormState& s) {
  ShownCriteria shown;
  shown.Exclusions = WhenTicked(s.ExcludeOn, s.ExcludeText);
  shown.Phrase = WhenTicked(s.FindContentOn, s.PhraseText);
  shown.Attributes = DemandsOfBoxes(s);
  shown.DateKind = s.DateKind;
  shown.BeforeDate = WhenTicked(s.BeforeDateOn, s.BeforeDate);
  shown.BeforeTime = WhenTicked(s.BeforeTimeOn, s.BeforeTime);
  shown.AfterDate = WhenTicked(s.AfterDateOn, s.AfterDate);
  shown.AfterTime = WhenTicked(s.AfterTimeOn, s.AfterTime);
  return shown;
}

// An unreadable field counts as 0 KB, so the search still starts and the
// window is unlocked at its end as usual.
std::int64_t SizeFieldBytes(const QString& text, const QString& thousandsSeparators,
                            RequestNote note, std::vector<RequestNote>* notes) {
  // The note is the one trace that tells an unreadable field from a typed 0, since both go on as 0
  // KB. Callers that pass no list just lose it.
  const std::optional<std::int64_t> kb = ParseKB(text, thousandsSeparators);
  if (!kb && notes != nullptr) notes->push_back(note);
  return KilobytesToBytes(kb.value_or(0));
}

}  // namespace

SearchQuery QueryFromForm(const SearchFormState& s, const SearchRequestContext& context,
                          std::vector<RequestNote>* notes) {
  // The simple mode shows none of the advanced conditions, so none applies.
  const bool advanced = s.AdvancedMode;
  SearchQuery q;
  q.NameMasks = RawBytesOfText(s.FileNameText);
  q.NameRegex = s.NameRegex;
  q.SmartSearch = s.SmartSearch;
  // In the simple mode folders are reported whatever the box holds.
  q.FilesAndFolders = s.FilesAndFolders || !advanced;

  q.Folders = RawBytesOfText(s.LocationText);
  q.RecycleBin = s.RecycleBinScan && advanced;
  q.Subfolders = s.IncludeSubfolders;
  if (s.ExcludeOn && advanced) {
    // The split keeps blanks and empty parts, so "a; ;b" gives three masks here; AddSplitItems
    // trims them and drops the empty one when the request is assembled.
    for (const QString& mask : s.ExcludeText.split(QLatin1Char(';')))
      q.Exclusions.push_back(RawBytesOfText(mask));
  }
  // Unlike the conditions around it, this one depends on its box alone and applies in the simple
  // mode too.
  if (s.ExcludePathsOn) {
    for (const QString& path :
         BuildExcludedPathList(context.Marks, context.Folders, context.CustomPaths))
      q.ExcludedPaths.push_back(RawBytesOfText(path));
  }

  // With the box off or in the simple mode the phrase stays empty, which means no content
  // condition, so the options below are copied without a check.
  if (s.FindContentOn && advanced) q.Phrase = RawBytesOfText(s.PhraseText);
  q.Mode = s.Mode;
  q.WholeWord = s.WholeWord;
  q.IgnoreCase = s.IgnoreCase;
  q.UseWildcard = s.UseWildcard;
  q.LookInsideDocuments = s.LookInsideDocuments;

  if (s.AttributesOn && advanced) q.Attributes = DemandsOfBoxes(s);
  if (s.SizeOn && advanced) {
    if (s.MinSizeOn) {
      // A result of 0, typed or unreadable, leaves the search without a lower bound.
      q.MinSize = SizeFieldBytes(s.MinSizeText, context.ThousandsSeparators,
                                 RequestNote::MinSizeNotANumber, notes);
    }
    if (s.MaxSizeOn) {
      q.MaxSize = SizeFieldBytes(s.MaxSizeText, context.ThousandsSeparators,
                                 RequestNote::MaxSizeNotANumber, notes);
      // A maximum of 0 KB is a maximum, not "no limit".
      if (q.MaxSize == 0) q.MaxSize = 1;
    }
  }
  if (s.DateTimeOn && advanced) {
    // The braces fill After first, then Before. A kind of -1 stores neither, and the kinds not
    // chosen keep their 0 bounds.
    SetBoundsOfKind(q.TimeStamps, s.DateKind,
                    {DateBound(s.AfterDateOn, s.AfterDate, s.AfterTimeOn, s.AfterTime),
                     DateBound(s.BeforeDateOn, s.BeforeDate, s.BeforeTimeOn, s.BeforeTime)});
  }

  q.Run.Threaded = s.Threaded;
  // The range is checked before the cast, so a list index such as -1 leaves Priority empty and
  // ApplySearchRequest does not touch the engine's own.
  if (s.Priority >= platform::tpIdle && s.Priority <= platform::tpTimeCritical)
    q.Run.Priority = static_cast<platform::TThreadPriority>(s.Priority);
  q.Run.CreateLog = s.CreateLog;
  // This is the box as ticked in either mode, while q.RecycleBin above also needs the advanced
  // mode.
  q.Run.RecycleBinScan = s.RecycleBinScan;
  q.Shown = ShownOnForm(s);
  return q;
}

// A grayed box, or a value outside the enumeration, falls out of the switch and makes no demand.
TFileAttributeStatus AttributeBoxStatus(CheckBoxState box) {
  switch (box) {
    case CheckBoxState::Unchecked:
      return TFileAttributeStatus::fsUnset;
    case CheckBoxState::Checked:
      return TFileAttributeStatus::fsSet;
    case CheckBoxState::Grayed:
      break;
  }
  return TFileAttributeStatus::fsIgnore;
}

// Separators go before the trim and wherever they stand, without a check of digit grouping: with
// "," both "1,024" and "10,24" read as 1024. "1.5" is then no number, but with "." as the
// separator it reads as 15.
std::optional<std::int64_t> ParseKB(const QString& text, const QString& thousandsSeparators) {
  QString digits = text;
  for (QChar separator : thousandsSeparators)
    digits.remove(separator);
  digits = digits.trimmed();
  if (digits.isEmpty()) return std::nullopt;
  bool ok = false;
  const qlonglong value = digits.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

std::int64_t KilobytesToBytes(std::int64_t kilobytes) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // Compared by division because the product itself could overflow, which is undefined for signed
  // integers. The largest value let through is 9007199254740991 KB; one more would make 2^63
  // bytes, just past the maximum.
  if (kilobytes > kMax / kBytesPerKB) return kMax;
  if (kilobytes < kMin / kBytesPerKB) return kMin;
  return kilobytes * kBytesPerKB;
}

// With both boxes off the sum is 0, which the criteria take as no bound. With only the time
// ticked, the bound is the time value alone, with no date added.
TDateTime DateBound(bool dateOn, TDateTime date, bool timeOn, TDateTime time) {
  return (dateOn ? date : 0) + (timeOn ? time : 0);
}

}  // namespace trawlix
