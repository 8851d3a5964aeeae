#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/IAudioDevice.h"

namespace Engine {

// One thing the audio system asked of the silent device, stamped with the game time.
struct AudioDeviceCall {
  enum class Kind { Start, Set, Stop, Finish, SetPosition, MasterGain };
  Kind kind = Kind::Start;
  VoiceHandle voice = 0;
  std::string clip;     // the voice's clip (empty for MasterGain)
  VoiceParams params;   // after the call
  float seconds = 0.0f; // start offset or new position; the gain for MasterGain
  double time = 0.0;    // game time of the call
};

// Plays nothing and records what it was asked. Voices run on the game clock: a voice
// lasts its clip's length divided by its pitch of game time (forever when looping), it
// stands still while held or when the time scale is 0, so headless logic that waits for a
// sound to end sees the same ending as the frame clock. The headless default, and what the
// audio system falls back to when a real device cannot be had.
class NullAudioDevice final : public IAudioDevice {
 public:
  // `clock` reads the game time in seconds (Time::GameTime when not given).
  explicit NullAudioDevice(std::function<double()> clock = {});

  const char* Name() const override { return "null"; }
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

  // --- what tests read ---
  // The most recent calls (older ones are dropped past kMaxRecordedCalls, so a long
  // headless run does not grow without bound).
  const std::deque<AudioDeviceCall>& Calls() const { return calls_; }
  // The recorded starts, of one clip when a name is given.
  std::vector<AudioDeviceCall> Starts(std::string_view clip = {}) const;
  uint64_t TotalCalls() const { return totalCalls_; }
  void ClearCalls() { calls_.clear(); }
  int ActiveVoices() const { return kMaxAudioVoices - FreeVoices(); }
  // The voice's current parameters; default ones for an unknown voice.
  VoiceParams ParamsOf(VoiceHandle voice) const;
  float MasterGain() const { return masterGain_; }

  // Fault injection: starts fail with `reason` / Update reports a dead device.
  void FailStarts(bool fail, std::string reason = "injected start failure");
  void FailUpdates(bool fail) { failUpdates_ = fail; }

  static constexpr size_t kMaxRecordedCalls = 4096;

 private:
  struct Voice {
    VoiceHandle handle = 0;
    AudioClipPtr clip;
    VoiceParams params;
    double basePosition = 0.0;  // clip seconds at baseTime
    double baseTime = 0.0;
  };
  double Now() const;
  double RawPosition(const Voice& v) const;
  bool Running(const Voice& v) const;
  const Voice* Find(VoiceHandle h) const;
  Voice* Find(VoiceHandle h);
  void Record(AudioDeviceCall::Kind kind, const Voice* v, float seconds);
  void ReapFinished();

  std::function<double()> clock_;
  std::vector<Voice> voices_;
  std::deque<AudioDeviceCall> calls_;
  uint64_t totalCalls_ = 0;
  VoiceHandle nextHandle_ = 1;
  float masterGain_ = 1.0f;
  bool failStarts_ = false;
  bool failUpdates_ = false;
  std::string failReason_;
  std::string error_;
};

}  // namespace Engine
