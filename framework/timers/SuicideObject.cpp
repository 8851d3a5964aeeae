#include "framework/timers/SuicideObject.h"

#include "framework/timers/CountdownBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Korvo {

bool SuicideObject::Bind() {
  if (_countdown) return true;
  _countdown = GetComponent<Blockhaul::CountdownBehaviour>();
  if (!_countdown) return false;
  _countdown->Completed.Add(this, &SuicideObject::OnCountdownCompleted);
  return true;
}

void SuicideObject::Awake() {
  BaseBehaviour::Awake();
  Bind();
}

void SuicideObject::Start() {
  BaseBehaviour::Start();
  // Added before its count-down outside a template build: the count-down is there now.
  // Without one the object would never go away, which a template must not do silently.
  if (!Bind())
    Engine::Log::Error("SuicideObject on '" + GetGameObject()->Name() + "' has no CountdownBehaviour beside it.");
}

void SuicideObject::OnDestroy() {
  if (_countdown) _countdown->Completed.Remove(this, &SuicideObject::OnCountdownCompleted);
  BaseBehaviour::OnDestroy();
}

void SuicideObject::Play() {
  if (Bind()) _countdown->Play();
}

void SuicideObject::OnCountdownCompleted(Blockhaul::CountdownBehaviour*) { Destruct(); }

}  // namespace Korvo
