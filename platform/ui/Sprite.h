#pragma once
#include <string_view>

#include "platform/math/Vector2.h"
#include "platform/render/Image.h"

namespace Engine::UI {

// A picture inside a texture: a texel rectangle (x, y from the texture's first row) and,
// for 9-slicing, borders in texels (left, bottom, right, top) that keep their size while
// the middle stretches.
struct Sprite {
  const Engine::Image* texture = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

  bool IsValid() const { return texture && width > 0 && height > 0 && texture->Width() > 0; }
  Vector2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
  // Texture coordinates of a point given as fractions of the sprite, (0, 0) its lower
  // left and (1, 1) its upper right corner.
  Vector2 Uv(float fx, float fy) const {
    float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    return {(static_cast<float>(x) + fx * static_cast<float>(width)) / tw,
            (static_cast<float>(y) + (1 - fy) * static_cast<float>(height)) / th};
  }
};

// The pictures drawn in code into the shared sprite atlas. The first nine are the inline
// icons of rich text: <sprite index=0> is the coin, 1 the key, and so on in this order.
enum class SpriteId {
  Coin,
  Key,
  Gem,
  Star,
  Lock,
  Stone,  // light grey, meant to be tinted
  Chest,
  Arrow,  // white, pointing right, meant to be tinted
  Hand,   // a pointing hand for hints
  RoundedPanel,  // white, 9-sliced
  Circle,        // white disc
  White,         // plain white
  Music,         // a pair of notes, white, meant to be tinted
  Speaker,       // a loudspeaker with sound waves, white, meant to be tinted
  Vibration,     // a phone between shake marks, white, meant to be tinted
  SwitchOn,      // a green switch track with its knob on the right (2:1)
  SwitchOff,     // a grey switch track with its knob on the left (2:1)
  Count
};

class SpriteAtlas {
 public:
  // The process-wide atlas. PrepareDefault starts drawing it beside the caller (on a
  // thread of its own where there are threads, so a program calls it before opening its
  // window); Default() waits for it, or draws it there when nothing started it.
  static void PrepareDefault();
  static const SpriteAtlas& Default();
  static const Sprite& Builtin(SpriteId id) { return Default().Get(id); }

  const Sprite& Get(SpriteId id) const { return sprites_[static_cast<int>(id)]; }
  // By lower-case name ("coin", "rounded-panel", ...); null when unknown.
  const Sprite* Find(std::string_view name) const;
  static const char* NameOf(SpriteId id);
  const Engine::Image& Texture() const { return image_; }

 private:
  SpriteAtlas();
  Engine::Image image_;
  Sprite sprites_[static_cast<int>(SpriteId::Count)];
};

}  // namespace Engine::UI
