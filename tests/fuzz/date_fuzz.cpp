// The date readers of the web-time step: the HTTP "Date" form and the general conversion. Any
// text converts or is refused with the reader's own error, never another exception; a date
// that converts lies in years 1 to 9999, and written out and read again it is the same
// date-time (to the second). Runs in UTC, so a run does not depend on the machine's zone.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "data/timer_tools.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  xq_fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(xq_fuzz::Text(data, size));
  const DateTime header = TimerTools::FormattingGMT(text);
  XQ_FUZZ_CHECK(header == DateTime::MinValue() || (header.Year() >= 1 && header.Year() <= 9999),
                header.ToString());

  DateTime date;
  try {
    date = TimerTools::ParseGeneral(text);
  } catch (const DateTimeFormatError&) {
    return 0;
  }
  XQ_FUZZ_CHECK(date.Year() >= 1 && date.Year() <= 9999, date.ToString());
  const std::string written = date.ToString();
  const DateTime whole(std::chrono::floor<std::chrono::seconds>(date.wall()));
  DateTime again;
  try {
    again = TimerTools::ParseGeneral(written);
  } catch (const DateTimeFormatError&) {
    xq_fuzz::Fail("a written date does not read back:", written);
  }
  XQ_FUZZ_CHECK(again == whole, written + " read back as " + again.ToString());
  XQ_FUZZ_CHECK(TimerTools::IsOneDay(text, written), written);
  return 0;
}
