#pragma once
#include "game/core/GameMode.h"
#include "platform/core/Ref.h"

namespace Engine {
class Transform;
}

namespace Korvo::Blockhaul {

// The game mode of the tutorial level: the default attempt plus pointing hints at the first
// obstacle and the first coin, and a hand that follows a target when one is given. The
// mode removes every hint it holds when the attempt ends.
class TutorialGameMode : public GameMode {
 public:
  // The hand hint and the transform it follows; either may be left unset.
  void SetHandGesture(BaseBehaviour* hand, Engine::Transform* target) {
    _handGesture = hand;
    _trans = target;
  }
  void SetCrashGesture(BaseBehaviour* hint) { _crashGesture = hint; }
  void SetCollectGesture(BaseBehaviour* hint) { _collectGesture = hint; }
  BaseBehaviour* HandGesture() const { return _handGesture.Get(); }
  BaseBehaviour* CrashGesture() const { return _crashGesture.Get(); }
  BaseBehaviour* CollectGesture() const { return _collectGesture.Get(); }

  // The default items, then a crash hint over the road at the first obstacle placed and a
  // collect hint at the first coin placed (each only when there is one).
  void CreateProps() override;
  // Destructs the hints that exist and forgets them, then the default end.
  void End() override;

 protected:
  // The default step, then the hand is shown at its target, one unit behind it along the
  // hand's own forward direction.
  void Update() override;
  Engine::Routine OnGameCompleted(bool succeed) override;
  Engine::Routine OnGameCompleting(bool succeed) override;

 private:
  Engine::Ref<BaseBehaviour> _handGesture;
  Engine::Ref<BaseBehaviour> _collectGesture;
  Engine::Ref<BaseBehaviour> _crashGesture;
  Engine::Ref<Engine::Transform> _trans;

  // A copy of the hint template named after `T`, 1.5 units above the road where it passes
  // nearest to `item`.
  template <class T>
  BaseBehaviour* PlaceHint(Engine::Transform* item);
};

}  // namespace Korvo::Blockhaul
