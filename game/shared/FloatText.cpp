#include "game/shared/FloatText.h"

#include <charconv>
#include <cstdlib>

#include "platform/core/NumberText.h"

namespace Korvo::Blockhaul {

std::string ShortestText(float value) {
  if (value == 0.0f) return "0";  // also for −0, which is the same lane
  return Engine::ShortestFloatText(value);
}

double ShortestDouble(float value) {
  std::string text = ShortestText(value);
  double out = 0.0;
  Engine::ParseDouble(text, out);
  return out;
}

}  // namespace Korvo::Blockhaul
