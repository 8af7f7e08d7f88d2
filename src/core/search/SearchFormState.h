// The search controls of the main window as a plain record, so that turning
// them into a search (SearchRequest.h) and into a rules file needs no widgets.
// Also the conversions between this record and a rules record.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "core/config/RulesFile.h"
#include "core/search/SearchQuery.h"

namespace trawlix {

// A tri-state check box as the rules file stores it; the query holds the
// demand it stands for (AttributeBoxStatus, SearchRequest.h).
enum class CheckBoxState : std::uint8_t { Unchecked = 0, Checked = 1, Grayed = 2 };

// The eleven attribute boxes, in the order of the query's attribute demands.
enum AttributeBox : int {
  CB_Archive = 0,
  CB_ReadOnly,
  CB_Hidden,
  CB_System,
  CB_Directory2,
  CB_Compressed,
  CB_Encrypted,
  CB_Offline,
  CB_ReparsePoint,
  CB_SparseFile,
  CB_Temporary,
};
inline constexpr int kAttributeBoxCount = kAttributeCount;

// One field per control value the search reads. Defaults are the controls'
// states after a fresh "New Search" in "/", except the dates and times (0).
struct SearchFormState {
  QString FileNameText = QStringLiteral("*");  // MRU_CB1, masks separated by ";"
  bool NameRegex = false;                      // CB_NameRegex: FileNameText is a pattern
  QString ExcludeText;                         // MRU_CB2, exclusions separated by ";"
  QString PhraseText;                          // MRU_CB3, as shown (hex digits when PhraseIsHex)
  QString LocationText = QStringLiteral("/");  // MRU_CB4, folders separated by ";"

  bool AdvancedMode = false;      // CB_Advanced; simple mode ignores the advanced conditions
  bool SmartSearch = true;        // CB_Smart
  bool IncludeSubfolders = true;  // CB_Subfolders
  bool FilesAndFolders = true;    // CB_Directory
  bool RecycleBinScan = false;    // CB_RecycleBin
  bool ExcludeOn = false;         // CB_Exclude
  bool ExcludePathsOn = false;    // CB_ExcludePath
  bool FindContentOn = false;     // CB_FindContent

  PhraseMode Mode = PhraseMode::Text;  // RB_Text / RB_Unicode / RB_Hex / RB_Regex
  bool PhraseIsHex = false;            // PhraseText currently holds hexadecimal digits
  bool WholeWord = false;              // CB_WholeWord
  bool IgnoreCase = true;              // CB_IgnoreCase
  bool UseWildcard = false;            // CB_UseWildcard
  bool LookInsideDocuments = false;    // CB_LookInsideDocuments

  bool AttributesOn = false;  // GB_Attributes
  std::array<CheckBoxState, kAttributeBoxCount> AttributeBoxes = {
      CheckBoxState::Grayed, CheckBoxState::Grayed, CheckBoxState::Grayed, CheckBoxState::Grayed,
      CheckBoxState::Grayed, CheckBoxState::Grayed, CheckBoxState::Grayed, CheckBoxState::Grayed,
      CheckBoxState::Grayed, CheckBoxState::Grayed, CheckBoxState::Grayed};

  bool SizeOn = false;                        // GB_FileSize
  bool MinSizeOn = false;                     // L_SizeMin
  QString MinSizeText = QStringLiteral("0");  // SE_SizeMin, KB as typed
  bool MaxSizeOn = false;                     // L_SizeMax
  QString MaxSizeText = QStringLiteral("0");  // SE_SizeMax, KB as typed

  bool DateTimeOn = false;           // TS_DateTime
  int DateKind = kDateKindCreation;  // CB_DateRangeChoice item index, -1 (none) .. 2
  bool BeforeDateOn = false;         // CB_BD
  TDateTime BeforeDate = 0;          // DTP_BeforeDate: a whole day number, 0 when not a date
  bool BeforeTimeOn = false;         // CB_BT
  TDateTime BeforeTime = 0;          // DTP_BeforeTime: a time of day below 1
  bool AfterDateOn = false;          // CB_AD
  TDateTime AfterDate = 0;           // DTP_AfterDate
  bool AfterTimeOn = false;          // CB_AT
  TDateTime AfterTime = 0;           // DTP_AfterTime

  bool Threaded = true;    // CB_Threaded
  int Priority = 3;        // CB_Pri item index, 0 "Idle" .. 6 "TimeCritical"
  bool CreateLog = false;  // CB_CreateLOG

  bool operator==(const SearchFormState&) const = default;
};

// The date a date picker's text stands for: the trimmed text read with the
// current short date format, 0 when it is empty or not a date.
TDateTime PickerDate(const QString& pickerText);

// The day part of a date picker value and the time-of-day part of a time
// picker value, as the pickers hold them.
TDateTime DatePartOf(TDateTime value);
TDateTime TimePartOf(TDateTime value);

// A stored attribute state as the box shows it; a number outside 0..2 shows
// as grayed ("irrelevant"), so a damaged file never adds a condition.
CheckBoxState CheckBoxStateOf(int storedState);

// Sets the controls from a rules record the way opening a rules file does:
// the record's values win over the mode's forced toggles, a FindMode outside
// 0..2 keeps `current`'s mode, a DateType outside 0..2 selects nothing, and
// PhraseIsHex follows the Hex mode. Fields a rules file does not hold
// (exclude-paths toggle, threading, priority, log) are taken from `current`.
SearchFormState SearchFormStateFromRules(const TRulesStruct& rules,
                                         const SearchFormState& current = SearchFormState());

// Captures the controls into a rules record, as saving a rules file does.
TRulesStruct RulesFromSearchFormState(const SearchFormState& state);

// Reads a rules file over `base` (sections the file lacks keep `base`'s
// values) and sets the controls from it. Nothing when the file holds none of
// the three rules sections (missing, unreadable or not a rules file).
std::optional<SearchFormState> ReadSearchFormStateFromRules(const QString& path,
                                                            const SearchFormState& base);

}  // namespace trawlix
