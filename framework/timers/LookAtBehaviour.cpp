#include "framework/timers/LookAtBehaviour.h"

#include "framework/timers/RisingBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace Korvo {

std::string LookAtBehaviour::Text() const { return _text ? _text->GetText() : std::string(); }

void LookAtBehaviour::SetText(std::string text) {
  if (_text) _text->SetText(std::move(text));
}

void LookAtBehaviour::Awake() {
  PooledItem::Awake();
  _camera = Engine::Camera::Main();
  _rising = GetComponent<Blockhaul::RisingBehaviour>();
  if (_rising) _rising->Completed.Add(this, &LookAtBehaviour::OnRiseCompleted);
}

void LookAtBehaviour::OnEnable() {
  PooledItem::OnEnable();
  _scaleTween.Kill();
  GetTransform()->SetLocalScale(Engine::Vector3(0.1f, 0.1f, 0.1f));
  _scaleTween = Engine::Tweens::Scale(GetTransform(), 1.0f, _duration)
                    .SetEase(Engine::Ease::OutElastic)
                    .SetUpdate(_ignoreTimeScale);
}

void LookAtBehaviour::OnDisable() {
  // A label back in its pool has nothing to animate.
  _scaleTween.Kill();
  PooledItem::OnDisable();
}

void LookAtBehaviour::LateUpdate() {
  // The camera of a previous scene may be gone; the current main one takes its place.
  if (!_camera) _camera = Engine::Camera::Main();
  if (!_camera) return;
  Engine::Transform* t = GetTransform();
  t->LookAt(*_camera->GetTransform());
  // Looking at the camera puts the text's back toward it; half a turn shows its face.
  t->Rotate(Engine::Vector3::Up(), 180.0f, Engine::Space::Self);
}

void LookAtBehaviour::Destruct() {
  if (_rising) _rising->Stop();
  PooledItem::Destruct();
}

void LookAtBehaviour::OnRiseCompleted(Blockhaul::CountdownBehaviour*) { Destruct(); }

void LookAtBehaviour::OnDestroy() {
  if (_rising) _rising->Completed.Remove(this, &LookAtBehaviour::OnRiseCompleted);
  _scaleTween.Kill();
  PooledItem::OnDestroy();
}

}  // namespace Korvo
