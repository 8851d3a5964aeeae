// Level 2 in the real game scene: the obstacles of its layout stand on the road, the truck
// driven down the middle lane breaks the two walls there and leaves the left one, and a
// fresh attempt puts every wall back whole in the same place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "game/core/GameManager.h"
#include "game/core/Wrapper.h"
#include "game/data/PlayerData.h"
#include "game/world/obstacles/Obstacle.h"
#include "game/world/obstacles/ObstacleItem.h"
#include "game/world/obstacles/ObstacleManager.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelManager.h"
#include "game/screens/HUDMenuState.h"
#include "game/shared/IHUDManager.h"
#include "game/truck/MovementController.h"
#include "game/truck/Vehicle.h"
#include "game/truck/VirtualCameraManager.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/VirtualCamera.h"
#include "game/shared/SplineTransformUtil.h"
#include "game/world/TrackManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/spline/SplineFollower.h"
#include "support/TestWorld.h"
#include "support/game/GameWorld.h"

using namespace Korvo::Blockhaul;

namespace {

// Boots the real game at level 2, checks where its obstacles stand, lets the truck run past the
// last walls and then prepares a second attempt. Placement turns the obstacles' poses back into
// lane, distance and type, so the first layout and the one after the retry can be compared with
// the same expected list. Intact tells whole walls from broken ones. The damage handler and the
// health reading are taken before play starts, so the whole run is counted.
struct Placed {
  float key;
  float distance;
  ObstacleType type;
  // Exact float comparison works because Placement copies key and distance from the layout table
  // and does not measure them from the pose.
  bool operator==(const Placed&) const = default;
  bool operator<(const Placed& o) const { return std::tie(distance, key) < std::tie(o.distance, o.key); }
};

// Where each placed obstacle stands, found back from its pose on the road.
std::vector<Placed> Placement(ObstacleManager& manager, const Engine::Spline& spline, const ObstacleTable& layout) {
  // Each obstacle is tried against every place in the layout and kept when the type agrees and the
  // positions differ by less than 0.001. One that fits no place adds nothing, which is why the
  // test also checks the manager's own count.
  std::vector<Placed> out;
  for (Obstacle* o : manager.Obstacles())
    for (const auto& [key, types] : layout)
      for (const auto& [type, distances] : types)
        for (float d : distances)
          if ((o->GetTransform()->Position() - SplineTransformUtil::GetPositionAndRotation(spline, key, d).position).Magnitude() < 1e-3f &&
              o->Type() == type)
            out.push_back({key, d, type});
  // Sorting makes the result independent of the manager's order. The two walls at 113.72 are
  // ordered by key, -1.55 before 0.
  std::sort(out.begin(), out.end());
  return out;
}

bool Intact(const Obstacle& o) {
  // One broken item is enough to make the obstacle count as broken.
  for (ObstacleItem* item : o.Items())
    if (!item->IsIntact()) return false;
  return true;
}

}  // namespace

TEST(ObstaclesInGame, LevelTwoPlacesItsWallsTheMiddleLaneRunBreaksTwoAndARetryPutsThemBack) {
  ::Testing::TestWorld world;
  auto* wrapper = ::Testing::BootToMenuAtLevel(world, 2);
  ASSERT_NE(wrapper, nullptr);
  ASSERT_NE(dynamic_cast<HUDMenuState*>(wrapper->HUD()->State()), nullptr);

  auto* manager = Engine::FindObjectOfType<ObstacleManager>();
  auto* tracks = Engine::FindObjectOfType<TrackManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(tracks, nullptr);
  LevelLayout layout;
  layout.Build(LevelManager::GetLevelOrRandom(2));
  const std::vector<Placed> expected = {{0.0f, 60.88f, ObstacleType::Cube2x1},
                                        {-1.55f, 113.72f, ObstacleType::Cube2x1},
                                        {0.0f, 113.72f, ObstacleType::Cube2x1}};
  const std::vector<Placed> placed = Placement(*manager, *tracks->Spline(), layout.ObstacleTypes());
  ASSERT_EQ(placed, expected) << "the layout of level 2, as blockhaul-tool layout 2 prints it";
  ASSERT_EQ(manager->Obstacles().size(), 3u);

  auto* vehicle = Engine::FindObjectOfType<Vehicle>();
  ASSERT_NE(vehicle, nullptr);
  const float health = vehicle->Health();
  int hits = 0;
  vehicle->DamageTaken().Add([&](IDamageable*, IDamaging*) { ++hits; });
  ASSERT_TRUE(wrapper->Game()->Play());
  Engine::SplineFollower* follower = vehicle->GetMovementController()->Controller();
  auto* cameras = VirtualCameraManager::Instance();
  ASSERT_NE(cameras, nullptr);
  float strongestShake = 0.0f;
  // Runs for at most 2400 frames. The goal of 118 lies 4.28 past the last walls at 113.72, so both
  // middle walls have been met by then.
  for (int i = 0; i < 60 * 40 && follower->Distance() < 118.0; ++i) {
    world.StepFrames(1);
    // The shake dies down after a burst, so the peak is gathered frame by frame; a reading after
    // the run could find zero.
    if (Engine::VirtualCamera* live = cameras->Current())
      if (Engine::CameraNoise* noise = live->Noise()) strongestShake = std::max(strongestShake, noise->AmplitudeGain());
  }
  ASSERT_GE(follower->Distance(), 118.0) << "the truck got past the last walls";
  EXPECT_FLOAT_EQ(strongestShake, 1.0f) << "the follow view shook as the walls burst";

  int broken = 0, intact = 0;
  const Engine::Vector3 left = SplineTransformUtil::GetPositionAndRotation(*tracks->Spline(), -1.55f, 113.72f).position;
  for (Obstacle* o : manager->Obstacles()) {
    const bool isLeft = (o->GetTransform()->Position() - left).Magnitude() < 1e-3f;
    // One comparison covers both cases: the left wall has to be intact, and every other wall has
    // to be broken.
    EXPECT_EQ(Intact(*o), isLeft) << (isLeft ? "the left-lane wall stands" : "a middle-lane wall is broken");
    (Intact(*o) ? intact : broken)++;
  }
  EXPECT_EQ(broken, 2);
  EXPECT_EQ(intact, 1);
  EXPECT_EQ(hits, 2) << "one hit per wall, though each wall is two blocks";
  // Each wall costs one point and health stops at zero, so 3 would become 1, while 1 would become
  // 0.
  EXPECT_FLOAT_EQ(vehicle->Health(), std::max(0.0f, health - 2.0f));

  // A fresh attempt: the same walls, whole, in the same places.
  wrapper->Game()->Prepare();
  // Ends as soon as three obstacles are listed, and after 600 frames at the latest.
  for (int i = 0; i < 600 && manager->Obstacles().size() < 3; ++i) world.StepFrames(1);
  EXPECT_EQ(Placement(*manager, *tracks->Spline(), layout.ObstacleTypes()), expected);
  // Placement compares only pose and type, so wholeness needs its own check.
  for (Obstacle* o : manager->Obstacles()) EXPECT_TRUE(Intact(*o));
}
