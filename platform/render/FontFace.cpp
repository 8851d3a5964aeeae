/*
 * Wraps stb_truetype to read a font's metrics and rasterise single glyphs. LoadFile reads a file,
 * passes its bytes to FromBytes and shares the resulting face while someone holds it. Callers turn
 * a character into a glyph index first, then use that index for advance, kerning and rasterising.
 * A face is handed out as const, and its font data stays unchanged after loading.
 */
#include "platform/render/FontFace.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

// The engine's only copy of the font rasteriser.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Engine {

struct FontFace::Impl {
  // The fontinfo below points into these bytes, so they must stay in place and unmodified for the
  // life of the face.
  std::string bytes;
  stbtt_fontinfo info{};
};

FontFace::FontFace() : impl_(std::make_unique<Impl>()) {}
FontFace::~FontFace() = default;

std::shared_ptr<const FontFace> FontFace::FromBytes(std::string bytes) {
  std::shared_ptr<FontFace> face(new FontFace());
  // Moved into the face before stb sees them, because stbtt_InitFont keeps the pointer it is
  // given.
  face->impl_->bytes = std::move(bytes);
  const auto* data = reinterpret_cast<const unsigned char*>(face->impl_->bytes.data());
  // Input under 12 bytes is turned down before stb reads its header. Index 0 picks the first font
  // of a collection.
  int offset = face->impl_->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&face->impl_->info, data, offset)) return nullptr;
  stbtt_GetFontVMetrics(&face->impl_->info, &face->ascent_, &face->descent_, &face->lineGap_);
  face->emScale_ = stbtt_ScaleForMappingEmToPixels(&face->impl_->info, 1.0f);
  return face;
}

std::shared_ptr<const FontFace> FontFace::LoadFile(const std::string& path, LoadError* error) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const FontFace>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  // Cleared before the cache lookup, so a hit also reports no error.
  if (error) *error = LoadError::None;
  if (auto it = cache.find(path); it != cache.end())
    if (auto face = it->second.lock()) return face;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = LoadError::CannotOpen;
    return nullptr;
  }
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto face = FromBytes(std::move(bytes));
  if (!face) {
    if (error) *error = LoadError::NotTrueType;
    return nullptr;
  }
  // Only successful loads are stored, and weakly, so a file that failed is read again next time.
  cache[path] = face;
  return face;
}

size_t FontFace::ByteCount() const { return impl_->bytes.size(); }

float FontFace::ScaleForPixelHeight(float pixels) const { return stbtt_ScaleForPixelHeight(&impl_->info, pixels); }

bool FontFace::HasGlyph(uint32_t cp) const { return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0; }

int FontFace::GlyphIndex(uint32_t cp) const {
  int g = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
  // stb returns glyph 0 for a character the font lacks; if "?" is missing too, 0 stays and draws
  // the missing-glyph box.
  if (g == 0 && cp != '?') g = stbtt_FindGlyphIndex(&impl_->info, '?');
  return g;
}

int FontFace::Advance(int glyph) const {
  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &lsb);
  return advance;
}

int FontFace::Kerning(int left, int right) const { return stbtt_GetGlyphKernAdvance(&impl_->info, left, right); }

bool FontFace::IsEmpty(int glyph) const { return stbtt_IsGlyphEmpty(&impl_->info, glyph) != 0; }

GlyphRaster FontFace::Coverage(int glyph, float scale) const {
  GlyphRaster r;
  int x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &r.x0, &r.y0, &x1, &y1);
  int w = x1 - r.x0, h = y1 - r.y0;
  if (w <= 0 || h <= 0) return {};
  r.width = w;
  r.height = h;
  r.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  // The stride equals the width, so rows are packed without gaps, as readers of GlyphRaster index
  // them.
  stbtt_MakeGlyphBitmap(&impl_->info, r.pixels.data(), w, h, w, scale, scale, glyph);
  return r;
}

GlyphRaster FontFace::DistanceField(int glyph, float scale, int padding) const {
  GlyphRaster r;
  // The slope makes alpha reach 0 at the padding's outer rim. With padding 6 it drops about 21.3
  // per pixel, so 3 pixels outside the edge reads 64.
  unsigned char* bitmap = stbtt_GetGlyphSDF(&impl_->info, scale, glyph, padding, 128,
                                            128.0f / static_cast<float>(padding), &r.width, &r.height, &r.x0, &r.y0);
  if (!bitmap || r.width <= 0 || r.height <= 0) {
    if (bitmap) stbtt_FreeSDF(bitmap, nullptr);
    return {};
  }
  // The bitmap belongs to stb, so it is copied out and then released; the early return above frees
  // it as well.
  r.pixels.assign(bitmap, bitmap + static_cast<size_t>(r.width) * static_cast<size_t>(r.height));
  stbtt_FreeSDF(bitmap, nullptr);
  return r;
}

}  // namespace Engine
