#pragma once
#include <cstdint>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "game/items/PickupCollected.h"
#include "game/screens/collect/CollectFlights.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace Engine {
class Transform;
}

namespace Korvo::Blockhaul {

// The play screen's share of the road pickups: every coin, gold bar and stone paid out
// while it listens flies as a stream of icons from where it was picked up, as the camera
// sees it, to its counter, and each landing is reported with the share it carries.
// The icons are kept and reused, so a long run makes no new ones once the first coins
// have flown.
class PickupFlights : public BaseBehaviour {
 public:
  using Kind = PickupCollectedEventArgs::Kind;
  static constexpr float kIconSize = 64.0f;
  // How far (canvas units) an icon drifts from its start before it heads for the counter.
  static constexpr float kIconSpread = 70.0f;
  // Pickups of one kind this close together in time fly as one stream, so a row of stones
  // driven through at once sends ten icons at most, not one per stone.
  static constexpr float kBatchWindow = 0.1f;

  // An icon landed on its counter with its share of a payout.
  Engine::Event<Kind, int32_t> Arrived;

  // The counters the icons land on (their centres), set when the screen is built.
  void SetTargets(Engine::Transform* coins, Engine::Transform* stones);
  // From Begin to End, road payouts fly to the counters.
  void Begin();
  // Stops every stream: icons in the air vanish without landing and nothing is pending.
  void End();
  bool IsListening() const { return _listening; }

  // What has been paid out on the road and has not landed on its counter yet.
  int32_t Pending(Kind kind) const { return _lanes[Index(kind)].pending; }
  // The icons in the air now, of one kind.
  std::vector<CollectedBehaviour*> Flying(Kind kind) const;
  // The icons of one kind made so far, in the air or waiting to be reused.
  size_t IconsMade(Kind kind) const { return _lanes[Index(kind)].made; }

 protected:
  void OnDestroy() override;

 private:
  struct Lane {
    CollectManager manager;
    Engine::Ref<Engine::Transform> target;
    std::vector<Engine::Ref<CollectedBehaviour>> free;
    int32_t pending = 0;
    size_t made = 0;
    // The pickups gathered for the next stream: their amount and where they were seen.
    bool batchOpen = false;
    int32_t batchAmount = 0;
    Engine::Vector3 batchPointSum;
    int batchPoints = 0;
  };
  static int Index(Kind kind) { return kind == Kind::Coin ? 0 : 1; }

  void OnPickupCollected(const PickupCollectedEventArgs& args);
  Engine::Routine LaunchBatch(Kind kind);
  CollectedBehaviour* Take(Kind kind);
  void Recycle(Kind kind, CollectedBehaviour* icon);
  void Land(Kind kind, int32_t amount);

  Lane _lanes[2];
  std::vector<Engine::Ref<CollectedBehaviour>> _icons;
  bool _listening = false;
};

}  // namespace Korvo::Blockhaul
