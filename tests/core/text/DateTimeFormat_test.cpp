// Date/time formatting, reading and calendar conversions.
#include "core/text/DateTimeFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/FileTimes.h"
#include "platform/PinnedTimeZone.h"

namespace trawlix {
namespace {

TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  // Before day 0 the time of day still counts away from the date's midnight.
  const TDateTime date = EncodeDate(y, mo, d).value();
  const TDateTime time = EncodeTime(h, mi, s, ms).value();
  // 29 December 1899, 06:00 is -1 - 0.25 = -1.25. Adding the time would give -0.75, which belongs
  // to day 0 at 18:00. An impossible date or time makes value() throw, so cases must use valid
  // fields.
  return date >= 0 ? date + time : date - time;
}

// Derives the separators from the two formats. Setting the formats alone would leave the default
// separators in place, and "dd-mm-yyyy" would not be read with dashes.
TFormatSettings WithFormats(const QString& date, const QString& time) {
  TFormatSettings s;
  s.ShortDateFormat = date;
  s.DateSeparator = SeparatorOfFormat(date, u'/');
  s.LongTimeFormat = time;
  s.TimeSeparator = SeparatorOfFormat(time, u':');
  return s;
}

// Restores the process-wide formats after a test that changes them.
class ProcessFormats : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = CurrentFormatSettings(); }
  void TearDown() override { SetFormatSettings(saved_); }
  TFormatSettings saved_;
};

TEST(DateTimeConversions, KnownDayNumbers) {
  struct Case {
    const char* name;
    int y, m, d;
    double days;
  } const cases[] = {
      {"epoch", 1899, 12, 30, 0},
      {"first of 1900", 1900, 1, 1, 2},
      {"leap day 1900 absent", 1900, 3, 1, 61},  // spreadsheets wrongly count 29 Feb 1900
      {"millennium", 2000, 1, 1, 36526},
      {"2024-01-05", 2024, 1, 5, 45296},
      {"before epoch", 1899, 12, 29, -1},
      {"first day", 1, 1, 1, -693593},
      {"last day", 9999, 12, 31, 2958465},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // EncodeDate returns an optional. Compared with a plain number, an empty one is unequal, so a
    // refused date fails here without being dereferenced.
    ASSERT_EQ(EncodeDate(c.y, c.m, c.d), c.days);
    const auto f = DecodeDateTime(c.days);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Year, c.y);
    EXPECT_EQ(f->Month, c.m);
    EXPECT_EQ(f->Day, c.d);
  }
  // DayOfWeek runs from 1 for Sunday to 7 for Saturday.
  EXPECT_EQ(DecodeDateTime(0)->DayOfWeek, 7);      // Saturday
  EXPECT_EQ(DecodeDateTime(45296)->DayOfWeek, 6);  // Friday
}

// GNU date counts days on the same proleptic calendar; it is the oracle here.
TEST(DateTimeConversions, AgreesWithGnuDate) {
  // The days are passed as lines of a here-document, so one process answers them all, with one
  // output line for each. The quoted 'EOF' keeps the shell from expanding anything in the lines.
  // The output format has five fields separated by blanks, which the comparison below splits
  // again.
  std::string command = "TZ=UTC date -f - '+%d/%m/%Y %a %A %b %B' 2>/dev/null <<'EOF'\n";
  std::vector<int> days;
  // The step leaves a remainder of 2 when divided by 7, so the weekday changes from one sample to
  // the next and the names of all seven days are compared.
  for (int n = -693593; n <= 2958465; n += 104729)
    days.push_back(n);
  for (int n : {-1, 0, 1, 59, 60, 61, 36525, 36526, 45351})
    days.push_back(n);
  for (int n : days)
    command += "1899-12-30 + " + std::to_string(n) + " days\n";
  command += "EOF\n";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  while (const size_t got = ::fread(buffer, 1, sizeof buffer, pipe))
    output.append(buffer, got);
  // A failing command or no output skips the test, since a system with another date program says
  // nothing about our calendar. Once there is output, a missing line is a failure.
  if (::pclose(pipe) != 0 || output.empty()) GTEST_SKIP() << "GNU date is not available";
  const QStringList lines = QString::fromStdString(output).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), qsizetype(days.size()));
  for (size_t i = 0; i < days.size(); ++i) {
    SCOPED_TRACE(days[i]);
    // The format mirrors the one given to GNU date field by field. Here "mm" means the month
    // because no hour comes before it.
    const QString ours = FormatDateTime(QStringLiteral("dd/mm/yyyy ddd dddd mmm mmmm"), days[i]);
    // GNU date pads years below 1000 differently; compare the calendar fields.
    const QStringList theirs = lines[qsizetype(i)].split(u' ');
    const QStringList mine = ours.split(u' ');
    ASSERT_EQ(theirs.size(), 5);
    const QStringList theirDate = theirs[0].split(u'/');
    const QStringList myDate = mine[0].split(u'/');
    EXPECT_EQ(theirDate[0], myDate[0]);
    EXPECT_EQ(theirDate[1], myDate[1]);
    EXPECT_EQ(theirDate[2].toInt(), myDate[2].toInt());
    EXPECT_EQ(theirs.mid(1), mine.mid(1));
  }
}

