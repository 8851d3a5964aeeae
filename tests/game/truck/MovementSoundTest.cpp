// The truck's engine sound: started with the run, stopped by waiting, pausing, hanging and
// the victory, and slowed with the time scale.
#include <gtest/gtest.h>

#include "framework/BaseBehaviour.h"
#include "framework/audio/AudioSourceData.h"
#include "framework/audio/IAudioService.h"
#include "framework/audio/IAudioSource.h"
#include "game/shared/GameConfiguration.h"
#include "game/truck/MovementController.h"
#include "platform/core/GameObject.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using namespace Korvo::Media;

namespace {

// Keeps only what the test reads, whether the source plays and at what pitch. Volume changes are
// dropped.
class FakeSource : public IAudioSource {
 public:
  float Volume() const override { return 1; }
  void SetVolume(float) override {}
  float Pitch() const override { return pitch; }
  void SetPitch(float p) override { pitch = p; }
  void Play() override { playing = true; }
  void Stop() override { playing = false; }
  bool IsPlaying() const override { return playing; }
  bool playing = false;
  float pitch = 1;
};

// The scene's audio component, as the audio service finds it.
class FakeAudio : public Korvo::BaseBehaviour, public IAudioService {
 public:
  bool MuteSfx() const override { return false; }
  void SetMuteSfx(bool) override {}
  bool MuteMaster() const override { return false; }
  void SetMuteMaster(bool) override {}
  float MasterVolume() const override { return 1; }
  void SetMasterVolume(float) override {}
  void PlayOneShot(int, float) override {}
  // Records the call without touching the running source, so one-off sounds and the engine loop
  // can be checked apart.
  void Play(int index, float pitch) override { played.emplace_back(index, pitch); }
  void PlayMaster() override {}
  void StopMaster() override {}
  // Only index 1 has a source. Each call wraps the same shared FakeSource in new data, so the
  // playing state and pitch survive however often the source is asked for.
  std::shared_ptr<AudioSourceData> GetSource(int index) override {
    return index == 1 ? std::make_shared<AudioSourceData>(running) : nullptr;
  }
  std::shared_ptr<AudioSourceData> GetMaster() override { return nullptr; }
  AudioData GetAudio(int) override { return {}; }
  std::shared_ptr<FakeSource> running = std::make_shared<FakeSource>();
  std::vector<std::pair<int, float>> played;
};

// Leads one truck through its states in a row, each step starting from the state the last one
// left, so the order of the calls matters. The engine sound needs both the switch set by
// EnabledAudioRunning and a truck that is moving.
TEST(MovementSound, FollowsTheRunAndTheTimeScale) {
  Testing::TestWorld world;
  GameConfiguration::SetInstance(GameConfigurationData{});
  auto* audio = Engine::GameObject::Create("Audio")->AddComponent<FakeAudio>();
  auto* spline = Engine::GameObject::Create("Road")->AddComponent<Engine::Spline>();
  spline->AddPoint({0, 0, 0});
  spline->AddPoint({0, 0, 500});
  spline->Refresh();
  auto* follower = Engine::GameObject::Create("Follower")->AddComponent<Engine::SplineFollower>();
  follower->SetSpline(spline);
  auto* movement = Engine::GameObject::Create("Truck")->AddComponent<MovementController>();
  movement->SetController(follower);
  // The test reads the very object that the movement controller plays and stops, held alive by the
  // audio component.
  FakeSource& source = *audio->running;

  // The switch is set first, while the truck still waits; the sound must hold back until Run.
  movement->EnabledAudioRunning(true);
  EXPECT_FALSE(source.playing) << "only while running";
  movement->Run(2.0f);
  EXPECT_TRUE(source.playing);
  ASSERT_EQ(audio->played.size(), 1u);
  // Run also plays sound 8 once, at normal pitch, besides starting the loop.
  EXPECT_EQ(audio->played[0], std::make_pair(8, 1.0f));
  movement->Pause(true);
  EXPECT_FALSE(source.playing);
  // Ending the pause starts the loop again without another call to Run.
  movement->Pause(false);
  EXPECT_TRUE(source.playing);
  movement->Hanging(true);
  EXPECT_FALSE(source.playing);
  movement->Hanging(false);

  Engine::Time::SetTimeScale(0.5f);
  // One frame at half speed is enough for the pitch to take the value of the time scale.
  world.Frame(0.04f);
  EXPECT_EQ(source.pitch, 0.5f);
  Engine::Time::SetTimeScale(1.0f);

  movement->Finish(2.0f);
  EXPECT_TRUE(source.playing) << "braking at the finish keeps the engine on";
  movement->Victory();
  EXPECT_FALSE(source.playing);
  // Run follows the victory so that Wait has a moving truck to stop.
  movement->Run(2.0f);
  movement->Wait(0.5f);
  EXPECT_FALSE(source.playing);
  // Switching the sound on again while the truck waits must not start it, just as before the first
  // run.
  movement->EnabledAudioRunning(true);
  EXPECT_FALSE(source.playing);
  // Destruct is called in the middle of a run, since it has to silence the loop itself; otherwise
  // the engine would be heard after the truck is gone.
  movement->Run(2.0f);
  movement->Destruct();
  EXPECT_FALSE(source.playing);
}

}  // namespace
