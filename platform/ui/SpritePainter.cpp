/*
 * Rasterises pictures from signed distance functions: the Sdf helpers give the distance from a
 * point to an outline, and the painter turns it into pixel coverage. Each Layer call blends one
 * shape over the pixels gathered so far, so later layers cover earlier ones. CopyTo works on a
 * copy of the pixels, so the painter's own picture stays as it was.
 */
#include "platform/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

namespace Sdf {

float Circle(Vector2 p, Vector2 c, float r) { return (p - c).Magnitude() - r; }

// Shrinks the box by r, measures to that inner box and takes r off again, which rounds the
// corners. With half (0.3, 0.2), r 0.1 and a point 0.4 to the right of the centre, d is (0.2,
// -0.1) and the result 0.1. r must not exceed the smaller half size.
float Box(Vector2 p, Vector2 c, Vector2 half, float r) {
  Vector2 d{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
  Vector2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  return outside.Magnitude() + std::min(std::max(d.x, d.y), 0.0f) - r;
}

float Capsule(Vector2 p, Vector2 a, Vector2 b, float r) {
  Vector2 pa = p - a, ba = b - a;
  float denom = Vector2::Dot(ba, ba);
  float h = denom > 0 ? std::clamp(Vector2::Dot(pa, ba) / denom, 0.0f, 1.0f) : 0.0f;
  return (pa - ba * h).Magnitude() - r;
}

float Polygon(Vector2 p, const Vector2* v, int n) {
  float d = Vector2::Dot(p - v[0], p - v[0]);
  float s = 1;
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    Vector2 e = v[j] - v[i];
    Vector2 w = p - v[i];
    // Neighbouring corners must differ, as an edge of zero length would divide by zero.
    float t = std::clamp(Vector2::Dot(w, e) / Vector2::Dot(e, e), 0.0f, 1.0f);
    Vector2 b = w - e * t;
    d = std::min(d, Vector2::Dot(b, b));
    // Finds the edges to the right of the point; each one flips the sign, so an odd number means
    // inside. Using >= at one end and < at the other counts a corner at the point's height once.
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

int StarPoints(Vector2 c, float outer, float inner, int points, float rotation, Vector2* out) {
  int n = points * 2;
  for (int i = 0; i < n; ++i) {
    float a = (90.0f + rotation + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * 3.14159265f / 180.0f;
    float r = (i % 2 == 0) ? outer : inner;
    out[i] = {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
  }
  return n;
}

Vector2 Rotate(Vector2 p, Vector2 c, float degrees) {
  float a = degrees * 3.14159265f / 180.0f;
  float cs = std::cos(a), sn = std::sin(a);
  Vector2 d = p - c;
  return {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
}

}  // namespace Sdf

SpritePainter::SpritePainter(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), Color::Clear()) {}

SpritePainter::Paint SpritePainter::Vertical(Color bottom, Color top) {
  return [bottom, top](Vector2 p) { return Color::Lerp(bottom, top, p.y); };
}

void SpritePainter::Layer(const Shape& shape, const Paint& paint) {
  // Distances are in unit-square terms; one pixel is 1 / size of them.
  float pixels = static_cast<float>(std::max(width_, height_));
  for (int row = 0; row < height_; ++row)
    for (int col = 0; col < width_; ++col) {
      Vector2 p{(static_cast<float>(col) + 0.5f) / static_cast<float>(width_),
                1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(height_)};
      float d = shape(p) * pixels;
      // An edge through the pixel centre gives 0.5, a centre half a pixel inside gives 1 and half
      // a pixel outside 0.
      float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (coverage <= 0) continue;
      Color src = paint(p);
      float sa = src.a * coverage;
      Color& dst = pixels_[static_cast<size_t>(row * width_ + col)];
      float oa = sa + dst.a * (1 - sa);
      if (oa <= 0) continue;
      // Dividing by the new alpha keeps colours unmultiplied: white at half coverage over a clear
      // pixel stays white with alpha 0.5 instead of turning grey.
      dst = {(src.r * sa + dst.r * dst.a * (1 - sa)) / oa, (src.g * sa + dst.g * dst.a * (1 - sa)) / oa,
             (src.b * sa + dst.b * dst.a * (1 - sa)) / oa, oa};
    }
}

void SpritePainter::CopyTo(Engine::Image& image, int x0, int y0) const {
  std::vector<Color> px = pixels_;
  // Spread colour outwards a few pixels into the transparent surroundings (alpha stays 0).
  std::vector<char> known(px.size());
  for (size_t i = 0; i < px.size(); ++i) known[i] = px[i].a > 0.0f;
  for (int pass = 0; pass < 4; ++pass) {
    // Pixels filled in this pass are marked in next, not in known, so each pass grows by one ring
    // whatever the scan order.
    std::vector<char> next = known;
    for (int row = 0; row < height_; ++row)
      for (int col = 0; col < width_; ++col) {
        size_t i = static_cast<size_t>(row * width_ + col);
        if (known[i]) continue;
        float r = 0, g = 0, b = 0;
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int rr = row + dy, cc = col + dx;
            if (rr < 0 || cc < 0 || rr >= height_ || cc >= width_) continue;
            size_t j = static_cast<size_t>(rr * width_ + cc);
            if (!known[j]) continue;
            r += px[j].r;
            g += px[j].g;
            b += px[j].b;
            ++n;
          }
        if (n == 0) continue;
        px[i] = {r / static_cast<float>(n), g / static_cast<float>(n), b / static_cast<float>(n), 0};
        next[i] = 1;
      }
    known.swap(next);
  }
  auto& out = image.MutablePixels();
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (int row = 0; row < height_; ++row)
    for (int col = 0; col < width_; ++col) {
      const Color& c = px[static_cast<size_t>(row * width_ + col)];
      // Nothing is clipped here: the caller must place the picture so that it fits inside the
      // image.
      size_t o = (static_cast<size_t>(y0 + row) * static_cast<size_t>(image.Width()) + static_cast<size_t>(x0 + col)) * 4u;
      out[o] = byte(c.r);
      out[o + 1] = byte(c.g);
      out[o + 2] = byte(c.b);
      out[o + 3] = byte(c.a);
    }
}

}  // namespace Engine::UI
