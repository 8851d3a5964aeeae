#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/openal/OpenALDevice.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// The tests drive OpenAL's own silent output driver, so they run the whole real backend
// on machines without a sound card and never make a noise on one that has it. OpenAL
// reads this once, at its first call, hence before main.
const bool kNullDriver = [] {
  setenv("ALSOFT_DRIVERS", "null", 0);
  return true;
}();

AudioClipPtr Tone(const char* name, float seconds, int channels = 1) {
  const int rate = 22050;
  std::vector<float> s(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
  return AudioClip::FromFloat(name, channels, rate, std::move(s));
}

// Polls until `done` holds or `limit` of real time has passed (the driver mixes on its own
// thread in real time). The limit is generous, for a loaded machine: a condition that
// holds returns at once, so only a failing test waits it out.
template <class F>
bool WaitFor(F done, std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

class OpenALDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kNullDriver);
    std::string error;
    device = OpenALDevice::Open(nullptr, error);
    ASSERT_TRUE(device) << error;
  }
  std::unique_ptr<OpenALDevice> device;
};

}  // namespace

TEST_F(OpenALDeviceTest, OpensAFullVoicePoolAndPlaysMonoAndStereoClips) {
  EXPECT_EQ(device->VoiceCapacity(), kMaxAudioVoices);
  EXPECT_EQ(device->FreeVoices(), kMaxAudioVoices);
  AudioClipPtr mono = Tone("mono", 0.5f), stereo = Tone("stereo", 0.5f, 2);
  VoiceHandle a = device->Start(mono, VoiceParams{}, 0.0f);
  VoiceHandle b = device->Start(stereo, VoiceParams{0.5f, 1.5f, false, false}, 0.25f);
  ASSERT_NE(a, 0u) << device->LastError();
  ASSERT_NE(b, 0u) << device->LastError();
  EXPECT_NE(a, b);
  EXPECT_TRUE(device->IsActive(a));
  EXPECT_TRUE(device->IsActive(b));
  EXPECT_GE(device->Position(b), 0.24f);
  EXPECT_EQ(device->FreeVoices(), kMaxAudioVoices - 2);
  EXPECT_EQ(device->BufferCount(), 2);
  device->Stop(a);
  EXPECT_FALSE(device->IsActive(a));
  EXPECT_EQ(device->FreeVoices(), kMaxAudioVoices - 1);
  device->Stop(a);  // a stale handle is harmless
  EXPECT_TRUE(device->IsActive(b));
}

