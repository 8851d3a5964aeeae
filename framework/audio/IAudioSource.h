#pragma once

namespace Korvo::Media {

// One sound source as the framework's audio code drives it. The audio component adapts the
// engine's sources to this, which keeps the wrappers below free of any device.
class IAudioSource {
 public:
  virtual ~IAudioSource() = default;
  virtual float Volume() const = 0;
  virtual void SetVolume(float volume) = 0;
  virtual float Pitch() const = 0;
  virtual void SetPitch(float pitch) = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
};

}  // namespace Korvo::Media
