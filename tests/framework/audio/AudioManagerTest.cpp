// The audio component over the engine's sources, heard through the silent device that
// records every voice it is asked to play.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/audio/AudioManager.h"
#include "framework/audio/AudioService.h"
#include "framework/audio/AudioSourceData.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "support/TestWorld.h"

using Korvo::Media::AudioData;
using Korvo::Media::AudioManager;
using Korvo::Media::AudioService;

namespace {

// Makes seconds * 1000 equal samples at a rate of 1000, so the default 2 seconds gives 2000 values
// and the 8 second tune 8000. The name is what the tests later use to look up starts on the
// device.
Engine::AudioClipPtr Clip(const char* name, float seconds = 2.0f) {
  return Engine::AudioClip::FromFloat(name, 1, 1000, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.25f));
}

// Two effect sources; effects 0 and 1 on source 0, effect 2 on source 1, effect 3 without
// clips and effect 4 naming a source the component does not have.
struct AudioRig {
  // Everything is wired between BeginConstruction and EndConstruction, so the component has its
  // sources, table and music clip before construction ends. The music test relies on this: it
  // finds one start of Tune without having called PlayMaster.
  explicit AudioRig(Testing::TestWorld& world, bool withMusic = true) : world(world) {
    world.Runtime().BeginConstruction();
    Engine::GameObject* go = Engine::GameObject::Create("Audio");
    // Each source gets its own child object, so a test can destroy one source and leave the
    // component and the others in place.
    auto source = [&](const char* name) {
      return Engine::GameObject::Create(name, go->GetTransform())->AddComponent<Engine::AudioSource>();
    };
    music = source("Music");
    effects = source("Effects");
    loop = source("Loop");
    audio = go->AddComponent<AudioManager>();
    audio->SetMaster(music);
    // The position in this list is the source index used by the table below: effects is 0 and loop
    // is 1. The music source is not in it, so effect calls cannot address it.
    audio->SetSources({effects, loop});
    audio->SetDatas({AudioData{0, {Clip("Ding")}}, AudioData{0, {Clip("Dong")}}, AudioData{1, {Clip("Hum")}},
                     AudioData{0, {}}, AudioData{5, {Clip("Lost")}}});
    if (withMusic) audio->SetMasterAudioClip(Clip("Tune", 8.0f));
    world.Runtime().EndConstruction();
  }

  Engine::NullAudioDevice& Device() {
    // The cast to a reference throws if the system runs on another kind of device, so a wrong
    // setup cannot pass unnoticed.
    return dynamic_cast<Engine::NullAudioDevice&>(world.Runtime().System<Engine::AudioSystem>().Device());
  }
  // Reads the parameters of the newest voice started for the clip as they are now, not as they
  // were at the start; the mute test sees the gain of one voice change this way. Without a start
  // it returns default parameters, so check Starts first where that matters.
  Engine::VoiceParams Last(const char* clip) {
    auto starts = Device().Starts(clip);
    return starts.empty() ? Engine::VoiceParams{} : Device().ParamsOf(starts.back().voice);
  }

  // Held by reference, so the world must be declared before the rig and outlive it. The pointers
  // below are not owned by the rig either.
  Testing::TestWorld& world;
  Engine::AudioSource* music = nullptr;
  Engine::AudioSource* effects = nullptr;
  Engine::AudioSource* loop = nullptr;
  AudioManager* audio = nullptr;
};

}  // namespace

