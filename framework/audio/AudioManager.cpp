/*
 * Plays music and numbered effects on engine sources held by weak references, so a source is
 * checked for existence before it is used. Awake applies the stored mutes and starts the music;
 * the mute setters store their value and pass it on to the live sources. Both effect calls go
 * through Prepare, which turns an effect number into a source and a clip, while the handles given
 * out reach a source through an adapter.
 */
#include "framework/audio/AudioManager.h"

#include <string>

#include "framework/audio/IAudioSource.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Korvo::Media {

namespace {

// An engine source as the framework's wrappers drive it. Holds it weakly: once the source
// is destroyed the adapter reads defaults and ignores commands.
class EngineAudioSource final : public IAudioSource {
 public:
  explicit EngineAudioSource(Engine::AudioSource* source) : source_(source) {}
  // A destroyed source reads as silent, whereas Pitch falls back to 1.
  float Volume() const override { return source_ ? source_.Get()->Volume() : 0.0f; }
  void SetVolume(float volume) override {
    if (auto* s = source_.Get()) s->SetVolume(volume);
  }
  float Pitch() const override { return source_ ? source_.Get()->Pitch() : 1.0f; }
  void SetPitch(float pitch) override {
    if (auto* s = source_.Get()) s->SetPitch(pitch);
  }
  void Play() override {
    if (auto* s = source_.Get()) s->Play();
  }
  void Stop() override {
    if (auto* s = source_.Get()) s->Stop();
  }
  bool IsPlaying() const override { return source_ && source_.Get()->IsPlaying(); }

 private:
  Engine::Ref<Engine::AudioSource> source_;
};

}  // namespace

void AudioManager::SetSources(const std::vector<Engine::AudioSource*>& sources) {
  _sources.clear();
  for (Engine::AudioSource* s : sources) _sources.emplace_back(s);
}

void AudioManager::Awake() {
  BaseBehaviour::Awake();
  Engine::Runtime::Current().DontDestroyOnLoad(GetGameObject());
  // A mute set before the sources were assigned was only stored, so it has to reach them here.
  for (auto& s : _sources)
    if (auto* source = s.Get()) source->SetMute(_muteSfx);
  if (_masterAudioClip) {
    if (Engine::AudioSource* master = _master.Get()) {
      master->SetClip(_masterAudioClip);
      master->SetLoop(true);
      master->Play();
      master->SetMute(_muteMaster);
    }
  }
}

void AudioManager::SetMuteSfx(bool value) {
  _muteSfx = value;
  for (auto& s : _sources)
    if (auto* source = s.Get()) source->SetMute(value);
}

void AudioManager::SetMuteMaster(bool value) {
  _muteMaster = value;
  // Without a clip or a live music source the value is only stored; Awake applies it when it
  // starts the music.
  if (HasMusic()) _master.Get()->SetMute(value);
}

float AudioManager::MasterVolume() const { return HasMusic() ? _master.Get()->Volume() : _masterVolume; }

void AudioManager::SetMasterVolume(float value) {
  _masterVolume = value;
  if (HasMusic()) _master.Get()->SetVolume(value);
}

// The effect number selects an entry in _datas, and the entry's own index then selects the source:
// if entry 5 holds index 2, effect 5 plays on _sources[2]. An unknown number comes back from
// GetAudio as an empty entry and ends silently, like one without clips. `clip` is written only on
// success.
Engine::AudioSource* AudioManager::Prepare(int index, float pitch, Engine::AudioClipPtr& clip) {
  AudioData entry = GetAudio(index);
  if (entry.IsEmpty()) return nullptr;
  if (entry.index < 0 || entry.index >= static_cast<int>(_sources.size()) || !_sources[entry.index].Get()) {
    Engine::Log::Warning("AudioManager: effect " + std::to_string(index) + " names source " +
                         std::to_string(entry.index) + ", which the component does not have.");
    return nullptr;
  }
  Engine::AudioSource* source = _sources[entry.index].Get();
  // Effects whose entries hold the same index share this source and its pitch, so the pitch is set
  // afresh for each play.
  source->SetPitch(pitch);
  clip = entry.clips.front();
  return source;
}

void AudioManager::PlayOneShot(int index, float pitch) {
  Engine::AudioClipPtr clip;
  if (Engine::AudioSource* source = Prepare(index, pitch, clip)) source->PlayOneShot(clip);
}

void AudioManager::Play(int index, float pitch) {
  Engine::AudioClipPtr clip;
  if (Engine::AudioSource* source = Prepare(index, pitch, clip)) {
    source->SetClip(clip);
    source->Play();
  }
}

void AudioManager::PlayMaster() {
  // A call while the music is already playing does nothing.
  if (HasMusic() && !_master.Get()->IsPlaying()) _master.Get()->Play();
}

void AudioManager::StopMaster() {
  if (HasMusic()) _master.Get()->Stop();
}

std::shared_ptr<AudioSourceData> AudioManager::GetSource(int index) {
  // Here `index` is a position in _sources, not an effect number. A slot whose source was
  // destroyed still yields a handle, whose adapter reads volume 0 and ignores commands.
  if (index < 0 || index >= static_cast<int>(_sources.size())) return nullptr;
  return std::make_shared<AudioSourceData>(std::make_shared<EngineAudioSource>(_sources[index].Get()));
}

std::shared_ptr<AudioSourceData> AudioManager::GetMaster() {
  // This handle has no source at all, so it starts at the default volume of 1 and only stores what
  // is written.
  if (!_master.Get()) return std::make_shared<AudioSourceData>();
  return std::make_shared<AudioSourceData>(std::make_shared<EngineAudioSource>(_master.Get()));
}

AudioData AudioManager::GetAudio(int index) {
  if (index < 0 || index >= static_cast<int>(_datas.size())) return {};
  return _datas[index];
}

}  // namespace Korvo::Media
