// Every obstacle kind on level 2's road, and a block wall a moment after the truck broke
// it, drawn through the real renderer and written as PNG files for people to look at.
#include <cstdlib>
#include <filesystem>

#include "framework/timers/CoroutineManager.h"
#include "game/world/obstacles/FractureItem.h"
#include "game/world/obstacles/Obstacle.h"
#include "game/world/obstacles/ObstacleItem.h"
#include "game/world/obstacles/ObstacleManager.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelManager.h"
#include "game/truck/Damage.h"
#include "game/world/EnvironmentManager.h"
#include "game/shared/SplineTransformUtil.h"
#include "game/world/Track.h"
#include "game/world/TrackManager.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GLRenderFixture.h"

using namespace Engine;
using namespace Korvo::Blockhaul;

namespace {

// Lays level 2's road and scenery, fills it from a hand-made obstacle table and draws two 540 by
// 960 pictures from one fixed camera: the obstacles whole, then 0.2 seconds after some of them
// were hit. LayLevel has to run first, since it fills the tracks and manager pointers that the
// camera placement and the test body use. Both pictures go to PNG files, and a few pixel checks
// tell whether the front wall was drawn, whether it has left its place and whether its fragments
// show.
class RoutineHost : public Korvo::BaseBehaviour {};

class ObstaclePicture : public RenderTesting::GLRenderTest {
 protected:
  void LayLevel() {
    Korvo::CoroutineManager::Initialize(GameObject::Create("Host")->AddComponent<RoutineHost>());
    LevelData level = LevelManager::GetLevelOrRandom(2);
    tracks = TrackManager::CreateDefault();
    bool ready = false;
    // The road is finished over several frames and reports through the callback, which sets the
    // captured flag.
    tracks->Create(2, LevelLayout::GetRoadDatas(level.Length, level.RoadTypes, level.Seed()),
                   [&](Korvo::Blockhaul::Track*) { ready = true; }, level.Seed());
    // Stops after 200 frames, so a road that never reports fails the assertion below and does not
    // hang the test.
    for (int i = 0; i < 200 && !ready; ++i) World().StepFrames(1);
    ASSERT_TRUE(ready);
    EnvironmentManager::CreateDefault()->Initialize(tracks->GetTrack(), 2);
    World().Runtime().BeginConstruction();
    manager = ObstacleManager::CreateDefault();
    World().Runtime().EndConstruction();
    World().StepFrames(1);
    auto& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogColor = Color::FromBytes(214, 234, 250);
    // From the camera used below, the obstacles stand at most about 34 units away, nearer than the
    // 45 where fog begins, so it does not wash out the sampled colours.
    rs.fogStart = 45;
    rs.fogEnd = 130;
    auto* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
  }
  // The eye sits back units behind the centre-line point at distance and height above it; the
  // target lies ahead units beyond. With 10, 6, 4 and 12 on a straight stretch, the eye is over 4
  // and looks at 22.
  Camera* LookAlong(float distance, float back, float height, float ahead) {
    PositionAndRotation at = SplineTransformUtil::GetPositionAndRotation(*tracks->Spline(), 0, distance);
    Vector3 forward = at.rotation * Vector3::Forward();
    Camera* cam = MakeCamera(at.position - forward * back + Vector3::Up() * height, at.position + forward * ahead, 55);
    cam->SetSkyGradient(Color::FromBytes(92, 162, 236), Color::FromBytes(214, 234, 250));
    return cam;
  }
  static void Save(const Image& img, const char* name) {
    const char* dir = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    std::string path = (std::filesystem::path(dir && *dir ? dir : "/tmp") / name).string();
    std::string error;
    EXPECT_TRUE(ImageFile::SavePng(img, path, error)) << error;
    std::printf("obstacle picture: %s\n", path.c_str());
  }
  // The size must equal the one given to Draw, or the point would name a different pixel.
  Vector3 Screen(Camera* cam, Vector3 world) { return cam->WorldToScreenPoint(world, {540, 960}); }

  TrackManager* tracks = nullptr;
  ObstacleManager* manager = nullptr;
};

TEST_F(ObstaclePicture, EveryKindOnTheRoadAndAWallMidBurst) {
  LayLevel();
  constexpr float L = -1.55f, C = 0.0f, R = 1.55f;
  ObstacleTable table;
  // Indexing alone creates the lane, so all three keys exist even where nothing is added.
  for (float key : {L, C, R}) table[key];
  table[L][ObstacleType::Cube2x1] = {22};
  table[C][ObstacleType::Cube1x2] = {22};
  table[R][ObstacleType::CylinderAnim] = {22};
  table[L][ObstacleType::Cube2x1LRAnim] = {30};
  table[R][ObstacleType::Cube2x1RLAnim] = {34};
  table[C][ObstacleType::Cube1x2LMRAnim] = {38};
  // Nearest to the camera; the pixel checks follow this wall.
  table[C][ObstacleType::Cube2x1] = {16};
  manager->Initialize(table, tracks->GetTrack(), 2);
  World().Step(0.3f);

  Camera* cam = LookAlong(10, 6, 4.0f, 12);
  Image still = Draw(540, 960);
  Save(still, "blockhaul-obstacles.png");
  // The wall in front stands out orange-red against the grey road.
  Obstacle* front = nullptr;
  // The left lane holds a Cube2x1 too, at 22, so the type alone would not single out the front
  // wall; its position on the road does.
  for (Obstacle* o : manager->Obstacles())
    if (o->Type() == ObstacleType::Cube2x1 && manager->Contains(C, 16) &&
        (o->GetTransform()->Position() - SplineTransformUtil::GetPositionAndRotation(*tracks->Spline(), C, 16).position).Magnitude() < 0.01f)
      front = o;
  ASSERT_NE(front, nullptr);
  // Worked out while the block is whole and used again after the burst. The camera does not move
  // in between, so both samples read the same pixel.
  Vector3 p = Screen(cam, front->Items()[0]->GetTransform()->Position());
  auto block = At(still, p.x, p.y);
  EXPECT_GT(block.r, block.b + 80) << "an orange-red block";

  // The truck's hit: both blocks burst; a few frames later the fragments are in the air.
  VehicleDamaging hit;
  for (ObstacleItem* piece : front->Items()) piece->TakeDamage(hit);
  // And the drums on the right, so both kinds of fragment show.
  for (Obstacle* o : manager->Obstacles())
    if (o->Type() == ObstacleType::CylinderAnim)
      for (ObstacleItem* piece : o->Items()) piece->TakeDamage(hit);
  World().Step(0.2f);
  Image burst = Draw(540, 960);
  Save(burst, "blockhaul-obstacle-burst.png");
  auto where = At(burst, p.x, p.y);
  EXPECT_LT(where.r, where.b + 80) << "the wall is gone from its place";
  int orange = 0;
  // Every fourth pixel of rows 200 to 896 gives 175 by 135, or 23625 samples, of which more than
  // 40 must be orange.
  for (int y = 200; y < 900; y += 4)
    for (int x = 0; x < 540; x += 4) {
      auto c = At(burst, x, y);
      if (c.r > c.b + 100 && c.r > c.g + 30) ++orange;
    }
  EXPECT_GT(orange, 40) << "fragments on screen";
}

}  // namespace
