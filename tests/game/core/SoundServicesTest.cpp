// The game's sound and haptics components, as the boot scene makes them and the settings
// drive them.
#include <gtest/gtest.h>

#include "framework/audio/AudioManager.h"
#include "framework/audio/AudioService.h"
#include "framework/vibration/VibrationManager.h"
#include "framework/vibration/VibrationService.h"
#include "game/shared/AudioType.h"
#include "game/data/PlayerData.h"
#include "game/data/SettingsPrefsData.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/services/Haptics.h"
#include "support/TestWorld.h"
#include "support/game/GameWorld.h"

using namespace Korvo::Blockhaul;
using Korvo::Media::AudioService;
using Korvo::Vibration::VibrationService;

namespace {
// Nine further frames run after the start, so that the checks see the game scene already active
// and not the boot scene.
void StartAndSettle(::Testing::TestWorld& world) {
  ::Testing::StartGame(world);
  world.StepFrames(9);
}
}  // namespace

TEST(SoundServices, TheBootSceneMakesTheRealComponentsWithEveryEffectPlayable) {
  ::Testing::TestWorld world;
  // The mute goes in before the game starts, because the first start of the music must already
  // carry gain 0. Set afterwards, it would only exercise the path of a later change.
  PlayerData::SettingsData().SetMuteMaster(true);
  StartAndSettle(world);
  ASSERT_EQ(world.Runtime().ActiveScene().buildIndex, 1) << "the game scene has loaded";

  auto* audio = dynamic_cast<Korvo::Media::AudioManager*>(&AudioService::Current());
  ASSERT_NE(audio, nullptr) << "the holder serves the boot scene's audio component after the load";
  EXPECT_NE(dynamic_cast<Korvo::Vibration::VibrationManager*>(&VibrationService::Current()), nullptr);

  auto* device = dynamic_cast<Engine::NullAudioDevice*>(&world.Runtime().System<Engine::AudioSystem>().Device());
  ASSERT_NE(device, nullptr);
  // The recorded starts are looked up by clip name. The size is asserted before entry 0 is read,
  // and a count of 1 also shows that the music was not started a second time by the scene change.
  auto music = device->Starts("Music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_FLOAT_EQ(music[0].params.gain, 0.0f) << "a saved music mute holds from the first note";

  // The loop walks the numeric values from Coin to ButtonClick, both included, so a new effect is
  // covered only if its value lies between these two.
  for (int n = static_cast<int>(AudioType::Coin); n <= static_cast<int>(AudioType::ButtonClick); ++n) {
    Korvo::Media::AudioData entry = AudioService::GetAudio(n);
    ASSERT_FALSE(entry.IsEmpty()) << "effect " << n;
    EXPECT_NE(AudioService::GetSource(entry.index), nullptr) << "effect " << n;
  }
  EXPECT_EQ(AudioService::GetAudio(static_cast<int>(AudioType::Stone)).clips.front()->Name(), "Stone");
  EXPECT_EQ(AudioService::GetAudio(static_cast<int>(AudioType::Running)).index, 1)
      << "the engine loop has the source the truck takes";

  AudioService::PlayOneShot(AudioType::Fracture);
  EXPECT_EQ(device->Starts("Fracture").size(), 1u);
}

TEST(SoundServices, SettingsChangesReachTheComponents) {
  ::Testing::TestWorld world;
  StartAndSettle(world);
  SettingsPrefsData& settings = PlayerData::SettingsData();
  settings.SetMuteSfx(true);
  EXPECT_TRUE(AudioService::MuteSfx());
  settings.SetMuteMaster(true);
  EXPECT_TRUE(AudioService::MuteMaster());
  settings.SetVibration(false);
  // Emptying the recorded requests first leaves only what Selection adds. The muted call must add
  // nothing, so the size of 1 at the end belongs to the second call alone.
  Engine::Haptics::ClearRequests();
  VibrationService::Selection();
  EXPECT_TRUE(Engine::Haptics::Requests().empty());
  settings.SetVibration(true);
  VibrationService::Selection();
  EXPECT_EQ(Engine::Haptics::Requests().size(), 1u);
}
