#pragma once
#include "game/shared/RoadType.h"

namespace Korvo::Blockhaul {

// How the road bends in sections of one type: the spacing of control points and the
// largest pitch and yaw, in degrees, a control point may turn the heading by.
struct GeneratorData {
  RoadType type = RoadType::Default;
  float cPStepSize = 10.0f;
  float curvationX = 0.0f;
  float curvationY = 0.0f;
};

}  // namespace Korvo::Blockhaul
