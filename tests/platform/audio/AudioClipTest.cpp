/*
 * Builds clips from float and 16-bit samples and checks the measures taken from them, the shapes
 * that are refused, the dropping of samples, and conversion to 16 bits and WAV bytes. Samples are
 * interleaved, so a frame holds one value per channel and Samples() counts frames. A bad shape
 * throws std::invalid_argument, whereas a failed WAV decode returns null and fills an error
 * string.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"

using namespace Engine;

TEST(AudioClipTest, MeasuresFramesAndLengthForMonoAndStereo) {
  auto mono = AudioClip::FromFloat("m", 1, 8000, std::vector<float>(4000, 0.1f));
  EXPECT_EQ(mono->Samples(), 4000);
  EXPECT_FLOAT_EQ(mono->Length(), 0.5f);
  std::vector<int16_t> pcm(8000, 1000);
  auto stereo = AudioClip::FromPcm16("s", 2, 8000, pcm);
  EXPECT_EQ(stereo->Channels(), 2);
  EXPECT_EQ(stereo->Samples(), 4000);
  // 8000 interleaved values over 2 channels make 4000 frames, and 4000 frames at 8000 Hz last 0.5
  // s.
  EXPECT_FLOAT_EQ(stereo->Length(), 0.5f);
  EXPECT_NEAR(stereo->Data()[0], 1000.0f / 32768.0f, 1e-7f);
}

TEST(AudioClipTest, OnlyADisposableClipGivesUpItsSamplesAndKeepsItsMeasures) {
  std::vector<float> loud(4000, 0.1f);
  // One value above 1.0 gives a peak that can be recognised later, and shows that Peak() reports
  // the unclipped level.
  loud[7] = 1.5f;
  auto kept = AudioClip::FromFloat("k", 2, 8000, loud);
  kept->DisposeSamples();
  EXPECT_EQ(kept->Pcm16().size(), 4000u) << "not disposable: nothing goes";
  auto clip = AudioClip::FromFloat("d", 2, 8000, loud);
  clip->MakeDisposable();
  EXPECT_TRUE(clip->HasSamples());
  clip->DisposeSamples();
  EXPECT_FALSE(clip->HasSamples());
  EXPECT_TRUE(clip->Pcm16().empty());
  EXPECT_TRUE(clip->Data().empty());
  // The measures must not depend on the samples still being there: 4000 values were 2000 stereo
  // frames, or 0.25 s.
  EXPECT_EQ(clip->Samples(), 2000);
  EXPECT_FLOAT_EQ(clip->Length(), 0.25f);
  EXPECT_FLOAT_EQ(clip->Peak(), 1.5f);
}

TEST(AudioClipTest, RejectsShapesThatAreNotSound) {
  struct Case {
    int channels, frequency;
    size_t samples;
    const char* message;
  } cases[] = {
      {3, 44100, 9, "AudioClip 'bad': channels must be 1 or 2, got 3"},
      {0, 44100, 0, "AudioClip 'bad': channels must be 1 or 2, got 0"},
      {1, 0, 4, "AudioClip 'bad': frequency must be positive, got 0"},
      {2, 44100, 5, "AudioClip 'bad': 5 samples are not a whole number of 2-channel frames"},
  };
  for (const Case& c : cases) {
    try {
      AudioClip::FromFloat("bad", c.channels, c.frequency, std::vector<float>(c.samples));
      // Reached only when FromFloat did not throw; without it an accepted bad shape would pass
      // unnoticed.
      ADD_FAILURE() << c.message;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(AudioClipTest, SixteenBitConversionClipsAndUnplayableSamplesBecomeSilence) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  auto clip = AudioClip::FromFloat("c", 1, 100, {0.0f, 0.5f, -0.5f, 1.7f, -3.0f, nan, inf});
  // Loud values clip to 32767 and -32767, so the range is symmetric and -32768 is not produced.
  // NaN and infinity both become 0 rather than full scale.
  EXPECT_EQ(clip->ToPcm16(), (std::vector<int16_t>{0, 16384, -16384, 32767, -32767, 0, 0}));
  EXPECT_FLOAT_EQ(clip->Peak(), 3.0f);
}

TEST(AudioClipTest, WavDecodingNamesWhatIsWrong) {
  auto clip = AudioClip::FromFloat("tone", 2, 22050, std::vector<float>(200, 0.25f));
  std::vector<uint8_t> good = WavFile::Encode(*clip);
  // The header takes 44 bytes, and 200 samples at 2 bytes each take 400.
  ASSERT_EQ(good.size(), 44u + 400u);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // The cases edit a valid file at the standard header positions: byte 34 begins bits per sample
  // and byte 22 the channel count. Keeping 60 bytes leaves 16 of the 400 data bytes, and keeping
  // 36 stops just before the data chunk's header.
  std::vector<uint8_t> eightBit = good;
  eightBit[34] = 8;
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 60);
  std::vector<uint8_t> threeChannels = good;
  threeChannels[22] = 3;
  std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
  const Case cases[] = {
      {"not RIFF", std::vector<uint8_t>{'J', 'U', 'N', 'K'}, "sounds/x.wav: not a RIFF/WAVE file"},
      {"8-bit", eightBit, "sounds/x.wav: only 16-bit PCM is read (format 1, 8 bits)"},
      {"truncated", truncated, "sounds/x.wav: chunk 'data' runs past the end"},
      {"3 channels", threeChannels, "sounds/x.wav: channels must be 1 or 2, got 3"},
      {"no data", noData, "sounds/x.wav: no data chunk"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(WavFile::Decode(c.bytes, "sounds/x.wav", error), nullptr) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
  std::string error;
  auto back = WavFile::Decode(good, "tone", error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->Channels(), 2);
  EXPECT_EQ(back->Frequency(), 22050);
  EXPECT_EQ(back->Samples(), 100);
}
