#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace Engine {
class Image;
}

namespace Engine::UI {

struct UIVertex {
  Vector2 position;  // window pixels, origin bottom left
  // Texture coordinates: (0, 0) is the first pixel of Image::Pixels() (the picture's top-left
  // as drawn), v grows down the rows, so an Image uploaded row by row needs no flip.
  Vector2 uv;
  Color color;  // straight (not premultiplied) alpha; multiplies the texture sample
};

// A run of triangles that share one texture (null: plain colour).
struct UIDrawCommand {
  const Engine::Image* texture = nullptr;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  // Scissor rectangle in window pixels (x, y, width, height); width 0 = none.
  int clip[4] = {0, 0, 0, 0};
};

// Everything the screen widgets draw in one frame, back to front, built by the UI system
// after layout and handed to the renderer, which draws it over the 3D scene with ordinary
// alpha blending (source alpha, one minus source alpha). Textures hold straight alpha.
struct UIDrawList {
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UIDrawCommand> commands;
  // The window size in pixels the list was laid out for.
  int width = 0;
  int height = 0;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

// The list the UI system built this frame, for the renderer to draw in OnRender; null while
// no UI system runs. Kept in this header so that drawing it needs no link to the widgets.
inline const UIDrawList*& CurrentUIDrawListSlot() {
  static const UIDrawList* slot = nullptr;
  return slot;
}
inline const UIDrawList* CurrentUIDrawList() { return CurrentUIDrawListSlot(); }

}  // namespace Engine::UI
