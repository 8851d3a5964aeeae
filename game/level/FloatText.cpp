/*
 * Writes a float in the fewest decimal digits that read back as the same float.
 */
#include "game/level/FloatText.h"

#include <charconv>
#include <cstdlib>

namespace Korvo::Blockhaul {

std::string ShortestText(float value) {
  if (value == 0.0f) return "0";  // also for −0, which is the same lane
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

// Goes through the text, so 0.1f gives 0.1 and not 0.10000000149011612.
double ShortestDouble(float value) {
  std::string text = ShortestText(value);
  double out = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}

}  // namespace Korvo::Blockhaul
