#include "game/world/obstacles/FractureItem.h"

#include "framework/audio/AudioService.h"
#include "framework/timers/CoroutineManager.h"
#include "framework/tweener/ScaleTweener.h"
#include "framework/vibration/VibrationService.h"
#include "game/shared/AudioType.h"
#include "game/level/Random.h"
#include "game/level/RandomGenerator.h"
#include "game/truck/VirtualCameraManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace Korvo::Blockhaul {

namespace {
// Walks children that are active in themselves, whether or not the object itself is in
// play: a fracture object pooled away mid-burst is still tidied up.
void CollectFragments(Engine::GameObject* go, std::vector<Engine::Rigidbody*>& out) {
  for (Engine::Rigidbody* body : go->GetComponents<Engine::Rigidbody>()) out.push_back(body);
  for (Engine::Transform* child : go->GetTransform()->Children())
    if (child->GetGameObject()->ActiveSelf()) CollectFragments(child->GetGameObject(), out);
}
}  // namespace

std::vector<Engine::Rigidbody*> FractureItem::Fragments() const {
  std::vector<Engine::Rigidbody*> bodies;
  CollectFragments(GetGameObject(), bodies);
  return bodies;
}

void FractureItem::Execute(std::function<void()> callback) {
  if (_isFractured) return;
  _isFractured = true;
  _transformDatas = {};
  OnExecuted(std::move(callback));
}

void FractureItem::OnExecuted(std::function<void()> callback) {
  // Cosmetic spread: a generator of its own, so the level's seeded sequence is untouched.
  Random rnd = Random::ClockSeeded();
  const Engine::Vector3 forward = GetTransform()->Forward();
  for (Engine::Rigidbody* body : Fragments()) {
    Engine::Transform* t = body->GetTransform();
    _transformDatas.push_back({t->LocalPosition(), t->LocalRotation(), t->LocalScale()});
    body->SetIsKinematic(false);
    const float x = RandomGenerator::Next(rnd, -kSpreadAngle, kSpreadAngle);
    const float y = RandomGenerator::Next(rnd, -kSpreadAngle, kSpreadAngle);
    const float z = RandomGenerator::Next(rnd, -kSpreadAngle, kSpreadAngle);
    const Engine::Vector3 direction = Engine::Quaternion::Euler(x, y, z) * forward;
    body->AddForce(direction * _breakForce, Engine::ForceMode::Impulse);
    if (auto* shrink = body->GetGameObject()->GetComponent<Tweener::ScaleTweener>()) shrink->Play();
  }
  Media::AudioService::PlayOneShot(AudioType::Fracture, 1.0f);
  _coroutine = CoroutineManager::StartCoroutine(TidyUp(Engine::Ref<FractureItem>(this), std::move(callback)));
  if (VirtualCameraManager* cameras = VirtualCameraManager::Instance()) cameras->Shake(kShakeIntensity, kShakeTime);
  Vibration::VibrationService::Selection();
}

Engine::Routine FractureItem::TidyUp(Engine::Ref<FractureItem> self, std::function<void()> callback) {
  co_await Engine::Wait::Seconds(kTidyUpDelay);
  FractureItem* item = self.Get();
  if (!item) co_return;
  item->RestoreFragments();
  item->_isFractured = false;
  item->OnCompleted(callback);
  // This routine is ending: Destruct must not try to stop it.
  item->_coroutine = Engine::RoutineHandle();
  item->Destruct();
}

void FractureItem::RestoreFragments() {
  const std::vector<Engine::Rigidbody*> bodies = Fragments();
  for (size_t i = 0; i < bodies.size() && i < _transformDatas.size(); ++i) {
    Engine::Transform* t = bodies[i]->GetTransform();
    const TransformData& data = _transformDatas[i];
    t->SetLocalScale(data.scale);
    t->SetLocalPosition(data.position);
    t->SetLocalRotation(data.rotation);
    // Left dynamic, but still: a fragment kept its fall speed otherwise, and the next
    // burst of this pooled object would start with it.
    bodies[i]->SetVelocity(Engine::Vector3::Zero());
    bodies[i]->SetAngularVelocity(Engine::Vector3::Zero());
  }
}

void FractureItem::OnCompleted(std::function<void()> callback) {
  if (callback) callback();
}

void FractureItem::Destruct() {
  if (_coroutine.IsRunning()) CoroutineManager::StopCoroutine(_coroutine);
  _coroutine = Engine::RoutineHandle();
  PooledItem::Destruct();
}

void FractureItem::OnDestroy() {
  if (_coroutine.IsRunning()) CoroutineManager::StopCoroutine(_coroutine);
  PooledItem::OnDestroy();
}

}  // namespace Korvo::Blockhaul
