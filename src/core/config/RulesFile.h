// Rules files: one complete set of search-form conditions as an INI text file
// with the sections [Mode], [Standard] and [Advanced]. Reading, writing, the
// record of a fresh search and the float text used for date-time values.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

#include "platform/DateTimeValue.h"

namespace trawlix {

// The three states of an attribute box: the attribute must be absent, must be
// present, or does not matter.
enum : std::uint8_t { kAttributeUnchecked = 0, kAttributeChecked = 1, kAttributeGrayed = 2 };

// The search form as a rules file holds it; field names are the file's keys.
// A default-constructed record holds the read defaults, with every date-time
// at day 0; the window fills it from its controls or from NewSearchRules.
struct TRulesStruct {
  bool AdvancedMode = false;

  QString FileName;
  bool FileNameRegex = false;  // FileName is a regular expression, not masks
  bool AndOrFolders = false;
  bool SmartSearch = false;
  bool Exclude = false;
  QString ExcludeS;
  bool FindContent = false;
  QString FindContentS;
  int FindMode = 0;  // 0 text, 1 Unicode, 2 hex
  // The phrase is a regular expression. Its own key, written only when set,
  // with FindMode 0 beside it: a reader that does not know the key takes
  // the pattern for a text, and a file without it reads as before.
  bool FindRegex = false;
  bool WholeWord = false;
  bool IgnoreCase = false;
  bool UseWildcard = false;
  // A later key: files written before it read as false, and it is written
  // only when set, so a file without it stays as older versions wrote it.
  bool LookInsideDocuments = false;
  QString Path;
  bool IncludeSubDirs = false;
  bool SearchRecycle = false;

  bool DateTime = false;
  int DateType = 0;  // 0 creation, 1 modification, 2 access
  bool AfterDate = false;
  TDateTime AfterDateT = 0;
  bool AfterTime = false;
  TDateTime AfterTimeT = 0;
  bool BeforeDate = false;
  TDateTime BeforeDateT = 0;
  bool BeforeTime = false;
  TDateTime BeforeTimeT = 0;
  bool FileSize = false;
  bool SizeMinE = false;
  QString SizeMin = QStringLiteral("0");
  bool SizeMaxE = false;
  QString SizeMax = QStringLiteral("0");
  bool Attributes = false;
  std::uint8_t Archive = kAttributeGrayed;
  std::uint8_t ReadOnly = kAttributeGrayed;
  std::uint8_t Hidden = kAttributeGrayed;
  std::uint8_t System = kAttributeGrayed;
  std::uint8_t Directory = kAttributeGrayed;
  std::uint8_t Compressed = kAttributeGrayed;
  std::uint8_t Encrypted = kAttributeGrayed;
  std::uint8_t Offline = kAttributeGrayed;
  std::uint8_t ReparsePoint = kAttributeGrayed;
  std::uint8_t SparseFile = kAttributeGrayed;
  std::uint8_t Temporary = kAttributeGrayed;

  bool operator==(const TRulesStruct&) const = default;
};

// The local date and time now.
TDateTime CurrentDateTime();

// Fills `rules` from the file. Each of the three sections that exists is read
// whole, missing or unreadable keys taking the read defaults (dates: the day of
// `now`; times: the time of day of `now`); a missing section leaves its fields
// as they were. A missing, unreadable or damaged file is never an error.
// Returns whether any of the three sections was found.
bool ReadRules(const QString& path, TRulesStruct& rules, TDateTime now = CurrentDateTime());

// Writes the record into the file. Other sections of an existing file survive;
// [Mode], [Standard] and [Advanced] are rewritten and come last, in that order.
// Line breaks inside the texts become blanks, so a text can never add lines of
// its own. Returns false when the file could not be written (it is then left
// as it was, and `*error`, when given, says why).
bool WriteRules(const QString& path, const TRulesStruct& rules, QString* error = nullptr);

// The conditions of a fresh search: all files ("*") in `defaultLocation`,
// smart search, subfolders and ignore-case on, everything else off, dates and
// times taken from `now`.
TRulesStruct NewSearchRules(const QString& defaultLocation, TDateTime now = CurrentDateTime());

// <rulesFolder>/<languageName>/<caption>.rules, the file that "New Search"
// writes. The language name and the caption come from outside files, so path
// separators and control characters in them become "_" and a name made only
// of dots is replaced: the result always lies directly inside
// <rulesFolder>/<languageName>/.
QString NewSearchRulesPath(const QString& rulesFolder, const QString& languageName,
                           const QString& caption);

// The shortest decimal text that reads back as the same double, with "." as
// the decimal separator whatever the locale: plain digits from 0.0001 up to
// below 1E15 ("40179", "0.5", "40179.75"), otherwise mantissa and exponent
// ("1.1574074074074073E-5").
QString FormatShortestFloat(double value);

// Reads a date-time value written by FormatShortestFloat or by older writers:
// optional sign, digits with "." (or "," when the text has no "."), optional
// exponent, surrounding blanks. Anything else, and any value outside the
// date-time range of the years 1 to 9999, gives nothing.
std::optional<TDateTime> ParseDateTimeFloat(QStringView text);

}  // namespace trawlix
