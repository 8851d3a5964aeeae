/*
 * Checks how AudioSystem changes between the silent device and a real one, and what becomes of the
 * voices playing at that moment. A fake device wraps a silent one and can refuse starts or report
 * itself lost. Once installed it belongs to the audio system, which drops it when it fails. Either
 * failure must end in one warning and a silent device on which sounds still finish on time. The
 * last tests read the silent device's own record of calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

AudioClipPtr Clip(const char* name, float seconds) {
  // A constant value is enough, since these tests look at timing and device calls and not at the
  // waveform.
  return AudioClip::FromFloat(name, 1, 1000, std::vector<float>(static_cast<size_t>(seconds * 1000.0f), 0.25f));
}

// A "real" device for the audio system (it is not the silent one) that can be told to fail.
class FlakyDevice final : public IAudioDevice {
 public:
  const char* Name() const override { return "flaky"; }
  int FreeVoices() const override { return inner.FreeVoices(); }
  VoiceHandle Start(const AudioClipPtr& clip, const VoiceParams& p, float offset) override {
    // Counted before the refusal, so failed attempts are included.
    ++*starts;
    // A handle of 0 tells the audio system that the voice was not started.
    if (failStarts) return 0;
    return inner.Start(clip, p, offset);
  }
  void Set(VoiceHandle v, const VoiceParams& p) override { inner.Set(v, p); }
  void Stop(VoiceHandle v) override { inner.Stop(v); }
  bool IsActive(VoiceHandle v) const override { return inner.IsActive(v); }
  float Position(VoiceHandle v) const override { return inner.Position(v); }
  void SetPosition(VoiceHandle v, float s) override { inner.SetPosition(v, s); }
  void SetMasterGain(float g) override { inner.SetMasterGain(g); }
  bool Update() override {
    // The inner device moves on even when lost is set; the return value alone reports the failure.
    inner.Update();
    return !lost;
  }
  std::string LastError() const override { return failStarts ? "the driver refused" : "the cable was pulled"; }

  NullAudioDevice inner;
  bool failStarts = false;
  bool lost = false;
  // Outlives the device, which the audio system drops when it fails.
  std::shared_ptr<int> starts = std::make_shared<int>(0);
};

class AudioSystemTest : public ::testing::Test {
 protected:
  AudioSystem& Audio() { return world.Runtime().System<AudioSystem>(); }
  // The returned pointer does not own the device. It may be used only until a failure makes the
  // audio system drop the device, so a test must read or copy what it needs before then.
  FlakyDevice* InstallFlaky() {
    auto d = std::make_unique<FlakyDevice>();
    FlakyDevice* raw = d.get();
    Audio().UseDevice(std::move(d));
    return raw;
  }
  AudioSource* Source(AudioClipPtr clip, bool loop = false) {
    auto* s = GameObject::Create("src")->AddComponent<AudioSource>();
    s->SetClip(std::move(clip));
    s->SetLoop(loop);
    return s;
  }

  Testing::TestWorld world;
};

}  // namespace

TEST_F(AudioSystemTest, StartsSilentWithoutAWord) {
  EXPECT_TRUE(Audio().Silent());
  Source(Clip("a", 0.5f))->Play();
  world.Step(1.0f);
  // No lines at all, not merely no warnings: running on the silent device from the start is not
  // reported.
  EXPECT_EQ(world.Log()->Lines().size(), 0u);
}

TEST_F(AudioSystemTest, NoDeviceMeansSilenceWithOneWarningNamingTheReason) {
  SetAudioDeviceOpenError("OpenAL cannot open the default output device");
  Audio().UseDevice(nullptr);
  // The first call has used up the stored reason, and a repeat must not warn again.
  Audio().UseDevice(nullptr);
  EXPECT_TRUE(Audio().Silent());
  ASSERT_EQ(world.Log()->Count(LogLevel::Warning), 1);
  EXPECT_TRUE(world.Log()->Contains("no sound device (OpenAL cannot open the default output device)"));
  EXPECT_EQ(TakeAudioDeviceOpenError(), "") << "the reason is used once";
  // The game's sound logic carries on as usual.
  AudioSource* s = Source(Clip("a", 0.5f));
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  world.Step(0.6f);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSystemTest, ANewDeviceTakesOverThePlayingVoicesWhereTheyAre) {
  AudioSource* music = Source(Clip("music", 2.0f), true);
  music->Play();
  AudioSource* fx = Source(Clip("fx", 1.0f));
  world.Step(0.5f);
  // No frame is stepped between this start and the new device, so the one-shot is handed over at 0
  // s while the music is already 0.5 s in.
  fx->PlayOneShot(fx->Clip());
  FlakyDevice* dev = InstallFlaky();
  EXPECT_FALSE(Audio().Silent());
  // The wrapper passes Start on to its inner device, so the inner record shows what was handed
  // over, in the order the sounds began and with their offsets.
  auto starts = dev->inner.Starts();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].clip, "music");
  EXPECT_NEAR(starts[0].seconds, 0.5f, 0.02f);
  EXPECT_TRUE(starts[0].params.loop);
  EXPECT_EQ(starts[1].clip, "fx");
  EXPECT_NEAR(starts[1].seconds, 0.0f, 0.02f);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(fx->ActiveVoiceCount(), 1);
  EXPECT_EQ(world.Log()->Lines().size(), 0u);
}

TEST_F(AudioSystemTest, ALostDeviceFallsBackToSilenceOnceAndSoundsFinishOnTime) {
  FlakyDevice* dev = InstallFlaky();
  AudioSource* engine = Source(Clip("engine", 1.0f), true);
  engine->Play();
  AudioSource* fx = Source(Clip("crash", 1.0f));
  fx->Play();
  world.Step(0.5f);
  // Setting the flag changes nothing yet; the system learns of the loss from the next Update().
  // From then on dev must not be touched.
  dev->lost = true;
  world.StepFrames(1);  // the device is checked at the end of the frame; it is gone after
  EXPECT_TRUE(Audio().Silent());
  ASSERT_EQ(world.Log()->Count(LogLevel::Warning), 1);
  EXPECT_TRUE(world.Log()->Contains("the flaky sound device failed (the cable was pulled)"));
  EXPECT_TRUE(engine->IsPlaying());
  EXPECT_TRUE(fx->IsPlaying());
  EXPECT_NEAR(fx->Time(), 0.5f, 0.04f);
  // About 0.5 s had played before the loss, so one frame and 0.55 s more carry the 1 s clip past
  // its end, while the looping engine goes on.
  world.Step(0.55f);
  EXPECT_FALSE(fx->IsPlaying()) << "it ends when it would have on the lost device";
  EXPECT_TRUE(engine->IsPlaying());
  world.Step(3.0f);
  EXPECT_EQ(world.Log()->Count(LogLevel::Warning), 1) << "no flood of warnings afterwards";
}

TEST_F(AudioSystemTest, ADeviceThatRefusesToPlayIsReplacedAndTheSoundStillPlays) {
  FlakyDevice* dev = InstallFlaky();
  dev->failStarts = true;
  // Copied before the first sound, because the refusal destroys the device and dev->starts could
  // not be read afterwards.
  std::shared_ptr<int> starts = dev->starts;
  AudioSource* s = Source(Clip("coin", 0.3f));
  for (int i = 0; i < 20; ++i) s->PlayOneShot(s->Clip());
  EXPECT_EQ(*starts, 1) << "the failed device is asked only once";
  EXPECT_TRUE(Audio().Silent());
  // The sound that was refused is started again on the silent device, so it counts among the 20.
  // No frame has passed, so none has ended.
  EXPECT_EQ(s->ActiveVoiceCount(), 20);
  EXPECT_EQ(world.Log()->Count(LogLevel::Warning), 1);
  EXPECT_TRUE(world.Log()->Contains("cannot play 'coin': the driver refused"));
}

TEST_F(AudioSystemTest, SilentDeviceRecordsWhatPlayedAndWhen) {
  auto* s = Source(Clip("coin", 0.3f));
  // Moves the clock off zero first, so that a start time left at 0 would not pass.
  world.Step(1.0f);
  s->SetPitch(1.5f);
  s->SetVolume(0.6f);
  s->PlayOneShot(s->Clip(), 0.5f);
  auto starts = Audio().Null()->Starts("coin");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_NEAR(starts[0].time, Time::GameTime(), 1e-9);
  EXPECT_GT(starts[0].time, 0.9);
  EXPECT_FLOAT_EQ(starts[0].params.pitch, 1.5f);
  // Source volume 0.6 times one-shot scale 0.5.
  EXPECT_FLOAT_EQ(starts[0].params.gain, 0.3f);
  EXPECT_FALSE(starts[0].params.loop);
  world.Step(0.3f);
  auto& calls = Audio().Null()->Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().kind, AudioDeviceCall::Kind::Finish);
  EXPECT_NEAR(calls.back().time - starts[0].time, 0.2, 0.02) << "0.3 s at pitch 1.5";
}

TEST_F(AudioSystemTest, CallRecordStaysBoundedInLongRuns) {
  auto* s = Source(Clip("tick", 0.01f));
  // No frame is stepped, so the ticks do not end by themselves: the pool fills and new ones
  // displace old ones. Those extra calls take the total past the number of starts, while the
  // record itself stays at its cap.
  for (size_t i = 0; i < NullAudioDevice::kMaxRecordedCalls + 100; ++i) s->PlayOneShot(s->Clip());
  EXPECT_EQ(Audio().Null()->Calls().size(), NullAudioDevice::kMaxRecordedCalls);
  EXPECT_GT(Audio().Null()->TotalCalls(), NullAudioDevice::kMaxRecordedCalls + 100);
}
