/*
 * Turns road payouts into streams of pooled icons, with separate state in a lane for coins and one
 * for everything else. A payout is added to pending, gathered with others for a short window and
 * launched as one stream through the lane's CollectManager. Each landing lowers pending and raises
 * Arrived. Icons come from the lane's free list and go back to it when they land or are stopped. A
 * payout whose lane has no target lands at once without flying.
 */
#include "game/screens/collect/PickupFlights.h"

#include <algorithm>

#include "game/screens/ScreenKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace Korvo::Blockhaul {

void PickupFlights::SetTargets(Engine::Transform* coins, Engine::Transform* stones) {
  _lanes[Index(Kind::Coin)].target = coins;
  _lanes[Index(Kind::Stone)].target = stones;
}

void PickupFlights::Begin() {
  // Ending first keeps a repeated Begin from subscribing twice and starts it with empty lanes.
  End();
  _listening = true;
  PickupCollected().Add(this, &PickupFlights::OnPickupCollected);
}

void PickupFlights::End() {
  if (_listening) PickupCollected().Remove(this, &PickupFlights::OnPickupCollected);
  _listening = false;
  // Drops batches still waiting for their window as well as streams with icons left to launch.
  StopAllCoroutines();
  // Inactive icons already sit in a free list. Releasing one again would list it twice, and two
  // flights could then take the same icon.
  for (const Engine::Ref<CollectedBehaviour>& ref : _icons)
    if (CollectedBehaviour* icon = ref.Get(); icon && icon->GetGameObject()->ActiveSelf()) icon->Release();
  for (Lane& lane : _lanes) {
    lane.pending = 0;
    lane.batchOpen = false;
    lane.batchAmount = 0;
    lane.batchPointSum = {};
    lane.batchPoints = 0;
  }
}

void PickupFlights::OnDestroy() {
  End();
  BaseBehaviour::OnDestroy();
}

std::vector<CollectedBehaviour*> PickupFlights::Flying(Kind kind) const {
  std::vector<CollectedBehaviour*> out;
  const bool coin = kind == Kind::Coin;
  for (const Engine::Ref<CollectedBehaviour>& ref : _icons)
    if (CollectedBehaviour* icon = ref.Get(); icon && icon->GetGameObject()->ActiveSelf() && icon->IsFlying() &&
                                              (dynamic_cast<CoinCollectedBehaviour*>(icon) != nullptr) == coin)
      out.push_back(icon);
  return out;
}

void PickupFlights::OnPickupCollected(const PickupCollectedEventArgs& args) {
  if (!_listening || args.amount <= 0) return;
  Lane& lane = _lanes[Index(args.kind)];
  lane.pending += args.amount;
  Engine::Transform* target = lane.target.Get();
  const Engine::Camera* camera = Engine::Camera::Main();
  const Engine::Vector3 seen = camera ? camera->WorldToScreenPoint(args.position) : Engine::Vector3{};
  // Nothing to fly from (no camera, or the pickup behind it), to, or over (the screen is
  // away): the amount lands at once.
  if (!target || !camera || seen.z <= camera->NearClipPlane() || !GetGameObject()->ActiveInHierarchy()) {
    Land(args.kind, args.amount);
    return;
  }
  // The screen canvas's world space is window pixels, so the projected point is where
  // the icons start: where the player saw the pickup.
  lane.batchAmount += args.amount;
  lane.batchPointSum = lane.batchPointSum + Engine::Vector3{seen.x, seen.y, 0};
  ++lane.batchPoints;
  // The first pickup starts the timer and later ones only add to the sums, so the window runs from
  // the first and is not extended.
  if (lane.batchOpen) return;
  lane.batchOpen = true;
  StartCoroutine(LaunchBatch(args.kind));
}

Engine::Routine PickupFlights::LaunchBatch(Kind kind) {
  co_await Engine::Wait::Seconds(kBatchWindow);
  Lane& lane = _lanes[Index(kind)];
  const int32_t amount = lane.batchAmount;
  // The stream starts from the average of the gathered points: pickups seen at x 100 and 300
  // launch from 200.
  const Engine::Vector3 seen = lane.batchPointSum * (1.0f / static_cast<float>(std::max(1, lane.batchPoints)));
  // The batch is reset before its stream starts, so pickups that come while these icons fly open a
  // batch of their own.
  lane.batchOpen = false;
  lane.batchAmount = 0;
  lane.batchPointSum = {};
  lane.batchPoints = 0;
  Engine::Transform* target = lane.target.Get();
  if (!target) {
    Land(kind, amount);
    co_return;
  }
  const Engine::Vector3 end = target->Position();
  // The start takes the counter's z, which keeps the icons in the counter's plane for the whole
  // flight.
  StartCoroutine(lane.manager.Collect([this, kind] { return Take(kind); }, {seen.x, seen.y, end.z}, end, amount,
                                      [this, kind](CollectedBehaviour* icon) { Land(kind, icon->Amount()); }));
}

void PickupFlights::Land(Kind kind, int32_t amount) {
  Lane& lane = _lanes[Index(kind)];
  // Pending is lowered before Arrived is raised, so a listener that reads it sees the new value:
  // with 25 pending, a landing share of 7 shows 18.
  lane.pending = std::max(0, lane.pending - amount);
  Arrived.Invoke(kind, amount);
}

CollectedBehaviour* PickupFlights::Take(Kind kind) {
  Lane& lane = _lanes[Index(kind)];
  CollectedBehaviour* icon = nullptr;
  // A reference whose icon is gone yields null; it is dropped and the next one tried.
  while (!icon && !lane.free.empty()) {
    icon = lane.free.back().Get();
    lane.free.pop_back();
  }
  if (icon) {
    icon->GetGameObject()->SetActive(true);
  } else {
    const bool coin = kind == Kind::Coin;
    Engine::GameObject* go = ScreenKit::Centred(coin ? "CoinIcon" : "StoneIcon", GetTransform(), {0, 0},
                                                {kIconSize, kIconSize});
    ScreenKit::Icon(go, coin ? Engine::UI::SpriteId::Coin : Engine::UI::SpriteId::Stone);
    RandomPositionCollectedBehaviour* made = nullptr;
    if (coin)
      made = go->AddComponent<CoinCollectedBehaviour>();
    else
      made = go->AddComponent<StoneCollectedBehaviour>();
    made->SetRecycler([this, kind](CollectedBehaviour* c) { Recycle(kind, c); });
    icon = made;
    _icons.emplace_back(icon);
    ++lane.made;
  }
  if (auto* spread = dynamic_cast<RandomPositionCollectedBehaviour*>(icon))
    spread->SetRadius(kIconSpread * GetTransform()->LossyScale().x);
  // A reused icon starts like a new one: its own amount and no listeners of its last flight.
  icon->SetAmount(1);
  icon->Collected.Clear();
  icon->Created.Clear();
  return icon;
}

void PickupFlights::Recycle(Kind kind, CollectedBehaviour* icon) {
  // The inactive state is what End and Flying go by to tell a waiting icon from one in use.
  icon->GetGameObject()->SetActive(false);
  _lanes[Index(kind)].free.emplace_back(icon);
}

}  // namespace Korvo::Blockhaul
