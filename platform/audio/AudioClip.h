#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// A sound held in memory: interleaved samples of one or two channels at a sample rate.
// Clips are immutable once made and shared between sources (and the device's buffers)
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
  int Samples() const { return static_cast<int>(data_.size() / static_cast<size_t>(channels_)); }
  // Seconds at pitch 1.
  float Length() const { return static_cast<float>(Samples()) / static_cast<float>(frequency_); }
  std::span<const float> Data() const { return data_; }
  // Largest absolute sample value.
  float Peak() const;
  // The samples as 16-bit PCM, clipped to the 16-bit range (what the device is given).
  std::vector<int16_t> ToPcm16() const;

 private:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> data);
  std::string name_;
  int channels_;
  int frequency_;
  std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Engine
