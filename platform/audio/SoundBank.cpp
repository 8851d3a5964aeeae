#include "platform/audio/SoundBank.h"

#include <mutex>

namespace Engine {

SoundBank SoundBank::Synthesize(int sampleRate) {
  using namespace SoundSynthesis;
  SoundBank bank;
  bank.clips_ = {Coin(sampleRate),     Key(sampleRate),         Success(sampleRate),  Failure(sampleRate),
                 Treasure(sampleRate), Applause(sampleRate),    Fracture(sampleRate), FailureGate(sampleRate),
                 Running(sampleRate),  Stone(sampleRate),       ButtonClick(sampleRate), GatePass(sampleRate),
                 ChestOpen(sampleRate), Music(sampleRate)};
  return bank;
}

const SoundBank& SoundBank::Shared() {
  static std::once_flag once;
  static SoundBank bank;
  std::call_once(once, [] { bank = Synthesize(); });
  return bank;
}

const std::vector<std::string>& SoundBank::Names() {
  static const std::vector<std::string> names = {kCoin,     kKey,         kSuccess,   kFailure, kTreasure,
                                                 kApplause, kFracture,    kFailureGate, kRunning, kStone,
                                                 kButtonClick, kGatePass, kChestOpen, kMusic};
  return names;
}

bool SoundBank::IsLoop(std::string_view name) { return name == kRunning || name == kMusic; }

AudioClipPtr SoundBank::Get(std::string_view name) const {
  for (auto& c : clips_)
    if (c->Name() == name) return c;
  return nullptr;
}

}  // namespace Engine
