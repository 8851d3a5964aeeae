#pragma once
#include <memory>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "framework/audio/IAudioService.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

namespace Korvo::Media {

// The game's sound: one music source that loops the music clip, and effect sources that
// play numbered effects from a table. Effects and music have their own mutes; a muted
// source keeps playing silently, so unmuting is heard from where the sound has got to and
// replays nothing. Its object survives scene loads.
//
// The sources, the table and the music clip are set while the object is being built
// (inside a construction), before it awakes: awaking starts the music.
class AudioManager : public BaseBehaviour, public IAudioService {
 public:
  void SetMaster(Engine::AudioSource* master) { _master = master; }
  void SetSources(const std::vector<Engine::AudioSource*>& sources);
  void SetDatas(std::vector<AudioData> datas) { _datas = std::move(datas); }
  void SetMasterAudioClip(Engine::AudioClipPtr clip) { _masterAudioClip = std::move(clip); }

  bool MuteSfx() const override { return _muteSfx; }
  void SetMuteSfx(bool value) override;
  bool MuteMaster() const override { return _muteMaster; }
  void SetMuteMaster(bool value) override;
  // The music source's volume when there is music, otherwise the stored value.
  float MasterVolume() const override;
  void SetMasterVolume(float value) override;

  // Plays effect `index`'s first clip once on its source, over what that source plays.
  void PlayOneShot(int index, float pitch = 1.0f) override;
  // Makes effect `index`'s first clip its source's own clip and starts it, replacing what
  // the source was playing.
  void Play(int index, float pitch = 1.0f) override;
  void PlayMaster() override;
  void StopMaster() override;
  std::shared_ptr<AudioSourceData> GetSource(int index) override;
  std::shared_ptr<AudioSourceData> GetMaster() override;
  AudioData GetAudio(int index) override;

 protected:
  void Awake() override;

 private:
  // The entry's source, set to `pitch`, with the clip to play; null source when the entry
  // is empty or names no source (the second is reported).
  Engine::AudioSource* Prepare(int index, float pitch, Engine::AudioClipPtr& clip);
  bool HasMusic() const { return _masterAudioClip && _master.Get(); }

  Engine::Ref<Engine::AudioSource> _master;
  std::vector<Engine::Ref<Engine::AudioSource>> _sources;
  float _masterVolume = 1.0f;
  std::vector<AudioData> _datas;
  Engine::AudioClipPtr _masterAudioClip;
  bool _muteSfx = false;
  bool _muteMaster = false;
};

}  // namespace Korvo::Media
