/*
 * Loads fonts, packs their glyphs into an atlas image and turns UTF-8 text into positioned quads.
 * Load resolves a path for LoadFile, which shares live fonts through a cache and bakes printable
 * ASCII. Layout asks GetGlyph for each character; one not met before goes through Bake, which may
 * call GrowAtlas. Metrics are fractions of the line height, so one font serves any text size.
 * Quads copy their texture coordinates, so those made before the atlas grows must be laid out
 * again.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/render/FontFace.h"

namespace Engine {

namespace {
// The atlas starts at the height the printable ASCII range needs and doubles, up to a
// square, when a glyph no longer fits: most fonts only ever show that range.
constexpr int kAtlasSize = 1024;
constexpr int kAtlasStartHeight = 512;

std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}
// Weak pointers, so the cache never keeps a font alive: once the last user lets go, the next load
// builds it afresh.
std::map<std::pair<std::string, int>, std::weak_ptr<Font>>& Cache() {
  static std::map<std::pair<std::string, int>, std::weak_ptr<Font>> c;
  return c;
}
}  // namespace

struct Font::Impl {
  std::shared_ptr<const FontFace> face;
  float scale = 1;  // font units to baked pixels
};

Font::~Font() = default;

// Each malformed lead byte or sequence yields U+FFFD and decoding resumes one byte later, so a
// valid character after a bad byte survives. Example: E2 82 AC starts as 2, becomes 0x82, then
// 0x20AC, the euro sign.
std::vector<uint32_t> Font::DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) cp = c;
    else if ((c >> 5) == 0x6) len = 2, cp = c & 0x1F;
    else if ((c >> 4) == 0xE) len = 3, cp = c & 0x0F;
    else if ((c >> 3) == 0x1E) len = 4, cp = c & 0x07;
    else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text gives a single U+FFFD and ends the decoding.
    if (i + len > s.size()) {
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 0x2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    i += ok ? len : 1;
  }
  return out;
}

// The lock is held through the whole load, so two threads asking for the same font cannot build it
// twice. Failures are not cached, and a later call tries the file again.
std::shared_ptr<Font> Font::LoadFile(const std::string& path, FontAtlasKind kind, std::string* error) {
  std::lock_guard<std::mutex> lock(CacheMutex());
  auto key = std::make_pair(path, static_cast<int>(kind));
  if (auto it = Cache().find(key); it != Cache().end())
    if (auto f = it->second.lock()) return f;

  FontFace::LoadError failure = FontFace::LoadError::None;
  auto impl = std::make_unique<Impl>();
  impl->face = FontFace::LoadFile(path, &failure);
  if (!impl->face) {
    if (error)
      *error = "font file '" + path + "'" +
               (failure == FontFace::LoadError::CannotOpen ? " cannot be opened" : " is not a TrueType font");
    return nullptr;
  }
  const FontFace& face = *impl->face;
  std::shared_ptr<Font> f(new Font());
  f->kind_ = kind;
  // Baked size and padding must be set before the first GetGlyph below, since Bake reads both.
  f->pixelHeight_ = kind == FontAtlasKind::DistanceField ? 48.0f : 40.0f;
  f->padding_ = kind == FontAtlasKind::DistanceField ? 6 : 1;
  impl->scale = face.ScaleForPixelHeight(f->pixelHeight_);
  const int ascent = face.Ascent(), descent = face.Descent(), gap = face.LineGap();
  // Descent is negative, so this is the full line height: 800 and -200 give 1000, making ascent_
  // 0.8 and descent_ -0.2. Zero or less would spoil the divisions that follow.
  float unitsPerLine = static_cast<float>(ascent - descent);
  if (unitsPerLine <= 0) {
    if (error) *error = "font file '" + path + "' has no usable line height";
    return nullptr;
  }
  f->ascent_ = static_cast<float>(ascent) / unitsPerLine;
  f->descent_ = static_cast<float>(descent) / unitsPerLine;
  f->lineGap_ = static_cast<float>(gap) / unitsPerLine;
  f->impl_ = std::move(impl);
  // Alpha only, white by definition, so bilinear filtering at glyph borders never pulls
  // in black.
  f->atlas_ = std::make_shared<Image>(kAtlasSize, kAtlasStartHeight, PixelFormat::Alpha8);
  // The printable ASCII range up front; everything else on first use.
  for (uint32_t c = 32; c < 127; ++c) f->GetGlyph(c);
  Cache()[key] = f;
  return f;
}

std::shared_ptr<Font> Font::Load(std::string_view relativePath, FontAtlasKind kind, std::string* error) {
  auto path = Resources::PathOf(relativePath);
  if (!path) {
    if (error)
      *error = "font file '" + std::string(relativePath) + "' is missing from the data folder '" +
               Resources::DataDirectory() + "'";
    return nullptr;
  }
  return LoadFile(*path, kind, error);
}

// Tries again on each call while the font cannot be loaded. The last message is remembered, so the
// same failure is logged once but a different one is logged again.
std::shared_ptr<Font> Font::Default() {
  static std::string reported;
  std::string error;
  auto f = Load(kDefaultPath, FontAtlasKind::DistanceField, &error);
  if (!f && reported != error) {
    reported = error;
    Log::Error("text cannot be drawn: " + error);
  }
  return f;
}

bool Font::HasGlyph(uint32_t cp) const { return impl_->face->HasGlyph(cp); }

float Font::Advance(uint32_t cp) { return GetGlyph(cp).advance; }

// Font units times scale are baked pixels; dividing by the baked height gives layout units, the
// same for both atlas kinds.
float Font::Kerning(uint32_t a, uint32_t b) const {
  const FontFace& face = *impl_->face;
  int k = face.Kerning(face.GlyphIndex(a), face.GlyphIndex(b));
  return static_cast<float>(k) * impl_->scale / pixelHeight_;
}

// The result is stored even when baking fails, so a blank, line break or glyph that found no room
// is not tried again. References into an unordered_map survive later insertions.
const Font::Glyph& Font::GetGlyph(uint32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  if (cp != '\n' && cp != '\r') Bake(cp, g);
  return glyphs_.emplace(cp, g).first->second;
}

// Fills in the advance before anything can fail, so a glyph without a bitmap still takes up its
// width. Returns false only when the atlas has no room; a blank glyph counts as success.
bool Font::Bake(uint32_t cp, Glyph& g) {
  const FontFace& face = *impl_->face;
  const int glyph = face.GlyphIndex(cp);
  g.advance = static_cast<float>(face.Advance(glyph)) * impl_->scale / pixelHeight_;
  if (face.IsEmpty(glyph)) return true;

  const GlyphRaster raster = kind_ == FontAtlasKind::DistanceField ? face.DistanceField(glyph, impl_->scale, padding_)
                                                                   : face.Coverage(glyph, impl_->scale);
  const int w = raster.width, h = raster.height, xoff = raster.x0, yoff = raster.y0;
  if (w <= 0 || h <= 0) return true;
  // Shelf packing with a one-pixel gap between glyphs.
  if (penX_ + w + 1 > kAtlasSize) {
    // Starts a new shelf below the tallest glyph of the current one.
    penX_ = 1;
    penY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  while (penY_ + h + 1 > atlas_->Height() && atlas_->Height() < kAtlasSize) GrowAtlas();
  // Reached with too little room only once the atlas has its full height; the flag limits the
  // warning to one per font.
  if (penY_ + h + 1 > atlas_->Height()) {
    if (!atlasFullReported_) {
      atlasFullReported_ = true;
      Log::Warning("font atlas is full; further characters are drawn as blanks");
    }
    return false;
  }
  auto& px = atlas_->MutablePixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[static_cast<size_t>(penY_ + y) * kAtlasSize + static_cast<size_t>(penX_ + x)] =
          raster.pixels[static_cast<size_t>(y * w + x)];
  float inv = 1.0f / pixelHeight_;
  // The raster's y runs down and the layout's runs up, hence the sign change and the swap of
  // edges. At a baked height of 40, yoff -30 and h 30 give min.y 0 and max.y 0.75.
  g.min = {static_cast<float>(xoff) * inv, -static_cast<float>(yoff + h) * inv};
  g.max = {static_cast<float>(xoff + w) * inv, -static_cast<float>(yoff) * inv};
  // Read after any growth: this glyph is not in glyphs_ yet, so GrowAtlas could not have rescaled
  // its coordinates.
  const float atlasHeight = static_cast<float>(atlas_->Height());
  g.uvMin = {static_cast<float>(penX_) / kAtlasSize, static_cast<float>(penY_) / atlasHeight};
  g.uvMax = {static_cast<float>(penX_ + w) / kAtlasSize, static_cast<float>(penY_ + h) / atlasHeight};
  g.hasBitmap = true;
  penX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

void Font::GrowAtlas() {
  const int oldHeight = atlas_->Height(), newHeight = std::min(kAtlasSize, oldHeight * 2);
  // Rows run from the top, so the glyphs keep their pixels; new rows are clear.
  std::vector<uint8_t> old = atlas_->Pixels();
  atlas_->Resize(kAtlasSize, newHeight);
  auto& px = atlas_->MutablePixels();
  std::copy(old.begin(), old.end(), px.begin());
  // Pixels stay in their rows while the height changes, so only v shrinks. Going from 512 to 1024
  // rows, row 256 moves from v 0.5 to 0.25.
  const float k = static_cast<float>(oldHeight) / static_cast<float>(newHeight);
  for (auto& [cp, glyph] : glyphs_) {
    glyph.uvMin.y *= k;
    glyph.uvMax.y *= k;
  }
  ++layoutGeneration_;
}

// Works in two passes over the same characters. The first measures the lines and bakes every glyph
// needed, so any atlas growth is over before the second copies texture coordinates into the quads.
// Both passes must add up kerning and advances alike, or aligned lines would drift.
Vector2 Font::Layout(std::string_view utf8, float size, TextAlignment align, TextAnchor anchor,
                     std::vector<GlyphQuad>& out, float lineSpacing) {
  std::vector<uint32_t> cps = DecodeUtf8(utf8);
  float lineStep = (1.0f + lineGap_) * lineSpacing;
  // Line widths first, for alignment.
  std::vector<float> widths(1, 0.0f);
  // Zero means there is no left neighbour, so kerning is never applied across a line break.
  uint32_t prev = 0;
  for (uint32_t cp : cps) {
    if (cp == '\n') {
      widths.push_back(0);
      prev = 0;
      continue;
    }
    if (prev) widths.back() += Kerning(prev, cp);
    widths.back() += GetGlyph(cp).advance;
    prev = cp;
  }
  float blockWidth = *std::max_element(widths.begin(), widths.end());
  float lines = static_cast<float>(widths.size());
  // The first line counts as 1 and each further one adds a step: three lines at a step of 1.1 make
  // 3.2. Empty text still has one line.
  float blockHeight = 1.0f + (lines - 1.0f) * lineStep;
  // Baseline of the first line, y up. For one line with ascent 0.8, Middle gives 0.5 - 0.8 = -0.3,
  // so the line spans -0.5 to 0.5.
  float firstBaseline = 0;
  switch (anchor) {
    case TextAnchor::Top: firstBaseline = -ascent_; break;
    case TextAnchor::Middle: firstBaseline = blockHeight * 0.5f - ascent_; break;
    case TextAnchor::Bottom: firstBaseline = blockHeight - ascent_; break;
    case TextAnchor::Baseline: firstBaseline = 0; break;
  }
  size_t line = 0;
  float x = 0;
  auto lineStart = [&](size_t l) {
    float w = widths[l];
    return align == TextAlignment::Left ? 0.0f : (align == TextAlignment::Center ? -w * 0.5f : -w);
  };
  x = lineStart(0);
  prev = 0;
  for (uint32_t cp : cps) {
    if (cp == '\n') {
      ++line;
      x = lineStart(line);
      prev = 0;
      continue;
    }
    if (prev) x += Kerning(prev, cp);
    const Glyph& g = GetGlyph(cp);
    float baseline = firstBaseline - static_cast<float>(line) * lineStep;
    // Spaces and other blanks move x but add no quad, so quads and characters do not match one to
    // one.
    if (g.hasBitmap)
      out.push_back({{(x + g.min.x) * size, (baseline + g.min.y) * size},
                     {(x + g.max.x) * size, (baseline + g.max.y) * size},
                     g.uvMin,
                     g.uvMax});
    x += g.advance;
    prev = cp;
  }
  return {blockWidth * size, blockHeight * size};
}

// Runs the real layout and discards the quads, so it also bakes new glyphs and can grow the atlas.
Vector2 Font::Measure(std::string_view utf8, float size, float lineSpacing) {
  std::vector<GlyphQuad> scratch;
  return Layout(utf8, size, TextAlignment::Left, TextAnchor::Top, scratch, lineSpacing);
}

}  // namespace Engine
