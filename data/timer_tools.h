// TimerTools: the game's one clock and one way of writing durations, plus a network-time step.
//
//   Index
//     DateTime            a wall-clock date and time with no zone, to the microsecond
//     DateTimeFormatError what IsOneDay throws for a text that is not a date
//     TimerTools          GetNowTime, GetSecondInterval, TimerIntToString, IsOneDay,
//                         FormattingGMT, GetWebTime
//
//   int64_t start = TimerTools::GetNowTime();                      // store it
//   int left = 600 - TimerTools::GetSecondInterval(TimerTools::GetNowTime(), start);
//   label->text = TimerTools::TimerIntToString(left, false);       // "09:58"
//
// Everything uses the device's clock and local time zone (the TZ environment variable and the
// system zone, as the C library sees them). Timestamps are whole seconds since 1970; see
// GetNowTime for how they are counted. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/scene/singleton.h"
#include "platform/time/coroutine.h"

// A calendar date and a time of day as a wall clock shows them, with no zone attached: local
// time unless a caller says otherwise. Microsecond resolution, years 1 to 9999.
class DateTime {
 public:
  using Duration = std::chrono::microseconds;
  using Wall = std::chrono::local_time<Duration>;

  constexpr DateTime() = default;  // the smallest representable date-time
  constexpr explicit DateTime(Wall wall) : wall_(wall) {}
  static DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  static DateTime MinValue() { return DateTime(); }
  static DateTime Now();  // the device's local date and time
  // The local wall-clock reading of an instant (seconds or microseconds since 1970 UTC).
  static DateTime LocalFromUnix(std::chrono::sys_time<Duration> instant);

  // Parts
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  Wall wall() const { return wall_; }

  // "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-dd"
  std::string ToString() const;
  std::string DateText() const;

  friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

 private:
  static constexpr Wall kMin = Wall(
      std::chrono::local_days(std::chrono::year(1) / std::chrono::January / 1).time_since_epoch());
  Wall wall_ = kMin;
};

// The format error of a text that is not a date (IsOneDay passes it on to its caller).
class DateTimeFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A component singleton (Ins() is the awake one); every operation but GetWebTime is static and
// needs no object.
class TimerTools : public plat::Singleton_<TimerTools> {
 public:
  // Timestamps and durations

  // Whole seconds since 1970, counted on the wall clock: the local date-time now minus the
  // moment 1970-01-01 00:00 UTC shown in local time, truncated toward zero. Where the zone's
  // offset now equals its offset of 1970 this is the Unix time; while summer time is on it is an
  // hour more. Differences of two readings are what the shop's cool-downs use.
  static int64_t GetNowTime();
  // timestapMax − timestapMin as whole seconds: the difference goes through a 32-bit float and is
  // rounded to the nearest integer, halves to even (2.5 → 2, 3.5 → 4, −2.5 → −2).
  static int32_t GetSecondInterval(int64_t timestapMax, int64_t timestapMin);
  // "mm:ss" (minutes not wrapped at 60: 3600 → "60:00", 6000 → "100:00") or, with showHour,
  // "hh:mm:ss" (3725 → "01:02:05"). Fields below 10 get a leading zero; larger ones print in
  // full. Negative durations print as "00:00" / "00:00:00".
  static std::string TimerIntToString(int32_t time, bool showHour);

  // Dates

  // Whether two date texts fall on the same calendar day. Each text is read with the general
  // date conversion (ParseGeneral); a text that is not a date throws DateTimeFormatError.
  static bool IsOneDay(std::string_view DateTime1, std::string_view DateTime2);
  // An HTTP "Date" header (RFC 7231: "Sun, 06 Nov 1994 08:49:37 GMT", or with a numeric offset
  // "+0000" in place of GMT) as local time. Any other text goes through the general conversion.
  // A text that does not convert gives DateTime::MinValue() and the error "时间转换错误...".
  static DateTime FormattingGMT(std::string gmt);
  // The general date conversion: "yyyy-MM-dd", "yyyy/M/d", each optionally followed by
  // " HH:mm[:ss[.fffffff]]" or "THH:mm..." and optionally a zone ("Z", "+08:00", "+0800"), and the
  // HTTP form "ddd, d MMM yyyy HH:mm:ss" with an optional zone ("GMT", "UTC", "+0800"). A text
  // with a zone is converted to local time; one without is taken as it stands.
  static DateTime ParseGeneral(std::string_view text);  // throws DateTimeFormatError

  // Network time

  // A background step: asks the web-time server of the settings (web_time_server) for its date
  // and keeps it in webNowTime(), or keeps the local time when the server is not set, the request
  // fails or the answer has no "Date" header:  StartCoroutine(GetWebTime());
  // Only an https server is asked (any other address is refused with a log line).
  // Stopping the step (or destroying the component) abandons the request.
  plat::Coroutine GetWebTime();
  const DateTime& webNowTime() const { return _webNowTime; }
  // Certificates (PEM) the request trusts instead of the system's store (a test server with a
  // certificate of its own); the host name is checked either way. Empty: the system's store.
  static void SetTrustedCertificates(std::string pem);

  static constexpr double kWebTimeTimeoutSeconds = 10;

 private:
  DateTime _webNowTime;
};
