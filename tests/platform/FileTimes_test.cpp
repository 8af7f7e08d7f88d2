// FILETIME, TDateTime and DOS date-time conversions, with the time zone pinned.
#include "platform/FileTimes.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/PinnedTimeZone.h"

namespace trawlix::platform {
namespace {

// Builds stamps from Unix seconds through Utc, runs them through the FILETIME, local-time and DOS
// conversions, and compares the results with fixed values or converts them back. The zone_ member
// sets UTC before a test body runs, so local time equals UTC until a test calls Pin. gtest makes a
// new fixture for each test, and the member's destructor puts back the earlier zone, so a pinned
// zone does not leak into the next test.
class FileTimes : public ::testing::Test {
 protected:
  void Pin(const char* tz) { zone_.Pin(tz); }
  static std::uint64_t Utc(std::int64_t seconds, long nanoseconds = 0) {
    struct timespec t {};
    t.tv_sec = seconds;
    t.tv_nsec = nanoseconds;
    return TimespecToFileTime(t);
  }

 private:
  testing::PinnedTimeZone zone_{"UTC0"};
};

TEST_F(FileTimes, TimespecAndFileTime) {
  EXPECT_EQ(Utc(0), kUnixEpochFileTime);
  // FILETIME counts in steps of 100 ns: one second is 10,000,000 steps and 500 ns is 5.
  EXPECT_EQ(Utc(1, 500), kUnixEpochFileTime + 10000000 + 5);
  // 11,644,473,600 seconds separate 1601-01-01 from 1970-01-01, so this stamp lands exactly on
  // FILETIME zero.
  EXPECT_EQ(Utc(-11644473600), 0u);
  EXPECT_EQ(Utc(-11644473601), 0u);  // before 1601: clamped
  // 123456700 is a multiple of 100, so the round trip loses nothing; finer digits would not fit a
  // 100 ns step.
  const struct timespec back = FileTimeToTimespec(Utc(1278158400, 123456700));
  EXPECT_EQ(back.tv_sec, 1278158400);
  EXPECT_EQ(back.tv_nsec, 123456700);
}

TEST_F(FileTimes, LocalDateTimeWithMilliseconds) {
  // Day 0 is 1899-12-30, and 1970-01-01 comes 25569 days later.
  EXPECT_DOUBLE_EQ(FileTimeToLocalDateTime(Utc(0)), 25569.0);
  EXPECT_NEAR(FileTimeToLocalDateTime(Utc(43200, 250000000)), 25569.5 + 0.25 / 86400, 1e-10);
  const DateTimeFields f = DecodeDateTime(FileTimeToLocalDateTime(Utc(1278158400, 7000000)));
  EXPECT_EQ(f.Year, 2010);
  EXPECT_EQ(f.Month, 7);
  EXPECT_EQ(f.Day, 3);
  EXPECT_EQ(f.Hour, 12);
  EXPECT_EQ(f.Millisecond, 7);
}

TEST_F(FileTimes, ZoneRulesOfTheStampsOwnDate) {
  // POSIX zone strings count west as positive, so CET-1 is one hour ahead of UTC, with summer time
  // from the last Sunday of March to the last Sunday of October. Noon UTC must therefore read 14
  // in July and 13 in January, whatever the season when the test runs.
  Pin("CET-1CEST,M3.5.0,M10.5.0/3");
  const double july = FileTimeToLocalDateTime(Utc(1278158400));     // 2010-07-03 12:00 UTC
  const double january = FileTimeToLocalDateTime(Utc(1262520000));  // 2010-01-03 12:00 UTC
  EXPECT_EQ(DecodeDateTime(july).Hour, 14);
  EXPECT_EQ(DecodeDateTime(january).Hour, 13);
  // And back again.
  EXPECT_EQ(LocalDateTimeToFileTime(july), Utc(1278158400));
  EXPECT_EQ(LocalDateTimeToFileTime(january), Utc(1262520000));
}

TEST_F(FileTimes, DosDateTime) {
  // 2010-03-01 23:59:59 packs with 2-second resolution.
  const std::int32_t packed = FileTimeToLocalDosDateTime(Utc(1267487999));
  // The year is stored as 2010 - 1980 = 30 and the seconds halved, 59 / 2 = 29, which is why the
  // next check gets 58 back.
  EXPECT_EQ(static_cast<std::uint32_t>(packed),
            ((30u << 9 | 3u << 5 | 1u) << 16) | (23u << 11 | 59u << 5 | 29u));
  EXPECT_DOUBLE_EQ(DosDateTimeToDateTime(packed), EncodeDate(2010, 3, 1) + EncodeTime(23, 59, 58));
  // Outside 1980-2107 the nearest representable stamp.
  EXPECT_EQ(DosDateTimeToDateTime(FileTimeToLocalDosDateTime(Utc(0))), EncodeDate(1980, 1, 1));
  // 5,000,000,000 seconds falls in 2128, past the 7-bit year field's end at 1980 + 127 = 2107.
  EXPECT_DOUBLE_EQ(DosDateTimeToDateTime(FileTimeToLocalDosDateTime(Utc(5000000000))),
                   EncodeDate(2107, 12, 31) + EncodeTime(23, 59, 58));
  EXPECT_EQ(DosDateTimeToDateTime(0), 0.0);  // month 0 names no date
}

TEST_F(FileTimes, EncodeAndDecode) {
  struct Case {
    DateTimeFields fields;
    double value;
  } cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0.0},      {{1900, 1, 1, 12, 0, 0, 0}, 2.5},
      {{1899, 12, 29, 6, 0, 0, 0}, -1.25},  // before day 0 the time still counts up
      {{2000, 2, 29, 18, 0, 0, 0}, 36585.75}, {{1601, 1, 1, 0, 0, 0, 0}, -109205.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_DOUBLE_EQ(EncodeDateTime(c.fields), c.value);
    const DateTimeFields back = DecodeDateTime(c.value);
    EXPECT_EQ(back.Year, c.fields.Year);
    EXPECT_EQ(back.Month, c.fields.Month);
    EXPECT_EQ(back.Day, c.fields.Day);
    EXPECT_EQ(back.Hour, c.fields.Hour);
  }
  // Rounding to the next day carries over.
  EXPECT_EQ(DecodeDateTime(1.0 - 1e-12).Day, 31);
  // 2000 is a leap year because 400 divides it; 1900 is divisible by 100 but not by 400.
  EXPECT_TRUE(IsValidDateTime({2000, 2, 29, 0, 0, 0, 0}));
  EXPECT_FALSE(IsValidDateTime({1900, 2, 29, 0, 0, 0, 0}));
  EXPECT_FALSE(IsValidDateTime({2000, 13, 1, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace trawlix::platform
