/*
 * Runs the end of a level from a trigger box. When a collider whose object carries an IVehicle
 * enters, one coroutine switches the camera, disables input and starts the braking at once, then
 * waits before calling Victory on the vehicle. _isTriggered shuts out further entries until
 * OnEnable clears it for the next use from the pool.
 */
#include "game/world/FinishBlock.h"

#include "game/truck/InputManager.h"
#include "game/truck/MovementController.h"
#include "game/truck/VirtualCameraManager.h"
#include "game/world/FinishGateModel.h"
#include "game/shared/IVehicle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace Korvo::Blockhaul {

void FinishBlock::OnEnable() {
  PooledItem::OnEnable();
  _isTriggered = false;
}

void FinishBlock::OnTriggerEnter(Engine::Collider& other) {
  if (_isTriggered) return;
  Engine::GameObject* go = other.GetGameObject();
  IVehicle* vehicle = go ? go->GetComponent<IVehicle>() : nullptr;
  if (!vehicle) return;
  // Set before the coroutine starts, so a second collider of the same vehicle cannot begin a
  // second sequence.
  _isTriggered = true;
  // A bare IVehicle pointer cannot tell whether its object still exists after the wait; this
  // reference to the same object can.
  Engine::Ref<Engine::Component> component(dynamic_cast<Engine::Component*>(vehicle));
  _victory = StartCoroutine(Victory(component, vehicle));
}

Engine::Routine FinishBlock::Victory(Engine::Ref<Engine::Component> vehicleComponent, IVehicle* vehicle) {
  if (VirtualCameraManager* cameras = VirtualCameraManager::Instance()) cameras->Success();
  if (InputManager* input = InputManager::Instance()) input->SetEnabled(false);
  if (MovementController* movement = vehicle->GetMovementController()) movement->Finish(kFinishSmooth);
  co_await Engine::Wait::Seconds(kVictoryDelay);
  // The vehicle may have been taken away meanwhile (a restart); then there is no one to
  // declare victorious.
  if (vehicleComponent) vehicle->Victory();
}

void FinishBlock::OnDestroy() {
  StopCoroutine(_victory);
  PooledItem::OnDestroy();
}


Engine::GameObject* FinishBlock::BuildTemplate(float roadHalfWidth) {
  auto* go = Engine::GameObject::Create(kTemplateName);
  auto* block = go->AddComponent<FinishBlock>();
  // The box is 3 high and raised by 1.5, so it stands on the road. Its length is taken from Unit()
  // here, and a later SetUnit does not resize it.
  auto* trigger = go->AddComponent<Engine::BoxCollider>(Engine::Vector3{2.0f * roadHalfWidth, 3.0f, block->Unit()},
                                                         Engine::Vector3{0.0f, 1.5f, 0.0f});
  trigger->SetIsTrigger(true);
  FinishGateModel::Create(go->GetTransform(), roadHalfWidth);
  return go;
}

void FinishBlock::RegisterTemplate(float roadHalfWidth) {
  Engine::Templates::Register(kTemplateName, [roadHalfWidth] { return BuildTemplate(roadHalfWidth); });
}

}  // namespace Korvo::Blockhaul
