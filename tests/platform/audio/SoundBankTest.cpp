/*
 * Measures the synthesized sounds in the shared bank: level, length, the shape of one-shots, the
 * seam of loops, the music's bars, and whether synthesis and WAV files reproduce the same samples.
 * Small helpers take one channel out of a clip and reduce it to loudness, step size or crossing
 * rate. Most limits are ranges and not exact waveforms, so a sound can be retuned within them.
 * IsLoop sends each name to one of two shape tests, as a one-shot must fade out and a loop must
 * not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "platform/audio/WavFile.h"

using namespace Engine;

namespace {

// One channel of a clip.
std::vector<float> Channel(const AudioClip& clip, int c) {
  std::vector<float> out(static_cast<size_t>(clip.Samples()));
  auto d = clip.Data();
  // Samples are interleaved, so channel c of frame i sits at i * channels + c; in stereo, the
  // right value of frame 3 is at index 7.
  for (size_t i = 0; i < out.size(); ++i) out[i] = d[i * static_cast<size_t>(clip.Channels()) + static_cast<size_t>(c)];
  return out;
}

// Root mean square over the half-open range from..to; an empty range gives 0 instead of dividing
// by zero.
float Rms(const std::vector<float>& x, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
  return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

// The q-quantile of the steps between neighbouring samples.
float StepQuantile(const std::vector<float>& x, double q) {
  // Needs at least two samples, since both this size and the index below are unsigned and subtract
  // one.
  std::vector<float> steps(x.size() - 1);
  for (size_t i = 1; i < x.size(); ++i) steps[i - 1] = std::fabs(x[i] - x[i - 1]);
  size_t k = static_cast<size_t>(q * static_cast<double>(steps.size() - 1));
  // Puts the k-th smallest step in its place without sorting the rest. With 101 steps and q = 0.5,
  // k is 50, the median.
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(k), steps.end());
  return steps[k];
}

// Zero crossings per second: a rough pitch/brightness measure.
float CrossingRate(const std::vector<float>& x, int sr) {
  int n = 0;
  // Exactly 0 counts as not negative, so touching zero from above is no crossing. A pure tone
  // crosses twice per cycle, so 1000 crossings a second is roughly a 500 Hz tone.
  for (size_t i = 1; i < x.size(); ++i)
    if ((x[i - 1] < 0.0f) != (x[i] < 0.0f)) ++n;
  return static_cast<float>(n) * static_cast<float>(sr) / static_cast<float>(x.size());
}

class SoundBankTest : public ::testing::Test {
 protected:
  static const SoundBank& Bank() { return SoundBank::Shared(); }
};

}  // namespace

TEST_F(SoundBankTest, HasEveryNamedClipAndNothingElse) {
  // Equal sizes, together with a clip found under each name, rule out extra clips in the bank.
  ASSERT_EQ(Bank().Clips().size(), SoundBank::Names().size());
  for (const std::string& name : SoundBank::Names()) {
    AudioClipPtr clip = Bank().Get(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->Name(), name);
    EXPECT_EQ(clip->Frequency(), SoundBank::kSampleRate) << name;
  }
  EXPECT_EQ(Bank().Get("NoSuchSound"), nullptr);
}

TEST_F(SoundBankTest, EveryClipIsAudibleUnclippedAndOfASaneLength) {
  struct Expect {
    const char* name;
    float minSeconds, maxSeconds;
  };
  const Expect table[] = {
      {SoundBank::kCoin, 0.2f, 0.8f},        {SoundBank::kKey, 0.3f, 1.0f},
      {SoundBank::kSuccess, 0.8f, 2.5f},     {SoundBank::kFailure, 1.0f, 3.0f},
      {SoundBank::kTreasure, 0.6f, 2.0f},    {SoundBank::kApplause, 1.5f, 4.0f},
      {SoundBank::kFracture, 0.4f, 1.5f},    {SoundBank::kFailureGate, 0.25f, 1.0f},
      {SoundBank::kRunning, 0.5f, 3.0f},     {SoundBank::kStone, 0.04f, 0.25f},
      {SoundBank::kButtonClick, 0.03f, 0.2f}, {SoundBank::kGatePass, 0.2f, 1.0f},
      {SoundBank::kChestOpen, 0.8f, 2.5f},   {SoundBank::kMusic, 8.0f, 40.0f},
  };
  // Makes a newly named sound fail here until it is given a row with its length limits.
  ASSERT_EQ(std::size(table), SoundBank::Names().size());
  for (const Expect& e : table) {
    SCOPED_TRACE(e.name);
    AudioClipPtr clip = Bank().Get(e.name);
    ASSERT_TRUE(clip);
    EXPECT_GE(clip->Length(), e.minSeconds);
    EXPECT_LE(clip->Length(), e.maxSeconds);
    EXPECT_LE(clip->Peak(), 0.95f) << "leaves headroom so nothing clips when voices overlap";
    EXPECT_GE(clip->Peak(), 0.5f) << "levelled, not left quiet";
    for (int c = 0; c < clip->Channels(); ++c) {
      auto x = Channel(*clip, c);
      // Taken per channel, so a stereo clip with one dead side fails even when its overall peak is
      // fine.
      EXPECT_GT(Rms(x, 0, x.size()), 0.03f) << "channel " << c;
      // Peak() passes over NaN and infinity, so the peak limits above would not reveal them.
      for (float s : x) ASSERT_TRUE(std::isfinite(s));
    }
  }
}

TEST_F(SoundBankTest, OneShotsStartAndEndInSilenceAndAreShapedNotConstantTones) {
  for (const std::string& name : SoundBank::Names()) {
    if (SoundBank::IsLoop(name)) continue;
    SCOPED_TRACE(name);
    AudioClipPtr clip = Bank().Get(name);
    auto x = Channel(*clip, 0);
    // No click at either end.
    EXPECT_LT(std::fabs(x.front()), 0.01f);
    EXPECT_LT(std::fabs(x.back()), 0.01f);
    // An envelope: the loudest stretch is far louder than the last one.
    size_t win = static_cast<size_t>(clip->Frequency() / 100);  // 10 ms
    float loudest = 0.0f;
    // Goes through whole 10 ms windows and leaves out a shorter remainder; the tail is measured
    // separately over the very last window.
    for (size_t i = 0; i + win <= x.size(); i += win) loudest = std::max(loudest, Rms(x, i, i + win));
    float tail = Rms(x, x.size() - win, x.size());
    // A factor of 8 in level is about 18 dB, which a steady tone with only a brief fade at its end
    // can also reach if the fade covers the tail window.
    EXPECT_GT(loudest, 8.0f * tail);
  }
}

TEST_F(SoundBankTest, LoopsAreSeamlessAndStartAtAZeroCrossing) {
  for (const std::string& name : SoundBank::Names()) {
    if (!SoundBank::IsLoop(name)) continue;
    SCOPED_TRACE(name);
    AudioClipPtr clip = Bank().Get(name);
    for (int c = 0; c < clip->Channels(); ++c) {
      SCOPED_TRACE("channel " + std::to_string(c));
      auto x = Channel(*clip, c);
      size_t n = x.size();
      // Only the first channel has to rise through zero at the seam. The others may be on either
      // side, but must still start within 0.05 of it.
      if (c == 0) {
        EXPECT_LE(x[n - 1], 0.0f) << "the loop ends below zero...";
        EXPECT_GT(x[0], 0.0f) << "...and starts just above it";
      }
      EXPECT_LT(std::fabs(x[0]), 0.05f);
      // The step across the seam is an ordinary step, and the slope carries on.
      float seamStep = std::fabs(x[0] - x[n - 1]);
      // Compared with the 99.9% quantile and not the largest step, so that one sharp jump inside
      // the clip cannot excuse a jump at the seam.
      EXPECT_LE(seamStep, StepQuantile(x, 0.999));
      // The change of slope around sample 0, taken over the last, first and second samples as they
      // follow each other when the loop repeats. It may not exceed the sharpest bend found inside
      // the clip.
      float seamCurve = std::fabs((x[1] - x[0]) - (x[0] - x[n - 1]));
      std::vector<float> curve(n - 2);
      for (size_t i = 1; i + 1 < n; ++i) curve[i - 1] = std::fabs((x[i + 1] - x[i]) - (x[i] - x[i - 1]));
      EXPECT_LE(seamCurve, *std::max_element(curve.begin(), curve.end()));
    }
  }
}

TEST_F(SoundBankTest, MusicLoopHoldsWholeBarsInStereoWithBassAndTreble) {
  AudioClipPtr music = Bank().Get(SoundBank::kMusic);
  ASSERT_TRUE(music);
  EXPECT_EQ(music->Channels(), 2);
  float barSeconds = 4.0f * 60.0f / SoundBank::kMusicBeatsPerMinute;
  // A bar is four beats, so at 120 beats per minute it would last 2 s. The length must match whole
  // bars to within one sample period, or the beat would slip with each repeat.
  EXPECT_NEAR(music->Length(), barSeconds * SoundBank::kMusicBars, 1.0f / SoundBank::kSampleRate);
  EXPECT_GE(SoundBank::kMusicBars, 8);
  EXPECT_LE(SoundBank::kMusicBars, 16);
  auto l = Channel(*music, 0), r = Channel(*music, 1);
  // Really stereo: the channels differ.
  double diff = 0.0;
  for (size_t i = 0; i < l.size(); ++i) diff += std::fabs(l[i] - r[i]);
  // An average per frame, so the limit does not depend on how long the music is.
  EXPECT_GT(diff / static_cast<double>(l.size()), 0.005);
  // Every bar is playing (no silent gaps in the loop).
  size_t bar = static_cast<size_t>(barSeconds * SoundBank::kSampleRate);
  // Each bar is measured alone, because a level taken over the whole loop would hide one silent
  // bar.
  for (size_t b = 0; b + bar <= l.size(); b += bar) EXPECT_GT(Rms(l, b, b + bar), 0.05f) << "bar " << b / bar;
}

TEST_F(SoundBankTest, SoundsDifferInCharacter) {
  // A pickup chime is bright; the engine is a low rumble; the crowd is noisy and dense.
  auto coin = Channel(*Bank().Get(SoundBank::kCoin), 0);
  auto engine = Channel(*Bank().Get(SoundBank::kRunning), 0);
  auto applause = Channel(*Bank().Get(SoundBank::kApplause), 0);
  int sr = SoundBank::kSampleRate;
  EXPECT_GT(CrossingRate(coin, sr), 1000.0f);
  EXPECT_LT(CrossingRate(engine, sr), 600.0f);
  EXPECT_GT(CrossingRate(applause, sr), 1000.0f);
}

TEST_F(SoundBankTest, SynthesisIsDeterministic) {
  SoundBank again = SoundBank::Synthesize();
  for (const std::string& name : SoundBank::Names()) {
    auto a = Bank().Get(name)->Data();
    auto b = again.Get(name)->Data();
    // Must come before std::equal, which is given no end for the second range and would read past
    // it if that were shorter.
    ASSERT_EQ(a.size(), b.size()) << name;
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin())) << name;
  }
}

TEST_F(SoundBankTest, ClipsSurviveTheTripThroughWavFiles) {
  // With BLOCKHAUL_WRITE_WAV set, the clips are also left as files in $TMPDIR to listen to.
  const char* keep = std::getenv("BLOCKHAUL_WRITE_WAV");
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "blockhaul-sounds";
  if (keep) std::filesystem::create_directories(dir);
  for (const AudioClipPtr& clip : Bank().Clips()) {
    SCOPED_TRACE(clip->Name());
    std::vector<uint8_t> bytes = WavFile::Encode(*clip);
    std::string error;
    auto back = WavFile::Decode(bytes, clip->Name(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Channels(), clip->Channels());
    EXPECT_EQ(back->Frequency(), clip->Frequency());
    // An assertion that stops the test, because the loop below indexes both clips by the size of
    // the first.
    ASSERT_EQ(back->Samples(), clip->Samples());
    auto a = clip->Data(), b = back->Data();
    float worst = 0.0f;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::fabs(a[i] - b[i]));
    // Two 16-bit steps leave room for rounding, while a shifted sample or swapped channels would
    // generally show up as a far larger difference.
    EXPECT_LT(worst, 2.0f / 32768.0f);
    if (keep) {
      ASSERT_TRUE(WavFile::Write(*clip, (dir / (clip->Name() + ".wav")).string(), error)) << error;
    }
  }
}
