#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace Korvo {

// A length of time held in whole milliseconds (values made from seconds are rounded to
// the nearest millisecond). The parts are those of the absolute length: a negative span
// has the same Hours/Minutes/Seconds as its positive counterpart.
class TimeSpan {
 public:
  constexpr TimeSpan() = default;
  static constexpr TimeSpan FromMilliseconds(int64_t ms) { return TimeSpan(ms); }
  static TimeSpan FromSeconds(double seconds) {
    if (!std::isfinite(seconds)) return TimeSpan();
    return TimeSpan(static_cast<int64_t>(std::llround(seconds * 1000.0)));
  }

  constexpr int64_t TotalMilliseconds() const { return ms_; }
  constexpr double TotalSeconds() const { return static_cast<double>(ms_) / 1000.0; }
  constexpr int64_t Days() const { return Abs() / 86400000; }
  constexpr int Hours() const { return static_cast<int>(Abs() / 3600000 % 24); }
  constexpr int Minutes() const { return static_cast<int>(Abs() / 60000 % 60); }
  constexpr int Seconds() const { return static_cast<int>(Abs() / 1000 % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(Abs() % 1000); }

  // Custom formatting: "hh", "mm", "ss" (two digits), "h", "m", "s" (no padding), "d"
  // (whole days), "fff" (milliseconds); a backslash takes the next character literally
  // and any other character is copied.
  std::string ToString(std::string_view format) const;

  constexpr bool operator==(const TimeSpan&) const = default;

 private:
  constexpr explicit TimeSpan(int64_t ms) : ms_(ms) {}
  constexpr int64_t Abs() const { return ms_ < 0 ? -ms_ : ms_; }
  int64_t ms_ = 0;
};

}  // namespace Korvo
