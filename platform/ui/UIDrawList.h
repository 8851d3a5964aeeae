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
  Vector2 uv;
  Color color;
};

// A run of triangles that share one texture (null: plain colour).
struct UIDrawCommand {
  const Image* texture = nullptr;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  // Scissor rectangle in window pixels (x, y, width, height); width 0 = none.
  int clip[4] = {0, 0, 0, 0};
};

// Everything the screen widgets draw in one frame, back to front, built by the UI system
// after layout and handed to the renderer, which draws it over the 3D scene.
struct UIDrawList {
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UIDrawCommand> commands;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

}  // namespace Engine::UI
