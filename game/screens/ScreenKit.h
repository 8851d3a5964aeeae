#pragma once
#include "game/screens/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

// The screens' shapes (Widgets) with what the play screen, the menu and the popups add:
// centred widgets, icons, chunky buttons and the palette.
namespace Korvo::Blockhaul::ScreenKit {

using Widgets::Panel;
using Widgets::Stretched;
using Widgets::Widget;

// A widget centred on its parent's centre.
inline Engine::GameObject* Centred(const char* name, Engine::Transform* parent, Engine::Vector2 offset,
                                   Engine::Vector2 size) {
  return Widget(name, parent, {0.5f, 0.5f}, offset, size);
}

// Outlined text (white unless told) that lets pointer events through.
inline Engine::UI::Text* Label(Engine::GameObject* go, const char* text, float size,
                               Engine::UI::TextAnchor align = Engine::UI::TextAnchor::MiddleCenter,
                               Engine::Color color = Engine::Color::White()) {
  Engine::UI::Text* label = Widgets::Label(go, text, size, align);
  label->SetColor(color);
  return label;
}

inline Engine::UI::Image* Icon(Engine::GameObject* go, Engine::UI::SpriteId sprite,
                               Engine::Color color = Engine::Color::White()) {
  auto* image = go->AddComponent<Engine::UI::Image>();
  image->SetSprite(sprite);
  image->SetColor(color);
  image->SetRaycastTarget(false);
  return image;
}

// A rounded, coloured button with a bold label; the caller adds the behaviour it needs.
inline Engine::GameObject* ChunkyButton(const char* name, Engine::Transform* parent, Engine::Vector2 anchor,
                                        Engine::Vector2 offset, Engine::Vector2 size, Engine::Color color,
                                        const char* text, float fontSize) {
  Engine::GameObject* go = Widget(name, parent, anchor, offset, size);
  Engine::UI::Image* image = Panel(go, color);
  go->AddComponent<Engine::UI::Button>()->SetTargetGraphic(image);
  Engine::GameObject* labelGo = Stretched("Label", go->GetTransform());
  Label(labelGo, text, fontSize)->SetBold(true);
  return go;
}

namespace Palette {
inline Engine::Color Green() { return Engine::Color::FromBytes(0x3C, 0xC8, 0x5A); }
inline Engine::Color Blue() { return Engine::Color::FromBytes(0x3A, 0x8E, 0xE6); }
inline Engine::Color DeepBlue() { return Engine::Color::FromBytes(0x2B, 0x6C, 0xB0); }
inline Engine::Color Red() { return Engine::Color::FromBytes(0xE8, 0x4A, 0x4A); }
inline Engine::Color Orange() { return Engine::Color::FromBytes(0xFF, 0x9A, 0x2E); }
inline Engine::Color Cream() { return Engine::Color::FromBytes(0xFF, 0xF4, 0xDC); }
inline Engine::Color Ink() { return Engine::Color::FromBytes(0x33, 0x3A, 0x55); }
inline Engine::Color Pill() { return Engine::Color(0.05f, 0.10f, 0.22f, 0.55f); }
}  // namespace Palette

}  // namespace Korvo::Blockhaul::ScreenKit
