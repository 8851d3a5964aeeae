#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/IAudioDevice.h"
#include "platform/core/Runtime.h"

namespace Engine {

class AudioSource;
class NullAudioDevice;

// Owns the sound device and every voice the sources play. It starts on the silent device
// (what headless runs and tests use); the desktop backend hands it the real one at
// start-up. A device that cannot be opened, or that fails later, is replaced by the
// silent one with a single warning, keeping the voices that were playing (on the game
// clock), so the game goes on exactly as before, only without sound.
class AudioSystem final : public RuntimeSystem {
 public:
  using VoiceId = uint64_t;

  AudioSystem();
  ~AudioSystem() override;

  // Plays through `device` from now on, moving the voices that are playing over to it.
  // Null means no device could be opened: sound stays off with one warning (naming the
  // reason the factory recorded through SetAudioDeviceOpenError).
  void UseDevice(std::unique_ptr<IAudioDevice> device);
  IAudioDevice& Device() { return *device_; }
  // The device when it is the silent one (what tests read), otherwise null.
  NullAudioDevice* Null();
  bool Silent() { return Null() != nullptr; }

  // Gain over everything (AudioListener's volume), clamped to [0, 1].
  float MasterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);
  // Holds every voice while true (AudioListener's pause).
  bool Paused() const { return paused_; }
  void SetPaused(bool paused);

  // Voices sounding now (playing or held), over every source.
  int ActiveVoices() const;

  // Frees finished voices and checks the device, after everything else in the frame.
  void OnFrameEnd() override;

  // --- used by AudioSource ---
  // Starts a voice for `owner`; 0 when it could not be started. A one-shot that finds no
  // free voice takes the place of the oldest one-shot; a source's own clip may also take
  // a one-shot's place, but never another source's clip.
  VoiceId StartVoice(const AudioSource& owner, const AudioClipPtr& clip, bool oneShot, float volumeScale,
                     float offsetSeconds);
  void StopVoice(VoiceId id);
  // Stops the owner's one-shots (and its own clip when `mainToo`).
  void StopVoices(const AudioSource& owner, bool mainToo);
  // Re-reads the owner's volume, pitch, mute and loop into its voices.
  void Refresh(const AudioSource& owner);
  // Holds or releases every voice of the owner.
  void Hold(const AudioSource& owner, bool held);
  bool VoiceActive(VoiceId id) const;
  bool VoiceHeld(VoiceId id) const;
  float VoicePosition(VoiceId id) const;
  void SetVoicePosition(VoiceId id, float seconds);
  int VoiceCount(const AudioSource& owner) const;

  // Largest pitch a voice is given; lower than 0 counts as 0, which holds the voice.
  static constexpr float kMaxPitch = 4.0f;

 private:
  struct Voice {
    VoiceId id = 0;
    VoiceHandle handle = 0;
    const AudioSource* owner = nullptr;
    AudioClipPtr clip;
    bool oneShot = false;
    float volumeScale = 1.0f;
    bool held = false;
  };
  VoiceParams ParamsFor(const Voice& v) const;
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  void Reap();
  bool StealOneShot();
  void Switch(std::unique_ptr<IAudioDevice> device);
  void FallBack(const std::string& reason);
  void WarnOnce(const std::string& message);

  std::unique_ptr<IAudioDevice> device_;
  std::vector<Voice> voices_;  // oldest first
  VoiceId nextId_ = 1;
  float masterVolume_ = 1.0f;
  bool paused_ = false;
  bool deviceWarned_ = false;
  bool busyWarned_ = false;
};

}  // namespace Engine
