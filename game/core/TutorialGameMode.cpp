#include "game/core/TutorialGameMode.h"

#include "platform/core/Transform.h"

namespace Korvo::Blockhaul {

void TutorialGameMode::Update() {
  GameMode::Update();
  BaseBehaviour* hand = _handGesture.Get();
  Engine::Transform* target = _trans.Get();
  if (!hand || !target) return;
  hand->SetIsActive(true);
  Engine::Transform* handTransform = hand->GetTransform();
  handTransform->SetPosition(target->Position() - handTransform->Forward());
}

void TutorialGameMode::End() {
  for (Engine::Ref<BaseBehaviour>* hint : {&_handGesture, &_crashGesture, &_collectGesture}) {
    if (BaseBehaviour* b = hint->Get()) b->Destruct();
    hint->Reset();
  }
  GameMode::End();
}

Engine::Routine TutorialGameMode::OnGameCompleted(bool succeed) {
  (void)succeed;
  co_await Engine::Wait::NextFrame();
}

Engine::Routine TutorialGameMode::OnGameCompleting(bool succeed) {
  (void)succeed;
  co_await Engine::Wait::NextFrame();
}

}  // namespace Korvo::Blockhaul
