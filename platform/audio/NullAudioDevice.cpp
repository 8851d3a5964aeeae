/*
 * Simulates playback by arithmetic instead of advancing voices frame by frame. Each voice stores a
 * clip position and the clock time it was true at, and RawPosition works out the current position
 * from them on demand. Set and SetPosition store a fresh pair, so that later readings start from
 * the change. A voice that does not loop ends when its position reaches the clip's length;
 * ReapFinished then removes it and records a Finish.
 */
#include "platform/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/time/Time.h"

namespace Engine {

NullAudioDevice::NullAudioDevice(std::function<double()> clock) : clock_(std::move(clock)) {
  voices_.reserve(kMaxAudioVoices);
}

double NullAudioDevice::Now() const { return clock_ ? clock_() : Time::GameTime(); }

double NullAudioDevice::RawPosition(const Voice& v) const {
  if (v.params.paused || v.params.pitch <= 0.0f) return v.basePosition;
  // A voice at 1 s when the clock read 10, with pitch 2, is at 1 + 0.5 × 2 = 2 s when it reads
  // 10.5. Loops are not wrapped here.
  return v.basePosition + (Now() - v.baseTime) * static_cast<double>(v.params.pitch);
}

bool NullAudioDevice::Running(const Voice& v) const {
  // A 2 s clip that has reached 2 s is finished, even while held, unless it loops.
  return v.params.loop || RawPosition(v) < static_cast<double>(v.clip->Length());
}

const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceHandle h) const {
  for (auto& v : voices_)
    if (v.handle == h) return &v;
  return nullptr;
}

NullAudioDevice::Voice* NullAudioDevice::Find(VoiceHandle h) {
  return const_cast<Voice*>(static_cast<const NullAudioDevice*>(this)->Find(h));
}

void NullAudioDevice::Record(AudioDeviceCall::Kind kind, const Voice* v, float seconds) {
  AudioDeviceCall call;
  call.kind = kind;
  call.seconds = seconds;
  call.time = Now();
  if (v) {
    call.voice = v->handle;
    call.clip = v->clip->Name();
    call.params = v->params;
  }
  // totalCalls_ goes on counting when the oldest record is dropped.
  if (calls_.size() >= kMaxRecordedCalls) calls_.pop_front();
  calls_.push_back(std::move(call));
  ++totalCalls_;
}

void NullAudioDevice::ReapFinished() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (Running(*it)) {
      ++it;
      continue;
    }
    Record(AudioDeviceCall::Kind::Finish, &*it, it->clip->Length());
    it = voices_.erase(it);
  }
}

int NullAudioDevice::FreeVoices() const {
  int active = 0;
  for (auto& v : voices_)
    if (Running(v)) ++active;
  return kMaxAudioVoices - active;
}

VoiceHandle NullAudioDevice::Start(const AudioClipPtr& clip, const VoiceParams& params, float offsetSeconds) {
  if (!clip) {
    error_ = "no clip to play";
    return 0;
  }
  if (failStarts_) {
    error_ = failReason_;
    return 0;
  }
  // Finished voices still take up slots in voices_, so they are cleared before the size is
  // checked.
  ReapFinished();
  if (static_cast<int>(voices_.size()) >= kMaxAudioVoices) {
    error_ = "all voices are busy";
    return 0;
  }
  Voice v;
  v.handle = nextHandle_++;
  v.clip = clip;
  v.params = params;
  v.basePosition = std::clamp(static_cast<double>(offsetSeconds), 0.0, static_cast<double>(clip->Length()));
  v.baseTime = Now();
  voices_.push_back(v);
  // The record keeps the offset as asked, not clamped.
  Record(AudioDeviceCall::Kind::Start, &voices_.back(), offsetSeconds);
  return v.handle;
}

void NullAudioDevice::Set(VoiceHandle voice, const VoiceParams& params) {
  Voice* v = Find(voice);
  if (!v || !Running(*v)) return;
  // The position is fixed under the old parameters before the new ones apply. After 3 s at pitch
  // 1, a change to pitch 2 goes on from 3 s instead of jumping to 6.
  v->basePosition = RawPosition(*v);
  // A loop that is turned off finishes the pass it is in, so keep only that pass.
  double length = v->clip->Length();
  // A 2 s loop that has run for 5 s is kept at 1 s, so once turned off it has 1 s left.
  if (v->params.loop && length > 0.0) v->basePosition = std::fmod(v->basePosition, length);
  v->baseTime = Now();
  v->params = params;
  Record(AudioDeviceCall::Kind::Set, v, 0.0f);
}

void NullAudioDevice::Stop(VoiceHandle voice) {
  Voice* v = Find(voice);
  if (!v) return;
  // Stopping a voice that has already ended is recorded as Finish, so clearing it out does not
  // look like a sound cut short.
  if (Running(*v)) Record(AudioDeviceCall::Kind::Stop, v, 0.0f);
  else Record(AudioDeviceCall::Kind::Finish, v, v->clip->Length());
  voices_.erase(voices_.begin() + (v - voices_.data()));
}

bool NullAudioDevice::IsActive(VoiceHandle voice) const {
  const Voice* v = Find(voice);
  return v && Running(*v);
}

float NullAudioDevice::Position(VoiceHandle voice) const {
  const Voice* v = Find(voice);
  if (!v || !Running(*v)) return 0.0f;
  double length = v->clip->Length();
  double p = RawPosition(*v);
  // The length check avoids fmod by 0, which gives NaN.
  if (v->params.loop && length > 0.0) p = std::fmod(p, length);
  return static_cast<float>(std::min(p, length));
}

void NullAudioDevice::SetPosition(VoiceHandle voice, float seconds) {
  Voice* v = Find(voice);
  if (!v || !Running(*v)) return;
  v->basePosition = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(v->clip->Length()));
  v->baseTime = Now();
  Record(AudioDeviceCall::Kind::SetPosition, v, seconds);
}

void NullAudioDevice::SetMasterGain(float gain) {
  if (gain == masterGain_) return;
  masterGain_ = gain;
  Record(AudioDeviceCall::Kind::MasterGain, nullptr, gain);
}

bool NullAudioDevice::Update() {
  ReapFinished();
  if (failUpdates_) error_ = "injected device loss";
  return !failUpdates_;
}

std::vector<AudioDeviceCall> NullAudioDevice::Starts(std::string_view clip) const {
  std::vector<AudioDeviceCall> out;
  for (auto& c : calls_)
    if (c.kind == AudioDeviceCall::Kind::Start && (clip.empty() || c.clip == clip)) out.push_back(c);
  return out;
}

VoiceParams NullAudioDevice::ParamsOf(VoiceHandle voice) const {
  const Voice* v = Find(voice);
  return v ? v->params : VoiceParams{};
}

void NullAudioDevice::FailStarts(bool fail, std::string reason) {
  failStarts_ = fail;
  failReason_ = std::move(reason);
}

}  // namespace Engine
