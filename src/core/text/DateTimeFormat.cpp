// Date/time formatting with format letters and reading over the process-wide formats.
#include "core/text/DateTimeFormat.h"

#include <cmath>
#include <mutex>

#include "platform/FileTimes.h"

namespace trawlix {

namespace {

// Converts day-number date/time values to text and back under one set of format settings. For
// output, a value is decoded into checked calendar fields, which Formatter walks through letter by
// letter; for input, Scanner moves over the text while the Scan functions collect numbers and the
// Encode functions reject impossible ones. The short overloads take a copy of the process-wide
// settings, which a mutex guards, and hand it to the overload that does the work. Output gives an
// empty text for a value out of range, and the readers give nothing unless the whole text was used
// up.
constexpr double kMinDateTime = -693'593.0;     // 1 January 0001
constexpr double kEndOfDateTime = 2'958'466.0;  // 1 January 10000

// A function-local static is built on first use and its initialisation is thread-safe, so the
// settings can be used even while other static objects are still being constructed.
std::mutex& SettingsMutex() {
  static std::mutex mutex;
  return mutex;
}

// Returns the shared object itself, so callers must hold SettingsMutex() for as long as they use
// the reference.
TFormatSettings& ProcessSettings() {
  static TFormatSettings settings;
  return settings;
}

const char* const kShortMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
// Sunday comes first because DayOfWeek counts from 1 and is used as DayOfWeek - 1; both day tables
// must keep this order.
const char* const kShortDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

bool IsAsciiLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Changes a to z only and returns anything else as it is, so the switch on tokens needs just the
// capital letters.
QChar AsciiUpper(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : c;
}

bool IsQuote(QChar c) {
  return c == u'\'' || c == u'"';
}

// Ignores case and checks the length before comparing, so a position near the end is allowed. An
// empty word never matches; otherwise an empty AM or PM text in the settings would match
// everywhere.
bool MatchesAt(const QString& text, qsizetype pos, QStringView word) {
  return !word.isEmpty() && pos + word.size() <= text.size() &&
         QStringView(text).mid(pos, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Adds a time of day to a day number so that the fraction stays the time of
// day on both sides of day 0.
TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
  // Before day 0 the fraction is counted away from zero: day -1 at 06:00 is -1 - 0.25 = -1.25,
  // whereas adding would give -0.75, which is a time on day 0.
  return date >= 0 ? date + time : date - time;
}

// Builds the text for one value. It keeps references to the fields and the settings, so both must
// outlive it.
class Formatter {
 public:
  Formatter(const DateTimeFields& fields, const TFormatSettings& settings)
      : f_(fields), s_(settings) {}

  void Append(const QString& format) {
    // Nested formats (c, ddddd, t, tt) may not nest any further, so a format
    // that names itself cannot recurse without end.
    if (level_ >= 2) return;
    // The outer format runs at level 1 and a format it names at level 2; a third level adds
    // nothing to the text.
    ++level_;
    AppendLevel(format);
    --level_;
  }

  QString Text() const { return out_; }

 private:
  // Pads with zeros but never cuts: 5 in two digits is "05", while month 12 in one digit is still
  // "12".
  void AppendNumber(int value, int digits) {
    out_ += QString::number(value).rightJustified(digits, u'0');
  }

  // Expects `i` just past the starter and leaves it after the run. The comparison is exact, so
  // "Dd" is two runs of one letter, not one run of two.
  qsizetype CountRun(const QString& format, qsizetype& i, QChar starter) const {
    qsizetype count = 1;
    while (i < format.size() && format[i] == starter) {
      ++count;
      ++i;
    }
    return count;
  }

  // An "h" shows the 12-hour clock when an am/pm mark follows before the next "h".
  bool UsesTwelveHourClock(const QString& format, qsizetype from) const {
    bool betweenQuotes = false;
    for (qsizetype p = from; p < format.size(); ++p) {
      const QChar c = format[p];
      if (IsQuote(c)) {
        betweenQuotes = !betweenQuotes;
      } else if (!betweenQuotes && (c == u'a' || c == u'A')) {
        // The first unquoted "a" settles the matter: if it does not begin a mark, as in "aaa" for
        // the day name, the hour stays on the 24-hour clock.
        return MatchesAt(format, p, u"am/pm") || MatchesAt(format, p, u"a/p") ||
               MatchesAt(format, p, u"ampm");
      } else if (!betweenQuotes && (c == u'h' || c == u'H')) {
        return false;
      }
    }
    return false;
  }

  // Each pass takes one character, and the branch for its token moves `i` past whatever else
  // belongs to it. `lastToken` is local, so a nested format starts with no memory of an "h" in the
  // format around it.
  void AppendLevel(const QString& format) {
    QChar lastToken = u' ';
    qsizetype i = 0;
    while (i < format.size()) {
      const QChar starter = format[i];
      const qsizetype start = i;
      ++i;
      QChar token = AsciiUpper(starter);
      if (IsAsciiLetter(token)) {
        // Only letters update `lastToken`, so the ":" in "hh:mm" does not hide the hour and "mm"
        // becomes minutes. The token is stored as N afterwards, so a further "mm" would be the
        // month again.
        if (token == u'M' && lastToken == u'H') token = u'N';
        lastToken = token;
      }
      switch (token.unicode()) {
        case u'Y': {
          const auto count = CountRun(format, i, starter);
          if (count <= 2)
            AppendNumber(f_.Year % 100, 2);
          else
            AppendNumber(f_.Year, 4);
          break;
        }
        case u'M': {
          const auto count = CountRun(format, i, starter);
          if (count <= 2)
            AppendNumber(f_.Month, int(count));
          else if (count == 3)
            out_ += QLatin1String(kShortMonthNames[f_.Month - 1]);
          else
            out_ += QLatin1String(kLongMonthNames[f_.Month - 1]);
          break;
        }
        case u'D': {
          const auto count = CountRun(format, i, starter);
          // One letter gives the day unpadded and two pad it; from three on the run chooses a
          // name, and five or more letters bring in a whole format from the settings.
          if (count <= 2)
            AppendNumber(f_.Day, int(count));
          else if (count == 3)
            out_ += QLatin1String(kShortDayNames[f_.DayOfWeek - 1]);
          else if (count == 4)
            out_ += QLatin1String(kLongDayNames[f_.DayOfWeek - 1]);
          else if (count == 5)
            Append(s_.ShortDateFormat);
          else
            Append(s_.LongDateFormat);
          break;
        }
        case u'H': {
          const auto count = CountRun(format, i, starter);
          int hour = f_.Hour;
          if (UsesTwelveHourClock(format, i)) {
            // Midnight shows as 12 and 13 to 23 as 1 to 11; noon stays 12.
            if (hour == 0)
              hour = 12;
            else if (hour > 12)
              hour -= 12;
          }
          AppendNumber(hour, int(std::min<qsizetype>(count, 2)));
          break;
        }
        case u'N':
          AppendNumber(f_.Minute, int(std::min<qsizetype>(CountRun(format, i, starter), 2)));
          break;
        case u'S':
          AppendNumber(f_.Second, int(std::min<qsizetype>(CountRun(format, i, starter), 2)));
          break;
        case u'Z':
          // The width is a minimum, so 7 milliseconds is "7" for "z" and "007" for "zzz".
          AppendNumber(f_.Millisecond, int(std::min<qsizetype>(CountRun(format, i, starter), 3)));
          break;
        case u'T':
          Append(CountRun(format, i, starter) == 1 ? s_.ShortTimeFormat : s_.LongTimeFormat);
          break;
        case u'C':
          // The count is not needed; the call moves `i` past repeated letters so that "cc" does
          // not write the date twice.
          CountRun(format, i, starter);
          Append(s_.ShortDateFormat);
          // Milliseconds are not looked at, so half a second past midnight still shows the date
          // alone.
          if (f_.Hour != 0 || f_.Minute != 0 || f_.Second != 0) {
            out_ += u' ';
            Append(s_.LongTimeFormat);
          }
          break;
        case u'A':
          AppendAmPm(format, start, i);
          break;
        case u'/':
          // A null separator writes nothing, so the neighbouring numbers then stand side by side.
          if (!s_.DateSeparator.isNull()) out_ += s_.DateSeparator;
          break;
        case u':':
          if (!s_.TimeSeparator.isNull()) out_ += s_.TimeSeparator;
          break;
        case u'\'':
        case u'"': {
          // A quoted literal runs to the same quote or to the end of the format.
          const qsizetype close = format.indexOf(starter, i);
          // Only the quote character that opened the literal closes it, so the other kind can
          // appear inside as ordinary text.
          const qsizetype end = close < 0 ? format.size() : close;
          out_ += QStringView(format).mid(i, end - i);
          i = close < 0 ? format.size() : close + 1;
          break;
        }
        default:
          out_ += starter;
          break;
      }
    }
  }

  // The marks keep the letter case written in the format ("am/pm", "A/P").
  void AppendAmPm(const QString& format, qsizetype start, qsizetype& i) {
    const bool afternoon = f_.Hour >= 12;
    if (MatchesAt(format, start, u"am/pm")) {
      out_ += QStringView(format).mid(afternoon ? start + 3 : start, 2);
      i = start + 5;
    } else if (MatchesAt(format, start, u"a/p")) {
      out_ += format[afternoon ? start + 2 : start];
      i = start + 3;
    } else if (MatchesAt(format, start, u"ampm")) {
      out_ += afternoon ? s_.TimePMString : s_.TimeAMString;
      i = start + 4;
    } else if (MatchesAt(format, start, u"aaaa")) {
      // Four letters must be tried before three, or "aaaa" would give the short name followed by a
      // stray "a".
      out_ += QLatin1String(kLongDayNames[f_.DayOfWeek - 1]);
      i = start + 4;
    } else if (MatchesAt(format, start, u"aaa")) {
      out_ += QLatin1String(kShortDayNames[f_.DayOfWeek - 1]);
      i = start + 3;
    } else {
      out_ += format[start];
    }
  }

  const DateTimeFields& f_;
  const TFormatSettings& s_;
  QString out_;
  int level_ = 0;
};

// Reads text in the manner of the list's own formats: blanks between items are
// allowed, numbers have at most four digits.
class Scanner {
 public:
  explicit Scanner(const QString& text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }

  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == u' ')
      ++pos_;
  }

