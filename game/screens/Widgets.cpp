/*
 * Builds the bare UI pieces that screens are put together from. A rectangle comes first, as a new
 * object created with a RectTransform, and graphics are then added to it as components. The
 * rectangle builders return the object so that more can be hung on it, while Label and Panel
 * return the new component for further styling.
 */
#include "game/screens/Widgets.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace Korvo::Blockhaul::Widgets {

Engine::GameObject* Stretched(const char* name, Engine::Transform* parent) {
  Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>(name, parent);
  // The cast holds because CreateWith was asked for a RectTransform as the object's transform.
  auto* rect = static_cast<Engine::UI::RectTransform*>(go->GetTransform());
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  return go;
}

Engine::GameObject* Screen(const char* name, Engine::Transform* parent) {
  Engine::GameObject* go = Stretched(name, parent);
  go->AddComponent<Engine::UI::Canvas>();
  go->AddComponent<Engine::UI::GraphicRaycaster>();
  return go;
}

Engine::GameObject* Widget(const char* name, Engine::Transform* parent, Engine::Vector2 anchor, Engine::Vector2 offset,
                           Engine::Vector2 size) {
  Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>(name, parent);
  auto* rect = static_cast<Engine::UI::RectTransform*>(go->GetTransform());
  // With both anchors on one point, the size delta is the plain size. Anchor {1, 1} with offset
  // {-30, -305} puts the top right corner 30 units left of the parent's and 305 below it.
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetPivot(anchor);
  rect->SetAnchoredPosition(offset);
  rect->SetSizeDelta(size);
  return go;
}

Engine::UI::Text* Label(Engine::GameObject* go, const char* text, float size, Engine::UI::TextAnchor align) {
  auto* label = go->AddComponent<Engine::UI::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetAlignment(align);
  label->SetColor(Engine::Color::White());
  label->SetOutline(Engine::Color(0.08f, 0.12f, 0.25f, 0.85f), 4.0f);
  label->SetRaycastTarget(false);
  return label;
}

Engine::UI::Image* Panel(Engine::GameObject* go, Engine::Color color) {
  auto* image = go->AddComponent<Engine::UI::Image>();
  image->SetSprite(Engine::UI::SpriteId::RoundedPanel);
  // Slicing keeps the rounded corners in shape at any panel size.
  image->SetType(Engine::UI::ImageType::Sliced);
  image->SetColor(color);
  return image;
}

}  // namespace Korvo::Blockhaul::Widgets
