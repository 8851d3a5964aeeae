/*
 * Gives a key its seeded offset and, on pickup, plays the effects, counts the key if there is room
 * and destructs it.
 */
#include "game/trackitems/pickups/KeyPickup.h"

#include "framework/audio/AudioService.h"
#include "game/shared/AudioType.h"
#include "game/shared/GameConfiguration.h"
#include "game/data/CollectedPrefsData.h"
#include "game/data/PlayerData.h"
#include "game/items/effects/KeyCollect.h"
#include "game/trackitems/pickups/PickupPayouts.h"
#include "game/shared/MessageAggregator.h"
#include "game/shared/Messages.h"

namespace Korvo::Blockhaul {

using namespace PickupPayouts;

void KeyPickup::Awake() {
  Pickup::Awake();
  Engine::Transform* t = GetTransform();
  t->SetLocalPosition(t->LocalPosition() + Jitter(true));
}

void KeyPickup::OnExecute(Vehicle& vehicle) {
  (void)vehicle;
  Burst("CollectKey", EffectPoint(GetTransform()));
  Media::AudioService::PlayOneShot(AudioType::Key, 1.0f);
  CollectedPrefsData& collected = PlayerData::Collected();
  // Burst and sound come either way, but the count stops at the total: with a total of 3, a fourth
  // key adds nothing. The count is stored before the message goes out, so listeners can read the
  // new value.
  if (collected.Key() < GameConfiguration::Instance().KeyTotalCount()) {
    collected.SetKey(collected.Key() + 1);
    MessageAggregator::Instance().Publish(KeyMessage{});
    KeyCollect::Spawn(EffectPoint(GetTransform()), "+1");
  }
  Destruct();
}

}  // namespace Korvo::Blockhaul
