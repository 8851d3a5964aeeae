/*
 * Keeps the list of voices and drives whichever device is current. StartVoice gives a source an id
 * that stays the same for the voice's life, while the device handle behind it may change.
 * ParamsFor works out gain, pitch, loop and hold from the owner and the global state, and the
 * result is sent to the device again when one of them changes. If a real device refuses a start or
 * fails its update, FallBack moves the voices to the silent device through Switch. OnFrameEnd
 * updates the device, then drops finished voices.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <mutex>

#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"

namespace Engine {

namespace {
std::mutex g_openErrorMutex;
std::string g_openError;
}  // namespace

void SetAudioDeviceOpenError(std::string reason) {
  std::lock_guard lock(g_openErrorMutex);
  g_openError = std::move(reason);
}

std::string TakeAudioDeviceOpenError() {
  std::lock_guard lock(g_openErrorMutex);
  // Taking the reason empties it, so it cannot turn up in a later report.
  return std::exchange(g_openError, {});
}

AudioSystem::AudioSystem() : device_(std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() {
  for (auto& v : voices_) device_->Stop(v.handle);
}

NullAudioDevice* AudioSystem::Null() { return dynamic_cast<NullAudioDevice*>(device_.get()); }

void AudioSystem::WarnOnce(const std::string& message) {
  // UseDevice and FallBack share this flag, which is not reset: after one warning, later device
  // trouble is not logged.
  if (deviceWarned_) return;
  deviceWarned_ = true;
  Log::Warning(message);
}

void AudioSystem::UseDevice(std::unique_ptr<IAudioDevice> device) {
  if (!device) {
    std::string why = TakeAudioDeviceOpenError();
    WarnOnce("Audio: no sound device" + (why.empty() ? std::string() : " (" + why + ")") +
             "; the game runs without sound");
    if (!Null()) Switch(std::make_unique<NullAudioDevice>());
    SoundBank::DisposeSharedSamples();
    return;
  }
  Switch(std::move(device));
}

void AudioSystem::Switch(std::unique_ptr<IAudioDevice> device) {
  // Carry every sounding voice over, at the point it has reached, so that sources that are
  // playing keep playing (and stop when they would have) on the new device.
  std::vector<float> positions;
  positions.reserve(voices_.size());
  // Positions are read before the voices are stopped and the old device is destroyed; -1 marks a
  // finished voice. With voices at 1.5 s, finished and 0.2 s, the list is 1.5, -1, 0.2, and the
  // middle one gets handle 0 and is erased below, as is a voice the new device refuses.
  for (auto& v : voices_) positions.push_back(device_->IsActive(v.handle) ? device_->Position(v.handle) : -1.0f);
  for (auto& v : voices_) device_->Stop(v.handle);
  device_ = std::move(device);
  device_->SetMasterGain(masterVolume_);
  size_t i = 0;
  for (auto& v : voices_) {
    float at = positions[i++];
    v.handle = at < 0.0f ? 0 : device_->Start(v.clip, ParamsFor(v), at);
  }
  std::erase_if(voices_, [](const Voice& v) { return v.handle == 0; });
}

void AudioSystem::FallBack(const std::string& reason) {
  // The name is read before Switch destroys the device.
  WarnOnce("Audio: the " + std::string(device_->Name()) + " sound device failed (" + reason +
           "); the game goes on without sound");
  Switch(std::make_unique<NullAudioDevice>());
  SoundBank::DisposeSharedSamples();
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  device_->SetMasterGain(masterVolume_);
}

void AudioSystem::SetPaused(bool paused) {
  if (paused_ == paused) return;
  // Stored first, since ParamsFor reads it.
  paused_ = paused;
  for (auto& v : voices_) device_->Set(v.handle, ParamsFor(v));
}

VoiceParams AudioSystem::ParamsFor(const Voice& v) const {
  VoiceParams p;
  float pitch = v.owner ? v.owner->Pitch() : 1.0f;
  p.pitch = std::clamp(pitch, 0.0f, kMaxPitch);
  // Volume 0.5 with scale 0.8 gives gain 0.4, and mute gives 0.
  p.gain = v.owner ? (v.owner->Mute() ? 0.0f : v.owner->Volume() * v.volumeScale) : v.volumeScale;
  p.gain = std::max(0.0f, p.gain);
  p.loop = !v.oneShot && v.owner && v.owner->Loop();
  // The source's hold, the global pause and pitch 0 each hold the voice on their own, so ending
  // one does not release the others.
  p.paused = v.held || paused_ || p.pitch <= 0.0f;
  return p;
}

AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const {
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void AudioSystem::Reap() {
  std::erase_if(voices_, [this](const Voice& v) {
    if (device_->IsActive(v.handle)) return false;
    device_->Stop(v.handle);  // lets the device free the slot at once
    return true;
  });
}

bool AudioSystem::StealOneShot() {
  // voices_ is in start order, so the first one-shot found is the oldest, whichever source owns
  // it.
  for (auto it = voices_.begin(); it != voices_.end(); ++it)
    if (it->oneShot) {
      device_->Stop(it->handle);
      voices_.erase(it);
      return true;
    }
  return false;
}

AudioSystem::VoiceId AudioSystem::StartVoice(const AudioSource& owner, const AudioClipPtr& clip, bool oneShot,
                                             float volumeScale, float offsetSeconds) {
  if (!clip) return 0;
  // Finished voices are cleared out first, so that a sounding one-shot is cut off only when the
  // pool is really full.
  if (device_->FreeVoices() <= 0) Reap();
  if (device_->FreeVoices() <= 0 && !StealOneShot()) {
    if (!busyWarned_) {
      busyWarned_ = true;
      Log::Warning("Audio: all " + std::to_string(kMaxAudioVoices) + " voices hold sources' own clips; '" +
                   clip->Name() + "' was not played");
    }
    return 0;
  }
  Voice v;
  v.id = nextId_++;
  v.owner = &owner;
  v.clip = clip;
  v.oneShot = oneShot;
  v.volumeScale = volumeScale;
  v.handle = device_->Start(clip, ParamsFor(v), offsetSeconds);
  if (v.handle == 0) {
    if (Null()) return 0;  // only injected faults make the silent device refuse
    // One refused start retires the real device. The new voice is not in voices_ yet, so Switch
    // does not carry it over and it is started again here on the silent device.
    FallBack("cannot play '" + clip->Name() + "': " + device_->LastError());
    v.handle = device_->Start(clip, ParamsFor(v), offsetSeconds);
    if (v.handle == 0) return 0;
  }
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void AudioSystem::StopVoice(VoiceId id) {
  for (auto it = voices_.begin(); it != voices_.end(); ++it)
    if (it->id == id) {
      device_->Stop(it->handle);
      voices_.erase(it);
      return;
    }
}

void AudioSystem::StopVoices(const AudioSource& owner, bool mainToo) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.owner != &owner || (!v.oneShot && !mainToo)) return false;
    device_->Stop(v.handle);
    return true;
  });
}

void AudioSystem::Refresh(const AudioSource& owner) {
  for (auto& v : voices_)
    if (v.owner == &owner) device_->Set(v.handle, ParamsFor(v));
}

void AudioSystem::Hold(const AudioSource& owner, bool held) {
  for (auto& v : voices_)
    if (v.owner == &owner && v.held != held) {
      v.held = held;
      device_->Set(v.handle, ParamsFor(v));
    }
}

bool AudioSystem::VoiceActive(VoiceId id) const {
  const Voice* v = Find(id);
  return v && device_->IsActive(v->handle);
}

bool AudioSystem::VoiceHeld(VoiceId id) const {
  const Voice* v = Find(id);
  return v && v->held;
}

float AudioSystem::VoicePosition(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? device_->Position(v->handle) : 0.0f;
}

void AudioSystem::SetVoicePosition(VoiceId id, float seconds) {
  if (Voice* v = Find(id)) device_->SetPosition(v->handle, seconds);
}

int AudioSystem::VoiceCount(const AudioSource& owner) const {
  int n = 0;
  // A finished voice stays listed until it is reaped, so the device is asked about each one.
  for (auto& v : voices_)
    if (v.owner == &owner && device_->IsActive(v.handle)) ++n;
  return n;
}

int AudioSystem::ActiveVoices() const {
  int n = 0;
  for (auto& v : voices_)
    if (device_->IsActive(v.handle)) ++n;
  return n;
}

void AudioSystem::OnFrameEnd() {
  // The silent device only reports failure when a test injects one; there is nothing
  // quieter to fall back to.
  if (!device_->Update() && !Null()) FallBack(device_->LastError());
  // Reap comes last so that it asks the device now in place, after a possible fallback.
  Reap();
}

}  // namespace Engine
