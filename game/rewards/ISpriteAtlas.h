#pragma once
#include <string_view>

namespace Engine::UI {
struct Sprite;
}

namespace Korvo::Blockhaul {

// A set of pictures found by name.
class ISpriteAtlas {
 public:
  virtual ~ISpriteAtlas() = default;
  // The picture of that name, or null.
  virtual const Engine::UI::Sprite* GetSprite(std::string_view name) const = 0;
};

}  // namespace Korvo::Blockhaul