TEST(DateTimeConversions, InvalidFieldsAndValuesHaveNoResult) {
  struct Case {
    const char* name;
    int y, m, d;
  } const dates[] = {{"29 Feb in a common year", 2023, 2, 29},
                     {"year 0", 0, 1, 1},
                     {"year 10000", 10000, 1, 1},
                     {"month 13", 2024, 13, 1},
                     {"month 0", 2024, 0, 1},
                     {"day 0", 2024, 1, 0}};
  for (const auto& c : dates) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(EncodeDate(c.y, c.m, c.d));
  }
  EXPECT_FALSE(EncodeTime(24, 0, 0, 0));
  EXPECT_FALSE(EncodeTime(0, 60, 0, 0));
  EXPECT_FALSE(EncodeTime(0, 0, 60, 0));
  EXPECT_FALSE(EncodeTime(0, 0, 0, 1000));
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  // 2958466 is the day after 31 December 9999, the first whole number beyond the range. Such a
  // value gives no fields, an empty text and an invalid QDateTime, not an exception.
  for (double v : {std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity(), 1e12, -1e12, 2958466.0}) {
    SCOPED_TRACE(v);
    EXPECT_FALSE(DecodeDateTime(v));
    EXPECT_EQ(FormatDateTime(QStringLiteral("c"), v), QString());
    EXPECT_FALSE(QDateTimeFromDateTime(v).isValid());
  }
}

// The whole part -1 is 29 December and the fraction counts forward from its midnight: 0.25 of 24
// hours is 06:00, not 18:00.
TEST(DateTimeConversions, TimeOfDayBeforeTheEpochIsTheAbsoluteFraction) {
  const auto f = DecodeDateTime(-1.25);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Day, 29);
  EXPECT_EQ(f->Hour, 6);
}

// 0.9999999999 of a day is 86399999.99 ms, which rounds to 86400000, a full day. The date has to
// move on with it, or the result would be midnight at the start of the 14th.
TEST(DateTimeConversions, RoundingUpToMidnightMovesToTheNextDay) {
  const auto f = DecodeDateTime(At(2023, 3, 14) + 0.9999999999);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Day, 15);
  EXPECT_EQ(f->Hour, 0);
  EXPECT_EQ(f->Millisecond, 0);
}

// QDate's proleptic Gregorian calendar as an independent oracle: a TDateTime
// counts days from 30 December 1899, the fraction (absolute below day 0) is
// the time of day rounded to the millisecond, and only years 1 to 9999 count.
constexpr qint64 kDayMilliseconds = 86'400'000;

QDate DayZero() {
  return QDate(1899, 12, 30);
}

