#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Text.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Engine::UI {
class Image;
}  // namespace Engine::UI

// The few shapes every screen's builder is made of, in canvas units of the 1080×1920
// reference screen.
namespace Korvo::Blockhaul::Widgets {

// A rectangle that fills its parent.
Engine::GameObject* Stretched(const char* name, Engine::Transform* parent);
// A full-screen view under the HUD, with the canvas that shows and hides it.
Engine::GameObject* Screen(const char* name, Engine::Transform* parent);
// A widget rectangle anchored at one point of its parent (anchor = pivot), placed at an
// offset from it.
Engine::GameObject* Widget(const char* name, Engine::Transform* parent, Engine::Vector2 anchor, Engine::Vector2 offset,
                           Engine::Vector2 size);
// White text with the screens' dark outline; it lets pointer events through.
Engine::UI::Text* Label(Engine::GameObject* go, const char* text, float size, Engine::UI::TextAnchor align);
// A rounded panel of one colour.
Engine::UI::Image* Panel(Engine::GameObject* go, Engine::Color color);

}  // namespace Korvo::Blockhaul::Widgets
