#pragma once
#include <memory>

#include "framework/audio/AudioData.h"
#include "framework/audio/AudioSourceData.h"

namespace Korvo::Media {

// Music on one looping source and sound effects chosen by number, with separate mutes.
class IAudioService {
 public:
  virtual ~IAudioService() = default;
  virtual bool MuteSfx() const = 0;
  virtual void SetMuteSfx(bool value) = 0;
  virtual bool MuteMaster() const = 0;
  virtual void SetMuteMaster(bool value) = 0;
  virtual float MasterVolume() const = 0;
  virtual void SetMasterVolume(float value) = 0;
  virtual void PlayOneShot(int index, float pitch = 1.0f) = 0;
  virtual void Play(int index, float pitch = 1.0f) = 0;
  virtual void PlayMaster() = 0;
  virtual void StopMaster() = 0;
  // A new handle on effect source `index`; null when there is no such source.
  virtual std::shared_ptr<AudioSourceData> GetSource(int index) = 0;
  // A new handle on the music source.
  virtual std::shared_ptr<AudioSourceData> GetMaster() = 0;
  // Effect entry `index`, or an empty entry outside the table.
  virtual AudioData GetAudio(int index) = 0;
};

}  // namespace Korvo::Media
