#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace Engine {

class AudioSystem;

// Plays sounds from an object: its own clip (Play, Stop, Pause, loop) and any number of
// overlapping one-shots (PlayOneShot), all following the source's volume, pitch and mute.
// Sounds are not placed in space: every source is heard at its volume wherever it is.
//
// A muted source still plays (its voices run silently, so unmuting later is heard from
// where the sound has got to, and nothing is replayed). Disabling the source or its object
// stops everything it plays. Pitch 0 holds the voices where they are.
class AudioSource : public Behaviour {
 public:
  AudioSource() : Behaviour(false) {}

  const AudioClipPtr& Clip() const { return clip_; }
  // Takes effect at the next Play; what is playing keeps playing.
  void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }

  // Starts the source's clip from the beginning (or from SetTime's position), replacing
  // whatever the clip was playing; one-shots go on.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Holds the clip and the one-shots where they are; UnPause releases them.
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever is playing, at volume × volumeScale.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  // [0, 1]
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool Mute() const { return mute_; }
  void SetMute(bool mute);
  // Starts the clip when the source is enabled (off by default).
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // The clip is playing: started, not finished, not stopped and not paused.
  bool IsPlaying() const;
  bool IsPaused() const;
  // Seconds into the clip; while nothing plays, where the next Play starts.
  float Time() const;
  void SetTime(float seconds);
  // Voices of this source still sounding (its clip and the one-shots).
  int ActiveVoiceCount() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The runtime's audio system, made on first use when `create`; otherwise null while there
  // is none (and so nothing this source could have playing).
  AudioSystem* System(bool create = false) const;
  bool CanPlay(const char* what) const;

  AudioClipPtr clip_;
  uint64_t main_ = 0;  // the clip's voice in the audio system
  float startTime_ = 0.0f;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool paused_ = false;
  bool playOnAwake_ = false;
};

}  // namespace Engine
