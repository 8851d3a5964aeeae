#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/ResourceIds.h"

namespace Engine {

// A CPU-side RGBA8 picture (font atlas, sprite atlas, procedural textures), rows from the
// top. The renderer uploads it on first use and again whenever Version() changes.
class Image {
 public:
  Image() = default;
  Image(int width, int height) { Resize(width, height); }
  Image(const Image& o) : width_(o.width_), height_(o.height_), pixels_(o.pixels_) {}
  Image& operator=(const Image& o) {
    if (this != &o) {
      width_ = o.width_;
      height_ = o.height_;
      pixels_ = o.pixels_;
      Touch();
    }
    return *this;
  }
  ~Image() { RenderResources::ReleasedImages().Push(id_); }

  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 0);
    Touch();
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  std::vector<uint8_t>& MutablePixels() {
    Touch();
    return pixels_;
  }
  void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u;
    pixels_[i] = r;
    pixels_[i + 1] = g;
    pixels_[i + 2] = b;
    pixels_[i + 3] = a;
    Touch();
  }
  // Pointer to the RGBA of pixel (x, y); no bounds check.
  const uint8_t* PixelAt(int x, int y) const {
    return pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u;
  }
  // Changes with every edit; never repeats across images.
  uint64_t Version() const { return version_; }
  // Unique for the life of the process.
  uint64_t Id() const { return id_; }
  // Marks the pixels as changed after writing through a pointer kept from MutablePixels.
  void Touch() { version_ = RenderResources::NextSerial(); }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t id_ = RenderResources::NextSerial();
  uint64_t version_ = RenderResources::NextSerial();
};

}  // namespace Engine
