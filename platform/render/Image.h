#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/ResourceIds.h"

namespace Engine {

// How an image stores its texels. Alpha8: white texels whose only channel is alpha
// (coverage or distance), one byte each; glyph atlases hold nothing else, and at a
// quarter of the bytes here and on the GPU. The renderer samples such an image as
// (1, 1, 1, alpha), exactly as the same picture in RGBA8 with white colour.
enum class PixelFormat { Rgba8, Alpha8 };

// A CPU-side picture (font atlas, sprite atlas, procedural textures), RGBA8 unless made
// Alpha8, rows from the top. The renderer uploads it on first use and again whenever
// Version() changes.
class Image {
 public:
  Image() = default;
  Image(int width, int height, PixelFormat format = PixelFormat::Rgba8) : format_(format) { Resize(width, height); }
  Image(const Image& o)
      : width_(o.width_), height_(o.height_), format_(o.format_), finished_(o.finished_), dropped_(o.dropped_),
        pixels_(o.pixels_) {}
  Image& operator=(const Image& o) {
    if (this != &o) {
      width_ = o.width_;
      height_ = o.height_;
      format_ = o.format_;
      finished_ = o.finished_;
      dropped_ = o.dropped_;
      pixels_ = o.pixels_;
      Touch();
    }
    return *this;
  }
  ~Image() { RenderResources::ReleasedImages().Push(id_); }

  // Every texel cleared to zero (transparent), in the image's own format or the one given.
  void Resize(int width, int height, PixelFormat format) {
    format_ = format;
    Resize(width, height);
  }
  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * BytesPerPixel(), 0);
    dropped_ = false;
    Touch();
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  PixelFormat Format() const { return format_; }
  size_t BytesPerPixel() const { return format_ == PixelFormat::Alpha8 ? 1u : 4u; }
  // Width × height × BytesPerPixel bytes.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  std::vector<uint8_t>& MutablePixels() {
    Touch();
    return pixels_;
  }
  // On an Alpha8 image only the alpha is kept (its colour is white by definition).
  void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * BytesPerPixel();
    if (format_ == PixelFormat::Alpha8) {
      pixels_[i] = a;
    } else {
      pixels_[i] = r;
      pixels_[i + 1] = g;
      pixels_[i + 2] = b;
      pixels_[i + 3] = a;
    }
    Touch();
  }
  // Pointer to the bytes of pixel (x, y) (BytesPerPixel of them); no bounds check.
  const uint8_t* PixelAt(int x, int y) const {
    return pixels_.data() +
           (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * BytesPerPixel();
  }
  // The alpha of pixel (x, y) in either format; no bounds check.
  uint8_t Alpha(int x, int y) const { return PixelAt(x, y)[format_ == PixelFormat::Alpha8 ? 0 : 3]; }
  // The picture as RGBA8 (a copy; Alpha8 texels become white with their alpha).
  std::vector<uint8_t> ToRgba8() const {
    if (format_ == PixelFormat::Rgba8) return pixels_;
    std::vector<uint8_t> out(pixels_.size() * 4u, 255);
    for (size_t i = 0; i < pixels_.size(); ++i) out[i * 4u + 3u] = pixels_[i];
    return out;
  }
  // A picture that never changes once made (sprite and icon atlases): when the program
  // allows it (RenderResources::DropFinishedPixelsAfterUpload), the GPU device frees the
  // CPU copy once it has uploaded it, and Pixels() is empty from then on.
  void MarkFinished() { finished_ = true; }
  bool Finished() const { return finished_; }
  bool PixelsDropped() const { return dropped_; }
  // Frees the pixels of a finished picture (what the device calls after its upload).
  void DropPixels() const {
    if (!finished_) return;
    std::vector<uint8_t>().swap(pixels_);
    dropped_ = true;
  }
  // Changes with every edit; never repeats across images.
  uint64_t Version() const { return version_; }
  // Unique for the life of the process.
  uint64_t Id() const { return id_; }
  // Marks the pixels as changed after writing through a pointer kept from MutablePixels.
  void Touch() { version_ = RenderResources::NextSerial(); }

 private:
  int width_ = 0, height_ = 0;
  PixelFormat format_ = PixelFormat::Rgba8;
  bool finished_ = false;
  // Mutable only so that the device can free a finished picture's copy it was handed as const.
  mutable bool dropped_ = false;
  mutable std::vector<uint8_t> pixels_;
  uint64_t id_ = RenderResources::NextSerial();
  uint64_t version_ = RenderResources::NextSerial();
};

}  // namespace Engine
