#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// A sound held in memory: interleaved 16-bit samples of one or two channels at a sample
// rate (what the device plays; half the memory of floats for the whole sound bank).
// Clips are immutable once made (apart from giving up their samples, below) and shared between sources (and the device's buffers)
// through shared pointers, so a clip stays alive for as long as anything still plays it.
class AudioClip {
 public:
  // `interleaved` holds frames × channels samples, nominally in [-1, 1]. Throws
  // std::invalid_argument for a channel count other than 1 or 2, a sample rate that is not
  // positive, or a sample count that is not a whole number of frames.
  static std::shared_ptr<AudioClip> FromFloat(std::string name, int channels, int frequency,
                                              std::vector<float> interleaved);
  // 16-bit signed PCM, interleaved; the same checks.
  static std::shared_ptr<AudioClip> FromPcm16(std::string name, int channels, int frequency,
                                              std::span<const int16_t> interleaved);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  // Sample rate in frames per second.
  int Frequency() const { return frequency_; }
  // Frames (one sample per channel each).
  int Samples() const { return frames_; }
  // Seconds at pitch 1.
  float Length() const { return static_cast<float>(Samples()) / static_cast<float>(frequency_); }
  // The samples in [-1, 1), made on request (analysis and tools; nothing plays from it).
  std::vector<float> Data() const;
  // Largest absolute sample value of what the clip was made from, before clipping, so a
  // sound that was synthesised too loud still shows it.
  float Peak() const { return peak_; }
  // The samples as 16-bit PCM, clipped to the 16-bit range (what the device is given).
  std::span<const int16_t> Pcm16() const { return pcm_; }
  std::vector<int16_t> ToPcm16() const { return pcm_; }

  // Clips that nothing reads back (the game's sound bank) need their samples only until
  // a sound device holds its own copy, or not at all when there is no device to play
  // them on. Such a clip is made disposable, and DisposeSamples then frees the samples
  // (the device calls it after its upload, the audio system when it has no device); the
  // name, channels, rate, length and peak stay, and Pcm16, ToPcm16 and Data are empty.
  // DisposeSamples does nothing to a clip that was not made disposable.
  void MakeDisposable() { disposable_ = true; }
  bool Disposable() const { return disposable_; }
  bool HasSamples() const { return !pcm_.empty() || frames_ == 0; }
  void DisposeSamples() const;

 private:
  AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> pcm, float peak);
  std::string name_;
  int channels_;
  int frequency_;
  float peak_;
  int frames_;
  bool disposable_ = false;
  // Mutable only so that a shared (const) clip can give its samples up once disposable;
  // that happens on the thread that plays sounds, which is the one that reads them.
  mutable std::vector<int16_t> pcm_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Engine
