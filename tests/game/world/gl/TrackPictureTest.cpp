// Level 2's road with its scenery and finish gate, drawn through the real renderer and
// written as PNG files for people to look at: one from behind the truck's start, one at
// the finish gate.
#include <cstdlib>
#include <filesystem>

#include "game/level/LevelLayout.h"
#include "game/level/LevelManager.h"
#include "game/world/EnvironmentManager.h"
#include "game/world/FinishBlock.h"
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

// Draws level 2's road twice in the same world, first from near the start and then from just
// before the finish gate, and compares single pixels with the colours expected there. LayLevel
// must run first, since it fills the pointers and sets up the fog and sun that both pictures
// share. Apart from the sky, each sample begins as a place on the road or on the gate, becomes a
// world point and is then projected through the current camera, so it follows the road's shape.
class TrackPicture : public RenderTesting::GLRenderTest {
 protected:
  void LayLevel(int32_t id) {
    LevelData level = LevelManager::GetLevelOrRandom(id);
    manager = TrackManager::CreateDefault();
    bool ready = false;
    // Completion arrives through the callback, some frames later, so the loop below has to step
    // the world until the flag is set.
    manager->Create(id, LevelLayout::GetRoadDatas(level.Length, level.RoadTypes, level.Seed()),
                    [&](Korvo::Blockhaul::Track*) { ready = true; }, level.Seed());
    // The limit of 200 frames turns a road that never finishes into a failed assertion.
    for (int i = 0; i < 200 && !ready; ++i) World().StepFrames(1);
    ASSERT_TRUE(ready);
    environment = EnvironmentManager::CreateDefault();
    environment->Initialize(manager->GetTrack(), id);

    auto& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogColor = Color::FromBytes(214, 234, 250);
    rs.fogStart = 45;
    rs.fogEnd = 130;
    auto* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
  }
  // A camera behind and above a place on the road, looking along it.
  Camera* LookAlong(float distance, float back, float height, float ahead) {
    PositionAndRotation at = SplineTransformUtil::GetPositionAndRotation(*manager->Spline(), 0, distance);
    Vector3 forward = at.rotation * Vector3::Forward();
    // With 10, 9, 6.5 and 10 on a straight stretch, the eye is over distance 1 and looks at 20.
    Camera* cam = MakeCamera(at.position - forward * back + Vector3::Up() * height, at.position + forward * ahead, 55);
    cam->SetSkyGradient(Color::FromBytes(92, 162, 236), Color::FromBytes(214, 234, 250));
    return cam;
  }
  static std::string Save(const Image& img, const char* name) {
    const char* dir = std::getenv("TMPDIR");
    // TMPDIR is used only when it is set and not empty.
    std::string path = (std::filesystem::path(dir && *dir ? dir : "/tmp") / name).string();
    std::string error;
    EXPECT_TRUE(ImageFile::SavePng(img, path, error)) << error;
    std::printf("road picture: %s\n", path.c_str());
    return path;
  }

  TrackManager* manager = nullptr;
  EnvironmentManager* environment = nullptr;
};

TEST_F(TrackPicture, LevelTwoFromTheStartAndAtTheFinish) {
  LayLevel(2);
  Camera* cam = LookAlong(10, 9, 6.5f, 10);
  Image start = Draw(540, 960);
  Save(start, "blockhaul-track-start.png");

  // Sky at the top; asphalt (grey) on the centre line ahead; grass (green) well beside it.
  auto sky = At(start, 270, 950);
  // Picture rows count upwards from the bottom, so y 950 of 960 is close to the top edge.
  EXPECT_GT(sky.b, sky.r);
  Spline& spline = *manager->Spline();
  Vector3 road = cam->WorldToScreenPoint(SplineTransformUtil::GetPositionAndRotation(spline, 0.4f, 16).position, {540, 960});
  auto asphalt = At(start, road.x, road.y);
  // Red and blue close together means no strong tint; the sum below 510, under 170 a channel on
  // average, also rules out white paint or pale sky.
  EXPECT_LT(std::abs(asphalt.r - asphalt.b), 40) << "grey asphalt";
  EXPECT_LT(asphalt.Sum(), 3 * 170);
  Vector3 side = cam->WorldToScreenPoint(SplineTransformUtil::GetPositionAndRotation(spline, -3.6f, 13).position, {540, 960});
  auto grass = At(start, side.x, side.y);
  EXPECT_GT(grass.g, grass.r + 20) << "green verge";
  EXPECT_GT(grass.g, grass.b + 20);
  EXPECT_GT(Render().Stats().instances, 400) << "scenery and road through instanced draws";

  // At the finish: the gate and the checkered band in front of it.
  Object::Destroy(cam->GetGameObject());
  // The first camera is gone before the second is made, so the next picture comes from the new
  // one.
  World().StepFrames(1);
  FinishBlock* block = manager->GetFinishBlock();
  ASSERT_TRUE(block);
  const float finish = static_cast<float>(manager->GetTrack()->FinishStartDistance());
  // The eye ends up 12 units before the finish start and the target 2 units past it.
  cam = LookAlong(finish - 6, 6, 3.0f, 8);
  Image atFinish = Draw(540, 960);
  Save(atFinish, "blockhaul-track-finish.png");
  // Given in the gate's own space, 0.3 outside the curb's outer edge and 1.35 up, so it holds
  // however the road turns there.
  Vector3 post = block->GetTransform()->TransformPoint({manager->Shape()->CurbOuter() + 0.3f, 1.35f, 0});
  Vector3 p = cam->WorldToScreenPoint(post, {540, 960});
  auto postColour = At(atFinish, p.x, p.y);
  EXPECT_GT(postColour.r, postColour.g + 60) << "the gate's red post";
  int dark = 0, light = 0;
  // Fifteen samples across the road, from -2.2 to 2.175. A colour sum below 210 counts as dark and
  // above 600 as light; a sample on a blurred edge may count as neither.
  for (float key = -2.2f; key <= 2.2f; key += 0.3125f) {
    Vector3 q = cam->WorldToScreenPoint(SplineTransformUtil::GetPositionAndRotation(spline, key, finish + 0.3f).position,
                                        {540, 960});
    auto c = At(atFinish, q.x, q.y);
    if (c.Sum() < 3 * 70) ++dark;
    if (c.Sum() > 3 * 200) ++light;
  }
  // Needing three of each means a band of one plain colour cannot pass.
  EXPECT_GE(dark, 3) << "checkers";
  EXPECT_GE(light, 3) << "checkers";
}

}  // namespace
