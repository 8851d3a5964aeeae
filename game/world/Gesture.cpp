/*
 * Keeps world-space hints facing the camera and registers the templates they are made from. Awake
 * finds the canvas and the camera; each LateUpdate takes the hint's position from Place and turns
 * the whole object. HandGesture adds looping tweens in Start and kills them in Destruct. The
 * templates are built in code, each as an object with a canvas child and the gesture component on
 * top, and must be registered before a hint can be made from them by name.
 */
#include "game/world/Gesture.h"

#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

void Gesture::Awake() {
  BaseBehaviour::Awake();
  _canvas = GetComponentInChildren<Engine::UI::Canvas>(true);
  _camera = Engine::Camera::Main();
}

namespace {
// A transform's world position; without a parent that is its local one, no matrix needed.
Engine::Vector3 WorldPosition(const Engine::Transform* t) { return t->Parent() ? t->Position() : t->LocalPosition(); }
}  // namespace

Engine::Vector3 Gesture::Place() {
  Engine::Transform* t = GetTransform();
  const Engine::Transform* parent = t->Parent();
  if (!parent) return t->LocalPosition();
  const uint64_t version = parent->Version();
  // The world position is worked out again only when the parent, its version or the local position
  // has changed. The hint's own rotation is left out on purpose: LateUpdate rewrites it each
  // frame, and it does not move the hint. This relies on the parent's version also changing when
  // something above the parent moves.
  if (parent != _placeParent || version != _placeParentVersion || !(t->LocalPosition() == _placeLocal)) {
    _place = t->Position();
    _placeLocal = t->LocalPosition();
    _placeParent = parent;
    _placeParentVersion = version;
  }
  return _place;
}

void Gesture::LateUpdate() {
  BaseBehaviour::LateUpdate();
  // The camera may have been missing in Awake or replaced since, so it is looked up again; without
  // one the hint keeps its rotation.
  if (!_camera) _camera = Engine::Camera::Main();
  Engine::Camera* camera = _camera.Get();
  if (!camera) return;
  Engine::Transform* t = GetTransform();
  // Looking at the camera turns the hint's back to it; half a turn about up shows its
  // face. Both turns go in one write.
  static const Engine::Quaternion kHalfTurn = Engine::Quaternion::AngleAxis(180.0f, Engine::Vector3::Up());
  const Engine::Vector3 toCamera = WorldPosition(camera->GetTransform()) - Place();
  // Closer than a millionth of a unit (1e-12 squared) there is no usable direction to look along.
  const Engine::Quaternion look =
      toCamera.SqrMagnitude() < 1e-12f ? t->Rotation() : Engine::Quaternion::LookRotation(toCamera);
  // The half turn stands on the right so that it acts about the hint's own up. With the camera
  // towards (0, 0.6, 0.8) the forward axis becomes (0, -0.6, -0.8), exactly away from it; the
  // other order would give (0, 0.6, -0.8) and tilt the face wrongly.
  t->SetRotation(look * kHalfTurn);
  if (Engine::UI::Canvas* canvas = _canvas.Get()) {
    Engine::Transform* ct = canvas->GetTransform();
    // A canvas on the hint's own object is left alone, since resetting it would undo the turn just
    // made. The comparison spares a write when there is nothing to reset.
    if (ct != t && ct->LocalRotation() != Engine::Quaternion::Identity()) ct->SetLocalRotation(Engine::Quaternion::Identity());
  }
}

void HandGesture::Start() {
  Gesture::Start();
  Engine::Transform* t = GetTransform();
  // Read before the tween starts, so the pulse is relative to the hint's own size: a scale of 2
  // swings between 2 and 1.2.
  const Engine::Vector3 size = t->LocalScale();
  _scale = Engine::Tweens::Scale(t, size * 0.6f, 0.4f);
  _scale.SetDelay(0.4f).SetLoops(-1, Engine::LoopType::Yoyo).SetUpdate(true).SetTarget(t);
  _rotate = Engine::Tweens::LocalRotate(t, Engine::Vector3(0, 0, 30.0f), 0.4f);
  _rotate.SetDelay(0.4f).SetLoops(-1, Engine::LoopType::Yoyo).SetUpdate(true).SetTarget(t);
}

