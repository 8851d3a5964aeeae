/*
 * Works out the road or grass plane under a world position and offers it to physics as the ground.
 * The registered provider projects each queried position onto the path, using the hint physics
 * passes in, and gives no hit when the path is gone or has no samples.
 */
#include "game/world/TrackGround.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"

namespace Korvo::Blockhaul {

std::optional<TrackGround::Surface> TrackGround::SurfaceUnder(const Engine::Spline& spline, const RoadShape& shape,
                                                              const Engine::Vector3& worldPosition, uint32_t* hint) {
  if (spline.Samples().size() < 2) return std::nullopt;
  const Engine::SplineSample s = hint ? spline.Project(worldPosition, *hint) : spline.Project(worldPosition);
  const float lateral = Engine::Vector3::Dot(worldPosition - s.position, s.Right());
  Surface hit;
  hit.normal = s.up;
  // The curb edge itself still counts as road. The point stays on the centre line rather than
  // under the queried position, so point and normal together describe a plane; the drop follows
  // the tilted up vector, not world y.
  hit.point = std::fabs(lateral) <= shape.CurbOuter() ? s.position : s.position - s.up * shape.groundDrop;
  return hit;
}

void TrackGround::Register(Engine::Ref<Engine::Spline> spline, std::shared_ptr<const RoadShape> shape) {
  Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
  if (!runtime || !shape) return;
  // The provider shares ownership of the shape, but looks the spline up again on each call because
  // the path may be destroyed while still registered.
  runtime->System<Engine::PhysicsWorld>().SetGroundProvider(
      [spline, shape](const Engine::Vector3& p, uint32_t& hint) -> std::optional<Engine::GroundHit> {
        const Engine::Spline* s = spline.Get();
        if (!s) return std::nullopt;
        auto surface = SurfaceUnder(*s, *shape, p, &hint);
        if (!surface) return std::nullopt;
        return Engine::GroundHit{surface->point, surface->normal};
      });
}

void TrackGround::Release() {
  if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent())
    if (auto* physics = runtime->FindSystem<Engine::PhysicsWorld>()) physics->ClearGroundProvider();
}

}  // namespace Korvo::Blockhaul
