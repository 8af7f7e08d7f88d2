// FILETIME, TDateTime and DOS date-time conversions on top of the C library's
// time-zone rules (localtime_r / mktime honour TZ).
#include "platform/FileTimes.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace trawlix::platform {

namespace {

// Whole seconds between the FILETIME epoch and the POSIX epoch; it is signed because stamps before
// 1970 give negative POSIX seconds.
constexpr std::int64_t kEpochSeconds = 11644473600;  // 1601-01-01 .. 1970-01-01
constexpr std::uint64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kMillisecondsPerDay = 86400000;

// Days from 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February are counted as the end of the previous year, so the leap day falls last
  // and month lengths need no table. 1970-01-01 becomes year 1969, era 4, year of era 369, day of
  // year 306, day of era 135080; 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverts DaysFromCivil. Day 0 gives era 4, yoe 369, doy 306 and mp 10, hence day 1 of month 1;
// the final term moves January and February back into the following calendar year, 1970.
constexpr void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  // Division truncates toward zero, so negative values are shifted first to round down and keep
  // doe within 0..146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// TDateTime day 0 is 1899-12-30.
constexpr std::int64_t kDateTimeEpochDays = DaysFromCivil(1899, 12, 30);

// Splits off the fraction before localtime_r, which handles whole seconds only, and adds the
// milliseconds back afterwards. DayOfWeek is left at 0.
bool ToLocalFields(std::uint64_t fileTime, DateTimeFields& fields) {
  const std::int64_t seconds =
      static_cast<std::int64_t>(fileTime / kTicksPerSecond) - kEpochSeconds;
  const time_t t = static_cast<time_t>(seconds);
  struct tm local {};
  if (localtime_r(&t, &local) == nullptr) return false;
  fields.Year = local.tm_year + 1900;
  fields.Month = local.tm_mon + 1;
  fields.Day = local.tm_mday;
  fields.Hour = local.tm_hour;
  fields.Minute = local.tm_min;
  fields.Second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
  fields.Millisecond = static_cast<int>((fileTime % kTicksPerSecond) / 10000);
  return true;
}

}  // namespace

// The count saturates at both ends instead of wrapping. Units below 100 ns are cut off, so 250 ns
// becomes 2 ticks.
std::uint64_t TimespecToFileTime(const struct timespec& time) {
  if (time.tv_sec < -kEpochSeconds) return 0;
  // Unsigned wrap-around gives the right sum for negative tv_sec, since the check above ensures
  // the true result is not negative.
  const std::uint64_t seconds = static_cast<std::uint64_t>(time.tv_sec) + kEpochSeconds;
  // The extra 1 leaves room for the fraction of a second added below.
  if (seconds > std::numeric_limits<std::uint64_t>::max() / kTicksPerSecond - 1) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  const long nanoseconds = time.tv_nsec < 0 ? 0 : time.tv_nsec;
  return seconds * kTicksPerSecond + static_cast<std::uint64_t>(nanoseconds) / 100;
}

// Ticks are split before the epoch shift, so tv_nsec stays non-negative before 1970 too: 5 ticks
// give tv_sec -11644473600 and tv_nsec 500.
struct timespec FileTimeToTimespec(std::uint64_t fileTime) {
  struct timespec time {};
  time.tv_sec =
      static_cast<time_t>(static_cast<std::int64_t>(fileTime / kTicksPerSecond) - kEpochSeconds);
  time.tv_nsec = static_cast<long>((fileTime % kTicksPerSecond) * 100);
  return time;
}

double FileTimeToLocalDateTime(std::uint64_t fileTime) {
  DateTimeFields fields;
  // A stamp that localtime_r cannot represent gives 0, which as a TDateTime reads 1899-12-30
  // 00:00.
  if (!ToLocalFields(fileTime, fields)) return 0;
  return EncodeDateTime(fields);
}

std::uint64_t LocalDateTimeToFileTime(double dateTime) {
  const DateTimeFields fields = DecodeDateTime(dateTime);
  struct tm local {};
  local.tm_year = fields.Year - 1900;
  local.tm_mon = fields.Month - 1;
  local.tm_mday = fields.Day;
  local.tm_hour = fields.Hour;
  local.tm_min = fields.Minute;
  local.tm_sec = fields.Second;
  // A negative value makes mktime work out whether summer time applies on that date.
  local.tm_isdst = -1;
  const time_t seconds = mktime(&local);
  struct timespec time {};
  time.tv_sec = seconds;
  time.tv_nsec = static_cast<long>(fields.Millisecond) * 1000000;
  return TimespecToFileTime(time);
}

