/*
 * Drives the booted game from its menu, once to the start of an attempt and once to its end. Both
 * tests boot first, step a frame and then find MenuHUD in the scene. The first presses and
 * releases at the play button's place on the screen, and checks input capture, sounds and the
 * camera. The second taps the same button and lets the truck drive unsteered until the completion
 * event arrives.
 */
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/core/Wrapper.h"
#include "game/shared/LevelEventArgs.h"
#include "game/shared/LevelStatus.h"
#include "game/data/LevelPrefsData.h"
#include "game/data/PlayerData.h"
#include "game/screens/HUDMenuState.h"
#include "game/shared/IHUDManager.h"
#include "game/screens/MenuHUD.h"
#include "game/truck/VirtualCameraManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "support/TestWorld.h"
#include "support/game/GameWorld.h"

using namespace Korvo::Blockhaul;

TEST(MenuScreen, ShowsLevelAndCoinsAndThePlayButtonStartsTheAttempt) {
  ::Testing::TestWorld world;
  Wrapper* wrapper = ::Testing::BootToMenu(world);
  ASSERT_NE(wrapper, nullptr);
  ASSERT_NE(dynamic_cast<HUDMenuState*>(wrapper->HUD()->State()), nullptr);
  world.StepFrames(1);
  auto* menu = Engine::FindObjectOfType<MenuHUD>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->LevelText()->GetText(), "LEVEL " + std::to_string(wrapper->Level()->NumberOf()));
  EXPECT_EQ(menu->CoinText()->GetText(), std::to_string(wrapper->Collected()->Coin()));
  EXPECT_TRUE(Engine::UI::IsShownOnScreen(menu->PlayButton()->GetGameObject()));

  // The listener is added after booting, so it counts only starts caused by the press below.
  int started = 0;
  wrapper->Game()->LevelStarted.Add([&] { ++started; });
  // The point is taken from the button's own rectangle, so the test still hits it when the layout
  // changes.
  Engine::Vector2 at =
      Engine::UI::ScreenCenterOf(static_cast<Engine::UI::RectTransform*>(menu->PlayButton()->GetTransform()));
  // Press and release are separate steps with frames between them, because the capture by the UI
  // can be seen only while the pointer is down.
  world.Press(at);
  world.StepFrames(2);
  EXPECT_TRUE(Engine::Input::System().PointerCapturedByUI()) << "the press belongs to the button, not to steering";
  world.Release(at);
  world.StepFrames(2);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(menu->Visibility());
  auto* device = dynamic_cast<Engine::NullAudioDevice*>(&world.Runtime().System<Engine::AudioSystem>().Device());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->Starts("ButtonClick").size(), 1u) << "the button clicks";
  EXPECT_EQ(device->Starts("Music").size(), 1u) << "the music loop runs from the start";
  auto* cameras = Engine::FindObjectOfType<VirtualCameraManager>();
  ASSERT_NE(cameras, nullptr);
  EXPECT_EQ(cameras->Current(), cameras->FollowCamera());
}

TEST(MenuScreen, LevelOneCanBeDrivenFromPlayToACompletedAttempt) {
  ::Testing::TestWorld world;
  Wrapper* wrapper = ::Testing::BootToMenu(world);
  ASSERT_NE(wrapper, nullptr);
  world.StepFrames(1);
  auto* menu = Engine::FindObjectOfType<MenuHUD>();
  ASSERT_NE(menu, nullptr);
  // The listeners write to these locals by reference, so they must outlive every step of the world
  // below.
  int completing = 0;
  bool succeeded = false;
  int completed = 0;
  wrapper->Game()->LevelCompleting.Add([&](LevelCompletingEventArgs&) { ++completing; });
  wrapper->Game()->LevelCompleted.Add([&](LevelCompletedEventArgs& args) {
    ++completed;
    succeeded = args.IsSucceed;
  });
  ::Testing::TapButton(world, menu->PlayButton());
  // The truck drives the road, brakes in the finish block and the attempt completes.
  for (int second = 0; second < 90 && completed == 0; ++second) world.Step(1.0f);
  EXPECT_EQ(completing, 1);
  // The loop ends on completion or after 90 one-second steps. This check tells the two apart, and
  // stops the test before the success flag is read without an event having set it.
  ASSERT_EQ(completed, 1);
  EXPECT_TRUE(succeeded);
  EXPECT_EQ(PlayerData::Level().Status(), LevelStatus::Succeed);
}
