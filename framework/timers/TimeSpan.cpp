/*
 * Turns a span into text by walking the pattern in runs of equal characters; a run's length sets
 * the zero padding of its number.
 */
#include "framework/timers/TimeSpan.h"

namespace Korvo {

namespace {
void AppendNumber(std::string& out, int64_t value, size_t width) {
  std::string digits = std::to_string(value);
  // The width is a minimum: 5 at width 2 gives "05", 123 stays "123".
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}
}  // namespace

std::string TimeSpan::ToString(std::string_view format) const {
  std::string out;
  for (size_t i = 0; i < format.size();) {
    char c = format[i];
    if (c == '\\') {
      if (i + 1 < format.size()) out += format[i + 1];
      i += 2;
      continue;
    }
    size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    switch (c) {
      case 'd': AppendNumber(out, Days(), run); break;
      case 'h': AppendNumber(out, Hours(), run); break;
      case 'm': AppendNumber(out, Minutes(), run); break;
      case 's': AppendNumber(out, Seconds(), run); break;
      case 'f': {
        // The leading `run` digits of the millisecond part.
        std::string ms;
        // Padding to three digits comes first: 45 ms is "045", so "ff" gives "04", not "45".
        AppendNumber(ms, Milliseconds(), 3);
        out += ms.substr(0, run < 3 ? run : 3);
        break;
      }
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

}  // namespace Korvo
