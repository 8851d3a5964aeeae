/*
 * Scatters a new gold bar with seeded draws and, on pickup, pays the configured amount, shows a
 * burst and a label, and destructs the bar last.
 */
#include "game/trackitems/pickups/GoldPickup.h"

#include "framework/audio/AudioService.h"
#include "game/shared/AudioType.h"
#include "game/shared/GameConfiguration.h"
#include "game/items/effects/CollectText.h"
#include "game/trackitems/pickups/PickupPayouts.h"

namespace Korvo::Blockhaul {

using namespace PickupPayouts;

int GoldPickup::Amount() const { return GameConfiguration::Instance().BarGoldAmount(); }

void GoldPickup::Awake() {
  Pickup::Awake();
  Engine::Transform* t = GetTransform();
  // Unlike the coin, both offsets add 1 to the seed current at their draw; the coin adds 2 for its
  // second.
  t->SetLocalPosition(t->LocalPosition() + Jitter(true));
  const int32_t yaw = RandomGenerator::Next(0, 90, RandomGenerator::GetSeed() + 1);
  t->SetLocalRotation(Engine::Quaternion::Euler(0.0f, static_cast<float>(yaw), 0.0f));
}

void GoldPickup::OnExecute(Vehicle& vehicle) {
  (void)vehicle;
  const Engine::Vector3 p = EffectPoint(GetTransform());
  PayCoins(Amount(), p);
  Burst("CollectCoin", p);
  // Without a particle manager or a label the coins are still paid, since payment comes first.
  if (ParticleManager* particles = ParticleManager::Instance())
    if (auto* label = particles->Create<CollectText>("CollectText", p)) label->SetText("+" + std::to_string(Amount()));
  Media::AudioService::PlayOneShot(AudioType::Coin, 1.0f);
  Destruct();
}

}  // namespace Korvo::Blockhaul
