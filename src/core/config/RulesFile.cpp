// Reading and writing rules files through IniFile, and the locale-free float
// text of their date-time values.
#include "core/config/RulesFile.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "core/config/IniFile.h"

namespace trawlix {
namespace {

// The readers and writers share these section names, so a spelling changed in more than letter
// case would make ReadRules pass over that section in files already on disk.
const QString kMode = QStringLiteral("Mode");
const QString kStandard = QStringLiteral("Standard");
const QString kAdvanced = QStringLiteral("Advanced");

// 1 January 0001 and the day after 31 December 9999: the range a date-time
// value can stand for.
constexpr double kFirstDay = -693593.0;
constexpr double kDayAfterLast = 2958466.0;

// Floor, not truncation, keeps the split consistent for days below zero: -1.25 gives -2 here and
// 0.75 in TimeOf, and the two still add up to -1.25.
TDateTime DateOf(TDateTime now) {
  return std::floor(now);
}
TDateTime TimeOf(TDateTime now) {
  return now - std::floor(now);
}

// An absent key reads as empty text, which ParseDateTimeFloat refuses, so absent, empty, malformed
// and out-of-range values all end at `def`.
TDateTime ReadDateTime(const IniFile& ini, const QString& section, const QString& key,
                       TDateTime def) {
  return ParseDateTimeFloat(ini.ReadString(section, key, QString())).value_or(def);
}

// Attribute states are bytes; a number a byte cannot hold reads as "irrelevant".
std::uint8_t ReadAttributeState(const IniFile& ini, const QString& key) {
  const int value = ini.ReadInteger(kAdvanced, key, kAttributeGrayed);
  // The check must come before the cast, which would wrap 256 to 0 and pass it off as a stored
  // state. 255 itself is accepted.
  if (value < 0 || value > 255) return kAttributeGrayed;
  return static_cast<std::uint8_t>(value);
}

void ReadMode(const IniFile& ini, TRulesStruct& r) {
  r.AdvancedMode = ini.ReadBool(kMode, QStringLiteral("AdvancedMode"), false);
}

// Assigns its fields whether or not their keys are present, so a key missing from an existing
// section resets the field instead of keeping the caller's value. FileNameRegex, FindRegex and
// LookInsideDocuments must default to false here, because WriteStandard leaves their keys out when
// they are off.
void ReadStandard(const IniFile& ini, TRulesStruct& r) {
  const QString& s = kStandard;
  r.FileName = ini.ReadString(s, QStringLiteral("FileName"), QString());
  r.FileNameRegex = ini.ReadBool(s, QStringLiteral("FileNameRegex"), false);
  r.AndOrFolders = ini.ReadBool(s, QStringLiteral("AndOrFolders"), false);
  r.SmartSearch = ini.ReadBool(s, QStringLiteral("SmartSearch"), false);
  r.Exclude = ini.ReadBool(s, QStringLiteral("Exclude"), false);
  r.ExcludeS = ini.ReadString(s, QStringLiteral("ExcludeS"), QString());
  r.FindContent = ini.ReadBool(s, QStringLiteral("FindContent"), false);
  r.FindContentS = ini.ReadString(s, QStringLiteral("FindContentS"), QString());
  r.FindMode = ini.ReadInteger(s, QStringLiteral("FindMode"), 0);
  r.FindRegex = ini.ReadBool(s, QStringLiteral("FindRegex"), false);
  r.WholeWord = ini.ReadBool(s, QStringLiteral("WholeWord"), false);
  r.IgnoreCase = ini.ReadBool(s, QStringLiteral("IgnoreCase"), false);
  r.UseWildcard = ini.ReadBool(s, QStringLiteral("UseWildcard"), false);
  r.LookInsideDocuments = ini.ReadBool(s, QStringLiteral("LookInsideDocuments"), false);
  r.Path = ini.ReadString(s, QStringLiteral("Path"), QString());
  r.IncludeSubDirs = ini.ReadBool(s, QStringLiteral("IncludeSubDirs"), false);
  r.SearchRecycle = ini.ReadBool(s, QStringLiteral("SearchRecycle"), false);
}

// `now` serves only as a default for date-times that are missing or do not parse. With now =
// 45292.75 an absent AfterDateT becomes 45292 and an absent AfterTimeT becomes 0.75.
void ReadAdvanced(const IniFile& ini, TRulesStruct& r, TDateTime now) {
  const QString& s = kAdvanced;
  r.DateTime = ini.ReadBool(s, QStringLiteral("DateTime"), false);
  r.DateType = ini.ReadInteger(s, QStringLiteral("DateType"), 0);
  r.AfterDate = ini.ReadBool(s, QStringLiteral("AfterDate"), false);
  r.AfterDateT = ReadDateTime(ini, s, QStringLiteral("AfterDateT"), DateOf(now));
  r.AfterTime = ini.ReadBool(s, QStringLiteral("AfterTime"), false);
  r.AfterTimeT = ReadDateTime(ini, s, QStringLiteral("AfterTimeT"), TimeOf(now));
  r.BeforeDate = ini.ReadBool(s, QStringLiteral("BeforeDate"), false);
  r.BeforeDateT = ReadDateTime(ini, s, QStringLiteral("BeforeDateT"), DateOf(now));
  r.BeforeTime = ini.ReadBool(s, QStringLiteral("BeforeTime"), false);
  r.BeforeTimeT = ReadDateTime(ini, s, QStringLiteral("BeforeTimeT"), TimeOf(now));
  r.FileSize = ini.ReadBool(s, QStringLiteral("FileSize"), false);
  r.SizeMinE = ini.ReadBool(s, QStringLiteral("SizeMinE"), false);
  // Sizes stay text here. The "0" covers only an absent key; a key with nothing after its "="
  // reads as empty text.
  r.SizeMin = ini.ReadString(s, QStringLiteral("SizeMin"), QStringLiteral("0"));
  r.SizeMaxE = ini.ReadBool(s, QStringLiteral("SizeMaxE"), false);
  r.SizeMax = ini.ReadString(s, QStringLiteral("SizeMax"), QStringLiteral("0"));
  r.Attributes = ini.ReadBool(s, QStringLiteral("Attributes"), false);
  r.Archive = ReadAttributeState(ini, QStringLiteral("Archive"));
  r.ReadOnly = ReadAttributeState(ini, QStringLiteral("ReadOnly"));
  r.Hidden = ReadAttributeState(ini, QStringLiteral("Hidden"));
  r.System = ReadAttributeState(ini, QStringLiteral("System"));
  r.Directory = ReadAttributeState(ini, QStringLiteral("Directory"));
  r.Compressed = ReadAttributeState(ini, QStringLiteral("Compressed"));
  r.Encrypted = ReadAttributeState(ini, QStringLiteral("Encrypted"));
  r.Offline = ReadAttributeState(ini, QStringLiteral("Offline"));
  r.ReparsePoint = ReadAttributeState(ini, QStringLiteral("ReparsePoint"));
  r.SparseFile = ReadAttributeState(ini, QStringLiteral("SparseFile"));
  r.Temporary = ReadAttributeState(ini, QStringLiteral("Temporary"));
}

// Expects an erased section: three flags are written only when true, so an old "FindRegex=1" line
// would otherwise survive and switch the option back on at the next read.
void WriteStandard(IniFile& ini, const TRulesStruct& r) {
  const QString& s = kStandard;
  ini.WriteString(s, QStringLiteral("FileName"), r.FileName);
  if (r.FileNameRegex) ini.WriteBool(s, QStringLiteral("FileNameRegex"), true);
  ini.WriteBool(s, QStringLiteral("AndOrFolders"), r.AndOrFolders);
  ini.WriteBool(s, QStringLiteral("SmartSearch"), r.SmartSearch);
  ini.WriteBool(s, QStringLiteral("Exclude"), r.Exclude);
  ini.WriteString(s, QStringLiteral("ExcludeS"), r.ExcludeS);
  ini.WriteBool(s, QStringLiteral("FindContent"), r.FindContent);
  ini.WriteString(s, QStringLiteral("FindContentS"), r.FindContentS);
  ini.WriteInteger(s, QStringLiteral("FindMode"), r.FindMode);
  if (r.FindRegex) ini.WriteBool(s, QStringLiteral("FindRegex"), true);
  ini.WriteBool(s, QStringLiteral("WholeWord"), r.WholeWord);
  ini.WriteBool(s, QStringLiteral("IgnoreCase"), r.IgnoreCase);
  ini.WriteBool(s, QStringLiteral("UseWildcard"), r.UseWildcard);
  if (r.LookInsideDocuments) ini.WriteBool(s, QStringLiteral("LookInsideDocuments"), true);
  ini.WriteString(s, QStringLiteral("Path"), r.Path);
  ini.WriteBool(s, QStringLiteral("IncludeSubDirs"), r.IncludeSubDirs);
  ini.WriteBool(s, QStringLiteral("SearchRecycle"), r.SearchRecycle);
}

// Date-times go through FormatShortestFloat, so the decimal separator is a point under any locale
// and ParseDateTimeFloat gets the same double back for values in its range.
void WriteAdvanced(IniFile& ini, const TRulesStruct& r) {
  const QString& s = kAdvanced;
  ini.WriteBool(s, QStringLiteral("DateTime"), r.DateTime);
  ini.WriteInteger(s, QStringLiteral("DateType"), r.DateType);
  ini.WriteBool(s, QStringLiteral("AfterDate"), r.AfterDate);
  ini.WriteString(s, QStringLiteral("AfterDateT"), FormatShortestFloat(r.AfterDateT));
  ini.WriteBool(s, QStringLiteral("AfterTime"), r.AfterTime);
  ini.WriteString(s, QStringLiteral("AfterTimeT"), FormatShortestFloat(r.AfterTimeT));
  ini.WriteBool(s, QStringLiteral("BeforeDate"), r.BeforeDate);
  ini.WriteString(s, QStringLiteral("BeforeDateT"), FormatShortestFloat(r.BeforeDateT));
  ini.WriteBool(s, QStringLiteral("BeforeTime"), r.BeforeTime);
  ini.WriteString(s, QStringLiteral("BeforeTimeT"), FormatShortestFloat(r.BeforeTimeT));
  ini.WriteBool(s, QStringLiteral("FileSize"), r.FileSize);
  ini.WriteBool(s, QStringLiteral("SizeMinE"), r.SizeMinE);
  ini.WriteString(s, QStringLiteral("SizeMin"), r.SizeMin);
  ini.WriteBool(s, QStringLiteral("SizeMaxE"), r.SizeMaxE);
  ini.WriteString(s, QStringLiteral("SizeMax"), r.SizeMax);
  ini.WriteBool(s, QStringLiteral("Attributes"), r.Attributes);
  ini.WriteInteger(s, QStringLiteral("Archive"), r.Archive);
  ini.WriteInteger(s, QStringLiteral("ReadOnly"), r.ReadOnly);
  ini.WriteInteger(s, QStringLiteral("Hidden"), r.Hidden);
  ini.WriteInteger(s, QStringLiteral("System"), r.System);
  ini.WriteInteger(s, QStringLiteral("Directory"), r.Directory);
  ini.WriteInteger(s, QStringLiteral("Compressed"), r.Compressed);
  ini.WriteInteger(s, QStringLiteral("Encrypted"), r.Encrypted);
  ini.WriteInteger(s, QStringLiteral("Offline"), r.Offline);
  ini.WriteInteger(s, QStringLiteral("ReparsePoint"), r.ReparsePoint);
  ini.WriteInteger(s, QStringLiteral("SparseFile"), r.SparseFile);
  ini.WriteInteger(s, QStringLiteral("Temporary"), r.Temporary);
}

// A name taken from outside that must stay one plain path component.
QString SafeFileNamePart(const QString& name) {
  QString safe = name;
  // Separators of both kinds and control characters are replaced one for one: "fr/../x" becomes
  // "fr_.._x", a single component.
  for (QChar& c : safe) {
    if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f) c = u'_';
  }
  // Starting at true makes an empty name count as dots only. It becomes "_" like "..", which as a
  // folder name would otherwise lead out of the rules folder.
  bool onlyDots = true;
  for (QChar c : safe)
    onlyDots = onlyDots && c == u'.';
  if (onlyDots) safe = QStringLiteral("_");
  return safe;
}

}  // namespace

