#pragma once
#include "framework/BaseBehaviour.h"
#include "framework/audio/IAudioService.h"

namespace Korvo::Media {

// Stands in for the audio component when the scene has none: it keeps the mutes and the
// volume, logs every call and hands out handles without a source.
class DummyAudio : public IAudioService, public IDestructible {
 public:
  bool MuteSfx() const override { return _muteSfx; }
  void SetMuteSfx(bool value) override { _muteSfx = value; }
  bool MuteMaster() const override { return _muteMaster; }
  void SetMuteMaster(bool value) override { _muteMaster = value; }
  float MasterVolume() const override { return _masterVolume; }
  void SetMasterVolume(float value) override { _masterVolume = value; }
  void PlayOneShot(int index, float pitch = 1.0f) override;
  void Play(int index, float pitch = 1.0f) override;
  void PlayMaster() override;
  void StopMaster() override;
  std::shared_ptr<AudioSourceData> GetSource(int index) override;
  std::shared_ptr<AudioSourceData> GetMaster() override;
  AudioData GetAudio(int index) override;
  void Destruct() override;

 private:
  bool _muteSfx = false;
  bool _muteMaster = false;
  float _masterVolume = 1.0f;
};

}  // namespace Korvo::Media
