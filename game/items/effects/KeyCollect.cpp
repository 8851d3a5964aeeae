/*
 * Shows a short-lived label in the world that runs by itself once spawned. Spawn copies the
 * registered template, places it and writes its text; Start then begins the growth and the
 * countdown, and LateUpdate lifts and turns it until the countdown destroys the object.
 * RegisterTemplate has to run before Spawn, or there is nothing to copy.
 */
#include "game/items/effects/KeyCollect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

namespace {
// The key's inline icon in the shared sprite atlas.
constexpr const char* kKeyIcon = " <sprite index=1>";
}  // namespace

void KeyCollect::SetText(const std::string& value) {
  if (Engine::UI::Text* text = _text.Get()) text->SetText(value + kKeyIcon);
}

// The returned text includes the key icon that SetText appended, so feeding it back into SetText
// would add a second one.
std::string KeyCollect::Text() const {
  Engine::UI::Text* text = _text.Get();
  return text ? text->GetText() : std::string();
}

void KeyCollect::Start() {
  BaseBehaviour::Start();
  Engine::Transform* t = GetTransform();
  // The tween grows from the scale it finds, so the small start size has to be set before it
  // begins.
  t->SetLocalScale({kStartScale, kStartScale, kStartScale});
  // The growth takes 1.2 of the label's 1.5 seconds, which leaves 0.3 seconds at full size.
  // Raising kGrowTime past kLifetime would cut the growth short.
  _grow = Engine::Tweens::Scale(t, 1.0f, kGrowTime).SetEase(Engine::Ease::OutElastic);
  StartCoroutine(Expire());
}

void KeyCollect::LateUpdate() {
  Engine::Transform* t = GetTransform();
  // Scaling by the frame time makes the climb independent of the frame rate: 1.5 units a second
  // over 1.5 seconds is about 2.25 units.
  t->SetPosition(t->Position() + Engine::Vector3::Up() * (kRiseSpeed * Engine::Time::DeltaTime()));
  if (Engine::Camera* camera = Engine::Camera::Main()) {
    // Looking at the camera shows the text's back; half a turn about the vertical shows its face.
    t->LookAt(camera->GetTransform()->Position());
    t->Rotate(Engine::Vector3::Up(), 180.0f, Engine::Space::Self);
  }
}

void KeyCollect::OnDestroy() {
  // The tween works on this object's transform, so it is stopped before the object goes, also when
  // the label is destroyed early.
  _grow.Kill();
  BaseBehaviour::OnDestroy();
}

Engine::Routine KeyCollect::Expire() {
  co_await Engine::Wait::Seconds(kLifetime);
  Engine::Object::Destroy(GetGameObject());
}

KeyCollect* KeyCollect::Spawn(const Engine::Vector3& position, const std::string& value) {
  Engine::GameObject* go = Engine::Resources::Instantiate(kTemplateName);
  if (!go) return nullptr;
  auto* label = go->GetComponent<KeyCollect>();
  if (!label) {
    // A copy that lacks the component would have nothing to make it expire, so it is removed here.
    Engine::Object::Destroy(go);
    return nullptr;
  }
  go->GetTransform()->SetPosition(position);
  label->SetText(value);
  return label;
}

void KeyCollect::RegisterTemplate() {
  if (Engine::Templates::Has(kTemplateName)) return;
  Engine::Templates::Register(kTemplateName, [] {
    Engine::GameObject* go = Engine::GameObject::Create(kTemplateName);
    Engine::GameObject* canvasObject = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Canvas", go->GetTransform());
    canvasObject->AddComponent<Engine::UI::Canvas>()->SetRenderMode(Engine::UI::RenderMode::WorldSpace);
    auto* rect = static_cast<Engine::UI::RectTransform*>(canvasObject->GetTransform());
    rect->SetSizeDelta({400, 140});
    // Gives a world size of 400 x 0.01 = 4 by 140 x 0.01 = 1.4 at full growth; the root's scale
    // from the tween multiplies this.
    rect->SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* text = canvasObject->AddComponent<Engine::UI::Text>();
    text->SetFontSize(96);
    text->SetBold(true);
    text->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    text->SetColor(Engine::Color::FromBytes(140, 220, 255));
    text->SetOutline(Engine::Color(0.05f, 0.12f, 0.25f, 0.9f), 5.0f);
    text->SetRaycastTarget(false);
    go->AddComponent<KeyCollect>()->SetTextWidget(text);
    return go;
  });
}

}  // namespace Korvo::Blockhaul
