// Switching the virtual cameras, shaking them, the tutorial camera's lens and the
// interaction-area marker.
#include <gtest/gtest.h>

#include "game/shared/GameConfiguration.h"
#include "game/truck/InteractionAreaPoisiton.h"
#include "game/truck/TutorialCamera.h"
#include "game/truck/VirtualCameraManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraNoise.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Engine::Vector3;

namespace {

// Sets up three virtual cameras with different priorities, the manager that switches them, and a
// main camera whose brain shows which one is live.
class CameraManagerTest : public ::testing::Test {
 protected:
  // Everything is made between BeginConstruction and EndConstruction, so the manager has its three
  // cameras before the first frame runs. Follow has the highest priority, 10, and is therefore the
  // live camera from the start.
  void SetUp() override {
    auto camera = [](const char* name, int priority, Vector3 at) {
      auto* go = Engine::GameObject::Create(name);
      go->GetTransform()->SetPosition(at);
      auto* c = go->AddComponent<Engine::VirtualCamera>();
      c->SetPriority(priority);
      go->AddComponent<Engine::CameraNoise>();
      return c;
    };
    world.Runtime().BeginConstruction();
    success = camera("Success", 8, {0, 5, 100});
    follow = camera("Follow", 10, {0, 5, -10});
    menu = camera("Menu", 7, {10, 5, 0});
    auto* go = Engine::GameObject::Create("Cameras");
    cameras = go->AddComponent<VirtualCameraManager>();
    cameras->SetCameras(success, follow, menu);
    auto* real = Engine::GameObject::Create("Main Camera");
    real->AddComponent<Engine::Camera>();
    brain = real->AddComponent<Engine::CameraBrain>();
    world.Runtime().EndConstruction();
    world.StepFrames(1);
  }
  Testing::TestWorld world;
  Engine::VirtualCamera *success = nullptr, *follow = nullptr, *menu = nullptr;
  VirtualCameraManager* cameras = nullptr;
  Engine::CameraBrain* brain = nullptr;
};

// A switch raises the chosen camera to 10 and drops the one that was live to 9, leaving the third
// alone. Menu goes from 7 to 10 and follow from 10 to 9, while success keeps its 8. The brain is
// asked only after a frame, as it picks its camera while frames run.
TEST_F(CameraManagerTest, LiveCameraRisesAndTheLastOneDrops) {
  EXPECT_EQ(cameras->Current(), follow) << "the follow camera is live from the start";
  EXPECT_EQ(follow->Priority(), 10) << "as set in the scene";
  cameras->Menu();
  EXPECT_EQ(menu->Priority(), 10);
  EXPECT_EQ(follow->Priority(), 9);
  EXPECT_EQ(success->Priority(), 8) << "untouched";
  world.StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), menu);
  // The live camera made live again stays on top.
  cameras->Menu();
  // Making the live camera live again must not treat it as the one to drop, or it would end at 9,
  // level with follow.
  EXPECT_EQ(cameras->Current(), menu);
  EXPECT_EQ(menu->Priority(), 10);
  world.StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), menu);

  // Two switches without a frame between them: follow rises and menu drops to 9, then success
  // rises and follow drops to 9. Two cameras now share 9, which does no harm because the live one
  // is above both.
  cameras->Follow();
  cameras->Success();
  EXPECT_EQ(success->Priority(), 10);
  EXPECT_EQ(follow->Priority(), 9);
  EXPECT_EQ(menu->Priority(), 9);
  world.StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), success);
}

