// Rules record <-> search controls, and the picker values the controls hold.
#include "core/search/SearchFormState.h"

#include <cmath>

#include "core/text/DateTimeFormat.h"

namespace trawlix {
namespace {

// The rules file's byte of an attribute box.
std::uint8_t StoredStateOf(CheckBoxState state) {
  // The enumerators are numbered 0, 1 and 2, and CheckBoxStateOf reads the same numbers back.
  // Renumbering them would change what rules files already saved mean.
  return static_cast<std::uint8_t>(state);
}

}  // namespace

TDateTime PickerDate(const QString& pickerText) {
  const QString trimmed = pickerText.trimmed();
  if (trimmed.isEmpty()) return 0;
  // Text that does not parse gives 0, just as empty text does, so a caller cannot tell the two
  // apart.
  return StrToDate(trimmed).value_or(0);
}

TDateTime DatePartOf(TDateTime value) {
  if (!std::isfinite(value)) return 0;
  // Cuts toward zero rather than down: 45000.75 gives 45000, and -1.25 gives -1, where floor would
  // give -2.
  return std::trunc(value);
}

TDateTime TimePartOf(TDateTime value) {
  // Without this check an infinite value would come out as NaN, since infinity minus infinity is
  // not a number.
  if (!std::isfinite(value)) return 0;
  // Before 30 December 1899 the fraction still counts forward from midnight.
  return std::fabs(value - std::trunc(value));
}

CheckBoxState CheckBoxStateOf(int storedState) {
  switch (storedState) {
    case 0:
      return CheckBoxState::Unchecked;
    case 1:
      return CheckBoxState::Checked;
    default:
      return CheckBoxState::Grayed;
  }
}

SearchFormState SearchFormStateFromRules(const TRulesStruct& rules,
                                         const SearchFormState& current) {
  // Starting from a copy is what carries over the fields a rules record lacks. A field added to
  // the form but not assigned below silently keeps the value of `current`.
  SearchFormState s = current;
  s.AdvancedMode = rules.AdvancedMode;

  s.FileNameText = rules.FileName;
  s.NameRegex = rules.FileNameRegex;
  s.FilesAndFolders = rules.AndOrFolders;
  s.SmartSearch = rules.SmartSearch;
  s.ExcludeOn = rules.Exclude;
  s.ExcludeText = rules.ExcludeS;
  s.FindContentOn = rules.FindContent;
  // The phrase is stored as the box showed it; the mode below says how to read it.
  s.PhraseText = rules.FindContentS;
  switch (rules.FindMode) {
    case 0:
      s.Mode = PhraseMode::Text;
      break;
    case 1:
      s.Mode = PhraseMode::Unicode;
      break;
    case 2:
      s.Mode = PhraseMode::Hex;
      break;
    default:
      break;  // an unknown mode leaves the radio group as it was
  }
  // Runs after the switch because the regex flag outranks FindMode: a record with FindMode 2 and
  // FindRegex set ends up in Regex mode, not Hex.
  if (rules.FindRegex) s.Mode = PhraseMode::Regex;
  // Has to follow both steps above, as it depends on the final mode, including one kept from
  // `current`.
  s.PhraseIsHex = s.Mode == PhraseMode::Hex;
  s.WholeWord = rules.WholeWord;
  s.IgnoreCase = rules.IgnoreCase;
  s.UseWildcard = rules.UseWildcard;
  s.LookInsideDocuments = rules.LookInsideDocuments;
  s.LocationText = rules.Path;
  s.IncludeSubfolders = rules.IncludeSubDirs;
  s.RecycleBinScan = rules.SearchRecycle;

  // A combo box index outside its items selects nothing.
  s.DateKind = rules.DateType >= kDateKindCreation && rules.DateType <= kDateKindAccess
                   ? rules.DateType
                   : kDateKindNone;
  s.AfterDateOn = rules.AfterDate;
  // Each stored value is cut to the part its picker holds: a date of 45000.5 becomes 45000, and a
  // time of 45000.25 becomes 0.25.
  s.AfterDate = DatePartOf(rules.AfterDateT);
  s.AfterTimeOn = rules.AfterTime;
  s.AfterTime = TimePartOf(rules.AfterTimeT);
  s.BeforeDateOn = rules.BeforeDate;
  s.BeforeDate = DatePartOf(rules.BeforeDateT);
  s.BeforeTimeOn = rules.BeforeTime;
  s.BeforeTime = TimePartOf(rules.BeforeTimeT);
  s.DateTimeOn = rules.DateTime;

  s.MinSizeOn = rules.SizeMinE;
  s.MaxSizeOn = rules.SizeMaxE;
  s.SizeOn = rules.FileSize;
  s.MinSizeText = rules.SizeMin;
  s.MaxSizeText = rules.SizeMax;

  s.AttributesOn = rules.Attributes;
  // The order has to match AttributeBox, because the loop below copies by position:
  // rules.Directory stands fifth and so lands on CB_Directory2, index 4. Swapped entries would
  // still compile and set the wrong boxes.
  const std::uint8_t states[kAttributeBoxCount] = {
      rules.Archive,      rules.ReadOnly,   rules.Hidden,    rules.System,
      rules.Directory,    rules.Compressed, rules.Encrypted, rules.Offline,
      rules.ReparsePoint, rules.SparseFile, rules.Temporary};
  for (int i = 0; i < kAttributeBoxCount; ++i)
    s.AttributeBoxes[static_cast<std::size_t>(i)] = CheckBoxStateOf(states[i]);
  return s;
}

TRulesStruct RulesFromSearchFormState(const SearchFormState& s) {
  TRulesStruct r;
  r.AdvancedMode = s.AdvancedMode;

  r.FileName = s.FileNameText;
  r.FileNameRegex = s.NameRegex;
  r.AndOrFolders = s.FilesAndFolders;
  r.SmartSearch = s.SmartSearch;
  r.Exclude = s.ExcludeOn;
  r.ExcludeS = s.ExcludeText;
  r.FindContent = s.FindContentOn;
  r.FindContentS = s.PhraseText;
  r.FindRegex = s.Mode == PhraseMode::Regex;
  // FindRegex alone carries the Regex mode, and FindMode then holds the number of Text. For the
  // other modes the enumerator's number is written, so it has to agree with the cases 0, 1 and 2
  // in SearchFormStateFromRules.
  r.FindMode = r.FindRegex ? static_cast<int>(PhraseMode::Text) : static_cast<int>(s.Mode);
  r.WholeWord = s.WholeWord;
  r.IgnoreCase = s.IgnoreCase;
  r.UseWildcard = s.UseWildcard;
  r.LookInsideDocuments = s.LookInsideDocuments;
  r.Path = s.LocationText;
  r.IncludeSubDirs = s.IncludeSubfolders;
  r.SearchRecycle = s.RecycleBinScan;

  r.DateTime = s.DateTimeOn;
  r.DateType = s.DateKind;
  r.AfterDate = s.AfterDateOn;
  r.AfterDateT = s.AfterDate;
  r.AfterTime = s.AfterTimeOn;
  r.AfterTimeT = s.AfterTime;
  r.BeforeDate = s.BeforeDateOn;
  r.BeforeDateT = s.BeforeDate;
  r.BeforeTime = s.BeforeTimeOn;
  r.BeforeTimeT = s.BeforeTime;

  r.FileSize = s.SizeOn;
  r.SizeMinE = s.MinSizeOn;
  r.SizeMin = s.MinSizeText;
  r.SizeMaxE = s.MaxSizeOn;
  r.SizeMax = s.MaxSizeText;

  r.Attributes = s.AttributesOn;
  const auto& b = s.AttributeBoxes;
  r.Archive = StoredStateOf(b[CB_Archive]);
  r.ReadOnly = StoredStateOf(b[CB_ReadOnly]);
  r.Hidden = StoredStateOf(b[CB_Hidden]);
  r.System = StoredStateOf(b[CB_System]);
  r.Directory = StoredStateOf(b[CB_Directory2]);
  r.Compressed = StoredStateOf(b[CB_Compressed]);
  r.Encrypted = StoredStateOf(b[CB_Encrypted]);
  r.Offline = StoredStateOf(b[CB_Offline]);
  r.ReparsePoint = StoredStateOf(b[CB_ReparsePoint]);
  r.SparseFile = StoredStateOf(b[CB_SparseFile]);
  r.Temporary = StoredStateOf(b[CB_Temporary]);
  return r;
}

std::optional<SearchFormState> ReadSearchFormStateFromRules(const QString& path,
                                                            const SearchFormState& base) {
  // The base becomes a record first, so that values the file does not give are already in place
  // when ReadRules writes over it.
  TRulesStruct rules = RulesFromSearchFormState(base);
  if (!ReadRules(path, rules)) return std::nullopt;
  // The base is needed a second time here, for the fields that have no place in a rules record and
  // for the mode when FindMode is unknown.
  return SearchFormStateFromRules(rules, base);
}

}  // namespace trawlix