TEST(AudioManager, MusicLoopsFromCreationAndOutlivesSceneLoads) {
  Testing::TestWorld world;
  world.Runtime().AddSceneToBuild("First", [] {});
  world.Runtime().AddSceneToBuild("Second", [] {});
  // The first scene is loaded before the rig is built, so the later load of scene 1 is a real
  // change of scene for the component.
  world.Runtime().LoadSceneNow(0);
  AudioRig rig(world);
  ASSERT_EQ(rig.Device().Starts("Tune").size(), 1u);
  EXPECT_TRUE(rig.Last("Tune").loop);
  EXPECT_TRUE(rig.music->IsPlaying());

  world.Runtime().LoadSceneNow(1);
  world.StepFrames(2);
  ASSERT_EQ(Engine::FindObjectOfType<AudioManager>(), rig.audio) << "the component survives the load";
  EXPECT_TRUE(rig.music->IsPlaying());
  EXPECT_EQ(&AudioService::Current(), rig.audio) << "the holder finds the component, not the placeholder";

  rig.audio->PlayMaster();
  // The count of starts shows what IsPlaying cannot: a restart would also leave the music playing,
  // but would raise the count to 2.
  EXPECT_EQ(rig.Device().Starts("Tune").size(), 1u) << "already playing: not restarted";
  rig.audio->StopMaster();
  EXPECT_FALSE(rig.music->IsPlaying());
  rig.audio->PlayMaster();
  EXPECT_TRUE(rig.music->IsPlaying());
  EXPECT_EQ(rig.Device().Starts("Tune").size(), 2u);
}

TEST(AudioManager, WithoutAMusicClipTheMusicCallsDoNothingAndTheVolumeIsOnlyStored) {
  Testing::TestWorld world;
  AudioRig rig(world, /*withMusic=*/false);
  rig.audio->PlayMaster();
  EXPECT_FALSE(rig.music->IsPlaying());
  // The component keeps 0.3 for itself while the source stays at 1.0, so the two getters differ on
  // purpose here. The mute below behaves the same way.
  rig.audio->SetMasterVolume(0.3f);
  EXPECT_FLOAT_EQ(rig.audio->MasterVolume(), 0.3f);
  EXPECT_FLOAT_EQ(rig.music->Volume(), 1.0f);
  rig.audio->SetMuteMaster(true);
  EXPECT_TRUE(rig.audio->MuteMaster());
  EXPECT_FALSE(rig.music->Mute());
}

TEST(AudioManager, MutedEffectsStillRunSilentlyAndUnmutingReplaysNothing) {
  Testing::TestWorld world;
  AudioRig rig(world);
  rig.audio->SetMuteSfx(true);
  EXPECT_TRUE(rig.effects->Mute());
  EXPECT_TRUE(rig.loop->Mute());
  EXPECT_FALSE(rig.music->Mute()) << "the music has its own mute";

  rig.audio->PlayOneShot(0);
  ASSERT_EQ(rig.Device().Starts("Ding").size(), 1u) << "the effect runs";
  EXPECT_FLOAT_EQ(rig.Last("Ding").gain, 0.0f) << "but is not heard";
  EXPECT_EQ(rig.effects->ActiveVoiceCount(), 1);

  rig.audio->SetMuteSfx(false);
  // Still one start in total, so the gain read next belongs to the voice that began while muted.
  EXPECT_EQ(rig.Device().Starts("Ding").size(), 1u) << "unmuting replays nothing";
  EXPECT_GT(rig.Last("Ding").gain, 0.0f) << "the running sound becomes audible";

  rig.audio->SetMuteMaster(true);
  EXPECT_TRUE(rig.music->Mute());
  EXPECT_FALSE(rig.effects->Mute());
  EXPECT_TRUE(rig.music->IsPlaying()) << "muted music keeps its place";
}

