#include "game/truck/VehicleCounter.h"

#include <algorithm>

#include "game/items/InventorySystem.h"
#include "game/items/StonesOnTheirWay.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/time/Time.h"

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
  StonesOnTheirWay::Changed().Add(this, &VehicleCounter::OnStonesOnTheirWay);
  if (StoneInventory* stones = _inventory.Get()) stones->Attach(this);
  else Show(0, false);
}

void VehicleCounter::OnDestroy() {
  StonesOnTheirWay::Changed().Remove(this, &VehicleCounter::OnStonesOnTheirWay);
  if (StoneInventory* stones = _inventory.Get()) stones->Detach(this);
  BaseBehaviour::OnDestroy();
}

// The stones whose icons still fly to the play screen's counter are held back here too.
void VehicleCounter::Show(int count, bool animated) {
  const int shown = std::max(0, count - StonesOnTheirWay::Count());
  _count.Set(shown, animated);
  if (!animated) SetText(std::to_string(shown));
}

// The attach shows what the truck carries at once; changes count like the screen's counter.
void VehicleCounter::OnUpdatedInventory(int count, const std::vector<StoneData>&) { Show(count, true); }

void VehicleCounter::OnAttachedInventory(int count, const std::vector<StoneData>&) { Show(count, false); }

void VehicleCounter::OnDetachedInventory() {
  _count.Set(0, false);
  SetText("0");
}

void VehicleCounter::OnStonesOnTheirWay(int32_t) {
  if (StoneInventory* stones = _inventory.Get(); stones && stones->IsAttached(this)) Show(stones->Count(), true);
}

void VehicleCounter::Update() {
  BaseBehaviour::Update();
  if (_count.Step(Engine::Time::DeltaTime())) SetText(std::to_string(_count.Shown()));
}

void VehicleCounter::LateUpdate() {
  BaseBehaviour::LateUpdate();
  if (!_enabled) return;
  if (!_camera) _camera = Engine::Camera::Main();
  Engine::Camera* camera = _camera.Get();
  if (!camera) return;
  Engine::Transform* t = GetTransform();
  // Looking at the camera turns the number's back to it; half a turn about up shows its
  // face. Both turns go in one write.
  static const Engine::Quaternion kHalfTurn = Engine::Quaternion::AngleAxis(180.0f, Engine::Vector3::Up());
  const Engine::Vector3 toCamera = camera->GetTransform()->Position() - t->Position();
  const Engine::Quaternion look =
      toCamera.SqrMagnitude() < 1e-12f ? t->Rotation() : Engine::Quaternion::LookRotation(toCamera);
  t->SetRotation(look * kHalfTurn);
}

}  // namespace Korvo::Blockhaul