// Days since 30 December 1899 plus the time of day as a fraction: noon on 1 January 1900 gives 2 +
// 43200000 / 86400000 = 2.5. Date and time come from one clock reading, so midnight cannot fall
// between them.
TDateTime CurrentDateTime() {
  const QDateTime now = QDateTime::currentDateTime();
  const qint64 days = QDate(1899, 12, 30).daysTo(now.date());
  return static_cast<double>(days) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

// A section that is absent leaves its fields as the caller passed them, so `rules` must hold
// sensible values beforehand. False means none of the three sections was found, which includes a
// missing file, since that reads as empty.
bool ReadRules(const QString& path, TRulesStruct& rules, TDateTime now) {
  const IniFile ini(path);
  bool found = false;
  if (ini.SectionExists(kMode)) {
    ReadMode(ini, rules);
    found = true;
  }
  if (ini.SectionExists(kStandard)) {
    ReadStandard(ini, rules);
    found = true;
  }
  if (ini.SectionExists(kAdvanced)) {
    ReadAdvanced(ini, rules, now);
    found = true;
  }
  return found;
}

// Opening the existing file first is what keeps its other sections, because UpdateFile writes back
// everything IniFile holds. Nothing reaches the disk before that last call.
bool WriteRules(const QString& path, const TRulesStruct& rules, QString* error) {
  // IniFile erases every copy of a repeated section and turns line breaks in
  // values into blanks, so the three sections come out whole and last.
  IniFile ini(path);
  ini.EraseSection(kMode);
  ini.WriteBool(kMode, QStringLiteral("AdvancedMode"), rules.AdvancedMode);
  ini.EraseSection(kStandard);
  WriteStandard(ini, rules);
  ini.EraseSection(kAdvanced);
  WriteAdvanced(ini, rules);
  return ini.UpdateFile(error);
}

// The flags set to true here differ from ReadStandard's defaults, where an absent key means false.
// Fields not named here keep what TRulesStruct itself gives them.
TRulesStruct NewSearchRules(const QString& defaultLocation, TDateTime now) {
  TRulesStruct r;
  r.AdvancedMode = false;
  r.FileName = QStringLiteral("*");
  r.Path = defaultLocation;
  r.AndOrFolders = true;
  r.SmartSearch = true;
  r.IgnoreCase = true;
  r.IncludeSubDirs = true;
  r.AfterDateT = DateOf(now);
  r.BeforeDateT = DateOf(now);
  r.AfterTimeT = TimeOf(now);
  r.BeforeTimeT = TimeOf(now);
  return r;
}

QString NewSearchRulesPath(const QString& rulesFolder, const QString& languageName,
                           const QString& caption) {
  QString folder = rulesFolder;
  // An empty folder gets no slash, since that would turn a relative path into one starting at the
  // root. "/r", "English" and "New" give "/r/English/New.rules".
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  return folder + SafeFileNamePart(languageName) + u'/' + SafeFileNamePart(caption) +
         QStringLiteral(".rules");
}

// Produces the fewest digits that read back as the same double, then lays them out by hand as
// plain or exponent notation.
QString FormatShortestFloat(double value) {
  // Negative zero also compares equal to 0, so it is written without a sign.
  if (value == 0) return QStringLiteral("0");
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  // Infinity and NaN have no digits or exponent to split, so their text is returned as it is;
  // ParseDateTimeFloat refuses it on reading.
  if (ec != std::errc() || !std::isfinite(value)) {
    return QString::fromLatin1(buffer, ec == std::errc() ? end - buffer : 0);
  }
  // "-d.ddde+XX": split into sign, significant digits and decimal exponent.
  const std::string text(buffer, end);
  const bool negative = text[0] == '-';
  const std::size_t ePos = text.find('e');
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < ePos; ++i) {
    if (text[i] != '.') digits += text[i];
  }
  // The exponent text has a sign and may have leading zeros, as in "+04"; atoi accepts both and
  // gives 4.
  const int exponent = std::atoi(text.c_str() + ePos + 1);
  const int count = static_cast<int>(digits.size());

  std::string out = negative ? "-" : "";
  // Exponents from -4 to 14 are written plainly; outside that, 1e15 becomes "1E15" and 0.000015
  // becomes "1.5E-5".
  if (exponent >= 15 || exponent < -4) {
    out += digits[0];
    if (count > 1) out += '.' + digits.substr(1);
    out += 'E' + std::to_string(exponent);
  } else if (exponent >= 0) {
    // All digits lie before the point, so zeros fill the gap: 45000 has digits "45" and exponent
    // 4, and 4 + 1 - 2 = 3 zeros follow.
    if (count <= exponent + 1) {
      out += digits + std::string(exponent + 1 - count, '0');
    } else {
      // The point goes after exponent + 1 digits: 45292.75 has digits "4529275" and exponent 4,
      // giving "45292" and "75".
      out += digits.substr(0, exponent + 1) + '.' + digits.substr(exponent + 1);
    }
  } else {
    // 0.0625 has digits "625" and exponent -2, so one zero goes between the point and the digits.
    out += "0." + std::string(-exponent - 1, '0') + digits;
  }
  return QString::fromLatin1(out);
}

