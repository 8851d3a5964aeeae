#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Engine {

// Every sound the game plays, synthesised at start-up from code (no sound files): pickups,
// gates, crashes, fanfares, the truck's engine loop, interface clicks and a short music
// loop. The same seed always gives the same samples.
class SoundBank {
 public:
  // Clip names.
  static constexpr const char* kCoin = "Coin";
  static constexpr const char* kKey = "Key";
  static constexpr const char* kSuccess = "Success";
  static constexpr const char* kFailure = "Failure";
  static constexpr const char* kTreasure = "Treasure";
  static constexpr const char* kApplause = "Applause";
  static constexpr const char* kFracture = "Fracture";
  static constexpr const char* kFailureGate = "FailureGate";
  static constexpr const char* kRunning = "Running";
  static constexpr const char* kStone = "Stone";
  static constexpr const char* kButtonClick = "ButtonClick";
  static constexpr const char* kGatePass = "GatePass";
  static constexpr const char* kChestOpen = "ChestOpen";
  static constexpr const char* kMusic = "Music";

  static constexpr int kSampleRate = 44100;
  // Length of the music loop: 8 bars of 4 beats at 120 beats a minute.
  static constexpr int kMusicBeatsPerMinute = 120;
  static constexpr int kMusicBars = 8;

  // Renders every clip.
  static SoundBank Synthesize(int sampleRate = kSampleRate);
  // One bank for the whole process, made on first use (clips are immutable, so every
  // runtime can share them).
  static const SoundBank& Shared();
  // Starts making the shared bank on a thread of its own, so that it is ready (or nearly)
  // by the time the first scene asks for it; Shared() waits for it. Safe to call again
  // (the first call decides). With `disposable` its clips are made disposable
  // (AudioClip::MakeDisposable): the game never reads its sounds back, so each clip keeps
  // its samples only until the sound device has its own copy.
  static void PrepareShared(bool disposable = false);
  // No sound device will play the shared bank (none could be opened, or it failed): the
  // samples of its disposable clips go now, or as soon as the bank is made.
  static void DisposeSharedSamples();

  // Every clip name, in a fixed order.
  static const std::vector<std::string>& Names();
  // True for the clips made to repeat seamlessly (the engine loop and the music).
  static bool IsLoop(std::string_view name);

  // The clip of that name; null when there is none.
  AudioClipPtr Get(std::string_view name) const;
  const std::vector<AudioClipPtr>& Clips() const { return clips_; }

 private:
  std::vector<AudioClipPtr> clips_;
};

// The clip renderers (one per sound), used by SoundBank::Synthesize.
namespace SoundSynthesis {
AudioClipPtr Coin(int sr);
AudioClipPtr Key(int sr);
AudioClipPtr Success(int sr);
AudioClipPtr Failure(int sr);
AudioClipPtr Treasure(int sr);
AudioClipPtr Applause(int sr);
AudioClipPtr Fracture(int sr);
AudioClipPtr FailureGate(int sr);
AudioClipPtr Running(int sr);
AudioClipPtr Stone(int sr);
AudioClipPtr ButtonClick(int sr);
AudioClipPtr GatePass(int sr);
AudioClipPtr ChestOpen(int sr);
AudioClipPtr Music(int sr);
}  // namespace SoundSynthesis

}  // namespace Engine
