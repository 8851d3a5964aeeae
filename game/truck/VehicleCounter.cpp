#include "game/truck/VehicleCounter.h"

#include "game/items/InventorySystem.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"

namespace Korvo::Blockhaul {

std::string VehicleCounter::Text() const {
  Engine::TextMesh* text = _text.Get();
  return text ? text->GetText() : std::string();
}

void VehicleCounter::SetText(const std::string& value) {
  if (Engine::TextMesh* text = _text.Get()) text->SetText(value);
}

void VehicleCounter::Start() {
  BaseBehaviour::Start();
  _camera = Engine::Camera::Main();
  if (InventorySystem* system = InventorySystem::Instance()) _inventory = system->Get<StoneInventory>();
  if (StoneInventory* stones = _inventory.Get()) stones->Attach(this);
  else SetText("0");
}

void VehicleCounter::OnDestroy() {
  if (StoneInventory* stones = _inventory.Get()) stones->Detach(this);
  BaseBehaviour::OnDestroy();
}

void VehicleCounter::OnUpdatedInventory(int count, const std::vector<StoneData>&) { SetText(std::to_string(count)); }

void VehicleCounter::OnAttachedInventory(int count, const std::vector<StoneData>&) { SetText(std::to_string(count)); }

void VehicleCounter::OnDetachedInventory() { SetText("0"); }

void VehicleCounter::LateUpdate() {
  BaseBehaviour::LateUpdate();
  if (!_enabled) return;
  if (!_camera) _camera = Engine::Camera::Main();
  Engine::Camera* camera = _camera.Get();
  if (!camera) return;
  Engine::Transform* t = GetTransform();
  t->LookAt(*camera->GetTransform());
  t->SetRotation(t->Rotation() * Engine::Quaternion::AngleAxis(180.0f, Engine::Vector3::Up()));
}

}  // namespace Korvo::Blockhaul
