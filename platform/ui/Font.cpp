/*
 * Serves text metrics and glyph images from one font face. Metrics are kept in fractions of the
 * font size, while Glyph rasterises at a pixel size, optionally thickens the shape, and copies it
 * into a coverage atlas filled shelf by shelf. When the atlas is full, ResetAtlas drops the cached
 * glyphs and takes a new generation number, so positions handed out earlier are void and must be
 * asked for again. A font that failed to load still answers, with blank glyphs and a fixed
 * advance.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>

#include <filesystem>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/render/FontFace.h"

namespace Engine::UI {

namespace {
constexpr int kAtlasStartWidth = 1024;
constexpr int kAtlasStartHeight = 512;
constexpr int kAtlasMax = 2048;
constexpr int kPadding = 2;
// Generations are unique across fonts, so a text never mistakes another font's atlas for
// the one it was laid out against.
uint64_t g_atlasGeneration = 0;

// Grows a coverage bitmap by `r` pixels with a round brush, keeping the edge soft.
std::vector<uint8_t> Grow(const std::vector<uint8_t>& src, int w, int h, int r) {
  int ow = w + 2 * r, oh = h + 2 * r;
  std::vector<uint8_t> out(static_cast<size_t>(ow * oh), 0);
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      // For r = 2 the weight is 1 up to distance 1.5, 0.5 at 2 and 0 from 2.5 on, which gives the
      // rim its soft edge.
      float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      float weight = std::clamp(static_cast<float>(r) + 0.5f - d, 0.0f, 1.0f);
      if (weight <= 0) continue;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint8_t a = src[static_cast<size_t>(y * w + x)];
          if (!a) continue;
          uint8_t v = static_cast<uint8_t>(static_cast<float>(a) * weight);
          uint8_t& o = out[static_cast<size_t>((y + r + dy) * ow + (x + r + dx))];
          // Keeps the strongest stamp; adding the overlapping ones could overflow a byte.
          if (v > o) o = v;
        }
    }
  return out;
}
}  // namespace

struct Font::Impl {
  std::shared_ptr<const FontFace> face;
};

Font::Font() : impl_(std::make_unique<Impl>()) {
  // A value of -1 marks an advance not yet looked up, since 0 is a valid width.
  std::fill(std::begin(asciiAdvance_), std::end(asciiAdvance_), -1.0f);
  ResetAtlas(kAtlasStartWidth, kAtlasStartHeight);
}

Font::~Font() = default;

std::unique_ptr<Font> Font::FromBytes(std::string bytes, const std::string& source) {
  // Read before the bytes are moved away, as the error text needs it.
  const size_t size = bytes.size();
  std::shared_ptr<const FontFace> face = FontFace::FromBytes(std::move(bytes));
  if (!face) {
    std::unique_ptr<Font> f(new Font());
    f->error_ = "font " + source + ": not a TrueType font (" + std::to_string(size) + " bytes)";
    return f;
  }
  return FromFace(std::move(face));
}

std::unique_ptr<Font> Font::FromFace(std::shared_ptr<const FontFace> face) {
  std::unique_ptr<Font> f(new Font());
  f->impl_->face = std::move(face);
  const FontFace& ff = *f->impl_->face;
  f->emScale_ = ff.EmScale();
  f->ascent_ = static_cast<float>(ff.Ascent()) * f->emScale_;
  f->descent_ = static_cast<float>(ff.Descent()) * f->emScale_;
  f->lineGap_ = static_cast<float>(ff.LineGap()) * f->emScale_;
  f->loaded_ = true;
  return f;
}

namespace {
std::unique_ptr<Font>& DefaultSlot() {
  static std::unique_ptr<Font> font;
  return font;
}
}  // namespace

// Loads nothing. Null until Default() has run, and possibly a font whose load failed.
Font* Font::DefaultIfLoaded() { return DefaultSlot().get(); }

uint64_t Font::AnyGeneration() { return g_atlasGeneration; }

Font& Font::Default() {
  std::unique_ptr<Font>& font = DefaultSlot();
  static std::string loadedFrom;
  const std::string& dir = Resources::DataDirectory();
  if (font && loadedFrom == dir) return *font;
  // Set before loading, so a failed load is remembered and logged once, and is tried again only
  // when the data folder changes.
  loadedFrom = dir;
  std::string source = std::string(kDefaultPath) + " in the data folder \"" + dir + "\"";
  // The same face as the world text's, when both read the same file.
  FontFace::LoadError failure = FontFace::LoadError::CannotOpen;
  std::shared_ptr<const FontFace> face;
  const std::optional<std::string> path = Resources::PathOf(kDefaultPath);
  if (path) face = FontFace::LoadFile(*path, &failure);
  // Replacing the font destroys the old one, so references from earlier calls end here.
  if (face) font = FromFace(std::move(face));
  else {
    font.reset(new Font());
    std::error_code ec;
    // The path holds a value in the first case, because NotTrueType can only come from LoadFile;
    // with no path, failure is still CannotOpen.
    font->error_ = "font " + source + ": " +
                   (failure == FontFace::LoadError::NotTrueType
                        ? "not a TrueType font (" + std::to_string(std::filesystem::file_size(*path, ec)) + " bytes)"
                        : std::string("file is missing"));
  }
  if (!font->loaded_) Log::Error("UI text: " + font->error_ + "; text is drawn blank");
  return *font;
}

int Font::GlyphIndex(uint32_t cp) const { return loaded_ ? impl_->face->GlyphIndex(cp) : 0; }

bool Font::HasGlyph(uint32_t cp) const { return loaded_ && impl_->face->HasGlyph(cp); }

float Font::Advance(uint32_t cp) const {
  if (cp < 128 && asciiAdvance_[cp] >= 0) return asciiAdvance_[cp];
  if (cp >= 128)
    if (auto it = advances_.find(cp); it != advances_.end()) return it->second;
  // Half the font size stands in when no face is loaded.
  float adv = 0.5f;
  if (loaded_) {
    adv = static_cast<float>(impl_->face->Advance(GlyphIndex(cp))) * emScale_;
  }
  if (cp < 128) asciiAdvance_[cp] = adv;
  else advances_[cp] = adv;
  return adv;
}

float Font::Kerning(uint32_t l, uint32_t r) const {
  if (!loaded_) return 0;
  return static_cast<float>(impl_->face->Kerning(GlyphIndex(l), GlyphIndex(r))) * emScale_;
}

void Font::ResetAtlas(int width, int height) {
  // Coverage only: the texels are white by definition, so filtering at glyph edges never
  // darkens them.
  atlas_.Resize(width, height, Engine::PixelFormat::Alpha8);
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  generation_ = ++g_atlasGeneration;
}

bool Font::Pack(int w, int h, int& x, int& y) {
  int W = atlas_.Width(), H = atlas_.Height();
  if (w + kPadding > W) return false;
  // Starts a new shelf: in a 1024-wide atlas at x 1000, a glyph 30 wide would need 1032.
  if (shelfX_ + w + kPadding > W) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPadding > H) return false;
  // Half the padding on each side leaves one texel at the atlas edge and two between neighbours.
  x = shelfX_ + kPadding / 2;
  y = shelfY_ + kPadding / 2;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h + kPadding);
  return true;
}

GlyphBitmap Font::Glyph(uint32_t cp, int pixelSize, int grow) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  grow = std::clamp(grow, 0, 64);
  // The clamps above keep the fields apart: 21 bits of code point, 10 for a size up to 512, then
  // the growth from bit 31.
  uint64_t key = static_cast<uint64_t>(cp & 0x1FFFFF) | (static_cast<uint64_t>(pixelSize) << 21) |
                 (static_cast<uint64_t>(grow) << 31);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  GlyphBitmap g;
  if (loaded_) {
    int index = GlyphIndex(cp);
    float scale = emScale_ * static_cast<float>(pixelSize);
    GlyphRaster raster = impl_->face->Coverage(index, scale);
    int w = raster.width, h = raster.height;
    const int x0 = raster.x0, y0 = raster.y0;
    if (w > 0 && h > 0) {
      std::vector<uint8_t> bitmap = std::move(raster.pixels);
      if (grow > 0) {
        bitmap = Grow(bitmap, w, h, grow);
        w += 2 * grow;
        h += 2 * grow;
      }
      int ax = 0, ay = 0;
      if (!Pack(w, h, ax, ay)) {
        // Full: grow the atlas (every position moves in texture terms), or start over.
        int W = atlas_.Width(), H = atlas_.Height();
        // Sizes go 1024×512, 1024×1024, 2048×1024, 2048×2048; after that the atlas is emptied at
        // the same size.
        if (H < W) ResetAtlas(W, H * 2);
        else if (W < kAtlasMax) ResetAtlas(W * 2, H);
        else ResetAtlas(W, H);
        if (!Pack(w, h, ax, ay)) return glyphs_[key] = g;  // larger than the whole atlas
      }
      // Taken after packing, because ResetAtlas may have resized the atlas.
      auto& px = atlas_.MutablePixels();
      for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
          px[static_cast<size_t>(ay + row) * static_cast<size_t>(atlas_.Width()) + static_cast<size_t>(ax + col)] =
              bitmap[static_cast<size_t>(row * w + col)];
      // The border moves the raster's origin by -grow on both axes; the second offset is negated,
      // so there it adds.
      g = {ax, ay, w, h, static_cast<float>(x0 - grow), static_cast<float>(-y0 + grow)};
    }
  }
  // Blank results, such as a space's, are cached too.
  return glyphs_[key] = g;
}

}  // namespace Engine::UI
