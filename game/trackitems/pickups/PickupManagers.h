#pragma once
#include "game/trackitems/pickups/BasePickupManager.h"
#include "game/trackitems/pickups/CoinPickup.h"
#include "game/trackitems/pickups/GoldPickup.h"
#include "game/trackitems/pickups/KeyPickup.h"

namespace Korvo::Blockhaul {

// Coins float 0.7 units above the road.
class CoinPickupManager : public BasePickupManager<CoinPickup> {
 public:
  using BasePickupManager<CoinPickup>::GetItem;
  CoinPickup* GetItem(float key, float distance, Track* track) override;
  static CoinPickupManager* CreateDefault(Engine::Transform* parent = nullptr);
};

// Gold bars float 0.7 units above the road.
class GoldPickupManager : public BasePickupManager<GoldPickup> {
 public:
  using BasePickupManager<GoldPickup>::GetItem;
  GoldPickup* GetItem(float key, float distance, Track* track) override;
  static GoldPickupManager* CreateDefault(Engine::Transform* parent = nullptr);
};

// Keys lean at 60 degrees about the world's z axis, 1 unit above the road.
class KeyPickupManager : public BasePickupManager<KeyPickup> {
 public:
  using BasePickupManager<KeyPickup>::GetItem;
  KeyPickup* GetItem(float key, float distance, Track* track) override;
  static KeyPickupManager* CreateDefault(Engine::Transform* parent = nullptr);
};

}  // namespace Korvo::Blockhaul
