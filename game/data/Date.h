#pragma once
#include <chrono>
#include <cstdint>

#include "game/data/JsonMembers.h"

namespace Korvo::Blockhaul {

// A calendar date and time of day without a time zone, kept inside other records as
// {"Year":..,"Month":..,"Day":..,"Hour":..,"Minute":..,"Second":..}.
class Date {
 public:
  using DateTime = std::chrono::local_seconds;

  int32_t Year = 1;
  int32_t Month = 1;
  int32_t Day = 1;
  int32_t Hour = 0;
  int32_t Minute = 0;
  int32_t Second = 0;

  // 1 January of year 1, 00:00:00.
  Date() = default;
  // Copies the six components; parts of a second are dropped.
  template <class Duration>
  explicit Date(std::chrono::local_time<Duration> dateTime) : Date(std::chrono::floor<std::chrono::seconds>(dateTime)) {}
  explicit Date(DateTime dateTime);
  // The wall-clock moment given as milliseconds since the Unix epoch, read as UTC.
  static Date FromUnixMilliseconds(int64_t milliseconds);

  DateTime ToDateTime() const;
  bool Equals(const Date& other) const { return *this == other; }
  bool operator==(const Date&) const = default;

  static void DescribeMembers(Serialization::MemberTable<Date>& m) {
    m.Member("Year", &Date::Year)
        .Member("Month", &Date::Month)
        .Member("Day", &Date::Day)
        .Member("Hour", &Date::Hour)
        .Member("Minute", &Date::Minute)
        .Member("Second", &Date::Second);
  }
};

}  // namespace Korvo::Blockhaul
