// What the player sees of the truck through the real camera: during the run and at the
// finish the truck stays in the lower middle of the portrait frame at a size one reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/core/GameManager.h"
#include "game/core/Wrapper.h"
#include "game/data/PlayerData.h"
#include "game/screens/HUDMenuState.h"
#include "game/shared/IHUDManager.h"
#include "game/screens/MenuHUD.h"
#include "game/trackitems/stones/StonePickup.h"
#include "game/truck/Vehicle.h"
#include "game/truck/VirtualCameraManager.h"
#include "game/world/FinishBlock.h"
#include "game/world/TrackManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/TargetGroup.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/TestWorld.h"
#include "support/game/GameWorld.h"

using namespace Korvo::Blockhaul;
using Engine::Vector3;

namespace {

constexpr float kPortraitAspect = 540.0f / 960.0f;

// Where the truck shows in the portrait frame: its centre in viewport units (0..1 from the
// bottom left) and the share of the frame's width and height its box covers.
struct OnScreen {
  Vector3 centre;
  float width = 0;
  float height = 0;
  bool inFront = true;
};

OnScreen Project(const Vehicle& vehicle) {
  const Engine::Camera* camera = Engine::Camera::Main();
  OnScreen out;
  if (!camera) return out;
  const Engine::Transform* t = vehicle.GetTransform();
  const auto* box = vehicle.GetGameObject()->GetComponent<Engine::BoxCollider>();
  const Vector3 size = box ? box->Size() : Vector3::One();
  const Vector3 middle = t->TransformPoint(box ? box->Center() : Vector3::Zero());
  out.centre = camera->WorldToViewportPoint(middle, kPortraitAspect);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 local((corner & 1 ? 0.5f : -0.5f) * size.x, (corner & 2 ? 0.5f : -0.5f) * size.y,
                        (corner & 4 ? 0.5f : -0.5f) * size.z);
    const Vector3 v = camera->WorldToViewportPoint(middle + t->Rotation() * local, kPortraitAspect);
    out.inFront = out.inFront && v.z > 0;
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  out.width = maxX - minX;
  out.height = maxY - minY;
  return out;
}

void ExpectInLowerMiddle(const Vehicle& vehicle, const std::string& when) {
  const OnScreen s = Project(vehicle);
  SCOPED_TRACE(when + ": truck at (" + std::to_string(s.centre.x) + ", " + std::to_string(s.centre.y) + "), " +
               std::to_string(s.width) + " x " + std::to_string(s.height) + " of the frame");
  EXPECT_TRUE(s.inFront);
  EXPECT_GT(s.centre.x, 0.3f);
  EXPECT_LT(s.centre.x, 0.7f);
  EXPECT_GT(s.centre.y, 0.08f);
  EXPECT_LT(s.centre.y, 0.45f);
  // A size one reads on a phone, and not so close that the road ahead is hidden.
  EXPECT_GT(s.width, 0.08f);
  EXPECT_LT(s.width, 0.6f);
  EXPECT_GT(s.height, 0.03f);
}

}  // namespace

