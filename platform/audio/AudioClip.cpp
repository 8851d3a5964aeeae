#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {
void Check(const std::string& name, int channels, int frequency, size_t samples) {
  if (channels != 1 && channels != 2)
    throw std::invalid_argument("AudioClip '" + name + "': channels must be 1 or 2, got " + std::to_string(channels));
  if (frequency <= 0)
    throw std::invalid_argument("AudioClip '" + name + "': frequency must be positive, got " +
                                std::to_string(frequency));
  if (samples % static_cast<size_t>(channels) != 0)
    throw std::invalid_argument("AudioClip '" + name + "': " + std::to_string(samples) +
                                " samples are not a whole number of " + std::to_string(channels) + "-channel frames");
}
}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> data)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(data)) {}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, int channels, int frequency,
                                                std::vector<float> interleaved) {
  Check(name, channels, frequency, interleaved.size());
  // A NaN or infinity would poison the device's mixer; silence is the safe reading.
  for (float& s : interleaved)
    if (!std::isfinite(s)) s = 0.0f;
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(interleaved)));
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, int channels, int frequency,
                                                std::span<const int16_t> interleaved) {
  Check(name, channels, frequency, interleaved.size());
  std::vector<float> data(interleaved.size());
  for (size_t i = 0; i < interleaved.size(); ++i) data[i] = static_cast<float>(interleaved[i]) / 32768.0f;
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(data)));
}

float AudioClip::Peak() const {
  float peak = 0.0f;
  for (float s : data_) peak = std::max(peak, std::fabs(s));
  return peak;
}

std::vector<int16_t> AudioClip::ToPcm16() const {
  std::vector<int16_t> out(data_.size());
  for (size_t i = 0; i < data_.size(); ++i) {
    float v = std::clamp(data_[i], -1.0f, 1.0f) * 32767.0f;
    out[i] = static_cast<int16_t>(std::lround(v));
  }
  return out;
}

}  // namespace Engine