TEST_F(CameraManagerTest, ShakeRunsOnRealTimeAndANewShakeRestartsIt) {
  Engine::CameraNoise* noise = VirtualCameraManager::GetPerlin(follow);
  ASSERT_TRUE(noise);
  cameras->Shake(1.5f, 0.4f);
  EXPECT_EQ(noise->AmplitudeGain(), 1.5f);
  // Slow motion does not lengthen it.
  Engine::Time::SetTimeScale(0.1f);
  // At time scale 0.1 these 0.3 s of real time are only 0.03 s of game time.
  world.Step(0.3f);
  EXPECT_EQ(noise->AmplitudeGain(), 1.5f);
  cameras->Shake(0.7f, 0.4f);
  EXPECT_EQ(noise->AmplitudeGain(), 0.7f);
  // By now 0.6 s have passed since the first shake, which would have ended at 0.4 s. The second is
  // only 0.3 s old, so its amplitude must still stand.
  world.Step(0.3f);
  EXPECT_EQ(noise->AmplitudeGain(), 0.7f) << "restarted with the new time";
  // The second shake is now 0.45 s old and over. Counted in game time it would be at 0.045 s and
  // still running.
  world.Step(0.15f);
  EXPECT_EQ(noise->AmplitudeGain(), 0.0f);
  Engine::Time::SetTimeScale(1.0f);

  // Shaking the follow camera while another is live; a shake of another camera stills it.
  cameras->Menu();
  // The menu camera is live here, yet the noise of the follow camera is the one that starts, at
  // the default amplitude of 1.
  cameras->ShakeFollow();
  EXPECT_EQ(noise->AmplitudeGain(), 1.0f);
  cameras->Shake();
  EXPECT_EQ(noise->AmplitudeGain(), 0.0f);
  EXPECT_EQ(VirtualCameraManager::GetPerlin(menu)->AmplitudeGain(), 1.0f);
  world.Step(0.5f);
  EXPECT_EQ(VirtualCameraManager::GetPerlin(menu)->AmplitudeGain(), 0.0f);
}

// Instance gives a manager even when the scene has none, but that manager has no cameras. Each
// call must then cope with missing cameras, and Current stays null.
TEST(CameraManagerWithoutCameras, SwitchingAndShakingDoNothingHarmful) {
  Testing::TestWorld world;
  VirtualCameraManager* cameras = VirtualCameraManager::Instance();
  ASSERT_TRUE(cameras);
  cameras->Menu();
  cameras->Success();
  cameras->Shake();
  world.StepFrames(2);
  EXPECT_EQ(cameras->Current(), nullptr);
}

// The main camera's field of view is changed twice, with a frame after each change, to show that
// the value is copied again later and not just once at the start.
TEST(TutorialCamera, TakesTheMainCamerasFieldOfView) {
  Testing::TestWorld world;
  auto* main = Engine::GameObject::Create("Main")->AddComponent<Engine::Camera>();
  auto* go = Engine::GameObject::Create("Tutorial");
  auto* own = go->AddComponent<Engine::Camera>();
  auto* tutorial = go->AddComponent<TutorialCamera>();
  tutorial->SetMain(main);
  main->SetFieldOfView(48);
  world.StepFrames(1);
  EXPECT_EQ(own->FieldOfView(), 48);
  main->SetFieldOfView(70);
  world.StepFrames(1);
  EXPECT_EQ(own->FieldOfView(), 70);
}

TEST(InteractionAreaPoisiton, StandsAheadOfTheStartAndTurnsPropsToOrFromIt) {
  Testing::TestWorld world;
  GameConfiguration::SetInstance(GameConfigurationData{});
  auto* marker = Engine::GameObject::Create("Marker")->AddComponent<InteractionAreaPoisiton>();
  // All three coordinates start away from their expected values, so each check below proves that
  // the marker moved itself: onto the middle of the road, to the ground, and 15 ahead.
  marker->GetTransform()->SetPosition({5, 5, 5});
  world.StepFrames(1);
  Vector3 at = marker->GetTransform()->Position();
  EXPECT_EQ(at.x, 0.0f);
  EXPECT_EQ(at.y, 0.0f);
  EXPECT_EQ(at.z, 15.0f);
  auto* toward = Engine::GameObject::Create("Toward")->GetTransform();
  auto* away = Engine::GameObject::Create("Away")->GetTransform();
  toward->SetPosition({4, 0, 15});
  away->SetPosition({-4, 0, 15});
  marker->LookAtMe({toward}, {away});
  // Both props end up facing -x, for opposite reasons. The first stands at x = 4 and looks toward
  // the marker at 0; the second stands at -4 and looks away from it.
  EXPECT_NEAR(toward->Forward().x, -1.0f, 1e-4f);
  EXPECT_NEAR(away->Forward().x, -1.0f, 1e-4f) << "faces away from the marker";
}

}  // namespace
