// The payouts of the coin, gold bar and key pickups.
#include "framework/audio/AudioService.h"
#include "game/core/AudioType.h"
#include "game/core/GameConfiguration.h"
#include "game/data/CollectedPrefsData.h"
#include "game/data/GamePrefsData.h"
#include "game/data/PlayerData.h"
#include "game/items/CoinInventory.h"
#include "game/items/InventorySystem.h"
#include "game/items/effects/CollectText.h"
#include "game/items/effects/ParticleManager.h"
#include "game/items/pickups/CoinPickup.h"
#include "game/items/pickups/GoldPickup.h"
#include "game/items/pickups/KeyPickup.h"
#include "game/level/RandomGenerator.h"
#include "game/messaging/MessageAggregator.h"
#include "game/messaging/Messages.h"
#include "platform/core/Transform.h"

namespace Korvo::Blockhaul {

namespace {
// Queues the coins in the coin inventory rather than changing a balance here. Without an inventory
// system or a coin inventory the payout is silently dropped.
void PayCoins(int amount) {
  InventorySystem* system = InventorySystem::Instance();
  if (CoinInventory* coins = system ? system->Get<CoinInventory>() : nullptr) coins->Enqueue(CoinData(amount));
}

// The pickup's burst goes a little above it, where the eye is.
Engine::Vector3 EffectPoint(const Engine::Transform* t) { return t->Position() + Engine::Vector3(0, 1, 0); }

// The effect is optional: with no particle manager the pickup still pays and goes away.
void Burst(const char* name, const Engine::Vector3& at) {
  if (ParticleManager* particles = ParticleManager::Instance()) particles->Create(name, at);
}

// Each draw advances the shared seed; the placement overwrites the pose afterwards, so
// what matters is that the draws happen, in this order.
Engine::Vector3 Jitter(bool bothFromFirstSeed) {
  // Separate statements fix the order of the two draws. The seed is read again for the second one,
  // after the first has advanced it, so an offset of 1 in both does not mean the same seed twice.
  const float f1 = RandomGenerator::Next(-0.1f, 0.1f, RandomGenerator::GetSeed() + 1);
  const float f2 = RandomGenerator::Next(-0.1f, 0.1f, RandomGenerator::GetSeed() + (bothFromFirstSeed ? 1 : 2));
  return {f1, 0, f2};
}
}  // namespace

int CoinPickup::Amount() const { return PlayerData::GameData().CoinMultiplier(); }

void CoinPickup::Awake() {
  Pickup::Awake();
  Engine::Transform* t = GetTransform();
  t->SetLocalPosition(t->LocalPosition() + Jitter(false));
  // This is the coin's third draw, after the two of Jitter. Adding, dropping or moving one would
  // change the seed that later users of the shared generator start from.
  const int32_t yaw = RandomGenerator::Next(0, 90, RandomGenerator::GetSeed() + 1);
  t->SetLocalRotation(Engine::Quaternion::Euler(0.0f, static_cast<float>(yaw), 0.0f));
}

void CoinPickup::OnExecute(Vehicle& vehicle) {
  (void)vehicle;
  // The point is worked out while the pickup is still in place, before Destruct at the end.
  const Engine::Vector3 p = EffectPoint(GetTransform());
  PayCoins(Amount());
  Burst("CollectCoin", p);
  Media::AudioService::PlayOneShot(AudioType::Coin, 1.0f);
  Destruct();
}

int GoldPickup::Amount() const { return GameConfiguration::Instance().BarGoldAmount(); }

// Uses three draws like the coin, but takes the second jitter value with offset 1 instead of 2, so
// the two methods are not interchangeable for the random sequence.
void GoldPickup::Awake() {
  Pickup::Awake();
  Engine::Transform* t = GetTransform();
  t->SetLocalPosition(t->LocalPosition() + Jitter(true));
  const int32_t yaw = RandomGenerator::Next(0, 90, RandomGenerator::GetSeed() + 1);
  t->SetLocalRotation(Engine::Quaternion::Euler(0.0f, static_cast<float>(yaw), 0.0f));
}

void GoldPickup::OnExecute(Vehicle& vehicle) {
  (void)vehicle;
  const Engine::Vector3 p = EffectPoint(GetTransform());
  PayCoins(Amount());
  Burst("CollectCoin", p);
  // The label shows the same Amount that was paid: an amount of 25 reads "+25". If no label can be
  // had, the coins are still paid.
  if (ParticleManager* particles = ParticleManager::Instance())
    if (auto* label = particles->Create<CollectText>("CollectText", p)) label->SetText("+" + std::to_string(Amount()));
  Media::AudioService::PlayOneShot(AudioType::Coin, 1.0f);
  Destruct();
}

// A key draws only its jitter and no yaw, so it advances the seed by two draws where coins and
// gold bars take three.
void KeyPickup::Awake() {
  Pickup::Awake();
  Engine::Transform* t = GetTransform();
  t->SetLocalPosition(t->LocalPosition() + Jitter(true));
}

// The burst, the sound and the removal happen for any key that is picked up, also when the count
// is already full and nothing is added.
void KeyPickup::OnExecute(Vehicle& vehicle) {
  (void)vehicle;
  Burst("CollectKey", EffectPoint(GetTransform()));
  Media::AudioService::PlayOneShot(AudioType::Key, 1.0f);
  CollectedPrefsData& collected = PlayerData::Collected();
  // Caps the count at the configured total. With a total of 3, a key picked up at 2 makes it 3 and
  // sends the message; one picked up at 3 changes nothing and sends none.
  if (collected.Key() < GameConfiguration::Instance().KeyTotalCount()) {
    collected.SetKey(collected.Key() + 1);
    // Published after the new count is stored, so a listener that reads the count on this message
    // finds the key included.
    MessageAggregator::Instance().Publish(KeyMessage{});
  }
  Destruct();
}

}  // namespace Korvo::Blockhaul
