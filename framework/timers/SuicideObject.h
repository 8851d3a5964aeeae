#pragma once
#include "framework/BaseBehaviour.h"
#include "platform/core/Ref.h"

namespace Korvo {

namespace Blockhaul {
class CountdownBehaviour;
}

// Destroys its object when the CountdownBehaviour beside it completes.
class SuicideObject : public BaseBehaviour {
 public:
  // Starts the count-down (again).
  void Play();
  // Goes now, as when the count-down completes.
  void Finish() { Destruct(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool Bind();
  void OnCountdownCompleted(Blockhaul::CountdownBehaviour* sender);

  Engine::Ref<Blockhaul::CountdownBehaviour> _countdown;
};

}  // namespace Korvo
