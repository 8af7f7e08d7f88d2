// The time-stamp test: the three kinds of bound (date, time of day, both),
// the three time stamps, and the stamp recorded for a match.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/SearchCriteria.h"
#include "platform/FileTimes.h"
#include "platform/PinnedTimeZone.h"

namespace trawlix {
namespace {

using platform::EncodeDate;
using platform::EncodeTime;

// Central European time with its summer time, without depending on tzdata.
class DateTimeMatch : public ::testing::Test {
 protected:
  static TFileTime Local(int y, int mo, int d, int h, int mi, int s = 0) {
    return platform::LocalDateTimeToFileTime(EncodeDate(y, mo, d) + EncodeTime(h, mi, s));
  }

 private:
  testing::PinnedTimeZone zone_{"CET-1CEST,M3.5.0,M10.5.0/3"};
};

TEST_F(DateTimeMatch, InDateRangeKinds) {
  const double day = EncodeDate(2010, 3, 1);
  const double noon = EncodeTime(12, 0, 0);
  struct Case {
    const char* name;
    double after, before, x;
    bool expected;
  } cases[] = {
      {"no bounds", 0, 0, day + 0.3, true},
      {"date before: whole day included", 0, day, day + EncodeTime(23, 59, 0), true},
      {"date before: next day excluded", 0, day, day + 1, false},
      {"date after: from the day's start", day, 0, day + EncodeTime(0, 0, 1), true},
      {"date after: day before excluded", day, 0, day - 1 + 0.99, false},
      {"time after: afternoon of any day", noon, 0, day - 500 + EncodeTime(15, 0, 0), true},
      {"time after: morning excluded", noon, 0, day + EncodeTime(11, 59, 0), false},
      {"time before: morning", 0, noon, day + EncodeTime(9, 0, 0), true},
      {"date and time: exact", day + noon, 0, day + noon, true},
      {"date and time: just before", day + noon, 0, day + noon - 1e-6, false},
      {"both sides", day, day + 2, day + 1.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InDateRange(c.after, c.before, c.x), c.expected);
  }
}

TEST_F(DateTimeMatch, BoundsOnEachStamp) {
  TDateTimeCriteria criteria;
  TDateTime stamp = -1;
  const TFileTime created = Local(2009, 6, 1, 10, 0);
  const TFileTime written = Local(2010, 3, 1, 23, 59);
  const TFileTime accessed = Local(2011, 1, 5, 14, 30);

  EXPECT_TRUE(criteria.Matches(created, written, accessed, stamp));
  EXPECT_EQ(stamp, 0.0);  // no bound: nothing compared

  criteria.ModifiedBefore = EncodeDate(2010, 3, 1);
  EXPECT_TRUE(criteria.Matches(created, written, accessed, stamp));
  EXPECT_NEAR(stamp, EncodeDate(2010, 3, 1) + EncodeTime(23, 59, 0), 1e-9);

  // Bounds on creation and access: the stamp is the last one compared.
  criteria = TDateTimeCriteria{};
  criteria.CreatedAfter = EncodeDate(2009, 1, 1);
  criteria.AccessedAfter = EncodeTime(12, 0, 0);
  EXPECT_TRUE(criteria.Matches(created, written, accessed, stamp));
  EXPECT_NEAR(stamp, EncodeDate(2011, 1, 5) + EncodeTime(14, 30, 0), 1e-9);

  // A failed group answers at once and leaves the stamp alone.
  criteria.CreatedAfter = EncodeDate(2009, 6, 2);
  stamp = 42;
  EXPECT_FALSE(criteria.Matches(created, written, accessed, stamp));
  EXPECT_EQ(stamp, 42);
}

TEST_F(DateTimeMatch, SummerTimeOfTheFilesOwnDate) {
  // 12:00 UTC in July is 14:00 summer time, whatever today's offset is.
  struct timespec july {};
  july.tv_sec = 1278158400;  // 2010-07-03 12:00:00 UTC
  TDateTimeCriteria criteria;
  criteria.ModifiedAfter = EncodeTime(13, 30, 0);
  TDateTime stamp = 0;
  EXPECT_TRUE(criteria.Matches(0, platform::TimespecToFileTime(july), 0, stamp));
  EXPECT_NEAR(stamp, EncodeDate(2010, 7, 3) + EncodeTime(14, 0, 0), 1e-9);
}

}  // namespace
}  // namespace trawlix
