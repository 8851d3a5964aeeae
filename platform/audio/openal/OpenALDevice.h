#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/IAudioDevice.h"

namespace Engine {

// The sound card through OpenAL: one AL source per voice from a fixed pool, and one AL
// buffer per clip, uploaded on the clip's first play and freed once nothing holds the
// clip any more. Every source plays relative to the listener at its origin, so sounds are
// heard flat, as the game expects.
class OpenALDevice final : public IAudioDevice {
 public:
  // Null with the reason in `error` when no device, context or source can be had.
  static std::unique_ptr<OpenALDevice> Open(const char* deviceName, std::string& error);
  ~OpenALDevice() override;

  const char* Name() const override { return "OpenAL"; }
  int FreeVoices() const override;
  VoiceHandle Start(const AudioClipPtr& clip, const VoiceParams& params, float offsetSeconds) override;
  void Set(VoiceHandle voice, const VoiceParams& params) override;
  void Stop(VoiceHandle voice) override;
  bool IsActive(VoiceHandle voice) const override;
  float Position(VoiceHandle voice) const override;
  void SetPosition(VoiceHandle voice, float seconds) override;
  void SetMasterGain(float gain) override;
  bool Update() override;
  std::string LastError() const override { return error_; }

  // The output device's name as OpenAL reports it.
  const std::string& DeviceName() const { return deviceName_; }
  int VoiceCapacity() const { return static_cast<int>(slots_.size()); }
  // Clips that have a buffer on the device now.
  int BufferCount() const { return static_cast<int>(buffers_.size()); }

 private:
  struct Slot {
    ALuint source = 0;
    VoiceHandle handle = 0;  // 0 while free
    AudioClipPtr clip;
    bool held = false;
    // Where a voice held since its start will begin: OpenAL reports no offset for a
    // source that has not played yet.
    float pendingOffset = 0.0f;
  };
  struct Buffer {
    AudioClipPtr clip;
    ALuint id = 0;
  };
  OpenALDevice(ALCdevice* device, ALCcontext* context);
  void MakeCurrent() const;
  Slot* Find(VoiceHandle h);
  const Slot* Find(VoiceHandle h) const;
  bool Sounding(const Slot& s) const;
  void Release(Slot& s);
  ALuint BufferFor(const AudioClipPtr& clip);
  void PurgeBuffers();
  void Apply(Slot& s, const VoiceParams& p);

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<Slot> slots_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  VoiceHandle nextHandle_ = 1;
  std::string deviceName_;
  std::string error_;
  bool canDetectDisconnect_ = false;
  unsigned updates_ = 0;
};

}  // namespace Engine
