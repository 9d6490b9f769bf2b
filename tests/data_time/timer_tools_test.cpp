// Time utilities: durations on screen, second intervals, the wall-clock timestamp, date parsing.
#include "data/timer_tools.h"

#include <gtest/gtest.h>
#include <time.h>

#include <climits>
#include <string>

#include "platform/base/log.h"
#include "time_zone.h"

namespace {

using xqtest::ScopedTimeZone;

TEST(TimerIntToStringTest, MinutesAndSeconds) {
  const std::pair<int, const char*> cases[] = {
      {0, "00:00"},    {5, "00:05"},     {59, "00:59"},    {60, "01:00"},
      {65, "01:05"},   {599, "09:59"},   {600, "10:00"},   {3599, "59:59"},
      {3600, "60:00"}, {6000, "100:00"}, {6009, "100:09"}, {-1, "00:00"},
  };
  for (auto [seconds, text] : cases)
    EXPECT_EQ(TimerTools::TimerIntToString(seconds, false), text) << seconds;
}

TEST(TimerIntToStringTest, HoursMinutesAndSeconds) {
  const std::pair<int, const char*> cases[] = {
      {0, "00:00:00"},       {3725, "01:02:05"},   {3599, "00:59:59"},
      {35999, "09:59:59"},   {36000, "10:00:00"},  {36659, "10:10:59"},
      {360000, "100:00:00"}, {359999, "99:59:59"}, {-3725, "00:00:00"},
  };
  for (auto [seconds, text] : cases)
    EXPECT_EQ(TimerTools::TimerIntToString(seconds, true), text) << seconds;
}

TEST(GetSecondIntervalTest, DifferenceThroughAFloat) {
  struct Case {
    int64_t max, min;
    int32_t seconds;
  };
  const Case cases[] = {
      {1700000000, 1700000000, 0},
      {1700000090, 1700000000, 90},
      {1700000000, 1700000090, -90},
      // A float holds 24 bits: 2^24 + 1 seconds come out as 2^24.
      {16777217, 0, 16777216},
      {0, 16777217, -16777216},
      // More than a 32-bit count holds: the nearest end of the range.
      {int64_t(1) << 40, 0, INT32_MAX},
      {0, int64_t(1) << 40, INT32_MIN},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TimerTools::GetSecondInterval(c.max, c.min), c.seconds) << c.max << " - " << c.min;
}

TEST(GetNowTimeTest, UnixTimeWhereTheOffsetNeverChanges) {
  for (const char* zone : {"UTC0", xqtest::kBeijing, xqtest::kEastern}) {
    ScopedTimeZone tz(zone);
    int64_t before = time(nullptr);
    int64_t now = TimerTools::GetNowTime();
    int64_t after = time(nullptr);
    EXPECT_GE(now, before) << zone;
    EXPECT_LE(now, after) << zone;
  }
}

TEST(GetNowTimeTest, WallClockCountsSummerTimeAsAnExtraHour) {
  // A zone whose rule puts 2 January to 31 December in summer time, so the epoch falls in
  // winter: now (summer, UTC+1) minus the epoch's local reading (winter, UTC+0).
  int64_t unixNow = time(nullptr);
  struct tm utc {};
  gmtime_r(&unixNow, &utc);
  if (utc.tm_yday == 0 || utc.tm_yday >= 364) GTEST_SKIP() << "too close to the change of year";
  ScopedTimeZone tz("WET0WEST,J2,J365/23");
  EXPECT_NEAR(double(TimerTools::GetNowTime() - unixNow), 3600.0, 1.0);
}

TEST(DateTimeTest, LocalReadingOfAnInstant) {
  ScopedTimeZone tz(xqtest::kBeijing);
  DateTime epoch = DateTime::LocalFromUnix(std::chrono::sys_time<std::chrono::microseconds>{});
  EXPECT_EQ(epoch.ToString(), "1970-01-01 08:00:00");
  EXPECT_EQ(DateTime::MinValue().ToString(), "0001-01-01 00:00:00");
  EXPECT_EQ(DateTime::Make(2024, 2, 29, 23, 5, 9).DateText(), "2024-02-29");
}

class FormattingGMTTest : public testing::Test {
 protected:
  ScopedTimeZone tz_{xqtest::kBeijing};
};

TEST_F(FormattingGMTTest, HttpDatesBecomeLocalTime) {
  const DateTime expected = DateTime::Make(1994, 11, 15, 16, 12, 31);  // 08:12:31 UTC at UTC+8
  for (const char* text : {
           "Tue, 15 Nov 1994 08:12:31 GMT", "Tue, 15 Nov 1994 08:12:31 +0000",
           "Tue, 15 Nov 1994 08:12:31 GMT+0000",  // "GMT" is dropped once an offset is seen
           "Tue, 15 Nov 1994 08:12:31 +00:00", "Tue, 15 Nov 1994 16:12:31 +0800",
           "tue, 15 nov 1994 08:12:31 gmt",
           "Tue, 15 Nov 1994 03:12:31 -0500",  // no "+0": the general conversion
       }) {
    plat::ScopedLogCapture log;
    EXPECT_EQ(TimerTools::FormattingGMT(text).ToString(), expected.ToString()) << text;
    EXPECT_FALSE(log.Contains("时间转换错误")) << text;
  }
}

TEST_F(FormattingGMTTest, SameInstantInAnotherZone) {
  ScopedTimeZone eastern(xqtest::kEastern);
  EXPECT_EQ(TimerTools::FormattingGMT("Tue, 15 Nov 1994 08:12:31 GMT").ToString(),
            "1994-11-15 03:12:31");
}

TEST_F(FormattingGMTTest, MalformedDatesGiveTheSmallestDateAndOneError) {
  for (const char* text : {
           "", "not a date",
           "Mon, 15 Nov 1994 08:12:31 GMT",  // 15 Nov 1994 was a Tuesday
           "Tue, 15 Nov 1994 8:12:31 GMT",   // the exact form wants two-digit hours
           "Tue, 5 Nov 1994 08:12:31 GMT",   // and two-digit days
           "Tue, 31 Nov 1994 08:12:31 GMT",  // no such day
           "Tue, 15 Nov 1994 08:12:31 GMT junk", "Tue, 15 Nov 1994 08:12:31 +0000 GMT",
           "Tue, 15 Nov 1994 25:12:31 +0000",
           "9999-12-31 23:59:59-14:00",  // the zone carries it past the last year
           "0001-01-01 00:00:00+14:00",  // and before the first
       }) {
    plat::ScopedLogCapture log;
    EXPECT_EQ(TimerTools::FormattingGMT(text), DateTime::MinValue()) << text;
    EXPECT_TRUE(log.Contains("时间转换错误...")) << text;
  }
}

TEST_F(FormattingGMTTest, TextWithoutZoneStandsAsLocalTime) {
  EXPECT_EQ(TimerTools::FormattingGMT("1994-11-15 08:12:31").ToString(), "1994-11-15 08:12:31");
}

class IsOneDayTest : public testing::Test {
 protected:
  ScopedTimeZone tz_{xqtest::kBeijing};
};

TEST_F(IsOneDayTest, SameCalendarDay) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"2024-03-05 00:00:01", "2024-03-05 23:59:59", true},
      {"2024-03-05", "2024-03-06", false},
      {"2024/3/5 10:00", "2024-03-05", true},
      {"2023-03-05", "2024-03-05", false},
      {"2024-04-05", "2024-03-05", false},
      {"2024-03-05T23:30:00Z", "2024-03-06", true},  // 07:30 the next morning at UTC+8
      {"2024-03-05T23:30:00.125+08:00", "2024-03-05", true},
      {"Tue, 05 Mar 2024 10:00:00 GMT", "2024-03-05 12:00", true},
      {"5 March 2024 10:00", "2024.03.05", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TimerTools::IsOneDay(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST_F(IsOneDayTest, LogsBothDatesAndDays) {
  plat::ScopedLogCapture log;
  TimerTools::IsOneDay("2024-03-05 00:00:01", "2024-03-06");
  EXPECT_TRUE(log.Contains("2024-03-05 00:00:01..2024-03-06 00:00:00---5..6"));
}

TEST_F(IsOneDayTest, TextThatIsNoDateThrows) {
  for (const char* bad : {"", "tomorrow", "2024-13-01", "2024-02-30", "2024-03-05 24:00", "05/03"})
    EXPECT_THROW(TimerTools::IsOneDay(bad, "2024-03-05"), DateTimeFormatError) << bad;
}

}  // namespace
