/*
 * Checks how AudioSourceData drives an IAudioSource. A volume write is stored at once and then
 * faded into the source over the following frames, play and stop are passed on, and pitch stays in
 * the data object. FakeSource keeps what reached it in plain fields, so a test can set the stored
 * value beside the source's own. Fades advance as TestWorld steps frames, so no test waits for
 * real time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/audio/AudioSourceData.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using Korvo::Media::AudioSourceData;
using Korvo::Media::IAudioSource;

namespace {

class FakeSource : public IAudioSource {
 public:
  float volume = 1.0f;
  float pitch = 1.0f;
  int plays = 0, stops = 0;
  float Volume() const override { return volume; }
  void SetVolume(float v) override { volume = v; }
  float Pitch() const override { return pitch; }
  void SetPitch(float p) override { pitch = p; }
  void Play() override { ++plays; }
  void Stop() override { ++stops; }
  // Derived from the counters: one Play gives 1 > 0, and a Stop after it gives 1 > 1, which is
  // false.
  bool IsPlaying() const override { return plays > stops; }
};

}  // namespace

TEST(AudioSourceData, VolumeFadesOverOneRealSecondFromWhereverTheSourceIs) {
  Testing::TestWorld world;
  auto source = std::make_shared<FakeSource>();
  AudioSourceData data(source);
  EXPECT_FLOAT_EQ(data.Volume(), 1.0f);

  Engine::Time::SetTimeScale(0.0f);  // paused game: the fade still runs
  data.SetVolume(0.0f);
  EXPECT_FLOAT_EQ(data.Volume(), 0.0f);
  EXPECT_FLOAT_EQ(source->volume, 1.0f) << "nothing jumps";
  world.StepFrames(30);
  // 30 frames take the source from 1.0 to 0.5, so the whole fade spans about 60 stepped frames.
  EXPECT_NEAR(source->volume, 0.5f, 0.02f);

  // A second write replaces the fade and starts from the half-way volume.
  data.SetVolume(1.0f);
  // The new fade again takes a full second, so halfway it stands at 0.5 + 0.5 * 0.5 = 0.75.
  world.StepFrames(30);
  EXPECT_NEAR(source->volume, 0.75f, 0.02f);
  // 30 + 31 = 61 frames, one past the nominal end, so rounding in the frame times cannot leave the
  // fade short.
  world.StepFrames(31);
  EXPECT_FLOAT_EQ(source->volume, 1.0f);
  world.StepFrames(10);
  EXPECT_FLOAT_EQ(source->volume, 1.0f) << "a finished fade leaves the source alone";
  // Written directly into the source; a fade still running would overwrite it during the next two
  // frames.
  source->volume = 0.3f;
  world.StepFrames(2);
  EXPECT_FLOAT_EQ(source->volume, 0.3f);

  data.SetVolume(1.0f);  // the same value: no new fade
  world.StepFrames(5);
  EXPECT_FLOAT_EQ(source->volume, 0.3f);
}

TEST(AudioSourceData, WithoutASourceValuesAreOnlyStored) {
  Testing::TestWorld world;
  AudioSourceData data;
  data.SetVolume(0.4f);
  data.SetPitch(1.5f);
  data.Play();
  data.Stop();
  world.StepFrames(5);
  EXPECT_FLOAT_EQ(data.Volume(), 0.4f);
  EXPECT_FLOAT_EQ(data.Pitch(), 1.5f);
}

TEST(AudioSourceData, PlayAndStopReachTheSourcePitchIsStoredOnly) {
  Testing::TestWorld world;
  auto source = std::make_shared<FakeSource>();
  AudioSourceData data(source);
  data.SetPitch(2.0f);
  data.Play();
  EXPECT_TRUE(source->IsPlaying());
  data.Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->pitch, 1.0f);
}
