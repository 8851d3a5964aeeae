#include "game/trackitems/pickups/KeyPickup.h"

#include "framework/audio/AudioService.h"
#include "game/core/AudioType.h"
#include "game/core/GameConfiguration.h"
#include "game/data/CollectedPrefsData.h"
#include "game/data/PlayerData.h"
#include "game/trackitems/pickups/PickupPayouts.h"
#include "game/messaging/MessageAggregator.h"
#include "game/messaging/Messages.h"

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
  if (collected.Key() < GameConfiguration::Instance().KeyTotalCount()) {
    collected.SetKey(collected.Key() + 1);
    MessageAggregator::Instance().Publish(KeyMessage{});
  }
  Destruct();
}

}  // namespace Korvo::Blockhaul
