#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

// A CPU-side RGBA8 picture (font atlas, sprite atlas, procedural textures). The renderer
// uploads it on first use and again whenever Version() changes.
class Image {
 public:
  Image() = default;
  Image(int width, int height) { Resize(width, height); }
  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 0);
    ++version_;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  std::vector<uint8_t>& MutablePixels() {
    ++version_;
    return pixels_;
  }
  void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u;
    pixels_[i] = r;
    pixels_[i + 1] = g;
    pixels_[i + 2] = b;
    pixels_[i + 3] = a;
    ++version_;
  }
  uint64_t Version() const { return version_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 0;
};

}  // namespace Engine
