#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "game/world/RoadShape.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/spline/Spline.h"

namespace Korvo::Blockhaul {

// The surface physics bodies rest on along the road: the road plane across the asphalt
// and curbs, and the grass a little lower beside it, both tilted with the road's up
// vector at the nearest point of the centre line.
//
// (This header stays free of physics headers so that code drawing the road can include it.)
class TrackGround {
 public:
  TrackGround() = delete;

  struct Surface {
    Engine::Vector3 point;
    Engine::Vector3 normal{0, 1, 0};
  };

  // Nothing while the path has no samples. `hint`, when given, is what the previous
  // call for a nearby position left in it (Engine::Spline::kNoHint for none): a body
  // asking every step then costs a short look along the path instead of a search.
  static std::optional<Surface> SurfaceUnder(const Engine::Spline& spline, const RoadShape& shape,
                                             const Engine::Vector3& worldPosition, uint32_t* hint = nullptr);

  // Makes this road the ground of the current runtime's physics, replacing any other.
  static void Register(Engine::Ref<Engine::Spline> spline, std::shared_ptr<const RoadShape> shape);
  // Takes the road's ground away from physics again.
  static void Release();
};

}  // namespace Korvo::Blockhaul
