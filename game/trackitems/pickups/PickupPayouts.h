#pragma once
// What the coin, gold bar and key pickups share when they pay out (private to pickups/).
#include "game/items/CoinInventory.h"
#include "game/items/InventorySystem.h"
#include "game/items/PickupCollected.h"
#include "game/items/effects/ParticleManager.h"
#include "game/level/RandomGenerator.h"
#include "platform/core/Transform.h"

namespace Korvo::Blockhaul::PickupPayouts {

// The coins are announced at `at` (where the screens' icons start) and then paid.
inline void PayCoins(int amount, const Engine::Vector3& at) {
  RaisePickupCollected(PickupCollectedEventArgs::Kind::Coin, at, amount);
  InventorySystem* system = InventorySystem::Instance();
  if (CoinInventory* coins = system ? system->Get<CoinInventory>() : nullptr) coins->Enqueue(CoinData(amount));
}

// The pickup's burst goes a little above it, where the eye is.
inline Engine::Vector3 EffectPoint(const Engine::Transform* t) { return t->Position() + Engine::Vector3(0, 1, 0); }

inline void Burst(const char* name, const Engine::Vector3& at) {
  if (ParticleManager* particles = ParticleManager::Instance()) particles->Create(name, at);
}

// Each draw advances the shared seed; the placement overwrites the pose afterwards, so
// what matters is that the draws happen, in this order.
inline Engine::Vector3 Jitter(bool bothFromFirstSeed) {
  const float f1 = RandomGenerator::Next(-0.1f, 0.1f, RandomGenerator::GetSeed() + 1);
  const float f2 = RandomGenerator::Next(-0.1f, 0.1f, RandomGenerator::GetSeed() + (bothFromFirstSeed ? 1 : 2));
  return {f1, 0, f2};
}

}  // namespace Korvo::Blockhaul::PickupPayouts