void HandGesture::Destruct() {
  // The tweens loop without an end and write to this transform, so they are stopped before the
  // base class takes the hint down.
  _scale.Kill(false);
  _rotate.Kill(false);
  Gesture::Destruct();
}

namespace {

using Engine::Color;

// A hint: a label over an arrow that points down at the item, on a small world canvas.
Engine::GameObject* BuildHint(const char* name, const char* label, Color color) {
  Engine::GameObject* go = Engine::GameObject::Create(name);
  Engine::GameObject* canvasObject = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Canvas", go->GetTransform());
  auto* canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
  canvas->SetRenderMode(Engine::UI::RenderMode::WorldSpace);
  auto* rect = static_cast<Engine::UI::RectTransform*>(canvasObject->GetTransform());
  rect->SetSizeDelta({640, 320});
  // At this scale 640 by 320 canvas units make a hint 6.4 by 3.2 world units large.
  rect->SetLocalScale({0.01f, 0.01f, 0.01f});

  Engine::GameObject* arrowObject = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Arrow", rect);
  auto* arrowRect = static_cast<Engine::UI::RectTransform*>(arrowObject->GetTransform());
  // The arrow and the label have centres 160 units apart and half heights of 75 and 65, which
  // leaves a gap of 20 between them.
  arrowRect->SetAnchoredPosition({0, -80});
  arrowRect->SetSizeDelta({150, 150});
  arrowRect->SetLocalRotation(Engine::Quaternion::Euler(0, 0, -90.0f));  // the sprite points right
  auto* arrow = arrowObject->AddComponent<Engine::UI::Image>();
  arrow->SetSprite(Engine::UI::SpriteId::Arrow);
  arrow->SetColor(color);
  arrow->SetRaycastTarget(false);

  Engine::GameObject* textObject = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Label", rect);
  auto* textRect = static_cast<Engine::UI::RectTransform*>(textObject->GetTransform());
  textRect->SetAnchoredPosition({0, 80});
  textRect->SetSizeDelta({640, 130});
  auto* text = textObject->AddComponent<Engine::UI::Text>();
  text->SetText(label);
  text->SetFontSize(90);
  text->SetWordWrap(false);
  text->SetBold(true);
  text->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
  text->SetColor(color);
  text->SetOutline(Color(0.08f, 0.12f, 0.25f, 0.9f), 5.0f);
  text->SetRaycastTarget(false);
  return go;
}

}  // namespace

void RegisterGestureTemplates() {
  // A name already registered is left as it is, so a repeated call changes nothing.
  if (!Engine::Templates::Has("CrashGesture"))
    Engine::Templates::Register("CrashGesture", [] {
      Engine::GameObject* go = BuildHint("CrashGesture", "AVOID!", Color::FromBytes(0xFF, 0x5A, 0x4A));
      // The component comes after the canvas child, because its Awake searches the children for a
      // canvas.
      go->AddComponent<CrashGesture>();
      return go;
    });
  if (!Engine::Templates::Has("CollectGesture"))
    Engine::Templates::Register("CollectGesture", [] {
      Engine::GameObject* go = BuildHint("CollectGesture", "COLLECT!", Color::FromBytes(0xFF, 0xD7, 0x24));
      go->AddComponent<CollectGesture>();
      return go;
    });
  if (!Engine::Templates::Has("HandGesture"))
    Engine::Templates::Register("HandGesture", [] {
      Engine::GameObject* go = Engine::GameObject::Create("HandGesture");
      Engine::GameObject* canvasObject =
          Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Canvas", go->GetTransform());
      auto* canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
      canvas->SetRenderMode(Engine::UI::RenderMode::WorldSpace);
      auto* rect = static_cast<Engine::UI::RectTransform*>(canvasObject->GetTransform());
      rect->SetSizeDelta({200, 200});
      rect->SetLocalScale({0.01f, 0.01f, 0.01f});
      // The image sits on the canvas object itself and so fills its 200 by 200 units, 2 by 2 in
      // the world.
      auto* hand = canvasObject->AddComponent<Engine::UI::Image>();
      hand->SetSprite(Engine::UI::SpriteId::Hand);
      hand->SetRaycastTarget(false);
      go->AddComponent<HandGesture>();
      return go;
    });
}

}  // namespace Korvo::Blockhaul
