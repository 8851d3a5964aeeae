/*
 * Decides how a collectable is drawn and lets it pay out once. Initialize joins an instancing
 * manager or falls back on the object's own renderers, and rearms the pickup; Execute spends it;
 * OnDestroy leaves the manager before the base class cleans up.
 */
#include "game/trackitems/Pickup.h"

#include "framework/vibration/VibrationService.h"
#include "platform/core/GameObject.h"
#include "platform/render/InstancedRenderer.h"
#include "platform/render/MeshRenderer.h"

namespace Korvo::Blockhaul {

void Pickup::Initialize(Engine::InstancedRenderer* manager, Engine::InstancePrototypeHandle gpuPrefab) {
  // A reused pickup may still belong to a manager, so it leaves that one before _manager is
  // overwritten.
  if (Engine::InstancedRenderer* old = _manager.Get()) old->RemoveInstance(GetGameObject());
  _manager = manager;
  _gpuPrefab = gpuPrefab;
  _isExecuted = false;
  const bool instanced = manager && gpuPrefab && manager->AddInstance(gpuPrefab, GetGameObject());
  // Templates meant for instancing may come with their renderers off; drawn on its own,
  // the pickup needs them.
  if (!instanced)
    for (Engine::MeshRenderer* r : GetGameObject()->GetComponentsInChildren<Engine::MeshRenderer>(true))
      r->SetEnabled(true);
}

void Pickup::Execute(Vehicle& vehicle) {
  if (!_enabled || _isExecuted) return;
  // Set before the payout, so a nested Execute from OnExecute or an Executed listener returns at
  // the check above.
  _isExecuted = true;
  Vibration::VibrationService::Selection();
  OnExecute(vehicle);
  Executed.Invoke(this);
}

void Pickup::LeaveInstancing() {
  if (Engine::InstancedRenderer* manager = _manager.Get()) manager->RemoveInstance(GetGameObject());
  _manager.Reset();
  _gpuPrefab = {};
}

void Pickup::OnDestroy() {
  LeaveInstancing();
  BaseBehaviour::OnDestroy();
}

}  // namespace Korvo::Blockhaul
