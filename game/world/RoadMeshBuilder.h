#pragma once
#include <memory>

#include "game/world/RoadShape.h"
#include "platform/render/Mesh.h"

namespace Engine {
class Spline;
}

namespace Korvo::Blockhaul {

// Builds the road's meshes from a refreshed spline, in the spline object's own
// coordinates, with vertex colours for the paint (one white material draws them all).
class RoadMeshBuilder {
 public:
  RoadMeshBuilder() = delete;

  // The ordinary road between two distances: asphalt, shoulders, edge lines, dashed lane
  // lines and curbs.
  static std::shared_ptr<Engine::Mesh> BuildRoad(const Engine::Spline& spline, const RoadShape& shape, double from,
                                                 double to);
  // The finish stretch: its own surface colour, edge lines, curbs and a checkered band
  // at its start.
  static std::shared_ptr<Engine::Mesh> BuildFinish(const Engine::Spline& spline, const RoadShape& shape, double from,
                                                   double to);
  // Grass on both sides of the whole road, continued before its start and after its end
  // along the end directions (where it also covers the middle).
  static std::shared_ptr<Engine::Mesh> BuildGround(const Engine::Spline& spline, const RoadShape& shape);
};

}  // namespace Korvo::Blockhaul
