#pragma once
#include <vector>

#include "framework/pool/PooledItemData.h"

namespace Korvo::Blockhaul {

// The procedural obstacle templates (block walls, block columns and drum stacks, still or
// sliding across the lanes) and the fracture objects their pieces burst into, registered
// under their class names; and the pool entries that hand them out under the obstacle
// kinds' member names and the fracture ids.
class ObstacleModels {
 public:
  static constexpr const char* kCubeFractureID = "CubeFracture";
  static constexpr const char* kCylinderFractureID = "CylinderFracture";
  // Edge of one block piece and radius of one drum piece.
  static constexpr float kBlockSize = 0.72f;
  static constexpr float kDrumRadius = 0.4f;

  // Registers every template not yet registered.
  static void RegisterTemplates();
  // One entry per obstacle kind and one per fracture id, each allowed to grow.
  static std::vector<PooledItemData> PoolEntries(int obstaclesPerType, int fracturesPerKind);
};

}  // namespace Korvo::Blockhaul
