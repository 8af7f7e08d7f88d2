// Time conversions shared by the directory reader and the date tests: POSIX
// timestamps to Windows-style FILETIME ticks, and FILETIME to local calendar
// values (TDateTime doubles and packed DOS date-times).
#pragma once

#include <time.h>

#include <cstdint>

namespace trawlix::platform {

// 100-nanosecond ticks between 1 January 1601 and 1 January 1970 (UTC).
inline constexpr std::uint64_t kUnixEpochFileTime = 116444736000000000ULL;

// Calendar fields of a local date and time.
struct DateTimeFields {
  int Year = 1899;
  int Month = 12;
  int Day = 30;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
  int DayOfWeek = 0;  // 1 Sunday .. 7 Saturday; filled by DecodeDateTime
};

// POSIX time to FILETIME ticks; times before 1601 become 0.
std::uint64_t TimespecToFileTime(const struct timespec& time);
// FILETIME ticks back to POSIX time.
struct timespec FileTimeToTimespec(std::uint64_t fileTime);

// FILETIME (UTC) to a local TDateTime, milliseconds included. The time-zone
// rules in force on the stamp's own date apply (summer time of a July file
// stays summer time in January).
double FileTimeToLocalDateTime(std::uint64_t fileTime);
// The inverse, for building stamps from local calendar times; a local time
// that does not exist (skipped by a clock change) is taken as mktime reads it.
std::uint64_t LocalDateTimeToFileTime(double dateTime);

// FILETIME (UTC) to a packed local DOS date-time (date in the high word, time
// in the low word, 2-second resolution). DOS dates cover 1980-2107 only, so
// earlier stamps give 1980-01-01 00:00:00 and later ones 2107-12-31 23:59:58.
std::int32_t FileTimeToLocalDosDateTime(std::uint64_t fileTime);
// A packed DOS date-time to a TDateTime; 0 for a value that names no date.
double DosDateTimeToDateTime(std::int32_t dosDateTime);

// TDateTime (days since 30 December 1899; the fraction is the time of day,
// also for dates before 1899, where the value is day - fraction).
double EncodeDateTime(const DateTimeFields& fields);
double EncodeDate(int year, int month, int day);
double EncodeTime(int hour, int minute, int second, int millisecond = 0);
DateTimeFields DecodeDateTime(double dateTime);
// Whether the fields name a real calendar date and time of day.
bool IsValidDateTime(const DateTimeFields& fields);
// The days of a month (1..12) in the proleptic Gregorian calendar.
int DaysInMonth(int year, int month);

}  // namespace trawlix::platform
