#pragma once
#include "platform/math/Color.h"

namespace Engine {

// Scene-wide lighting and atmosphere: the ambient light (a sky colour from above and a
// ground colour from below, blended by the surface's facing), linear distance fog, and
// how far from the camera shadows are drawn. Reset to these defaults for every runtime.
struct RenderSettings {
  // With the default sun these sum to about 1 on a sunlit top face, so bright colours
  // stay bright without clipping and shadows keep their contrast.
  Color ambientSkyColor{0.50f, 0.53f, 0.60f, 1};
  Color ambientGroundColor{0.30f, 0.29f, 0.28f, 1};
  bool fog = false;
  Color fogColor{0.75f, 0.85f, 0.95f, 1};
  float fogStart = 30.0f;
  float fogEnd = 120.0f;
  float shadowDistance = 45.0f;
  int shadowMapSize = 2048;

  static RenderSettings& Current();
};

}  // namespace Engine
