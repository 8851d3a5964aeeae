#include "game/data/Date.h"

namespace Korvo::Blockhaul {

using namespace std::chrono;

Date::Date(DateTime dateTime) {
  const local_days day = floor<days>(dateTime);
  const year_month_day ymd(day);
  const hh_mm_ss<seconds> time(dateTime - day);
  Year = static_cast<int32_t>(ymd.year());
  Month = static_cast<int32_t>(static_cast<unsigned>(ymd.month()));
  Day = static_cast<int32_t>(static_cast<unsigned>(ymd.day()));
  Hour = static_cast<int32_t>(time.hours().count());
  Minute = static_cast<int32_t>(time.minutes().count());
  Second = static_cast<int32_t>(time.seconds().count());
}

Date Date::FromUnixMilliseconds(int64_t milliseconds) {
  return Date(local_time<std::chrono::milliseconds>(std::chrono::milliseconds(milliseconds)));
}

Date::DateTime Date::ToDateTime() const {
  // Out-of-range components roll over the way the calendar arithmetic does (a stored
  // month 13 is January of the next year), so a damaged record never throws here.
  const year_month_day januaryFirst = year(Year) / January / day(1);
  const local_days base = local_days{januaryFirst + months(Month - 1)} + days(Day - 1);
  return base + hours(Hour) + minutes(Minute) + seconds(Second);
}

}  // namespace Korvo::Blockhaul
