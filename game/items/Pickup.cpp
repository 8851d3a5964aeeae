/*
 * Ties a pickup's instanced drawing to its life and lets it be collected once. Initialize enters
 * it with a renderer and arms it again, Execute spends it, and OnDestroy takes it out of the
 * renderer.
 */
#include "game/items/Pickup.h"

#include "framework/vibration/VibrationService.h"
#include "platform/render/InstancedRenderer.h"

namespace Korvo::Blockhaul {

void Pickup::Initialize(Engine::InstancedRenderer* manager, Engine::InstancePrototypeHandle gpuPrefab) {
  if (Engine::InstancedRenderer* old = _manager.Get()) old->RemoveInstance(GetGameObject());
  _manager = manager;
  _gpuPrefab = gpuPrefab;
  _isExecuted = false;
  if (manager && gpuPrefab) manager->AddInstance(gpuPrefab, GetGameObject());
}

void Pickup::Execute(Vehicle& vehicle) {
  if (!_enabled || _isExecuted) return;
  // Marked before the callbacks run, so an Execute call made from inside one of them returns
  // without paying out twice.
  _isExecuted = true;
  Vibration::VibrationService::Selection();
  OnExecute(vehicle);
  Executed.Invoke(this);
}

void Pickup::OnDestroy() {
  if (Engine::InstancedRenderer* manager = _manager.Get()) manager->RemoveInstance(GetGameObject());
  _manager.Reset();
  _gpuPrefab = {};
  BaseBehaviour::OnDestroy();
}

}  // namespace Korvo::Blockhaul
