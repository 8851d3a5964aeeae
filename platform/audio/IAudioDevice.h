#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace Engine {

// What a voice sounds like right now. The audio system folds the source's volume, the
// one-shot's scale and the mute into `gain`, and holds a voice with `paused`.
struct VoiceParams {
  float gain = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool paused = false;
};

// Names one voice of a device; 0 is "no voice". A device never reuses a handle for a
// later voice, so a stale handle simply reads as finished.
using VoiceHandle = uint64_t;

// The sound hardware behind the audio system: a fixed pool of voices that each play one
// clip. Clips are handed over as shared pointers so that the device may keep its own
// copy (an uploaded buffer) for as long as the clip is alive.
class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;
  virtual const char* Name() const = 0;

  // Voices not in use (a voice is in use from Start until it finishes or is stopped).
  virtual int FreeVoices() const = 0;
  // Starts `clip` at `offsetSeconds` on a free voice; 0 when there is none or the device
  // cannot play it (then LastError says why).
  virtual VoiceHandle Start(const AudioClipPtr& clip, const VoiceParams& params, float offsetSeconds) = 0;
  virtual void Set(VoiceHandle voice, const VoiceParams& params) = 0;
  virtual void Stop(VoiceHandle voice) = 0;
  // Playing or held, not finished.
  virtual bool IsActive(VoiceHandle voice) const = 0;
  // Seconds into the clip (wrapped for a looping voice); 0 for a finished voice.
  virtual float Position(VoiceHandle voice) const = 0;
  virtual void SetPosition(VoiceHandle voice, float seconds) = 0;
  // Gain applied to everything the device plays.
  virtual void SetMasterGain(float gain) = 0;

  // Once a frame: frees finished voices and unused buffers. False once the device has
  // failed for good (unplugged, lost context); the audio system then replaces it.
  virtual bool Update() = 0;
  virtual std::string LastError() const = 0;
};

// Voices a device offers at most: enough for music, the engine loop and a burst of
// overlapping pickups; every backend uses the same number so that voice stealing behaves
// the same with and without a sound card.
inline constexpr int kMaxAudioVoices = 32;

// A device factory that returns null records why here; the audio system reports it in
// its one warning when it is handed the null device.
void SetAudioDeviceOpenError(std::string reason);
std::string TakeAudioDeviceOpenError();

// The OpenAL device on the system's default output (or `deviceName`); null when no
// device or context can be had, or in a build without device support.
std::unique_ptr<IAudioDevice> MakeOpenALDevice(const char* deviceName = nullptr);

}  // namespace Engine