std::int32_t FileTimeToLocalDosDateTime(std::uint64_t fileTime) {
  DateTimeFields f;
  if (!ToLocalFields(fileTime, f)) return 0;
  // Out-of-range years are clamped before packing, because the year has only seven bits (0..127
  // from 1980) and would spill out of its field.
  if (f.Year < 1980) f = DateTimeFields{1980, 1, 1, 0, 0, 0, 0};
  if (f.Year > 2107) f = DateTimeFields{2107, 12, 31, 23, 59, 58, 0};
  // 2024-03-15 14:30:45 packs as date 44<<9 | 3<<5 | 15 = 0x586F and time 14<<11 | 30<<5 | 22 =
  // 0x73D6; the odd second is lost. From 2044 on the top bit is set and the result is negative.
  const std::uint32_t date = (static_cast<std::uint32_t>(f.Year - 1980) << 9) |
                             (static_cast<std::uint32_t>(f.Month) << 5) |
                             static_cast<std::uint32_t>(f.Day);
  const std::uint32_t time = (static_cast<std::uint32_t>(f.Hour) << 11) |
                             (static_cast<std::uint32_t>(f.Minute) << 5) |
                             static_cast<std::uint32_t>(f.Second / 2);
  return static_cast<std::int32_t>((date << 16) | time);
}

double DosDateTimeToDateTime(std::int32_t dosDateTime) {
  // Unsigned, so that the shifts bring in zeros for negative values.
  const auto value = static_cast<std::uint32_t>(dosDateTime);
  const std::uint32_t date = value >> 16;
  const std::uint32_t time = value & 0xFFFF;
  DateTimeFields f;
  f.Year = static_cast<int>(date >> 9) + 1980;
  f.Month = static_cast<int>((date >> 5) & 0x0F);
  f.Day = static_cast<int>(date & 0x1F);
  f.Hour = static_cast<int>(time >> 11);
  f.Minute = static_cast<int>((time >> 5) & 0x3F);
  f.Second = static_cast<int>(time & 0x1F) * 2;
  f.Millisecond = 0;
  // The bit fields can hold month 0 or 15, day 0 or second 62, so the unpacked values need
  // checking; a packed 0 has month 0 and day 0 and ends here.
  if (!IsValidDateTime(f)) return 0;
  return EncodeDateTime(f);
}

// The month indexes the table unchecked, so callers must pass 1..12.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The month test has to stay ahead of DaysInMonth: short-circuiting keeps a bad month from
// indexing outside its table.
bool IsValidDateTime(const DateTimeFields& f) {
  return f.Year >= 1 && f.Year <= 9999 && f.Month >= 1 && f.Month <= 12 && f.Day >= 1 &&
         f.Day <= DaysInMonth(f.Year, f.Month) && f.Hour >= 0 && f.Hour < 24 && f.Minute >= 0 &&
         f.Minute < 60 && f.Second >= 0 && f.Second < 60 && f.Millisecond >= 0 &&
         f.Millisecond < 1000;
}

double EncodeDate(int year, int month, int day) {
  return static_cast<double>(
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
      kDateTimeEpochDays);
}

double EncodeTime(int hour, int minute, int second, int millisecond) {
  // Summing in whole milliseconds leaves a single rounding, in the division: 12:00 is 43200000 /
  // 86400000 = 0.5.
  const std::int64_t ms =
      ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
  return static_cast<double>(ms) / kMillisecondsPerDay;
}

// 1899-12-29 06:00 is day -1 and fraction 0.25, giving -1.25; a plain sum of -0.75 would decode as
// 18:00 on 1899-12-30.
double EncodeDateTime(const DateTimeFields& f) {
  const double date = EncodeDate(f.Year, f.Month, f.Day);
  const double time = EncodeTime(f.Hour, f.Minute, f.Second, f.Millisecond);
  // Before 1899-12-30 the day counts down but the time of day still counts up.
  return date >= 0 ? date + time : date - time;
}

DateTimeFields DecodeDateTime(double dateTime) {
  DateTimeFields f;
  // NaN and infinities give the default fields, 1899-12-30 00:00.
  if (!std::isfinite(dateTime)) return f;
  std::int64_t days = static_cast<std::int64_t>(std::trunc(dateTime));
  // The fraction's sign is dropped because time counts forward on negative days too. Rounding
  // hides binary error that truncation would turn into a lost millisecond.
  std::int64_t ms =
      std::llround(std::fabs(dateTime - static_cast<double>(days)) * kMillisecondsPerDay);
  // A fraction just under 1 can round up to a full day, which would otherwise decode as hour 24.
  if (ms >= kMillisecondsPerDay) {
    ms -= kMillisecondsPerDay;
    ++days;
  }
  CivilFromDays(days + kDateTimeEpochDays, f.Year, f.Month, f.Day);
  // 1 January 1970 was a Thursday.
  const std::int64_t weekday = (days + kDateTimeEpochDays + 4) % 7;
  // The remainder of a negative day is negative, hence the correction: TDateTime day 0 gives
  // (-25569 + 4) % 7 = -1, then 6, then 7 for Saturday.
  f.DayOfWeek = static_cast<int>(weekday < 0 ? weekday + 7 : weekday) + 1;
  f.Millisecond = static_cast<int>(ms % 1000);
  ms /= 1000;
  f.Second = static_cast<int>(ms % 60);
  ms /= 60;
  f.Minute = static_cast<int>(ms % 60);
  f.Hour = static_cast<int>(ms / 60);
  return f;
}

}  // namespace trawlix::platform
