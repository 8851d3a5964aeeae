/*
 * Carries a behaviour's switches and coroutine calls to the runtime, which does the scheduling.
 * The flags are stored here first, and the runtime is told only when a value really changes.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace Engine {

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Runtime::Current().OnBehaviourEnabledChanged(*this);
}

void Behaviour::SetUpdateIdle(bool idle) {
  if (updateIdle_ == idle) return;
  updateIdle_ = idle;
  // The flag can change without a current runtime; it is then just stored.
  if (Runtime* rt = Runtime::TryCurrent()) rt->OnUpdateIdleChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && GetGameObject() && GetGameObject()->ActiveInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  return Runtime::Current().Routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) { Runtime::Current().Routines().Stop(handle); }

void Behaviour::StopAllCoroutines() { Runtime::Current().Routines().StopAll(this); }

// An empty string means the start is allowed. Liveness is tested first because the second test
// uses the game object; a disabled behaviour is not refused here.
std::string Behaviour::RoutineStartRefusal() const {
  if (!IsAlive(this)) return "the host is destroyed.";
  if (!GetGameObject()->ActiveInHierarchy())
    return "the game object '" + GetGameObject()->Name() + "' is inactive!";
  return {};
}

}  // namespace Engine