  // Stops after four digits and leaves the rest unread, so "20245" yields 2024 and the 5 makes a
  // later step or the end-of-text check fail. The digit count lets ScanDate tell "24" from "0024".
  bool Number(int& value, int& digits) {
    SkipBlanks();
    value = 0;
    digits = 0;
    while (pos_ < text_.size() && digits < 4 && text_[pos_] >= u'0' && text_[pos_] <= u'9') {
      value = value * 10 + (text_[pos_].unicode() - u'0');
      ++digits;
      ++pos_;
    }
    return digits > 0;
  }

  // Blanks before the character are consumed even when it does not match; the callers go on from
  // there and skip blanks anyway.
  bool Char(QChar c) {
    const qsizetype before = pos_;
    SkipBlanks();
    // A blank separator is the run of blanks itself.
    if (c == u' ') return pos_ > before;
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  bool Word(const QString& word) {
    SkipBlanks();
    if (!MatchesAt(text_, pos_, word)) return false;
    pos_ += word.size();
    return true;
  }

  qsizetype pos_ = 0;

 private:
  const QString& text_;
};

enum class DateOrder { DMY, MDY, YMD };

// The first unquoted d, m or y decides, so "dd/mm/yyyy" is DMY and "yyyy-mm-dd" is YMD. A format
// with none of these letters counts as DMY.
DateOrder DateOrderOf(const QString& format) {
  bool betweenQuotes = false;
  for (const QChar c : format) {
    if (IsQuote(c)) betweenQuotes = !betweenQuotes;
    if (betweenQuotes) continue;
    switch (AsciiUpper(c).unicode()) {
      case u'D':
        return DateOrder::DMY;
      case u'M':
        return DateOrder::MDY;
      case u'Y':
        return DateOrder::YMD;
      default:
        break;
    }
  }
  return DateOrder::DMY;
}

// Needs at least two numbers with the separator between them. It may stop before the end of the
// text, so the caller checks what follows.
std::optional<TDateTime> ScanDate(Scanner& in, const TFormatSettings& s, int currentYear) {
  int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
  if (!in.Number(n1, l1) || !in.Char(s.DateSeparator) || !in.Number(n2, l2)) return std::nullopt;
  DateOrder order = DateOrderOf(s.ShortDateFormat);
  // Four year digits are assumed until a year is read, which keeps `currentYear` out of the
  // two-digit adjustment below.
  int year = currentYear, month = 0, day = 0, yearDigits = 4;
  if (in.Char(s.DateSeparator)) {
    if (!in.Number(n3, l3)) return std::nullopt;
    // A first number of three or four digits can only be a year.
    if (l1 > 2) order = DateOrder::YMD;
    switch (order) {
      case DateOrder::DMY:
        day = n1, month = n2, year = n3, yearDigits = l3;
        break;
      case DateOrder::MDY:
        month = n1, day = n2, year = n3, yearDigits = l3;
        break;
      case DateOrder::YMD:
        year = n1, month = n2, day = n3, yearDigits = l1;
        break;
    }
  } else {
    // With two numbers there is no year, so a YMD format reads them as month and day, just like
    // MDY.
    if (order == DateOrder::DMY)
      day = n1, month = n2;
    else
      month = n1, day = n2;
  }
  if (yearDigits <= 2) {
    // With current year 2024 and a window of 50 the base is 1974: 80 becomes 1980, while 30 first
    // becomes 1930, lies before the base and moves on to 2030. A window of 0 keeps the current
    // century.
    const int window = s.TwoDigitYearCenturyWindow;
    const int centuryBase = currentYear - window;
    year += centuryBase / 100 * 100;
    if (window > 0 && year < centuryBase) year += 100;
  }
  return EncodeDate(year, month, day);
}

bool ScanMeridiem(Scanner& in, const TFormatSettings& s, int& baseHour) {
  // The longer word goes before the single letter; if "A" were tried first, "AM" would leave an
  // "M" behind and the text would be refused. `baseHour` changes only when a mark is found.
  if (in.Word(s.TimeAMString) || in.Word(QStringLiteral("AM")) || in.Word(QStringLiteral("A"))) {
    baseHour = 0;
    return true;
  }
  if (in.Word(s.TimePMString) || in.Word(QStringLiteral("PM")) || in.Word(QStringLiteral("P"))) {
    baseHour = 12;
    return true;
  }
  return false;
}

std::optional<TDateTime> ScanTime(Scanner& in, const TFormatSettings& s) {
  int baseHour = -1, digits = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  // A mark may stand before or after the time. The second try is made only if the first found
  // none, so "AM 5 PM" leaves "PM" unread and fails in the caller.
  ScanMeridiem(in, s, baseHour);
  if (!in.Number(hour, digits)) return std::nullopt;
  if (in.Char(s.TimeSeparator)) {
    if (!in.Number(minute, digits)) return std::nullopt;
    if (in.Char(s.TimeSeparator)) {
      if (!in.Number(second, digits)) return std::nullopt;
      if (in.Char(s.DecimalSeparator) && !in.Number(millisecond, digits)) return std::nullopt;
    }
  }
  if (baseHour < 0) ScanMeridiem(in, s, baseHour);
  if (baseHour >= 0) {
    // With a mark the hour must be 1 to 12. Turning 12 into 0 before adding the base makes 12 AM
    // hour 0, 12 PM hour 12 and 5 PM hour 17.
    if (hour == 0 || hour > 12) return std::nullopt;
    if (hour == 12) hour = 0;
    hour += baseHour;
  }
  return EncodeTime(hour, minute, second, millisecond);
}

int CurrentYear() {
  return QDate::currentDate().year();
}

}  // namespace

TFormatSettings CurrentFormatSettings() {
  // The copy is made while the lock is held, so the caller can go on using it after another thread
  // changes the formats.
  std::lock_guard lock(SettingsMutex());
  return ProcessSettings();
}

void SetFormatSettings(const TFormatSettings& settings) {
  std::lock_guard lock(SettingsMutex());
  ProcessSettings() = settings;
}

QChar SeparatorOfFormat(const QString& format, QChar fallback) {
  // "dd-mm-yyyy" is settled here with "-". In "d/m/yyyy" the third character is the letter "m", so
  // the loop below finds the "/" instead.
  if (format.size() >= 3 && !IsAsciiLetter(format[2]) && !IsQuote(format[2])) return format[2];
  bool betweenQuotes = false;
  for (const QChar c : format) {
    if (IsQuote(c)) {
      betweenQuotes = !betweenQuotes;
    } else if (!betweenQuotes && !IsAsciiLetter(c)) {
      return c;
    }
  }
  return fallback;
}

void ApplyDateTimeFormats(const QString& dateFormat, const QString& timeFormat) {
  // One lock covers both formats and their separators, so no reader gets a new format with an old
  // separator, which the Scan functions would then fail to find in the text.
  std::lock_guard lock(SettingsMutex());
  TFormatSettings& s = ProcessSettings();
  s.ShortDateFormat = dateFormat;
  s.DateSeparator = SeparatorOfFormat(dateFormat, QLatin1Char('/'));
  s.LongTimeFormat = timeFormat;
  s.TimeSeparator = SeparatorOfFormat(timeFormat, QLatin1Char(':'));
}

// The calendar arithmetic is the platform's, which the engine's date tests
// use too, so a date shown in the list and a date bound always agree; here it
// is limited to the years 1 to 9999 that the texts can show.
std::optional<DateTimeFields> DecodeDateTime(TDateTime value) {
  // The lower bound is one day early because times on the first day run downwards: 18:00 on 1
  // January 0001 is -693593.75. The year check below turns away what this lets through too much.
  // NaN needs the explicit test, since it fails both comparisons.
  if (!std::isfinite(value) || value < kMinDateTime - 1 || value >= kEndOfDateTime)
    return std::nullopt;
  const DateTimeFields f = platform::DecodeDateTime(value);
  if (f.Year < 1 || f.Year > 9999) return std::nullopt;
  return f;
}

std::optional<TDateTime> EncodeDate(int year, int month, int day) {
  platform::DateTimeFields date;
  date.Year = year;
  date.Month = month;
  date.Day = day;
  if (!platform::IsValidDateTime(date)) return std::nullopt;
  // The `platform::` qualifier matters: without it the name would mean this very function, which
  // would call itself without end.
  return platform::EncodeDate(year, month, day);
}

std::optional<TDateTime> EncodeTime(int hour, int minute, int second, int millisecond) {
  platform::DateTimeFields time;  // on a valid date, so that only the time is checked
  time.Hour = hour;
  time.Minute = minute;
  time.Second = second;
  time.Millisecond = millisecond;
  if (!platform::IsValidDateTime(time)) return std::nullopt;
  return platform::EncodeTime(hour, minute, second, millisecond);
}

std::optional<TDateTime> DateTimeFromQDateTime(const QDateTime& value) {
  if (!value.isValid()) return std::nullopt;
  // The value is moved to local time before it is split, because a TDateTime carries no time zone
  // and its date could otherwise be a day off.
  const QDateTime local = value.toLocalTime();
  const auto date = EncodeDate(local.date().year(), local.date().month(), local.date().day());
  const QTime t = local.time();
  const auto time = EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
  if (!date || !time) return std::nullopt;
  return ComposeDateTime(*date, *time);
}

TDateTime NowDateTime() {
  return DateTimeFromQDateTime(QDateTime::currentDateTime()).value_or(0);
}

QDateTime QDateTimeFromDateTime(TDateTime value) {
  const auto f = DecodeDateTime(value);
  if (!f) return {};
  return QDateTime(QDate(f->Year, f->Month, f->Day),
                   QTime(f->Hour, f->Minute, f->Second, f->Millisecond));
}

TDateTime DateTimeFromDate(const QDate& date) {
  // 0 is also the value of 30 December 1899, so a caller that must recognise an invalid date has
  // to test it beforehand.
  if (!date.isValid()) return 0;
  return EncodeDate(date.year(), date.month(), date.day()).value_or(0);
}

QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings) {
  const auto fields = DecodeDateTime(value);
  if (!fields) return {};
  Formatter formatter(*fields, settings);
  formatter.Append(format.isEmpty() ? QStringLiteral("c") : format);
  return formatter.Text();
}

