/*
 * Holds decoded sound as interleaved 16-bit samples along with its peak level. Both factories
 * validate their input with Check, measure the peak and then call the constructor, which relies on
 * those checks. Data converts the samples back to floats, and returns nothing once DisposeSamples
 * has dropped them.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {
// The channel test comes first because the last test divides by the channel count. Five samples in
// two channels are rejected, while an empty buffer passes and makes a clip of zero frames.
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

// frames_ is read from pcm before pcm_ takes its contents. Members are initialized in the order
// the class declares them, so frames_ must stay declared ahead of pcm_.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> pcm, float peak)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      peak_(peak),
      frames_(static_cast<int>(pcm.size() / static_cast<size_t>(channels))),
      pcm_(std::move(pcm)) {}

void AudioClip::DisposeSamples() const {
  // Swapping with an empty vector releases the memory, where clear() would keep the capacity. The
  // frame count and peak are stored apart and survive.
  if (disposable_) std::vector<int16_t>().swap(pcm_);
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, int channels, int frequency,
                                                std::vector<float> interleaved) {
  Check(name, channels, frequency, interleaved.size());
  float peak = 0.0f;
  std::vector<int16_t> pcm(interleaved.size());
  for (size_t i = 0; i < interleaved.size(); ++i) {
    float s = interleaved[i];
    // A NaN or infinity would poison the device's mixer; silence is the safe reading.
    if (!std::isfinite(s)) s = 0.0f;
    // Measured before clamping, so a clip with a sample of 1.5 reports a peak of 1.5 although that
    // sample is stored as 32767.
    peak = std::max(peak, std::fabs(s));
    // The scale is 32767 because 1.0 * 32768 would not fit in 16 bits. A sample of 0.5 becomes
    // 16383.5 and rounds to 16384.
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  }
  // The float buffer goes now: only the 16-bit copy stays.
  interleaved = {};
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(pcm), peak));
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, int channels, int frequency,
                                                std::span<const int16_t> interleaved) {
  Check(name, channels, frequency, interleaved.size());
  float peak = 0.0f;
  // Converted to float before fabs, because -32768 has no positive 16-bit counterpart; it counts
  // as a peak of exactly 1.
  for (int16_t s : interleaved) peak = std::max(peak, std::fabs(static_cast<float>(s) / 32768.0f));
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency,
                                                  std::vector<int16_t>(interleaved.begin(), interleaved.end()), peak));
}

std::vector<float> AudioClip::Data() const {
  std::vector<float> out(pcm_.size());
  // Dividing by 32768 keeps the result within -1 and 1: 16384 gives 0.5 and 32767 just under 1.
  for (size_t i = 0; i < pcm_.size(); ++i) out[i] = static_cast<float>(pcm_[i]) / 32768.0f;
  return out;
}

}  // namespace Engine