std::optional<DateTimeFields> DecodeByQDate(double value) {
  // These limits keep non-finite and huge values away from the integer conversions below. They are
  // slightly wide: -693594 passes here although it is the day before 1 January of year 1, and the
  // year check further down rejects it.
  if (!std::isfinite(value) || value < -693'594.0 || value >= 2'958'466.0) return std::nullopt;
  const double whole = std::trunc(value);
  qint64 ms = std::llround(std::fabs(value - whole) * kDayMilliseconds);
  QDate date = DayZero().addDays(qint64(whole));
  // Rounding can fill the day completely. The extra day is carried into the date before the range
  // check, so the last instant of 31 December 9999 that rounds up to the year 10000 has no result.
  if (ms >= kDayMilliseconds) {
    ms -= kDayMilliseconds;
    date = date.addDays(1);
  }
  if (!date.isValid() || date.year() < 1 || date.year() > 9999) return std::nullopt;
  DateTimeFields f;
  f.Year = date.year();
  f.Month = date.month();
  f.Day = date.day();
  // Qt counts Monday as 1 and Sunday as 7. The remainder turns Sunday into 0, and adding 1 gives
  // Sunday 1 and Saturday 7; Friday goes from 5 to 6.
  f.DayOfWeek = date.dayOfWeek() % 7 + 1;
  // Example: 54246007 ms are 15 full hours, 904 full minutes of which 4 remain past the hour,
  // 54246 full seconds of which 6 remain past the minute, and 7 ms, so 15:04:06.007.
  f.Hour = int(ms / 3'600'000);
  f.Minute = int(ms / 60'000 % 60);
  f.Second = int(ms / 1000 % 60);
  f.Millisecond = int(ms % 1000);
  return f;
}

std::optional<double> EncodeDateByQDate(int year, int month, int day) {
  // The year has its own check because QDate also accepts years before 1 and after 9999, which
  // EncodeDate refuses.
  if (year < 1 || year > 9999 || !QDate::isValid(year, month, day)) return std::nullopt;
  return double(DayZero().daysTo(QDate(year, month, day)));
}

// Fields are compared as text, so that a disagreement can be shown as it was compared. Two absent
// results both read "none" and count as equal. The weekday comes last, which lets the round-trip
// test compare the part before it.
std::string FieldsText(const std::optional<DateTimeFields>& f) {
  if (!f) return "none";
  return QStringLiteral("%1-%2-%3 %4:%5:%6.%7 dow %8")
      .arg(f->Year)
      .arg(f->Month)
      .arg(f->Day)
      .arg(f->Hour)
      .arg(f->Minute)
      .arg(f->Second)
      .arg(f->Millisecond)
      .arg(f->DayOfWeek)
      .toStdString();
}

// Brings the engine's fields into our type so that FieldsText can compare them. The weekday is
// supplied by the caller, who passes our own, so it can cause no difference.
DateTimeFields FieldsOfEngine(const platform::DateTimeFields& engine, int dayOfWeek) {
  DateTimeFields f;
  f.Year = engine.Year;
  f.Month = engine.Month;
  f.Day = engine.Day;
  f.Hour = engine.Hour;
  f.Minute = engine.Minute;
  f.Second = engine.Second;
  f.Millisecond = engine.Millisecond;
  f.DayOfWeek = dayOfWeek;
  return f;
}

std::string ExactText(double value) {
  // 17 significant digits are enough to tell any two doubles apart, so a reported value can be
  // pasted back to repeat the case.
  return QString::number(value, 'g', 17).toStdString();
}

// Collects disagreements and shows the first few, so that a fault in a loop
// of many thousand values reads as one failure.
class Disagreements {
 public:
  // Every disagreement is counted, but only the first ten texts are kept, so a fault that hits all
  // values does not fill memory or the log.
  void Add(std::string text) {
    ++count_;
    if (first_.size() < 10) first_.push_back(std::move(text));
  }
  // The verdict is given when the object goes out of scope. It must therefore be a local of the
  // test, so that the expectation is still recorded for that test.
  ~Disagreements() {
    std::string all;
    for (const std::string& line : first_)
      all += line + "\n";
    EXPECT_EQ(count_, 0u) << "disagreements; the first ones:\n" << all;
  }

 private:
  std::size_t count_ = 0;
  std::vector<std::string> first_;
};

TEST(DateTimeConversions, DecodingAgreesWithQDateAcrossTheWholeRange) {
  std::vector<double> days;
  // The range is overstepped on both sides, so refusals are compared with the oracle as well. The
  // step of 997 days leaves a remainder of 3 when divided by 7, so the weekdays change along the
  // way.
  for (double day = -693'600; day <= 2'958'470; day += 997)
    days.push_back(day);
  // Ends of the range, day 0 and its neighbours, 29 February and 1 March of
  // 1600, 1900 and 2000, and the Gregorian reform of 1582.
  for (double day :
       {-693'595.0, -693'594.0, -693'593.0,  -693'592.0,  -2.0,        -1.0,       0.0,
        1.0,        2.0,        2'958'464.0, 2'958'465.0, 2'958'466.0, -109'512.0, -109'511.0,
        60.0,       61.0,       36'585.0,    36'586.0,    -115'858.0,  -115'869.0})
    days.push_back(day);
  // Half a millisecond is where rounding turns. Fractions of this size just after midnight and
  // just before the next one test both the rounding and the carry into the next day.
  const double halfMillisecond = 0.5 / kDayMilliseconds;
  std::vector<double> fractions = {
      0.0,          1e-12, halfMillisecond,       halfMillisecond * 3,       0.25,
      0.5,          0.75,  1.0 - halfMillisecond, 1.0 - halfMillisecond * 3, 0.9999999999,
      0.99999999999};
  // A fixed seed gives the same fractions on each run with the same library, so a failure can be
  // repeated.
  std::mt19937_64 random(20240105);
  std::uniform_real_distribution<double> anyFraction(0.0, 1.0);
  for (int i = 0; i < 20; ++i)
    fractions.push_back(anyFraction(random));

  Disagreements disagreements;
  std::size_t decoded = 0;
  for (double day : days) {
    for (double fraction : fractions) {
      // Both signs are needed because the fraction is absolute below day 0. From day -1 and 0.25
      // they give -1.25, which is 29 December at 06:00, and -0.75, which is 30 December at 18:00.
      for (double value : {day + fraction, day - fraction}) {
        const auto mine = DecodeDateTime(value);
        const auto oracle = DecodeByQDate(value);
        decoded += mine.has_value();
        if (FieldsText(mine) != FieldsText(oracle)) {
          disagreements.Add(ExactText(value) + ": " + FieldsText(mine) + " instead of " +
                            FieldsText(oracle));
        }
        // The engine's calendar must show the same fields wherever ours has any.
        if (mine) {
          const std::optional<DateTimeFields> engine =
              FieldsOfEngine(platform::DecodeDateTime(value), mine->DayOfWeek);
          if (FieldsText(engine) != FieldsText(mine))
            disagreements.Add(ExactText(value) + ": engine " + FieldsText(engine));
        }
      }
    }
  }
  // Each day and fraction gives two values, so this asks that more than half of them were decoded.
  // Without it, a decoder and an oracle that refuse everything would agree.
  EXPECT_GT(decoded, days.size() * fractions.size());  // most values lie inside the range
}

TEST(DateTimeConversions, EncodingAgreesWithQDateAndTheEngine) {
  std::vector<int> years = {std::numeric_limits<int>::min(), -1, 0, 10'000, 10'001};
  // The ten-year runs take in the century years 100, 1900 and 2100, which have no leap day, and
  // 400, 1600 and 2000, which have one, together with the reform year 1582 and the last years of
  // the range.
  for (int from : {1, 96, 396, 1580, 1599, 1896, 1968, 1996, 2096, 9990})
    for (int year = from; year < from + 10; ++year)
      years.push_back(year);
  Disagreements disagreements;
  for (int year : years) {
    // Months and days start below 1 and end above their limits, so impossible dates are tried on
    // either side, and 29 to 31 are tried in every month.
    for (int month = -1; month <= 13; ++month) {
      for (int day = -1; day <= 32; ++day) {
        const auto mine = EncodeDate(year, month, day);
        const auto oracle = EncodeDateByQDate(year, month, day);
        // Two empty optionals are equal, so a date refused by both sides passes here. The engine
        // is asked only when there is a date to encode.
        if (mine != oracle) {
          disagreements.Add(QStringLiteral("%1-%2-%3").arg(year).arg(month).arg(day).toStdString());
        } else if (mine && *mine != platform::EncodeDate(year, month, day)) {
          disagreements.Add("engine " + ExactText(*mine));
        }
      }
    }
  }
  for (int hour = -1; hour <= 24; ++hour) {
    for (int minute = -1; minute <= 60; ++minute) {
      for (int second : {-1, 0, 1, 30, 59, 60}) {
        for (int ms : {-1, 0, 1, 499, 500, 999, 1000}) {
          const bool valid = hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 &&
                             second < 60 && ms >= 0 && ms < 1000;
          const auto mine = EncodeTime(hour, minute, second, ms);
          // The reference is a single division, for example 43200000 / 86400000 = 0.5 for noon.
          // The comparison is exact, so EncodeTime has to give the very same double, not just a
          // close one.
          const std::optional<double> oracle =
              valid ? std::optional<double>(
                          double(((qint64(hour) * 60 + minute) * 60 + second) * 1000 + ms) /
                          double(kDayMilliseconds))
                    : std::nullopt;
          if (mine != oracle) {
            disagreements.Add(QStringLiteral("%1:%2:%3.%4")
                                  .arg(hour)
                                  .arg(minute)
                                  .arg(second)
                                  .arg(ms)
                                  .toStdString());
          } else if (mine && *mine != platform::EncodeTime(hour, minute, second, ms)) {
            disagreements.Add("engine time " + ExactText(*mine));
          }
        }
      }
    }
  }
}

TEST(DateTimeConversions, RandomDateTimesRoundTripThroughBothCalendars) {
  // This generator gives the same sequence in every standard library, and the fields are taken
  // with % instead of a distribution, so the 20000 cases are the same everywhere.
  std::mt19937 random(7);
  Disagreements disagreements;
  for (int i = 0; i < 20'000; ++i) {
    platform::DateTimeFields f;
    f.Year = 1 + int(random() % 9999);
    f.Month = 1 + int(random() % 12);
    // Stopping at 28 makes the day valid in every month, which At needs, as it throws for an
    // impossible date.
    f.Day = 1 + int(random() % 28);
    f.Hour = int(random() % 24);
    f.Minute = int(random() % 60);
    f.Second = int(random() % 60);
    f.Millisecond = int(random() % 1000);
    const TDateTime value = At(f.Year, f.Month, f.Day, f.Hour, f.Minute, f.Second, f.Millisecond);
    const auto back = DecodeDateTime(value);
    const std::string wanted = QStringLiteral("%1-%2-%3 %4:%5:%6.%7")
                                   .arg(f.Year)
                                   .arg(f.Month)
                                   .arg(f.Day)
                                   .arg(f.Hour)
                                   .arg(f.Minute)
                                   .arg(f.Second)
                                   .arg(f.Millisecond)
                                   .toStdString();
    // rfind with position 0 asks whether the text starts with the wanted fields. The added " dow"
    // closes the last number, so that .1 does not match .16. The weekday itself is left out of the
    // comparison.
    if (!back || FieldsText(back).rfind(wanted + " dow", 0) != 0)
      disagreements.Add(wanted + " came back as " + FieldsText(back));
    if (platform::EncodeDateTime(f) != value)
      disagreements.Add(wanted + " encodes differently in the engine");
  }
}

TEST(DateTimeConversions, QDateTimeRoundTripsThroughLocalTime) {
  // Fixes the local zone for as long as this object lives. The UTC case below needs it: in July
  // Rome is two hours ahead, so 13:14:15.160 there is 11:14:15.160 in UTC and must come back as
  // the local time.
  const testing::PinnedTimeZone rome("Europe/Rome");
  const QDateTime summer(QDate(2024, 7, 1), QTime(13, 14, 15, 160));
  const auto value = DateTimeFromQDateTime(summer);
  ASSERT_TRUE(value);
  EXPECT_DOUBLE_EQ(*value, At(2024, 7, 1, 13, 14, 15, 160));
  EXPECT_EQ(QDateTimeFromDateTime(*value), summer);
  // The same instant given in UTC lands on the local clock time.
  const auto fromUtc = DateTimeFromQDateTime(summer.toUTC());
  ASSERT_TRUE(fromUtc);
  EXPECT_DOUBLE_EQ(*fromUtc, *value);
  EXPECT_FALSE(DateTimeFromQDateTime(QDateTime()));
  EXPECT_EQ(DateTimeFromDate(QDate(2024, 1, 5)), 45296);
  // The two conversions treat invalid input differently: an invalid QDateTime gives no value, but
  // an invalid QDate gives 0, which is also the number of 30 December 1899.
  EXPECT_EQ(DateTimeFromDate(QDate()), 0);
}

TEST(FormatDateTime, FormatLetters) {
  const TFormatSettings s;  // dd/mm/yyyy and hh:mm:ss
  // The fields are all different (day 5, month 1, hour 15, minute 4, second 6, millisecond 7), so
  // a letter that picks the wrong field shows up in the text.
  const TDateTime afternoon = At(2024, 1, 5, 15, 4, 6, 7);
  // Some cases need knowing. An empty format works like "c", and "c" leaves out the time at exact
  // midnight. An open quote runs to the end of the format. "Apple" stays as it is, since its first
  // letter starts no am/pm mark and the others are no format letters. Midnight and noon both read
  // 12 on the 12-hour clock, one with am and the other with pm.
  struct Case {
    const char* format;
    TDateTime value;
    const char* text;
  } const cases[] = {
      {"dd/mm/yyyy", afternoon, "05/01/2024"},
      {"d/m/yy", afternoon, "5/1/24"},
      {"ddd dddd", afternoon, "Fri Friday"},
      {"mmm mmmm", afternoon, "Jan January"},
      {"aaa aaaa", afternoon, "Fri Friday"},
      {"hh:mm:ss", afternoon, "15:04:06"},
      {"h:n:s", afternoon, "15:4:6"},
      {"hh:nn:ss mm", afternoon, "15:04:06 01"},  // "mm" after seconds is the month
      {"hh mm", afternoon, "15 04"},
      {"hhxmm", afternoon, "15x01"},  // a letter in between ends the minute reading
      {"hh:mm:ss am/pm", afternoon, "03:04:06 pm"},
      {"hh:mm:ss AM/PM", afternoon, "03:04:06 PM"},
      {"hh:mm:ss a/p", afternoon, "03:04:06 p"},
      {"hh:mm:ss A/P", afternoon, "03:04:06 P"},
      {"h ampm", afternoon, "3 PM"},
      {"h:nn am/pm", At(2024, 1, 5, 0, 30), "12:30 am"},
      {"h:nn am/pm", At(2024, 1, 5, 12, 0), "12:00 pm"},
      {"hh:nn 'a/p'", afternoon, "15:04 a/p"},  // a quoted mark is not a mark
      {"hh.mm.ss", afternoon, "15.04.06"},
      {"z zzz", afternoon, "7 007"},
      {"yyyy-mm-dd", afternoon, "2024-01-05"},
      {"mm/dd/yyyy", afternoon, "01/05/2024"},
      {"'Day' d", afternoon, "Day 5"},
      {"\"mm\" mm", afternoon, "mm 01"},
      {"'open", afternoon, "open"},
      {"Apple", afternoon, "Apple"},
      {"c", afternoon, "05/01/2024 15:04:06"},
      {"c", At(2024, 1, 5), "05/01/2024"},
      {"", afternoon, "05/01/2024 15:04:06"},
      {"ddddd", afternoon, "05/01/2024"},
      {"dddddd", afternoon, "Friday, 5 January 2024"},
      {"t", afternoon, "15:04"},
      {"tt", afternoon, "15:04:06"},
      {"dd/mm/yyyy", -1.25, "29/12/1899"},
      {"dd/mm/yyyy hh:nn", At(1, 1, 1, 23, 59), "01/01/0001 23:59"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), c.value, s), QString::fromUtf8(c.text));
  }
}

// "/" and ":" in a format are placeholders for the separators in the settings, not literal
// characters, so the same format gives "2024-01-05 15.04" here.
TEST(FormatDateTime, SeparatorLettersTakeTheCurrentSeparators) {
  TFormatSettings s;
  s.DateSeparator = u'-';
  s.TimeSeparator = u'.';
  EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn"), At(2024, 1, 5, 15, 4), s),
            QStringLiteral("2024-01-05 15.04"));
}