QString FormatDateTime(const QString& format, TDateTime value) {
  return FormatDateTime(format, value, CurrentFormatSettings());
}

QString DateTimeText(TDateTime value) {
  return FormatDateTime(QStringLiteral("c"), value);
}

QString DateOnlyText(TDateTime value) {
  return FormatDateTime(QStringLiteral("ddddd"), value);
}

QString TimeOnlyText(TDateTime value) {
  return FormatDateTime(QStringLiteral("tt"), value);
}

QString ClockText(TDateTime now, const TFormatSettings& settings) {
  const QString full = FormatDateTime(QStringLiteral("ddddd tt"), now, settings);
  // With the default formats "05/03/2024 14:07:09" is cut to "05/03/2024 14:07", which drops the
  // seconds. A mark at the end is cut off too, so it is taken from the full text and put back
  // below.
  QString clock = full.left(16);
  if (full.isEmpty()) return clock;
  const QChar last = full.back();
  if (last == u'A' || last == u'a' || last == u'P' || last == u'p')
    clock += u' ' + QString(last);
  else if (last == u'M' || last == u'm')
    clock += u' ' + full.right(2);
  return clock;
}

QString ClockText(TDateTime now) {
  return ClockText(now, CurrentFormatSettings());
}

std::optional<TDateTime> StrToDate(const QString& text, const TFormatSettings& settings,
                                   int currentYear) {
  Scanner in(text);
  const auto date = ScanDate(in, settings, currentYear);
  in.SkipBlanks();
  // Text left over after the date, such as a time, makes the whole reading fail.
  if (!date || !in.AtEnd()) return std::nullopt;
  return date;
}