// No time is stepped in this test, so no voice runs out and the counts change only through the
// calls. Two one-shots give 2 voices, the first Play of Dong makes 3, and the second Play stops
// the old Dong before starting a new one, which leaves 3 voices but 2 starts.
TEST(AudioManager, OneShotsOverlapWhilePlayReplacesTheSourcesClip) {
  Testing::TestWorld world;
  AudioRig rig(world);
  rig.audio->PlayOneShot(0, 1.5f);
  rig.audio->PlayOneShot(0, 1.5f);
  EXPECT_EQ(rig.effects->ActiveVoiceCount(), 2) << "the second does not cut the first";
  EXPECT_FLOAT_EQ(rig.effects->Pitch(), 1.5f);

  rig.audio->Play(1, 0.8f);
  EXPECT_EQ(rig.effects->Clip()->Name(), "Dong");
  EXPECT_TRUE(rig.effects->IsPlaying());
  EXPECT_EQ(rig.effects->ActiveVoiceCount(), 3) << "the one-shots go on";
  rig.audio->Play(1, 0.8f);
  EXPECT_EQ(rig.Device().Starts("Dong").size(), 2u);
  EXPECT_EQ(rig.effects->ActiveVoiceCount(), 3) << "the source's own clip was replaced, not doubled";
  EXPECT_FLOAT_EQ(rig.effects->Pitch(), 0.8f);

  rig.audio->Play(2);
  EXPECT_TRUE(rig.loop->IsPlaying()) << "effect 2 plays on its own source";
  EXPECT_EQ(rig.effects->ActiveVoiceCount(), 3);
}

TEST(AudioManager, EffectsOutsideTheTableOrWithoutClipsPlayNothing) {
  Testing::TestWorld world;
  AudioRig rig(world);
  // Taken as a baseline because the music may already have been started on the same device.
  uint64_t before = rig.Device().Starts().size();
  rig.audio->PlayOneShot(99);
  rig.audio->Play(-1);
  rig.audio->PlayOneShot(3);
  EXPECT_EQ(rig.Device().Starts().size(), before);
  // Must come before effect 4 is played, which does log a warning. Indices outside the table and
  // entries without clips are passed over silently.
  EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Warning), 0);

  rig.audio->PlayOneShot(4);
  EXPECT_EQ(rig.Device().Starts().size(), before);
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Warning, "effect 4")) << "a table naming a missing source is reported";

  EXPECT_TRUE(rig.audio->GetAudio(99).IsEmpty());
  EXPECT_TRUE(rig.audio->GetAudio(-1).IsEmpty());
  EXPECT_EQ(rig.audio->GetAudio(2).index, 1);
  // Two sources are set, so 1 is the last valid index and 2 is the first one past the end.
  EXPECT_EQ(rig.audio->GetSource(2), nullptr);
  EXPECT_EQ(rig.audio->GetSource(-1), nullptr);
}

TEST(AudioManager, SourceHandlesDriveTheEngineSourcesAndFadeTheirVolume) {
  Testing::TestWorld world;
  AudioRig rig(world);
  // This is the component's handle, while rig.loop is the engine source behind it; calls go to the
  // one and the checks read the other.
  auto loop = rig.audio->GetSource(1);
  ASSERT_NE(loop, nullptr);
  rig.loop->SetClip(Clip("Hum"));
  loop->Play();
  EXPECT_TRUE(rig.loop->IsPlaying());
  loop->Stop();
  EXPECT_FALSE(rig.loop->IsPlaying());

  auto master = rig.audio->GetMaster();
  ASSERT_TRUE(master->HasSource());
  master->SetVolume(0.0f);
  world.Step(0.5f);
  // The fade from 1 to 0 is about half done after 0.5 seconds. The value is kept because the next
  // fade has to start from it: 0.25 seconds later the volume must lie above it but still below 1,
  // which a jump straight to the target would fail.
  float halfway = rig.audio->MasterVolume();
  EXPECT_NEAR(halfway, 0.5f, 0.1f) << "the music volume follows the fade";
  master->SetVolume(1.0f);
  world.Step(0.25f);
  EXPECT_GT(rig.audio->MasterVolume(), halfway) << "the second write turns back from where the first got to";
  EXPECT_LT(rig.audio->MasterVolume(), 1.0f);
  // Long enough for the fade to finish, so the volume can be compared with exactly 1.
  world.Step(1.0f);
  EXPECT_FLOAT_EQ(rig.audio->MasterVolume(), 1.0f);

  Engine::GameObject::Destroy(rig.loop->GetGameObject());
  // A frame is run after Destroy so that the handle is used only once the destruction has been
  // processed.
  world.StepFrames(1);
  loop->Play();  // a handle on a destroyed source must not reach it
  EXPECT_FALSE(loop->Source()->IsPlaying());
}
