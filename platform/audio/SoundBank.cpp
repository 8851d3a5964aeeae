/*
 * Renders the game's clips into one bank and shares a single bank across the process. The first
 * PrepareShared call fixes how the shared bank is made, and Shared() waits for that work before
 * handing out a reference. Disposal may be asked for before, during or after the making, so two
 * flags under a mutex let whichever side comes second drop the samples.
 */
#include "platform/audio/SoundBank.h"

#include <future>
#include <mutex>

namespace Engine {

SoundBank SoundBank::Synthesize(int sampleRate) {
  using namespace SoundSynthesis;
  // The music is the longest to make: it is made beside the effects where there are threads.
#ifdef __EMSCRIPTEN__
  constexpr auto kPolicy = std::launch::deferred;
#else
  constexpr auto kPolicy = std::launch::async;
#endif
  // Under the deferred policy nothing runs here; the music is rendered on the calling thread
  // inside get().
  std::future<AudioClipPtr> music = std::async(kPolicy, [sampleRate] { return Music(sampleRate); });
  SoundBank bank;
  // Braced initialisers run left to right, so every effect is rendered before music.get() blocks.
  // The order matches Names().
  bank.clips_ = {Coin(sampleRate),     Key(sampleRate),         Success(sampleRate),  Failure(sampleRate),
                 Treasure(sampleRate), Applause(sampleRate),    Fracture(sampleRate), FailureGate(sampleRate),
                 Running(sampleRate),  Stone(sampleRate),       ButtonClick(sampleRate), GatePass(sampleRate),
                 ChestOpen(sampleRate), music.get()};
  return bank;
}

namespace {
struct SharedBank {
  std::once_flag once;
  std::shared_future<void> ready;
  SoundBank bank;
  std::mutex mutex;  // guards the two flags below and the disposal against the making
  bool made = false;
  bool disposeWhenMade = false;
};
SharedBank& SharedState() {
  static SharedBank s;
  return s;
}
void DisposeAll(const SoundBank& bank) {
  for (const AudioClipPtr& clip : bank.Clips()) clip->DisposeSamples();
}
}  // namespace

void SoundBank::PrepareShared(bool disposable) {
  SharedBank& s = SharedState();
  // Shared() also comes through here with disposable false; if it is first, a later
  // PrepareShared(true) changes nothing.
  std::call_once(s.once, [&s, disposable] {
    auto make = [&s, disposable] {
      SoundBank bank = Synthesize();
      if (disposable)
        for (const AudioClipPtr& clip : bank.clips_) const_cast<AudioClip&>(*clip).MakeDisposable();
      // Locked only after the slow rendering, so DisposeSharedSamples never waits for synthesis.
      std::lock_guard<std::mutex> lock(s.mutex);
      s.bank = std::move(bank);
      s.made = true;
      if (s.disposeWhenMade) DisposeAll(s.bank);
    };
#ifdef __EMSCRIPTEN__
    // No threads on the web build: made on first use instead.
    s.ready = std::async(std::launch::deferred, make).share();
#else
    s.ready = std::async(std::launch::async, make).share();
#endif
  });
}

void SoundBank::DisposeSharedSamples() {
  SharedBank& s = SharedState();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Set even when the bank exists; if it doesn't yet, make sees the flag and disposes.
  s.disposeWhenMade = true;
  if (s.made) DisposeAll(s.bank);
}

const SoundBank& SoundBank::Shared() {
  PrepareShared();
  // Once this returns make has finished writing the bank, so it is read without the mutex.
  SharedState().ready.wait();
  return SharedState().bank;
}

const std::vector<std::string>& SoundBank::Names() {
  static const std::vector<std::string> names = {kCoin,     kKey,         kSuccess,   kFailure, kTreasure,
                                                 kApplause, kFracture,    kFailureGate, kRunning, kStone,
                                                 kButtonClick, kGatePass, kChestOpen, kMusic};
  return names;
}

// Comparing through string_view matches the characters, not the pointers.
bool SoundBank::IsLoop(std::string_view name) { return name == kRunning || name == kMusic; }

AudioClipPtr SoundBank::Get(std::string_view name) const {
  for (auto& c : clips_)
    if (c->Name() == name) return c;
  return nullptr;
}

}  // namespace Engine
