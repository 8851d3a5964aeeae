#pragma once
#include <functional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Image.h"

namespace Engine::UI {

// Signed distances of simple shapes (negative inside), in the painter's unit square.
namespace Sdf {
float Circle(Vector2 p, Vector2 center, float radius);
float Box(Vector2 p, Vector2 center, Vector2 half, float cornerRadius);
float Capsule(Vector2 p, Vector2 a, Vector2 b, float radius);
// A closed polygon given by its corners (either winding).
float Polygon(Vector2 p, const Vector2* points, int count);
// Fills `out` (room for 2 × points corners) with the corners of a star; returns their number.
int StarPoints(Vector2 center, float outer, float inner, int points, float rotationDegrees, Vector2* out);
inline float Union(float a, float b) { return a < b ? a : b; }
inline float Intersect(float a, float b) { return a > b ? a : b; }
inline float Subtract(float a, float b) { return a > -b ? a : -b; }
Vector2 Rotate(Vector2 p, Vector2 center, float degrees);
}  // namespace Sdf

// Paints one picture into a square cell of floating-point straight-alpha pixels. Shapes are
// given as distance functions over the unit square (y up); each layer covers a pixel by
// how far its edge is from the pixel centre, which anti-aliases every edge over one pixel.
class SpritePainter {
 public:
  using Shape = std::function<float(Vector2)>;
  using Paint = std::function<Color(Vector2)>;

  SpritePainter(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Composites `paint` over the picture where `shape` is inside.
  void Layer(const Shape& shape, const Paint& paint);
  void Layer(const Shape& shape, Color color) {
    Layer(shape, [color](Vector2) { return color; });
  }
  // Vertical gradient from `bottom` to `top` across the cell.
  static Paint Vertical(Color bottom, Color top);
  // Writes the picture into `image` at (x, y) and spreads edge colours into the fully
  // transparent pixels around it so that filtering never pulls in black.
  void CopyTo(Engine::Image& image, int x, int y) const;

 private:
  int width_, height_;
  std::vector<Color> pixels_;
};

}  // namespace Engine::UI
