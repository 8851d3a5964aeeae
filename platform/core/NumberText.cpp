#include "platform/core/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace Engine {

namespace NumberTextPortable {

namespace {
// What std::from_chars takes: an optional '-', then digits, a '.', an exponent, or the
// words inf / infinity / nan. strtod takes more (spaces, '+', hexadecimal), so those
// are turned away first.
bool LooksLikeDecimal(std::string_view text) {
  std::string_view t = text;
  if (!t.empty() && t.front() == '-') t.remove_prefix(1);
  if (t.empty()) return false;
  char c = t.front();
  bool digitStart = (c >= '0' && c <= '9') || c == '.';
  if (!digitStart && c != 'i' && c != 'I' && c != 'n' && c != 'N') return false;
  if (t.size() > 1 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) return false;
  return true;
}

template <class T>
bool Parse(std::string_view text, T& out) {
  if (!LooksLikeDecimal(text) || text.size() > 256) return false;
  std::string copy(text);  // strtod needs the terminating zero
  char* end = nullptr;
  errno = 0;
  T value;
  if constexpr (sizeof(T) == sizeof(float)) value = std::strtof(copy.c_str(), &end);
  else value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  // from_chars reports a value out of range and leaves `out` alone.
  if (errno == ERANGE && (std::isinf(value) || value == 0)) return false;
  out = value;
  return true;
}
}  // namespace

bool ParseFloat(std::string_view text, float& out) { return Parse(text, out); }
bool ParseDouble(std::string_view text, double& out) { return Parse(text, out); }

std::string ShortestFloatText(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buf[48];
  for (int digits = 1; digits <= 9; ++digits) {
    // The correctly rounded text with the fewest digits that still reads back exactly;
    // then the shorter of the plain and the exponent spelling, as std::to_chars picks.
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(buf, nullptr) != value) continue;
    std::string sci = buf;
    // "%e" writes "1.5e+00"; the shortest spelling has no trailing zeros and at least
    // two exponent digits ("1.5e+00" -> "1.5e+00", "1e+20").
    int exponent = std::atoi(sci.c_str() + sci.find('e') + 1);
    std::string mantissa = sci.substr(0, sci.find('e'));
    char expText[16];
    std::snprintf(expText, sizeof expText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    std::string scientific = mantissa + expText;
    // The plain spelling of the same digits.
    std::string plain;
    {
      bool negative = mantissa.front() == '-';
      std::string ds;
      for (char c : mantissa)
        if (c >= '0' && c <= '9') ds += c;
      int pointAfter = exponent + 1;  // digits before the decimal point
      if (pointAfter <= 0) plain = "0." + std::string(static_cast<size_t>(-pointAfter), '0') + ds;
      else if (pointAfter >= static_cast<int>(ds.size())) {
        // A whole number is written with all its digits exact, not padded with zeros.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        plain = whole;
      }
      else plain = ds.substr(0, static_cast<size_t>(pointAfter)) + "." + ds.substr(static_cast<size_t>(pointAfter));
      if (negative) plain = "-" + plain;
    }
    return plain.size() <= scientific.size() ? plain : scientific;
  }
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
  return buf;
}

}  // namespace NumberTextPortable

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
bool ParseFloat(std::string_view text, float& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
bool ParseDouble(std::string_view text, double& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
std::string ShortestFloatText(float value) {
  char buf[48];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : NumberTextPortable::ShortestFloatText(value);
}
#else
bool ParseFloat(std::string_view text, float& out) { return NumberTextPortable::ParseFloat(text, out); }
bool ParseDouble(std::string_view text, double& out) { return NumberTextPortable::ParseDouble(text, out); }
std::string ShortestFloatText(float value) { return NumberTextPortable::ShortestFloatText(value); }
#endif

}  // namespace Engine