std::optional<TDateTime> ParseDateTimeFloat(QStringView text) {
  text = text.trimmed();
  if (text.isEmpty() || text.size() > 64) return std::nullopt;
  std::string s;
  for (QChar c : text) {
    if (c.unicode() > 0x7f) return std::nullopt;
    s += static_cast<char>(c.unicode());
  }
  // Files written on machines whose decimal separator is a comma.
  if (s.find('.') == std::string::npos) {
    // Only a single comma in text without a point is taken as the separator: "45292,75" becomes
    // 45292.75, while "1,234,5" and "1,234.5" keep their commas and are refused below.
    const std::size_t comma = s.find(',');
    if (comma != std::string::npos && s.find(',', comma + 1) == std::string::npos) s[comma] = '.';
  }
  // Checked by hand so that from_chars never sees "inf", "nan" or hex digits.
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  // from_chars accepts a leading minus but no plus, so a plus is skipped here.
  const std::size_t numberStart = s[0] == '+' ? 1 : 0;
  int mantissaDigits = 0;
  bool seenPoint = false;
  // Digits may stand on either side of the point, so ".5" and "5." pass; a lone "." is caught by
  // the digit count after the loop.
  for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      ++mantissaDigits;
    } else if (s[i] == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      return std::nullopt;
    }
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < s.size()) {
    // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i == s.size()) return std::nullopt;
    for (; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
    }
  }
  double value = 0;
  const char* first = s.data() + numberStart;
  const char* last = s.data() + s.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  // This catches a well-formed number that no double can hold, such as "1e999".
  if (ec != std::errc() || end != last) return std::nullopt;
  // The lower bound is included and the upper one is not: 2958465.5 passes, 2958466 is refused.
  if (!(value >= kFirstDay && value < kDayAfterLast)) return std::nullopt;
  return value;
}

}  // namespace trawlix
