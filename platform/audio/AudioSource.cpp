/*
 * Turns a source's play, stop and setting changes into calls on the AudioSystem, which owns the
 * voices. The source keeps its settings and the id of its own clip's voice; one-shot ids are
 * dropped, and those voices are reached through the source's address. Setters store the new value
 * before calling Refresh, because the system reads it back through the getters. Only starting a
 * sound asks for the audio system to be created.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Engine {

AudioSystem* AudioSource::System(bool create) const {
  Runtime* rt = Runtime::TryCurrent();
  if (!rt) return nullptr;
  return create ? &rt->System<AudioSystem>() : rt->FindSystem<AudioSystem>();
}

bool AudioSource::CanPlay(const char* what) const {
  if (IsActiveAndEnabled()) return true;
  // Playing from a disabled source would be stopped again at once; say so instead of
  // failing silently, since it always means the caller's order of things is wrong.
  Log::Warning(std::string("AudioSource '") + (GetGameObject() ? GetGameObject()->Name() : std::string()) +
               "': cannot " + what + " while the source or its object is disabled");
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("play")) return;
  AudioSystem* sys = System(true);
  if (!sys) return;
  if (main_) sys->StopVoice(main_);
  main_ = 0;
  // A new voice starts unheld, so the flag is cleared to match it.
  paused_ = false;
  // The start position is used once: after SetTime(2) on an idle source with a 5 s clip, the next
  // Play starts at 2 s and the one after at 0.
  float at = std::exchange(startTime_, 0.0f);
  if (!clip_) return;
  main_ = sys->StartVoice(*this, clip_, false, 1.0f, at);
}

void AudioSource::Stop() {
  paused_ = false;
  startTime_ = 0.0f;
  main_ = 0;
  if (AudioSystem* sys = System()) sys->StopVoices(*this, true);
}

void AudioSource::Pause() {
  paused_ = true;
  if (AudioSystem* sys = System()) sys->Hold(*this, true);
}

void AudioSource::UnPause() {
  paused_ = false;
  if (AudioSystem* sys = System()) sys->Hold(*this, false);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip) {
    Log::Warning(std::string("AudioSource '") + (GetGameObject() ? GetGameObject()->Name() : std::string()) +
                 "': PlayOneShot was given no clip");
    return;
  }
  if (!CanPlay("play a one-shot")) return;
  if (AudioSystem* sys = System(true)) sys->StartVoice(*this, clip, true, std::max(0.0f, volumeScale), 0.0f);
}

void AudioSource::SetLoop(bool loop) {
  if (loop_ == loop) return;
  loop_ = loop;
  if (AudioSystem* sys = System()) sys->Refresh(*this);
}

void AudioSource::SetVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  // Compared after clamping, so SetVolume(1.5) on a source already at 1 changes nothing.
  if (volume_ == volume) return;
  volume_ = volume;
  if (AudioSystem* sys = System()) sys->Refresh(*this);
}

void AudioSource::SetPitch(float pitch) {
  if (pitch_ == pitch) return;
  pitch_ = pitch;
  if (AudioSystem* sys = System()) sys->Refresh(*this);
}

void AudioSource::SetMute(bool mute) {
  if (mute_ == mute) return;
  mute_ = mute;
  if (AudioSystem* sys = System()) sys->Refresh(*this);
}

bool AudioSource::IsPlaying() const {
  // main_ keeps its id after the clip ends, so the system is asked whether that voice still runs;
  // ids are not reused.
  if (!main_ || paused_) return false;
  AudioSystem* sys = System();
  return sys && sys->VoiceActive(main_);
}

bool AudioSource::IsPaused() const {
  if (!paused_ || !main_) return false;
  AudioSystem* sys = System();
  return sys && sys->VoiceActive(main_);
}

float AudioSource::Time() const {
  AudioSystem* sys = System();
  if (main_ && sys && sys->VoiceActive(main_)) return sys->VoicePosition(main_);
  return startTime_;
}

void AudioSource::SetTime(float seconds) {
  float length = clip_ ? clip_->Length() : 0.0f;
  // Without a clip the length is 0, so a position set before SetClip becomes 0.
  seconds = std::clamp(seconds, 0.0f, length);
  AudioSystem* sys = System();
  if (main_ && sys && sys->VoiceActive(main_)) sys->SetVoicePosition(main_, seconds);
  else startTime_ = seconds;
}

int AudioSource::ActiveVoiceCount() const {
  AudioSystem* sys = System();
  return sys ? sys->VoiceCount(*this) : 0;
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  // Voices hold a plain pointer to this source and ParamsFor follows it, so they must go before
  // the source does.
  if (AudioSystem* sys = System()) sys->StopVoices(*this, true);
  main_ = 0;
}

}  // namespace Engine
