// Date and time texts: the process-wide formats the Setup page chooses, the
// formatter of format letters (dd/mm/yyyy, hh:nn:ss am/pm), the short-date
// reader used by the date pickers and by sorting, and the TDateTime calendar.
#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

#include "platform/DateTimeValue.h"
#include "platform/FileTimes.h"

namespace trawlix {

inline constexpr char kDefaultDateFormat[] = "dd/mm/yyyy";
inline constexpr char kDefaultTimeFormat[] = "hh:mm:ss";

// The formats every default conversion follows. Month and day names are the
// English ones; the AM/PM words are those the "ampm" letter and the reader use.
struct TFormatSettings {
  QString ShortDateFormat = QString::fromLatin1(kDefaultDateFormat);
  QChar DateSeparator = QLatin1Char('/');
  QString LongTimeFormat = QString::fromLatin1(kDefaultTimeFormat);
  QChar TimeSeparator = QLatin1Char(':');
  QString ShortTimeFormat = QStringLiteral("hh:mm");
  QString LongDateFormat = QStringLiteral("dddd, d mmmm yyyy");
  QString TimeAMString = QStringLiteral("AM");
  QString TimePMString = QStringLiteral("PM");
  QChar DecimalSeparator = QLatin1Char('.');
  // A two-digit year lands within this many years around the current year.
  int TwoDigitYearCenturyWindow = 50;
};

// A copy of the process-wide formats; safe to call from any thread.
TFormatSettings CurrentFormatSettings();
void SetFormatSettings(const TFormatSettings& settings);

// Makes `dateFormat` the short date format and `timeFormat` the long time
// format. Each separator is the format's third character when that is not a
// format letter; otherwise the first character of the format that is neither
// a letter nor inside quotes ("yyyy/mm/dd" separates with "/", not "y"); a
// format without one keeps the default separator ("/" or ":").
void ApplyDateTimeFormats(const QString& dateFormat, const QString& timeFormat);
QChar SeparatorOfFormat(const QString& format, QChar fallback);

// Calendar fields of a TDateTime, checked: a value outside 1 January 0001 to
// 31 December 9999, or not a number, has none; an encoding of fields that
// name no real date or time gives nothing.
using DateTimeFields = platform::DateTimeFields;
std::optional<DateTimeFields> DecodeDateTime(TDateTime value);
std::optional<TDateTime> EncodeDate(int year, int month, int day);
std::optional<TDateTime> EncodeTime(int hour, int minute, int second, int millisecond);

// Conversions through the local calendar date and clock time; an invalid
// QDateTime or a value out of range gives nothing / an invalid QDateTime.
std::optional<TDateTime> DateTimeFromQDateTime(const QDateTime& value);
QDateTime QDateTimeFromDateTime(TDateTime value);
TDateTime DateTimeFromDate(const QDate& date);  // 0 for an invalid date
// The current local date and time.
TDateTime NowDateTime();

// Formats `value` with the format letters (d dd ddd dddd ddddd dddddd, m mm mmm
// mmmm, yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm, "/" ":",
// quoted literals; "m"/"mm" straight after "h"/"hh" mean minutes). An empty
// format means "c". A value out of range gives an empty text.
QString FormatDateTime(const QString& format, TDateTime value);
QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings);

// The short date, a blank and the long time; the date alone at midnight.
QString DateTimeText(TDateTime value);
QString DateOnlyText(TDateTime value);  // the short date
QString TimeOnlyText(TDateTime value);  // the long time

// The status-bar clock: the first 16 characters of "short date, blank, long
// time", followed by the am/pm mark of the full text when it ends in one.
QString ClockText(TDateTime now);
QString ClockText(TDateTime now, const TFormatSettings& settings);

// Reads a date typed in the current short date order, with the date separator
// between numbers (day and month alone take `currentYear`). Surrounding blanks
// are allowed, anything else is an error.
std::optional<TDateTime> StrToDate(const QString& text);
std::optional<TDateTime> StrToDate(const QString& text, const TFormatSettings& settings,
                                   int currentYear);
// Reads a time of day: h[:n[:s[.z]]] with the time separator, optionally with
// AM/PM (or A/P) before or after.
std::optional<TDateTime> StrToTime(const QString& text);
std::optional<TDateTime> StrToTime(const QString& text, const TFormatSettings& settings);
// A date, optionally followed by a time, as the list shows them.
std::optional<TDateTime> StrToDateTime(const QString& text);
std::optional<TDateTime> StrToDateTime(const QString& text, const TFormatSettings& settings,
                                       int currentYear);

}  // namespace trawlix