TEST(RunView, TheTruckStaysInTheLowerMiddleWhileDrivingAndAtTheFinish) {
  ::Testing::TestWorld world;
  Wrapper* wrapper = ::Testing::BootToMenuAtLevel(world, 2);
  ASSERT_NE(wrapper, nullptr);
  auto* vehicle = Engine::FindObjectOfType<Vehicle>();
  ASSERT_NE(vehicle, nullptr);
  bool finished = false;
  vehicle->Finished().Add([&] { finished = true; });

  ::Testing::TapPlay(world);
  world.Step(1.0f);
  ExpectInLowerMiddle(*vehicle, "second 1");

  // A long drag to the right from second 2.8 to 4: the truck slides and turns hard.
  world.Step(1.8f);
  const Engine::Vector2 from(100, 900);
  world.Press(from);
  for (int frame = 1; frame <= 72; ++frame) {
    world.Move(from + Engine::Vector2(4.0f * static_cast<float>(frame), 0));
    world.StepFrames(1);
  }
  ExpectInLowerMiddle(*vehicle, "second 4, steering");
  world.Release(from + Engine::Vector2(288, 0));

  world.Step(4.0f);
  ExpectInLowerMiddle(*vehicle, "second 8");

  for (int i = 0; i < 1200 && !finished; ++i) world.Step(0.1f);
  ASSERT_TRUE(finished) << "the truck never reached the finish";
  ExpectInLowerMiddle(*vehicle, "the finish");

  // The finish's view looks past the stopped truck and the finish gate to the building site.
  auto* cameras = Engine::FindObjectOfType<VirtualCameraManager>();
  ASSERT_NE(cameras, nullptr);
  EXPECT_EQ(cameras->Current(), cameras->SuccessCamera());
  const Engine::Camera* camera = Engine::Camera::Main();
  auto* track = Engine::FindObjectOfType<TrackManager>();
  ASSERT_NE(track, nullptr);
  ASSERT_NE(track->GetFinishBlock(), nullptr);
  auto viewport = [&](const Engine::Transform* t) { return camera->WorldToViewportPoint(t->Position(), kPortraitAspect); };
  const Vector3 gate = viewport(track->GetFinishBlock()->GetTransform());
  const Vector3 site = viewport(cameras->TargetGroup()->GetTransform());
  EXPECT_GT(gate.z, 0.0f);
  EXPECT_GT(gate.x, 0.3f);
  EXPECT_LT(gate.x, 0.7f);
  EXPECT_GT(gate.y, 0.0f);
  EXPECT_GT(site.z, 0.0f);
  EXPECT_GT(site.x, 0.3f);
  EXPECT_LT(site.x, 0.7f);
  EXPECT_GT(site.y, Project(*vehicle).centre.y) << "the building rises beyond the truck";
  EXPECT_LT(site.y, 0.8f);

  // The load the truck brought shows in that view at every quality level: a cheap level
  // leaves out copies too small to see, and the stones on the bed must not count as such.
  const std::vector<IStonePickup*> load = vehicle->GetItems();
  ASSERT_FALSE(load.empty()) << "the truck brought stones to the finish";
  auto& render = world.Runtime().System<Engine::RenderSystem>();
  for (Engine::RenderQuality quality :
       {Engine::RenderQuality::High, Engine::RenderQuality::Medium, Engine::RenderQuality::Low}) {
    render.SetQuality(quality);
    world.StepFrames(1);
    const Engine::RenderFrame& frame = render.LastFrame();
    int drawn = 0;
    for (IStonePickup* item : load) {
      auto* stone = dynamic_cast<StonePickup*>(item);
      if (!stone) continue;
      const Vector3 p = stone->GetTransform()->Position();
      for (const Engine::Matrix4x4& m : frame.instances)
        if ((m.MultiplyPoint3x4(Vector3{0, 0, 0}) - p).Magnitude() < 1e-3f) {
          ++drawn;
          break;
        }
    }
    EXPECT_EQ(drawn, static_cast<int>(load.size())) << "stones on the bed drawn at " << Engine::NameOf(quality);
  }
}

// The live view alone stands at the top priority, so a view that was merely switched on
// last never steals the frame.
TEST(RunView, OnlyTheLiveViewIsShownWhicheverViewWasTouchedLast) {
  ::Testing::TestWorld world;
  Wrapper* wrapper = ::Testing::BootToMenuAtLevel(world, 1);
  ASSERT_NE(wrapper, nullptr);
  auto* cameras = Engine::FindObjectOfType<VirtualCameraManager>();
  auto* brain = Engine::FindObjectOfType<Engine::CameraBrain>();
  ASSERT_NE(cameras, nullptr);
  ASSERT_NE(brain, nullptr);
  auto touch = [&](Engine::VirtualCamera* camera) {
    camera->GetGameObject()->SetActive(false);
    camera->GetGameObject()->SetActive(true);
    world.StepFrames(1);
  };
  EXPECT_EQ(brain->LiveCamera(), cameras->MenuCamera());
  touch(cameras->SuccessCamera());
  touch(cameras->FollowCamera());
  EXPECT_EQ(brain->LiveCamera(), cameras->MenuCamera());

  ::Testing::TapPlay(world);
  world.StepFrames(2);
  EXPECT_EQ(brain->LiveCamera(), cameras->FollowCamera());
  touch(cameras->MenuCamera());
  touch(cameras->SuccessCamera());
  EXPECT_EQ(brain->LiveCamera(), cameras->FollowCamera());

  cameras->Success();
  world.StepFrames(1);
  touch(cameras->FollowCamera());
  EXPECT_EQ(brain->LiveCamera(), cameras->SuccessCamera());
}

// An obstacle's shake moves the real camera off the view's steady pose, for a moment.
TEST(RunView, AShakeShowsOnTheRealCameraAndThenSettles) {
  ::Testing::TestWorld world;
  Wrapper* wrapper = ::Testing::BootToMenuAtLevel(world, 1);
  ASSERT_NE(wrapper, nullptr);
  ::Testing::TapPlay(world);
  world.Step(2.0f);
  auto* cameras = Engine::FindObjectOfType<VirtualCameraManager>();
  ASSERT_NE(cameras, nullptr);
  Engine::Transform* real = Engine::Camera::Main()->GetTransform();
  Engine::Transform* steady = cameras->FollowCamera()->GetTransform();
  EXPECT_LT(Vector3::Distance(real->Position(), steady->Position()), 1e-4f) << "no shake, no offset";

  cameras->Shake(1.0f, 0.4f);
  float largest = 0.0f;
  for (int frame = 0; frame < 18; ++frame) {
    world.StepFrames(1);
    largest = std::max(largest, Vector3::Distance(real->Position(), steady->Position()));
  }
  EXPECT_GT(largest, 0.02f) << "the shake shows";
  world.Step(0.3f);
  EXPECT_LT(Vector3::Distance(real->Position(), steady->Position()), 1e-4f) << "and it ends";
}
