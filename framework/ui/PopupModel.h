#pragma once
#include "platform/math/Color.h"
#include "platform/ui/Sprite.h"

namespace Korvo::UI {

// How the glass behind the popups looks.
struct PopupModel {
  Engine::Color GlassColor{0, 0, 0, 0.3f};
  // May be empty: the glass is then a plain tint.
  Engine::UI::Sprite GlassSprite{};
};

}  // namespace Korvo::UI
