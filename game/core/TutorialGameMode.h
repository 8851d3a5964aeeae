#pragma once
#include "game/core/GameMode.h"
#include "platform/core/Ref.h"

namespace Engine {
class Transform;
}

namespace Korvo::Blockhaul {

// The game mode of the tutorial level: the default attempt plus pointing hints (a hand
// that follows a target, and hints at the first obstacle and the first coin). The hints
// are made by the tutorial; this mode shows the hand while it has both the hand and its
// target, and removes every hint it holds when the attempt ends.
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
};

}  // namespace Korvo::Blockhaul
