/*
 * Builds the audio object with four child sources, fills the effect table, applies the player's
 * saved settings and then makes the vibration component. The sources are wired by position and the
 * effects by enum value, so the tables here have to agree with each other and with AudioType.
 */
#include "game/assembly/SoundTable.h"

#include <iterator>
#include <vector>

#include "framework/audio/AudioManager.h"
#include "framework/vibration/VibrationManager.h"
#include "game/data/PlayerData.h"
#include "game/data/SettingsPrefsData.h"
#include "game/shared/AudioType.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/GameObject.h"

namespace Korvo::Blockhaul {

void SoundTable::Build() {
  const Engine::SoundBank& bank = Engine::SoundBank::Shared();
  Engine::GameObject* go = Engine::GameObject::Create("AudioManager");
  auto source = [&](const char* name) {
    return Engine::GameObject::Create(name, go->GetTransform())->AddComponent<Engine::AudioSource>();
  };
  Engine::AudioSource* music = source("Music");
  music->SetVolume(0.45f);
  Engine::AudioSource* effects = source("Effects");
  Engine::AudioSource* running = source("Running");
  running->SetLoop(true);
  Engine::AudioSource* interface = source("Interface");

  // Positions in the list passed to SetSources below, which must keep the order effects, running,
  // interface. The music source is not in it; it goes in through SetMaster.
  constexpr int kEffects = 0, kRunning = 1, kInterface = 2;
  struct Effect {
    AudioType type;
    const char* clip;
    int source;
  };
  const Effect effectTable[] = {
      {AudioType::Coin, Engine::SoundBank::kCoin, kEffects},
      {AudioType::Key, Engine::SoundBank::kKey, kEffects},
      {AudioType::Success, Engine::SoundBank::kSuccess, kEffects},
      {AudioType::Failure, Engine::SoundBank::kFailure, kEffects},
      {AudioType::Treasure, Engine::SoundBank::kTreasure, kEffects},
      {AudioType::Applause, Engine::SoundBank::kApplause, kEffects},
      {AudioType::Fracture, Engine::SoundBank::kFracture, kEffects},
      {AudioType::FailureGate, Engine::SoundBank::kFailureGate, kEffects},
      {AudioType::Running, Engine::SoundBank::kRunning, kRunning},
      {AudioType::Stone, Engine::SoundBank::kStone, kEffects},
      {AudioType::ButtonClick, Engine::SoundBank::kButtonClick, kInterface},
  };
  // One slot per row, 11 in all, and each row is stored at its type's enum value. The rows may
  // stand in any order, but the values must be distinct and run from 0 to 10: a type left out of
  // the table while a higher one is in it would put an index past the end.
  std::vector<Media::AudioData> datas(std::size(effectTable));
  for (const Effect& e : effectTable) {
    Media::AudioData& entry = datas[static_cast<size_t>(e.type)];
    entry.index = e.source;
    // Each effect gets a list holding a single clip.
    entry.clips = {bank.Get(e.clip)};
  }

  auto* audio = go->AddComponent<Media::AudioManager>();
  audio->SetMaster(music);
  audio->SetSources({effects, running, interface});
  audio->SetDatas(std::move(datas));
  audio->SetMasterAudioClip(bank.Get(Engine::SoundBank::kMusic));
  SettingsPrefsData& settings = PlayerData::SettingsData();
  audio->SetMuteSfx(settings.MuteSfx());
  audio->SetMuteMaster(settings.MuteMaster());

  auto* vibration = Engine::GameObject::Create("VibrationManager")->AddComponent<Vibration::VibrationManager>();
  // The component starts switched on, so the saved choice has to be written over that default.
  vibration->SetIsEnabled(settings.Vibration());
}

}  // namespace Korvo::Blockhaul