// "c" expands to the short date and the long time, which here name "c" and "tt" again. The call
// has to come back, and with a short text, instead of expanding itself without end.
TEST(FormatDateTime, SelfNamingFormatsDoNotRecurse) {
  TFormatSettings s;
  s.ShortDateFormat = QStringLiteral("c");
  s.LongTimeFormat = QStringLiteral("tt");
  const QString text = FormatDateTime(QStringLiteral("c"), At(2024, 1, 5, 15, 4, 6), s);
  EXPECT_LT(text.size(), 10);
}

TEST_F(ProcessFormats, SeparatorIsTheFirstNonLetterOfTheFormat) {
  // A format without a separator, such as "dd", "x" or the empty one, gives the fallback. A quote
  // mark is not taken for the separator: "'on'dd/mm" gives "/".
  struct Case {
    const char* format;
    char16_t fallback;
    char16_t separator;
  } const cases[] = {
      {"dd/mm/yyyy", u'/', u'/'}, {"dd-mm-yyyy", u'/', u'-'}, {"yyyy/mm/dd", u'/', u'/'},
      {"yyyy-mm-dd", u'/', u'-'}, {"d.m.yyyy", u'/', u'.'},   {"'on'dd/mm", u'/', u'/'},
      {"dd", u'/', u'/'},         {"", u'/', u'/'},           {"x", u':', u':'},
      {"hh:mm:ss", u':', u':'},   {"hh.mm.ss", u':', u'.'},   {"h:mm", u':', u':'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(SeparatorOfFormat(QString::fromUtf8(c.format), c.fallback), QChar(c.separator));
  }
  // The formats are given without separators; the process-wide settings must pick these up from
  // the formats, or the date and time texts would keep the old ones.
  ApplyDateTimeFormats(QStringLiteral("yyyy/mm/dd"), QStringLiteral("hh.mm.ss"));
  const TFormatSettings s = CurrentFormatSettings();
  EXPECT_EQ(s.ShortDateFormat, QStringLiteral("yyyy/mm/dd"));
  EXPECT_EQ(s.DateSeparator, u'/');
  EXPECT_EQ(s.LongTimeFormat, QStringLiteral("hh.mm.ss"));
  EXPECT_EQ(s.TimeSeparator, u'.');
  EXPECT_EQ(DateTimeText(At(2024, 1, 5, 15, 4, 6)), QStringLiteral("2024/01/05 15.04.06"));
}

TEST_F(ProcessFormats, DateTimeTextShowsTheDateAloneAtMidnight) {
  ApplyDateTimeFormats(QStringLiteral("dd/mm/yyyy"), QStringLiteral("hh:mm:ss"));
  // The last case lies about 9 microseconds before midnight. It rounds up to the 5th at 00:00, so
  // it has to show the new date and, being midnight now, no time.
  struct Case {
    const char* name;
    TDateTime value;
    const char* text;
  } const cases[] = {
      {"midnight", At(2024, 1, 5), "05/01/2024"},
      {"two seconds past", At(2024, 1, 5, 0, 0, 2), "05/01/2024 00:00:02"},
      {"noon", At(2024, 1, 5, 12), "05/01/2024 12:00:00"},
      {"a breath before midnight", At(2024, 1, 5, 23, 59, 58), "05/01/2024 23:59:58"},
      {"rounds up to midnight", At(2024, 1, 5) - 1e-10, "05/01/2024"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DateTimeText(c.value), QString::fromUtf8(c.text));
  }
  // The single-part functions do not follow the midnight rule: the date drops the 9 hours, and the
  // time of midnight is written out as 00:00:00.
  EXPECT_EQ(DateOnlyText(At(2024, 1, 5, 9)), QStringLiteral("05/01/2024"));
  EXPECT_EQ(TimeOnlyText(At(2024, 1, 5)), QStringLiteral("00:00:00"));
}

TEST_F(ProcessFormats, OddFormatsNeverCrash) {
  // The list holds unfinished quotes and marks, overlong runs of a letter and formats that name
  // themselves. The results are not compared; the loop only has to finish, also when the text made
  // with such a format is read back.
  for (const char* format : {"", "d", "'", "\"", "/", ":", "a", "am/", "a/", "hh:mm:ss am/p",
                             "ddddddddddd", "yyyyyyyy", "zzzzzz", "ccc", "tttt", "%s%n"}) {
    SCOPED_TRACE(format);
    // The same odd text serves as the date and as the time format, so the separator search gets it
    // in both roles. The fixture puts the old settings back afterwards.
    ApplyDateTimeFormats(QString::fromUtf8(format), QString::fromUtf8(format));
    const TDateTime now = At(2024, 1, 5, 15, 4, 6);
    (void)DateTimeText(now);
    (void)ClockText(now);
    (void)StrToDateTime(DateTimeText(now));
  }
}

// "05/01/2024 15:04" is 10 + 1 + 5 = 16 characters, which cuts off the seconds. The am/pm mark
// lies beyond the cut and is put back after it. Unlike DateTimeText, midnight keeps its 00:00, and
// an empty format leaves its part blank but not the space between the two.
TEST(ClockText, FirstSixteenCharactersAndTheMark) {
  struct Case {
    const char* name;
    const char* date;
    const char* time;
    TDateTime now;
    const char* text;
  } const cases[] = {
      {"24 hours", "dd/mm/yyyy", "hh:mm:ss", At(2024, 1, 5, 15, 4, 6), "05/01/2024 15:04"},
      {"am/pm", "dd/mm/yyyy", "hh:mm:ss am/pm", At(2024, 1, 5, 15, 4, 6), "05/01/2024 03:04 pm"},
      {"AM/PM", "dd/mm/yyyy", "hh:mm:ss AM/PM", At(2024, 1, 5, 9, 4, 6), "05/01/2024 09:04 AM"},
      {"a/p", "dd/mm/yyyy", "hh:mm:ss a/p", At(2024, 1, 5, 15, 4, 6), "05/01/2024 03:04 p"},
      {"A/P", "dd/mm/yyyy", "hh:mm:ss A/P", At(2024, 1, 5, 9, 4, 6), "05/01/2024 09:04 A"},
      {"ampm", "dd/mm/yyyy", "hh:mm ampm", At(2024, 1, 5, 15, 4, 6), "05/01/2024 03:04 PM"},
      {"dots", "dd-mm-yyyy", "hh.mm.ss", At(2024, 1, 5, 15, 4, 6), "05-01-2024 15.04"},
      {"year first", "yyyy/mm/dd", "hh:mm:ss", At(2024, 1, 5, 15, 4, 6), "2024/01/05 15:04"},
      {"midnight keeps its time", "dd/mm/yyyy", "hh:mm:ss", At(2024, 1, 5), "05/01/2024 00:00"},
      {"empty time format", "dd/mm/yyyy", "", At(2024, 1, 5, 15, 4, 6), "05/01/2024 "},
      {"both empty", "", "", At(2024, 1, 5, 15, 4, 6), " "},
      {"short formats", "d", "h", At(2024, 1, 5, 15, 4, 6), "5 15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto s = WithFormats(QString::fromUtf8(c.date), QString::fromUtf8(c.time));
    EXPECT_EQ(ClockText(c.now, s), QString::fromUtf8(c.text));
  }
}

// The order of the letters in the format decides which number is the day, except that four digits
// in front are read as the year. Blanks around numbers and missing leading zeros are accepted.
TEST(StrToDate, ReadsTheShortDateOrder) {
  struct Case {
    const char* name;
    const char* format;
    const char* text;
    int y, m, d;
  } const cases[] = {
      {"day first", "dd/mm/yyyy", "15/01/2024", 2024, 1, 15},
      {"blanks around", "dd/mm/yyyy", "  15 / 01 / 2024 ", 2024, 1, 15},
      {"no leading zeros", "dd/mm/yyyy", "1/2/2024", 2024, 2, 1},
      {"day and month only", "dd/mm/yyyy", "15/01", 2026, 1, 15},
      {"month first", "mm/dd/yyyy", "01/15/2024", 2024, 1, 15},
      {"month first, two numbers", "mm/dd/yyyy", "01/15", 2026, 1, 15},
      {"year first", "yyyy/mm/dd", "2024/01/15", 2024, 1, 15},
      {"year first with dashes", "yyyy-mm-dd", "2024-01-15", 2024, 1, 15},
      {"four digits first mean a year", "dd/mm/yyyy", "2024/01/15", 2024, 1, 15},
      {"blank separator", "dd mm yyyy", "15 01 2024", 2024, 1, 15},
      {"two-digit year this century", "dd/mm/yyyy", "15/01/24", 2024, 1, 15},
      {"two-digit year at the window's start", "dd/mm/yyyy", "15/01/76", 1976, 1, 15},
      {"two-digit year before the window", "dd/mm/yyyy", "15/01/75", 2075, 1, 15},
      {"leap day", "dd/mm/yyyy", "29/02/2024", 2024, 2, 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto s = WithFormats(QString::fromUtf8(c.format), QStringLiteral("hh:mm:ss"));
    // The last argument is the current year, passed in so that the result does not depend on the
    // clock. It fills in a missing year, so "15/01" is in 2026, and sets the window for two-digit
    // years. That window starts 50 years earlier and runs from 1976 to 2075: 76 means 1976, 75
    // means 2075.
    const auto value = StrToDate(QString::fromUtf8(c.text), s, 2026);
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, EncodeDate(c.y, c.m, c.d));
  }
}

TEST(StrToDate, BadTextIsAnError) {
  const TFormatSettings s;
  // The whole text must be a date: a letter or a time after it is refused, as are empty parts, a
  // separator other than the current one, a five-digit year and dates the calendar lacks. Digits
  // of other scripts, as in the last case, do not count as digits.
  for (const char* text :
       {"", "   ", "abc", "15/13/2024", "31/02/2023", "15-01-2024", "15/01/2024x",
        "15/01/2024 10:00", "15//2024", "/01/2024", "15/", "12345/01/2024", "0/01/2024",
        "15/01/0000", "-1/01/2024", "\u0661\u0665/01/2024"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(StrToDate(QString::fromUtf8(text), s, 2026));
  }
}

TEST(StrToDateTime, ReadsTimesWithTheirMarks) {
  const TFormatSettings s;
  // A mark may be short or long, in either case, and stand before or after the time. With a mark,
  // 12 AM is hour 0 and 12:30 p stays 12:30. A lone number is the hour, and a text with only a
  // time lands on day 0, 30 December 1899.
  struct Case {
    const char* text;
    TDateTime value;
  } const cases[] = {
      {"15/01/2024 15:04:06", At(2024, 1, 15, 15, 4, 6)},
      {"15/01/2024", At(2024, 1, 15)},
      {"15/01/2024 03:04:06 pm", At(2024, 1, 15, 15, 4, 6)},
      {"15/01/2024 03:04:06 PM", At(2024, 1, 15, 15, 4, 6)},
      {"15/01/2024 03:04:06 p", At(2024, 1, 15, 15, 4, 6)},
      {"15/01/2024 03:04:06 A", At(2024, 1, 15, 3, 4, 6)},
      {"15/01/2024 12:00:00 AM", At(2024, 1, 15)},
      {"15/01/2024 12:30:00 p", At(2024, 1, 15, 12, 30)},
      {"15/01/2024 pm 3:04", At(2024, 1, 15, 15, 4)},
      {"15/01/2024 7", At(2024, 1, 15, 7)},
      {"15/01/2024 07:08:09.250", At(2024, 1, 15, 7, 8, 9, 250)},
      {"10:20", At(1899, 12, 30, 10, 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto value = StrToDateTime(QString::fromUtf8(c.text), s, 2026);
    ASSERT_TRUE(value);
    EXPECT_DOUBLE_EQ(*value, c.value);
  }
  // An hour that does not exist on the 12-hour clock is an error when a mark is present: 13 with
  // pm and 00 with am are refused, not corrected. So are a part missing after the colon and
  // minutes of 60.
  for (const char* text : {"15/01/2024 25:00:00", "15/01/2024 13:00 pm", "15/01/2024 00:10 am",
                           "15/01/2024 10:", "15/01/2024 junk", "15/01/2024 10:60"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(StrToDateTime(QString::fromUtf8(text), s, 2026));
  }
  EXPECT_EQ(StrToTime(QStringLiteral("3:04 pm"), s), EncodeTime(15, 4, 0, 0));
  EXPECT_FALSE(StrToTime(QStringLiteral("15/01/2024"), s));
}

// Every text the list can show reads back as the value it shows, in every
// format the Setup page offers; this is what sorting by date relies on.
TEST(StrToDateTime, ReadsBackWhatTheSetupFormatsWrite) {
  const char* const dateFormats[] = {"dd/mm/yyyy", "mm/dd/yyyy", "yyyy/mm/dd",
                                     "dd-mm-yyyy", "mm-dd-yyyy", "yyyy-mm-dd"};
  const char* const timeFormats[] = {
      "hh:mm:ss", "hh:mm:ss a/p", "hh:mm:ss A/P", "hh:mm:ss am/pm", "hh:mm:ss AM/PM",
      "hh.mm.ss", "hh.mm.ss a/p", "hh.mm.ss A/P", "hh.mm.ss am/pm", "hh.mm.ss AM/PM"};
  // The values are whole seconds, because the formats write no milliseconds. They include
  // midnight, where "c" writes the date alone, and the half hours after midnight and noon, which
  // both show as 12 on the 12-hour clock and differ only in the mark.
  const TDateTime values[] = {At(2024, 2, 29),
                              At(1900, 3, 1, 0, 0, 2),
                              At(1999, 12, 31, 0, 30),
                              At(2024, 1, 5, 11, 59, 58),
                              At(2024, 1, 5, 12),
                              At(2024, 12, 25, 12, 30, 4),
                              At(9999, 12, 31, 23, 59, 58)};
  for (const char* date : dateFormats) {
    for (const char* time : timeFormats) {
      // Writing and reading share these settings. The reader relies on the separators that
      // WithFormats took from the two formats, for example "-" from "yyyy-mm-dd" and "." from
      // "hh.mm.ss".
      const auto s = WithFormats(QString::fromUtf8(date), QString::fromUtf8(time));
      for (const TDateTime v : values) {
        const QString text = FormatDateTime(QStringLiteral("c"), v, s);
        SCOPED_TRACE(std::string(date) + " " + time + " -> " + text.toStdString());
        const auto read = StrToDateTime(text, s, 2026);
        ASSERT_TRUE(read);
        // The tolerance is about 0.09 milliseconds, since one day is 1. It covers rounding in the
        // sum of date and time, while a single lost second, about 0.0000116, still fails.
        EXPECT_NEAR(*read, v, 1e-9);
      }
    }
  }
}

}  // namespace
}  // namespace trawlix
