/*
 * Scatters a new coin with seeded draws and, on pickup, pays its amount, shows the burst, plays
 * the sound and destructs the coin last.
 */
#include "game/trackitems/pickups/CoinPickup.h"

#include "framework/audio/AudioService.h"
#include "game/shared/AudioType.h"
#include "game/data/GamePrefsData.h"
#include "game/data/PlayerData.h"
#include "game/trackitems/pickups/PickupPayouts.h"

namespace Korvo::Blockhaul {

using namespace PickupPayouts;

int CoinPickup::Amount() const { return PlayerData::GameData().CoinMultiplier(); }

void CoinPickup::Awake() {
  Pickup::Awake();
  Engine::Transform* t = GetTransform();
  t->SetLocalPosition(t->LocalPosition() + Jitter(false));
  // Drawn after the two jitter draws; changing the order or dropping this draw would shift the
  // shared seed for whatever draws next.
  const int32_t yaw = RandomGenerator::Next(0, 90, RandomGenerator::GetSeed() + 1);
  t->SetLocalRotation(Engine::Quaternion::Euler(0.0f, static_cast<float>(yaw), 0.0f));
}

void CoinPickup::OnExecute(Vehicle& vehicle) {
  (void)vehicle;
  const Engine::Vector3 p = EffectPoint(GetTransform());
  PayCoins(Amount(), p);
  Burst("CollectCoin", p);
  Media::AudioService::PlayOneShot(AudioType::Coin, 1.0f);
  Destruct();
}

}  // namespace Korvo::Blockhaul
