/*
 * Reads the device clock, parses and formats dates, and fetches the time from a web server. Date
 * texts go through a Cursor into Fields, by ParseHttpExact for the strict HTTP form or
 * ParseGeneral for the looser ones, and Build then checks the values and converts a zoned time to
 * local time. A text that does not fit leaves through NotADate as an exception; FormattingGMT
 * catches it, IsOneDay lets it pass. GetWebTime stores the local time first and replaces it with
 * the converted "Date" header once an answer arrives.
 */
#include "data/timer_tools.h"

#include <time.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "data/settings.h"
#include "platform/base/log.h"
#include "platform/services/http.h"

using namespace std::chrono;

namespace {

constexpr const char* kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kDayNamesLong[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kMonthNamesLong[12] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Always throws, so the parsers can dereference their optionals right after an `if (!x)
// NotADate(text)` check.
[[noreturn]] void NotADate(std::string_view text, std::string_view why = {}) {
  std::string message =
      "String '" + std::string(text) + "' was not recognized as a valid DateTime.";
  if (!why.empty()) message += std::string(" (") + std::string(why) + ")";
  throw DateTimeFormatError(message);
}

// Reads a text left to right; every Read* leaves the position alone when it fails.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : s_(text) {}

  bool AtEnd() const { return i_ == s_.size(); }
  char Peek() const { return AtEnd() ? '\0' : s_[i_]; }
  bool Literal(char c) {
    if (Peek() != c) return false;
    ++i_;
    return true;
  }
  bool LiteralNoCase(std::string_view word) {
    if (s_.size() - i_ < word.size() || !EqualsNoCase(s_.substr(i_, word.size()), word))
      return false;
    i_ += word.size();
    return true;
  }
  int Spaces() {
    int n = 0;
    while (!AtEnd() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_, ++n;
    return n;
  }
  // Between minDigits and maxDigits decimal digits, as many as there are.
  std::optional<int> Digits(int minDigits, int maxDigits) {
    // j runs ahead of i_, which moves only once minDigits is met. A maxDigits above 9 could
    // overflow the int; the callers ask for at most 4.
    size_t j = i_;
    int value = 0;
    while (j < s_.size() && static_cast<int>(j - i_) < maxDigits &&
           std::isdigit(static_cast<unsigned char>(s_[j])))
      value = value * 10 + (s_[j++] - '0');
    if (static_cast<int>(j - i_) < minDigits) return std::nullopt;
    i_ = j;
    return value;
  }
  // Index of the name matched (long names tried first), or nullopt.
  std::optional<int> Name(const char* const* shortNames, const char* const* longNames, int count,
                          bool allowLong) {
    // Long names go first because "Sun" also matches the front of "Sunday" and would leave "day"
    // unread.
    if (allowLong)
      for (int k = 0; k < count; ++k)
        if (LiteralNoCase(longNames[k])) return k;
    for (int k = 0; k < count; ++k)
      if (LiteralNoCase(shortNames[k])) return k;
    return std::nullopt;
  }
  // Fraction digits after a '.', as microseconds (beyond six digits ignored).
  microseconds Fraction() {
    int64_t micros = 0;
    int digits = 0;
    while (std::isdigit(static_cast<unsigned char>(Peek()))) {
      // Digits past the sixth are consumed but not counted, so the cursor still reaches the zone.
      // A short fraction is padded afterwards: "5" gives 5, then five zeros, 500000 microseconds.
      if (digits < 6) micros = micros * 10 + (s_[i_] - '0'), ++digits;
      ++i_;
    }
    while (digits++ < 6) micros *= 10;
    return microseconds(micros);
  }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

// The defaults stand for whatever a text omits, so a date alone means midnight. An empty
// zoneOffset differs from a zero one: empty keeps the wall time as written, zero converts it from
// UTC.
struct Fields {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  microseconds fraction{0};
  std::optional<int> weekday;         // as written, 0 = Sunday
  std::optional<minutes> zoneOffset;  // east of UTC; set when the text names a zone
};

// "+hh:mm", "+hhmm", "+h"... : sign, one or two digits of hours, an optional ':' and two digits
// of minutes (the form "+0000" of the HTTP world).
std::optional<minutes> ReadOffset(Cursor& c, bool minutesRequired) {
  // Once the sign is taken a failure does not put it back, so callers must give up the text on
  // nullopt. "-0330" reads as sign -1, 3 hours and 30 minutes, giving -210 minutes.
  int sign;
  if (c.Literal('+'))
    sign = 1;
  else if (c.Literal('-'))
    sign = -1;
  else
    return std::nullopt;
  auto h = c.Digits(1, 2);
  if (!h || *h > 14) return std::nullopt;
  int m = 0;
  bool colon = c.Literal(':');
  if (auto mm = c.Digits(2, 2))
    m = *mm;
  else if (colon || minutesRequired)
    return std::nullopt;
  if (m >= 60) return std::nullopt;
  return minutes(sign * (*h * 60 + m));
}

// The instant the fields name (their zone, UTC when none) and the wall time they show.
DateTime Build(const Fields& f, std::string_view text) {
  year_month_day ymd{year(f.year), month(static_cast<unsigned>(f.month)),
                     day(static_cast<unsigned>(f.day))};
  if (f.year < 1 || f.year > 9999 || !ymd.ok()) NotADate(text, "no such day");
  if (f.hour > 23 || f.minute > 59 || f.second > 59) NotADate(text, "no such time");
  // c_encoding counts from Sunday as 0, the same order as kDayNames. "Mon, 06 Nov 1994" is refused
  // because that day was a Sunday.
  if (f.weekday && weekday(sys_days(ymd)).c_encoding() != static_cast<unsigned>(*f.weekday))
    NotADate(text, "the day of the week does not match the date");
  local_time<microseconds> wall =
      local_days(ymd) + hours(f.hour) + minutes(f.minute) + seconds(f.second) + f.fraction;
  if (!f.zoneOffset) return DateTime(wall);
  // East of UTC is ahead of it, so the offset is subtracted: 08:49 at +08:00 is the instant 00:49
  // UTC, which LocalFromUnix then shows in the device's zone.
  sys_time<microseconds> instant{wall.time_since_epoch() - *f.zoneOffset};
  // The zone can carry a date at either end of the calendar past it ("9999-12-31 23:59:59-14:00").
  DateTime local = DateTime::LocalFromUnix(instant);
  if (local.Year() < 1 || local.Year() > 9999) NotADate(text, "outside the years 1 to 9999");
  return local;
}

// Exactly "ddd, dd MMM yyyy HH':'mm':'ss " followed by the zone: 'GMT' or zzz.
enum class HttpZone { Gmt, Offset };

// Field widths and single blanks are fixed, though names match in any case. "Sun, 06 Nov 1994
// 08:49:37 GMT" gives weekday 0, day 6, month index 10 (stored as 11) and zone offset 0.
DateTime ParseHttpExact(std::string_view text, HttpZone zone) {
  Cursor c(text);
  Fields f;
  auto dayName = c.Name(kDayNames, kDayNamesLong, 7, false);
  if (!dayName || !c.Literal(',') || !c.Literal(' ')) NotADate(text);
  f.weekday = *dayName;
  auto d = c.Digits(2, 2);
  if (!d || !c.Literal(' ')) NotADate(text);
  auto mon = c.Name(kMonthNames, kMonthNamesLong, 12, false);
  if (!mon || !c.Literal(' ')) NotADate(text);
  auto y = c.Digits(4, 4);
  if (!y || !c.Literal(' ')) NotADate(text);
  auto hh = c.Digits(2, 2);
  if (!hh || !c.Literal(':')) NotADate(text);
  auto mm = c.Digits(2, 2);
  if (!mm || !c.Literal(':')) NotADate(text);
  auto ss = c.Digits(2, 2);
  if (!ss || !c.Literal(' ')) NotADate(text);
  if (zone == HttpZone::Gmt) {
    if (!c.LiteralNoCase("GMT")) NotADate(text);
    f.zoneOffset = minutes(0);
  } else {
    f.zoneOffset = ReadOffset(c, false);
    if (!f.zoneOffset) NotADate(text);
  }
  if (!c.AtEnd()) NotADate(text);
  f.year = *y, f.month = *mon + 1, f.day = *d, f.hour = *hh, f.minute = *mm, f.second = *ss;
  return Build(f, text);
}

// H:mm[:ss[.fff]] into f.
bool ReadTime(Cursor& c, Fields& f) {
  // Only the digit counts are checked here, so "25:00" is read and then refused by Build.
  auto hh = c.Digits(1, 2);
  if (!hh || !c.Literal(':')) return false;
  auto mm = c.Digits(2, 2);
  if (!mm) return false;
  f.hour = *hh, f.minute = *mm;
  if (c.Literal(':')) {
    auto ss = c.Digits(2, 2);
    if (!ss) return false;
    f.second = *ss;
    if (c.Literal('.')) f.fraction = c.Fraction();
  }
  return true;
}

// An optional zone after the time: "Z", "GMT", "UTC" or an offset, with or without a space.
bool ReadZone(Cursor& c, Fields& f) {
  c.Spaces();
  if (c.AtEnd()) return true;
  if (c.LiteralNoCase("GMT") || c.LiteralNoCase("UTC") || c.LiteralNoCase("Z")) {
    f.zoneOffset = minutes(0);
    // A signed offset after the zone name replaces the zero, so "GMT+0800" means 480 minutes; a
    // malformed one empties zoneOffset and fails the read below.
    if (c.Peek() == '+' || c.Peek() == '-') f.zoneOffset = ReadOffset(c, false);
  } else {
    f.zoneOffset = ReadOffset(c, false);
  }
  if (!f.zoneOffset) return false;
  c.Spaces();
  return c.AtEnd();
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

// DateTime

DateTime DateTime::Make(int y, int mo, int d, int h, int mi, int s) {
  // The parts are not checked. With a valid year and month, excess days or hours roll over: 30
  // February 2027 becomes 2 March 2027.
  return DateTime(
      local_days(year(y) / month(static_cast<unsigned>(mo)) / day(static_cast<unsigned>(d))) +
      hours(h) + minutes(mi) + seconds(s));
}

DateTime DateTime::Now() {
  return LocalFromUnix(time_point_cast<microseconds>(system_clock::now()));
}

DateTime DateTime::LocalFromUnix(sys_time<microseconds> instant) {
  // Floor, not truncation, keeps the sub-second remainder at zero or above for instants before
  // 1970: -0.5 s splits into -1 s and +0.5 s, and the remainder is added back at the end.
  sys_seconds whole = floor<seconds>(instant);
  time_t t = static_cast<time_t>(whole.time_since_epoch().count());
  struct tm local {};
  if (!localtime_r(&t, &local)) return DateTime();
  local_days date{year(local.tm_year + 1900) / month(static_cast<unsigned>(local.tm_mon + 1)) /
                  day(static_cast<unsigned>(local.tm_mday))};
  // tm_sec may be 60 for a leap second; it is held at 59 so that the time does not spill into the
  // next minute.
  return DateTime(date + hours(local.tm_hour) + minutes(local.tm_min) +
                  seconds(std::min(local.tm_sec, 59)) + (instant - whole));
}

// This and the other parts use floor because times before 1970 are negative counts: one hour
// before 1970 floors to 31 December 1969, leaving 23 hours, where truncation would give 1 January
// 1970.
int DateTime::Year() const {
  return int(year_month_day(floor<days>(wall_)).year());
}
int DateTime::Month() const {
  return static_cast<int>(unsigned(year_month_day(floor<days>(wall_)).month()));
}
int DateTime::Day() const {
  return static_cast<int>(unsigned(year_month_day(floor<days>(wall_)).day()));
}
int DateTime::Hour() const {
  return static_cast<int>(duration_cast<hours>(wall_ - floor<days>(wall_)).count());
}
int DateTime::Minute() const {
  return static_cast<int>(duration_cast<minutes>(wall_ - floor<hours>(wall_)).count());
}
int DateTime::Second() const {
  return static_cast<int>(duration_cast<seconds>(wall_ - floor<minutes>(wall_)).count());
}

std::string DateTime::ToString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                Minute(), Second());
  return buf;
}

std::string DateTime::DateText() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", Year(), Month(), Day());
  return buf;
}

// TimerTools

int64_t TimerTools::GetNowTime() {
  // Both readings pass through LocalFromUnix, so equal offsets cancel: with +08:00 then and now,
  // 1000 seconds after the epoch is 08:16:40 minus 08:00:00, again 1000.
  DateTime now = DateTime::Now();
  DateTime epoch = DateTime::LocalFromUnix(sys_time<microseconds>{});
  return duration_cast<seconds>(now.wall() - epoch.wall()).count();
}

int32_t TimerTools::GetSecondInterval(int64_t timestapMax, int64_t timestapMin) {
  // Subtracted unsigned because a signed overflow would be undefined; extreme inputs wrap instead.
  // The float below holds 24 significant bits, so a difference of 16777217 becomes 16777216.
  auto difference =
      static_cast<int64_t>(static_cast<uint64_t>(timestapMax) - static_cast<uint64_t>(timestapMin));
  // The default rounding mode rounds halves to the even neighbour.
  float rounded = std::nearbyint(static_cast<float>(difference));
  // Casting a float outside the int32_t range is undefined, so such values are clamped first. The
  // lower test is strict because -2147483648 itself fits.
  if (rounded >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (rounded < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(rounded);
}

std::string TimerTools::TimerIntToString(int32_t time, bool showHour) {
  if (time < 0) time = 0;
  // The zero is decided from the undivided time: minutes are below 10 while it is below 600, hours
  // while it is below 36000. 3725 splits into 3725 / 3600 = 1, 125 / 60 = 2 and 5.
  auto field = [](int32_t value, bool leadingZero) {
    std::string text = std::to_string(value);
    if (leadingZero) text.insert(text.begin(), '0');
    return text;
  };
  std::string seconds = field(time % 60, time % 60 < 10);
  if (showHour)
    return field(time / 3600, time < 36000) + ":" + field(time % 3600 / 60, time % 3600 < 600) +
           ":" + seconds;
  return field(time / 60, time < 600) + ":" + seconds;
}

// Texts naming a zone are moved to local time before the comparison: on a device at +08:00,
// "2027-01-04 23:30Z" counts as 5 January.
bool TimerTools::IsOneDay(std::string_view DateTime1, std::string_view DateTime2) {
  DateTime first = ParseGeneral(DateTime1);
  DateTime second = ParseGeneral(DateTime2);
  plat::Log(first.ToString() + ".." + second.ToString() + "---" + std::to_string(first.Day()) +
            ".." + std::to_string(second.Day()));
  return first.Year() == second.Year() && first.Month() == second.Month() &&
         first.Day() == second.Day();
}

DateTime TimerTools::FormattingGMT(std::string gmt) {
  DateTime result = DateTime::MinValue();
  std::optional<HttpZone> pattern;
  // An offset beginning "+0" selects the exact form with a numeric zone. "GMT" is stripped first,
  // so "08:49:37 GMT+0000" becomes "08:49:37 +0000", which that form expects.
  if (gmt.find("+0") != std::string::npos) {
    for (size_t at; (at = gmt.find("GMT")) != std::string::npos;) gmt.erase(at, 3);
    pattern = HttpZone::Offset;
  }
  if (Upper(gmt).find("GMT") != std::string::npos) pattern = HttpZone::Gmt;
  try {
    // Both parsers signal failure by the same exception, which ends here: it is logged and
    // MinValue is returned.
    return pattern ? ParseHttpExact(gmt, *pattern) : ParseGeneral(gmt);
  } catch (const DateTimeFormatError& e) {
    plat::LogWarning(e.what());
    plat::LogError("时间转换错误...");
  }
  return result;
}

DateTime TimerTools::ParseGeneral(std::string_view text) {
  std::string_view t = Trim(text);
  Cursor c(t);
  Fields f;

  if (std::isalpha(static_cast<unsigned char>(c.Peek()))) {
    // The HTTP form: "[ddd,] d MMM yyyy H:mm[:ss] [zone]"
    auto dayName = c.Name(kDayNames, kDayNamesLong, 7, true);
    if (!dayName) NotADate(text);
    f.weekday = *dayName;
    c.Literal(',');
    c.Spaces();
  }
  // The fifth character tells the two layouts apart: '-' in "2027-01-04", 'v' in "6 Nov 1994". The
  // size test comes first so that t[4] exists.
  bool numericDate = !f.weekday && t.size() > 4 && (t[4] == '-' || t[4] == '/' || t[4] == '.') &&
                     std::isdigit(static_cast<unsigned char>(t[0]));
  if (!numericDate) {
    auto d = c.Digits(1, 2);
    if (!d || c.Spaces() == 0) NotADate(text);
    auto mon = c.Name(kMonthNames, kMonthNamesLong, 12, true);
    if (!mon || c.Spaces() == 0) NotADate(text);
    auto y = c.Digits(4, 4);
    if (!y) NotADate(text);
    f.year = *y, f.month = *mon + 1, f.day = *d;
    if (c.Spaces() > 0 && !c.AtEnd() && !ReadTime(c, f)) NotADate(text);
  } else {
    // "yyyy-M-d", "yyyy/M/d" or "yyyy.M.d", then an optional time
    auto y = c.Digits(4, 4);
    // The separator is remembered so that the second one must be the same: "2027-1/4" is refused.
    char sep = c.Peek();
    if (!y || !(c.Literal('-') || c.Literal('/') || c.Literal('.'))) NotADate(text);
    auto mon = c.Digits(1, 2);
    if (!mon || !c.Literal(sep)) NotADate(text);
    auto d = c.Digits(1, 2);
    if (!d) NotADate(text);
    f.year = *y, f.month = *mon, f.day = *d;
    // A 'T' or a blank commits the text to a time. A zone may directly follow the date instead:
    // "2027-01-04Z" skips ReadTime and becomes midnight UTC.
    bool timeFollows = c.Literal('T') || (c.Spaces() > 0 && !c.AtEnd());
    if (timeFollows && !ReadTime(c, f)) NotADate(text);
  }
  if (!ReadZone(c, f)) NotADate(text);
  return Build(f, text);
}

namespace {

// Aborts the web request when the step is stopped before it completes.
struct RequestGuard {
  plat::HttpRequest& request;
  ~RequestGuard() {
    if (!request.IsDone()) request.Abort();
  }
};

}  // namespace

namespace {
std::string& WebTimeTrustedPem() {
  static std::string pem;
  return pem;
}
}  // namespace

// GetWebTime reads this value while building its request, so it must be set before that.
void TimerTools::SetTrustedCertificates(std::string pem) {
  WebTimeTrustedPem() = std::move(pem);
}

plat::Coroutine TimerTools::GetWebTime() {
  std::string server = Settings::Instance().GetString(settings_key::kWebTimeServer);
  // Stored before any check, so each early co_return below leaves the local time in place.
  _webNowTime = DateTime::Now();
  if (server.empty()) {
    plat::Log("网络时间：未设置时间服务器（web_time_server），使用本机时间");
    co_return;
  }
  // The date decides cool-downs a player waits for, so it comes over https or not at all.
  if (server.rfind("https://", 0) != 0 || server.size() <= 8) {
    plat::LogError("网络时间：web_time_server 不是 https 地址，不发送请求，使用本机时间");
    co_return;
  }
  if (server.back() != '/') server += '/';
  plat::Log("网络时间：请求 " + server);

  plat::HttpOptions options;
  options.timeoutSeconds = kWebTimeTimeoutSeconds;
  options.headersOnly = true;  // the "Date" header is all we read; a page of any size is fine
  options.trustedCertificates = WebTimeTrustedPem();
  plat::HttpRequest request = plat::HttpClient::Shared().Get(server, std::move(options));
  // Declared after request, so it is destroyed first and its reference is still valid. If the
  // coroutine is destroyed while suspended at co_await, this destructor aborts the request; after
  // normal completion IsDone makes it do nothing.
  RequestGuard guard{request};
  co_await request;

  const plat::HttpResponse& response = request.Response();
  if (!response.ok()) co_return;  // silent: the local time stays
  if (std::optional<std::string> date = response.Header("DATE")) {
    _webNowTime = FormattingGMT(*date);
    plat::Log(*date + " ，转换后的时间：" + _webNowTime.ToString());
    DateTime epoch = DateTime::LocalFromUnix(sys_time<microseconds>{});
    plat::Log("时间戳：" +
              std::to_string(duration_cast<seconds>(_webNowTime.wall() - epoch.wall()).count()));
  } else {
    plat::Log("DATE is null");
  }
}