std::optional<TDateTime> StrToDate(const QString& text) {
  return StrToDate(text, CurrentFormatSettings(), CurrentYear());
}

std::optional<TDateTime> StrToTime(const QString& text, const TFormatSettings& settings) {
  Scanner in(text);
  const auto time = ScanTime(in, settings);
  in.SkipBlanks();
  if (!time || !in.AtEnd()) return std::nullopt;
  return time;
}

std::optional<TDateTime> StrToTime(const QString& text) {
  return StrToTime(text, CurrentFormatSettings());
}

std::optional<TDateTime> StrToDateTime(const QString& text, const TFormatSettings& settings,
                                       int currentYear) {
  Scanner in(text);
  const auto date = ScanDate(in, settings, currentYear);
  // A text that does not begin with a date, such as "10:30", is read again from its start as a
  // time alone; the result is then a time on day 0.
  if (!date) return StrToTime(text, settings);
  in.SkipBlanks();
  if (in.AtEnd()) return date;
  const auto time = ScanTime(in, settings);
  in.SkipBlanks();
  // Once a date has been read, whatever follows must be a complete time; the date is not returned
  // on its own when the rest is unreadable.
  if (!time || !in.AtEnd()) return std::nullopt;
  return ComposeDateTime(*date, *time);
}

std::optional<TDateTime> StrToDateTime(const QString& text) {
  return StrToDateTime(text, CurrentFormatSettings(), CurrentYear());
}

}  // namespace trawlix
