#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/UIDrawList.h"

namespace Engine {
class Image;
}

namespace Engine::UI {

// Maps a world point to window pixels (the camera's projection); false when the point is
// behind the camera. World-space canvases are drawn through it.
using WorldToScreenFunction = std::function<bool(const Vector3& world, Vector2& screen)>;

// What a graphic writes its triangles through. Graphics give positions in their own local
// space (the rectangle's pivot is the origin); the writer maps them to window pixels, applies
// the canvas-group alpha, the press feedback and the graphic's tint, and splits the draw
// list into commands wherever the texture or the clip rectangle changes.
class UIMeshWriter {
 public:
  // The rectangle of the graphic being written, in its local space.
  const Rect& LocalRect() const { return rect_; }
  // Window pixels per local unit along the canvas (what text is rasterised at).
  float PixelScale() const { return pixelScale_; }

  void SetTexture(const Engine::Image* texture) { texture_ = texture; }
  uint32_t Vertex(Vector2 local, Vector2 uv, Color color);
  void Triangle(uint32_t a, uint32_t b, uint32_t c);
  // An axis-aligned quad in local space from its lower-left to its upper-right corner;
  // uvMin/uvMax belong to those corners.
  void Quad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color);
  // Corners in the order bottom-left, top-left, top-right, bottom-right.
  void Quad(const Vector2 corners[4], const Vector2 uvs[4], Color color);

 private:
  friend class UISystem;
  struct Affine {
    float scale = 1;
    Vector2 offset{};
    Vector2 Apply(Vector2 p) const { return p * scale + offset; }
  };
  Vector2 ToWindow(Vector2 local) const;
  void Begin(UIDrawList* list, uint64_t groupKey);

  UIDrawList* list_ = nullptr;
  std::vector<uint64_t>* keys_ = nullptr;  // the group key of each command opened
  Matrix4x4 matrix_{};
  bool worldSpace_ = false;
  const WorldToScreenFunction* project_ = nullptr;
  Affine feedback_{};
  Rect rect_{};
  float pixelScale_ = 1;
  float alpha_ = 1;
  Color tint_ = Color::White();
  bool clipped_ = false;
  int clip_[4] = {0, 0, 0, 0};
  const Engine::Image* texture_ = nullptr;
  uint64_t groupKey_ = 0;
  // The command being filled and the state it was opened with.
  int open_ = -1;
  const Engine::Image* openTexture_ = nullptr;
  int openClip_[4] = {0, 0, 0, 0};
  uint64_t openGroup_ = 0;
};

}  // namespace Engine::UI
