/*
 * Drives AudioSource components through a test world whose silent device records the calls it
 * gets, so the tests can compare what a source reports with what reached the device. Stepping the
 * world moves the clocks on, and a voice ends once its clip has run out at the current pitch and
 * time scale. The end is seen only at a frame boundary, so most timing checks allow one and a half
 * frames. Voices are shared through one pool in AudioSystem, which the later tests fill on
 * purpose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using namespace Engine;
using Kind = AudioDeviceCall::Kind;

namespace {

// A clip of exactly `seconds` at 1 kHz, so lengths are whole frames.
AudioClipPtr Clip(const char* name, float seconds) {
  // Rounding, not truncating, keeps the frame count exact when the float product lands just below
  // a whole number.
  std::vector<float> samples(static_cast<size_t>(std::lround(seconds * 1000.0f)));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(0.3f * static_cast<float>(i));
  return AudioClip::FromFloat(name, 1, 1000, std::move(samples));
}

// googletest builds a new fixture for each test, so the world, its log and the recorded calls are
// not carried over from one test to the next.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSource* NewSource(const char* name = "speaker") {
    return GameObject::Create(name)->AddComponent<AudioSource>();
  }
  AudioSystem& Audio() { return world.Runtime().System<AudioSystem>(); }
  // Needs the silent device to be the one in use; no test on this fixture installs another.
  NullAudioDevice& Device() { return *Audio().Null(); }
  int Count(Kind kind, const std::string& clip = {}) {
    int n = 0;
    // An empty clip name matches every clip, so the count then covers all calls of that kind.
    for (auto& c : Device().Calls())
      if (c.kind == kind && (clip.empty() || c.clip == clip)) ++n;
    return n;
  }
  // Steps frames until the source stops playing; the game time it stopped at.
  double PlayTimeUntilSilent(AudioSource* s, double limit = 10.0) {
    // The limit is measured in game time too. With a time scale of 0 neither the sound nor the
    // clock moves and the loop would not end, so a caller must restore the scale first.
    double start = Time::GameTime();
    while (s->IsPlaying() && Time::GameTime() - start < limit) world.StepFrames(1);
    return Time::GameTime() - start;
  }

  Testing::TestWorld world;
  AudioClipPtr second = Clip("second", 1.0f);
  AudioClipPtr blip = Clip("blip", 0.2f);
};

}  // namespace

TEST_F(AudioSourceTest, ClipPlaysForItsLengthOverPitchOnTheGameClock) {
  // The expected time is the clip's 1 s divided by pitch times time scale: pitch 2 at scale 0.25
  // gives 1 / 0.5 = 2 s.
  struct Case {
    float pitch, timeScale, seconds;  // seconds of unscaled frame time
  } cases[] = {{1.0f, 1.0f, 1.0f}, {2.0f, 1.0f, 0.5f}, {0.5f, 1.0f, 2.0f}, {1.0f, 0.5f, 2.0f}, {2.0f, 0.25f, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch) + ", time scale " + std::to_string(c.timeScale));
    Time::SetTimeScale(c.timeScale);
    AudioSource* s = NewSource();
    s->SetClip(second);
    s->SetPitch(c.pitch);
    s->Play();
    ASSERT_TRUE(s->IsPlaying());
    // Measured on the unscaled clock, because game time slows together with the sound and would
    // hide the effect of the time scale.
    double realStart = Time::UnscaledTime();
    while (s->IsPlaying() && Time::UnscaledTime() - realStart < 10.0) world.StepFrames(1);
    EXPECT_NEAR(Time::UnscaledTime() - realStart, c.seconds, 1.5 * Testing::TestWorld::kFrame);
    // The record still holds the starts of earlier cases, so only the last one belongs to this
    // case.
    auto starts = Device().Starts("second");
    ASSERT_FALSE(starts.empty());
    EXPECT_FLOAT_EQ(starts.back().params.pitch, c.pitch);
    Object::Destroy(s->GetGameObject());
    world.StepFrames(1);
  }
}

TEST_F(AudioSourceTest, TimeScaleZeroHoldsEverySound) {
  AudioSource* s = NewSource();
  s->SetClip(blip);
  s->Play();
  Time::SetTimeScale(0.0f);
  world.Step(5.0f);
  EXPECT_TRUE(s->IsPlaying());
  Time::SetTimeScale(1.0f);
  // The 5 s at scale 0 used up none of the clip, so its full 0.2 s is still to come.
  EXPECT_NEAR(PlayTimeUntilSilent(s), 0.2, 1.5 * Testing::TestWorld::kFrame);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndPlayReplacesOnlyTheSourcesClip) {
  AudioSource* s = NewSource();
  s->PlayOneShot(second);
  world.StepFrames(3);
  s->PlayOneShot(second);
  EXPECT_EQ(s->ActiveVoiceCount(), 2);
  EXPECT_FALSE(s->IsPlaying()) << "one-shots are not the source's clip";

  s->SetClip(second);
  s->Play();
  s->SetClip(blip);
  s->Play();
  EXPECT_EQ(s->ActiveVoiceCount(), 3) << "two one-shots and one clip";
  // The one-shots and the replaced clip all play "second", so a count of exactly 1 shows that only
  // one of the three was cut.
  EXPECT_EQ(Count(Kind::Stop, "second"), 1) << "the replaced clip stopped; the one-shots played on";
  EXPECT_EQ(Device().Starts().back().clip, "blip");
  EXPECT_NEAR(PlayTimeUntilSilent(s), 0.2, 1.5 * Testing::TestWorld::kFrame);
  EXPECT_EQ(s->ActiveVoiceCount(), 2);
  // Both one-shots are already more than 0.2 s into their 1 s, so another second ends them.
  world.Step(1.0f);
  EXPECT_EQ(s->ActiveVoiceCount(), 0);
  EXPECT_EQ(Audio().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, MutedSourcePlaysSilentlyAndUnmutingReplaysNothing) {
  AudioSource* s = NewSource();
  s->SetVolume(0.8f);
  s->SetMute(true);
  s->PlayOneShot(second, 0.5f);
  auto starts = Device().Starts("second");
  ASSERT_EQ(starts.size(), 1u);
  // Mute sends a gain of 0 but the voice is started all the same, so its time runs on. Unmuted,
  // the gain is source volume times one-shot scale: 0.8 * 0.5 = 0.4.
  EXPECT_EQ(starts[0].params.gain, 0.0f);
  world.Step(0.5f);
  s->SetMute(false);
  EXPECT_EQ(Device().Starts().size(), 1u) << "nothing starts again";
  EXPECT_FLOAT_EQ(Device().Calls().back().params.gain, 0.4f) << "the running one-shot becomes audible";
  // 0.5 s muted and 0.6 s audible add up to 1.1 s, just past the clip's 1 s.
  world.Step(0.6f);
  EXPECT_EQ(s->ActiveVoiceCount(), 0) << "and ends when it would have";
}

TEST_F(AudioSourceTest, VolumeAndPitchReachVoicesThatArePlaying) {
  AudioSource* s = NewSource();
  s->SetClip(second);
  s->Play();
  s->PlayOneShot(second, 0.5f);
  s->SetVolume(3.0f);
  EXPECT_EQ(s->Volume(), 1.0f) << "volume is clamped";
  s->SetVolume(0.5f);
  std::vector<float> gains;
  for (auto& c : Device().Calls())
    if (c.kind == Kind::Set) gains.push_back(c.params.gain);
  // The last SetVolume sends one Set per voice, the clip's first and then the one-shot's, so the
  // final two entries are 0.5 and 0.5 * 0.5 = 0.25. The size check also keeps the unsigned size()
  // - 2 from wrapping.
  ASSERT_GE(gains.size(), 2u);
  EXPECT_FLOAT_EQ(gains[gains.size() - 2], 0.5f);
  EXPECT_FLOAT_EQ(gains.back(), 0.25f);

  // Half-way through, doubling the pitch plays the rest in half the time.
  world.Step(0.5f);
  s->SetPitch(2.0f);
  // Time() is a position in the clip, not time spent playing, so the change of pitch must leave it
  // where it was.
  EXPECT_NEAR(s->Time(), 0.5f, 0.02f);
  EXPECT_NEAR(PlayTimeUntilSilent(s), 0.25, 1.5 * Testing::TestWorld::kFrame);
}

TEST_F(AudioSourceTest, PauseHoldsTheSourceWhereItIsAndUnPauseGoesOn) {
  AudioSource* s = NewSource();
  s->SetClip(second);
  s->Play();
  s->PlayOneShot(second);
  world.Step(0.25f);
  s->Pause();
  // Read back instead of assuming 0.25, so the remaining time expected below is right whatever
  // whole number of frames the step took.
  float held = s->Time();
  // A source's own pause makes IsPlaying() false. Pitch 0, time scale 0 and the listener's pause
  // hold the sound too, but leave IsPlaying() true.
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->IsPaused());
  world.Step(2.0f);
  EXPECT_FLOAT_EQ(s->Time(), held);
  EXPECT_EQ(s->ActiveVoiceCount(), 2) << "the one-shot is held too";
  s->UnPause();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(PlayTimeUntilSilent(s), 1.0 - held, 1.5 * Testing::TestWorld::kFrame);
}

TEST_F(AudioSourceTest, LoopingClipRunsOnUntilTheLoopIsTurnedOff) {
  AudioSource* s = NewSource();
  s->SetClip(second);
  s->SetLoop(true);
  s->Play();
  // 2.5 s is two full passes of the 1 s clip and half of a third, which is where the 0.5 comes
  // from.
  world.Step(2.5f);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 0.5f, 0.02f) << "time wraps at the clip's end";
  EXPECT_TRUE(Device().Starts("second").back().params.loop);
  s->SetLoop(false);
  EXPECT_NEAR(PlayTimeUntilSilent(s), 0.5, 1.5 * Testing::TestWorld::kFrame) << "the current pass finishes";
}

TEST_F(AudioSourceTest, SetTimeSeeksAPlayingClipOrSetsWhereTheNextPlayStarts) {
  AudioSource* s = NewSource();
  s->SetClip(second);
  s->SetTime(0.75f);
  EXPECT_FLOAT_EQ(s->Time(), 0.75f);
  s->Play();
  // The recorded seconds are the offset in the clip at which the device was told to start.
  EXPECT_FLOAT_EQ(Device().Starts().back().seconds, 0.75f);
  EXPECT_NEAR(PlayTimeUntilSilent(s), 0.25, 1.5 * Testing::TestWorld::kFrame);
  EXPECT_FLOAT_EQ(s->Time(), 0.0f) << "the start position is used once";
  s->Play();
  // On a playing clip the same call moves the running voice, leaving 0.1 s to play.
  s->SetTime(0.9f);
  EXPECT_NEAR(PlayTimeUntilSilent(s), 0.1, 1.5 * Testing::TestWorld::kFrame);
}

TEST_F(AudioSourceTest, PitchZeroHoldsTheVoicesAndTheSourceStillCountsAsPlaying) {
  AudioSource* s = NewSource();
  s->SetClip(blip);
  s->Play();
  s->SetPitch(0.0f);
  world.Step(3.0f);
  EXPECT_TRUE(s->IsPlaying());
  // A pitch of 0 reaches the device as the paused flag, so the device need not play at zero speed.
  EXPECT_TRUE(Device().Calls().back().params.paused);
  s->SetPitch(1.0f);
  EXPECT_NEAR(PlayTimeUntilSilent(s), 0.2, 1.5 * Testing::TestWorld::kFrame);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsEverythingAndADisabledSourceRefusesToPlay) {
  AudioSource* s = NewSource();
  s->SetClip(second);
  s->SetLoop(true);
  s->Play();
  s->PlayOneShot(second);
  s->GetGameObject()->SetActive(false);
  EXPECT_EQ(Audio().ActiveVoices(), 0);
  EXPECT_FALSE(s->IsPlaying());

  s->Play();
  s->PlayOneShot(blip);
  EXPECT_EQ(Audio().ActiveVoices(), 0);
  // Play and PlayOneShot are refused separately, so each adds its own warning.
  EXPECT_EQ(world.Log()->Count(LogLevel::Warning), 2);
  EXPECT_TRUE(world.Log()->Contains("AudioSource 'speaker': cannot play while the source or its object is disabled"));

  s->GetGameObject()->SetActive(true);
  s->Play();
  AudioSource* other = NewSource("other");
  other->PlayOneShot(second);
  // These are the looping clip of s and the one-shot of the other source. The one-shot that
  // disabling stopped does not come back when the object is enabled again.
  EXPECT_EQ(Audio().ActiveVoices(), 2);
  Object::Destroy(s->GetGameObject());
  world.StepFrames(1);
  EXPECT_EQ(Audio().ActiveVoices(), 1) << "only the other source's sound is left";
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWhenEnabled) {
  GameObject* go = GameObject::Create("music");
  // The object stays inactive while the source is set up, so the clip and the flag are in place by
  // the time SetActive(true) enables it.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->SetClip(second);
  s->SetPlayOnAwake(true);
  EXPECT_FALSE(s->IsPlaying());
  go->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOneShotWithoutAClipWarnsAndPlaysNothing) {
  AudioSource* s = NewSource();
  s->PlayOneShot(nullptr);
  EXPECT_EQ(Audio().ActiveVoices(), 0);
  EXPECT_TRUE(world.Log()->Contains(LogLevel::Warning, "PlayOneShot was given no clip"));
}

TEST_F(AudioSourceTest, FullVoicePoolGivesUpTheOldestOneShotButNeverASourcesClip) {
  AudioSource* music = NewSource("music");
  music->SetClip(second);
  music->SetLoop(true);
  music->Play();
  AudioSource* fx = NewSource("fx");
  std::vector<VoiceHandle> oneShots;
  for (int i = 0; i < kMaxAudioVoices + 8; ++i) {
    fx->PlayOneShot(second);
    // Starts() holds starts alone, so a voice stopped to make room does not hide the handle of the
    // one-shot just begun.
    oneShots.push_back(Device().Starts().back().voice);
  }
  EXPECT_EQ(Audio().ActiveVoices(), kMaxAudioVoices);
  EXPECT_TRUE(music->IsPlaying());
  // The music keeps one voice; the one-shots share the rest, newest first.
  size_t given = oneShots.size() - static_cast<size_t>(kMaxAudioVoices - 1);
  // kMaxAudioVoices + 8 one-shots compete for kMaxAudioVoices - 1 places, so given is 9 whatever
  // the pool's size.
  for (size_t i = 0; i < given; ++i) EXPECT_FALSE(Device().IsActive(oneShots[i])) << "oldest " << i;
  for (size_t i = given; i < oneShots.size(); ++i) EXPECT_TRUE(Device().IsActive(oneShots[i])) << "newer " << i;
  EXPECT_EQ(world.Log()->Count(LogLevel::Warning), 0) << "giving up old one-shots is routine";
}

TEST_F(AudioSourceTest, WhenEveryVoiceIsASourcesClipTheNewSoundIsDroppedWithOneWarning) {
  std::vector<AudioSource*> sources;
  // Looping clips never run out, so the pool stays full until one of these sources is stopped.
  for (int i = 0; i < kMaxAudioVoices; ++i) {
    sources.push_back(NewSource());
    sources.back()->SetClip(second);
    sources.back()->SetLoop(true);
    sources.back()->Play();
  }
  AudioSource* late = NewSource("late");
  late->SetClip(blip);
  for (int i = 0; i < 5; ++i) {
    late->Play();
    late->PlayOneShot(blip);
  }
  EXPECT_FALSE(late->IsPlaying());
  for (AudioSource* s : sources) EXPECT_TRUE(s->IsPlaying());
  // Ten attempts were refused, five by Play and five by PlayOneShot, yet they share a single
  // warning; a game that retries each frame would otherwise flood the log.
  EXPECT_EQ(world.Log()->Count(LogLevel::Warning), 1);
  EXPECT_TRUE(world.Log()->Contains("voices hold sources' own clips; 'blip' was not played"));
  // Once one stops, there is room again.
  sources[0]->Stop();
  // The voice freed by Stop() can be used at once, with no frame stepped in between.
  late->Play();
  EXPECT_TRUE(late->IsPlaying());
}

TEST_F(AudioSourceTest, ListenerVolumeAndPauseActOnEverything) {
  AudioSource* s = NewSource();
  s->SetClip(second);
  s->Play();
  AudioListener::SetVolume(0.3f);
  EXPECT_FLOAT_EQ(Device().MasterGain(), 0.3f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.3f);
  // Negative volume is clamped to 0. The clip runs on unheard at that level, as its position of
  // 0.5 s further down shows.
  AudioListener::SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);

  world.Step(0.5f);
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::Pause());
  world.Step(2.0f);
  EXPECT_TRUE(s->IsPlaying()) << "held, not ended";
  EXPECT_NEAR(s->Time(), 0.5f, 0.02f);
  AudioListener::SetPause(false);
  EXPECT_NEAR(PlayTimeUntilSilent(s), 0.5, 1.5 * Testing::TestWorld::kFrame);
}