TEST_F(OpenALDeviceTest, ADisposableClipGivesUpItsSamplesToItsBufferAndStillPlaysItsWholeLength) {
  auto made = AudioClip::FromFloat("tone", 1, 22050, std::vector<float>(11025, 0.2f));
  made->MakeDisposable();
  AudioClipPtr disposable = made, kept = Tone("kept", 0.5f);
  VoiceHandle a = device->Start(disposable, VoiceParams{}, 0.0f);
  ASSERT_NE(a, 0u) << device->LastError();
  ASSERT_NE(device->Start(kept, VoiceParams{}, 0.0f), 0u) << device->LastError();
  EXPECT_TRUE(disposable->Pcm16().empty()) << "the buffer holds the only copy";
  EXPECT_EQ(kept->Pcm16().size(), 11025u) << "a clip that is not disposable keeps its samples";
  EXPECT_EQ(disposable->Samples(), 11025);
  EXPECT_FLOAT_EQ(disposable->Length(), 0.5f);
  // Played again from the same buffer, and seekable to its end as before.
  VoiceHandle b = device->Start(disposable, VoiceParams{}, 0.4f);
  ASSERT_NE(b, 0u) << device->LastError();
  EXPECT_GE(device->Position(b), 0.39f);
  EXPECT_EQ(device->BufferCount(), 2);
  // Another device has no copy to make.
  std::string error;
  auto second = OpenALDevice::Open(nullptr, error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(second->Start(disposable, VoiceParams{}, 0.0f), 0u);
  EXPECT_NE(second->LastError().find("'tone'"), std::string::npos) << second->LastError();
}

TEST_F(OpenALDeviceTest, StartsAndSeeksPastTheEndStopAtTheEndAndAHeldVoiceOnAUsedSlotWaits) {
  AudioClipPtr clip = Tone("end", 0.2f);
  for (float at : {0.2f, 5.0f}) {
    VoiceHandle v = device->Start(clip, VoiceParams{}, at);
    ASSERT_NE(v, 0u) << "offset " << at << ": " << device->LastError();
    EXPECT_TRUE(WaitFor([&] { return !device->IsActive(v); })) << "a voice started at the end is over";
  }
  // The slots those voices used are free again; a voice held from its start on one of them
  // must still count as sounding, and know where it will begin.
  VoiceHandle v = device->Start(clip, VoiceParams{1.0f, 1.0f, false, true}, -1.0f);
  ASSERT_NE(v, 0u);
  EXPECT_TRUE(device->IsActive(v));
  EXPECT_FLOAT_EQ(device->Position(v), 0.0f);
  device->SetPosition(v, 9.0f);
  EXPECT_NEAR(device->Position(v), 0.2f, 0.001f);
}

TEST_F(OpenALDeviceTest, ShortClipsEndByThemselvesAndLoopsDoNot) {
  AudioClipPtr blip = Tone("blip", 0.03f), loop = Tone("loop", 0.03f);
  VoiceHandle once = device->Start(blip, VoiceParams{}, 0.0f);
  VoiceHandle looping = device->Start(loop, VoiceParams{1.0f, 1.0f, true, false}, 0.0f);
  ASSERT_NE(once, 0u);
  ASSERT_TRUE(WaitFor([&] { return !device->IsActive(once); })) << "a 30 ms clip must end";
  EXPECT_TRUE(device->Update());
  EXPECT_TRUE(device->IsActive(looping));
  EXPECT_EQ(device->FreeVoices(), kMaxAudioVoices - 1);
}

TEST_F(OpenALDeviceTest, HeldVoicesWaitAndReleasedOnesPlay) {
  AudioClipPtr clip = Tone("held", 0.05f);
  VoiceHandle v = device->Start(clip, VoiceParams{1.0f, 1.0f, false, true}, 0.0f);
  ASSERT_NE(v, 0u);
  // A free voice of the same clip, started after it, playing to its end shows that the
  // mixer has had all the time the held one would have needed.
  VoiceHandle free = device->Start(clip, VoiceParams{}, 0.0f);
  ASSERT_NE(free, 0u);
  ASSERT_TRUE(WaitFor([&] { return !device->IsActive(free); })) << "the free voice plays to its end";
  EXPECT_TRUE(device->IsActive(v)) << "held from the start, so it has not played";
  EXPECT_FLOAT_EQ(device->Position(v), 0.0f);
  device->Set(v, VoiceParams{1.0f, 1.0f, false, false});
  EXPECT_TRUE(WaitFor([&] { return !device->IsActive(v); }));
}

TEST_F(OpenALDeviceTest, RunsOutOfVoicesCleanlyAndFreesBuffersOfDroppedClips) {
  std::vector<VoiceHandle> voices;
  {
    AudioClipPtr clip = Tone("busy", 1.0f);
    for (int i = 0; i < kMaxAudioVoices; ++i) voices.push_back(device->Start(clip, VoiceParams{}, 0.0f));
    EXPECT_EQ(device->Start(clip, VoiceParams{}, 0.0f), 0u);
    EXPECT_EQ(device->LastError(), "all voices are busy");
    EXPECT_EQ(device->BufferCount(), 1) << "one buffer per clip, however many voices play it";
  }
  for (VoiceHandle v : voices) device->Stop(v);
  for (int i = 0; i < 240; ++i) device->Update();
  EXPECT_EQ(device->BufferCount(), 0) << "nobody holds the clip any more";
}

TEST(OpenALFactoryTest, AMissingDeviceGivesNullAndTheAudioSystemGoesQuietWithOneWarning) {
  ASSERT_TRUE(kNullDriver);
  Testing::TestWorld world;
  auto& audio = world.Runtime().System<AudioSystem>();
  audio.UseDevice(MakeOpenALDevice("no such output device"));
  EXPECT_TRUE(audio.Silent());
  ASSERT_EQ(world.Log()->Count(LogLevel::Warning), 1);
  EXPECT_TRUE(world.Log()->Contains("OpenAL cannot open the output device 'no such output device'"));
  auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
  s->SetClip(Tone("t", 0.2f));
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  world.Step(0.3f);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(world.Log()->Count(LogLevel::Warning), 1);
}

TEST(OpenALFactoryTest, TheAudioSystemPlaysThroughOpenAL) {
  ASSERT_TRUE(kNullDriver);
  Testing::TestWorld world;
  auto& audio = world.Runtime().System<AudioSystem>();
  audio.UseDevice(MakeOpenALDevice());
  ASSERT_FALSE(audio.Silent()) << TakeAudioDeviceOpenError();
  EXPECT_STREQ(audio.Device().Name(), "OpenAL");
  auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
  s->SetClip(Tone("engine", 0.05f));
  s->SetLoop(true);
  s->Play();
  s->PlayOneShot(Tone("coin", 0.02f));
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(s->ActiveVoiceCount(), 2);
  EXPECT_TRUE(WaitFor([&] {
    world.StepFrames(1);
    return s->ActiveVoiceCount() == 1;
  })) << "the one-shot ends, the loop goes on";
  EXPECT_TRUE(s->IsPlaying());
  s->Stop();
  EXPECT_EQ(audio.ActiveVoices(), 0);
  EXPECT_EQ(world.Log()->Count(LogLevel::Warning), 0);
}
