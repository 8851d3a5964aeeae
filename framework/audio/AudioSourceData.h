#pragma once
#include <memory>

#include "framework/audio/IAudioSource.h"

namespace Korvo::Media {

// A handle on one sound source, as the audio service hands it out. Writing a different
// Volume fades the source there over one second of real time (the game's time scale does
// not slow it), starting from wherever the source is and replacing a fade in progress.
// Without a source the values are only stored.
class AudioSourceData {
 public:
  static constexpr float kFadeSeconds = 1.0f;

  explicit AudioSourceData(std::shared_ptr<IAudioSource> source = nullptr);

  bool HasSource() const { return _source != nullptr; }
  IAudioSource* Source() const { return _source.get(); }

  // The volume last asked for (the source's own volume when wrapped).
  float Volume() const { return _volume; }
  void SetVolume(float volume);
  float Pitch() const { return _pitch; }
  void SetPitch(float pitch) { _pitch = pitch; }
  void Play();
  void Stop();

  struct Fade;

 private:
  std::shared_ptr<IAudioSource> _source;
  float _volume = 1.0f;
  float _pitch = 1.0f;
  std::shared_ptr<Fade> _fade;
};

}  // namespace Korvo::Media
