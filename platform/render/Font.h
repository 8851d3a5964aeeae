#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/render/Image.h"

namespace Engine {

// Coverage: each glyph's alpha is its anti-aliased coverage at the baked size (screen
// text drawn near that size). DistanceField: alpha encodes the distance to the outline
// (0.5 on the edge), which stays sharp at any scale and allows outlines (world text).
enum class FontAtlasKind { Coverage, DistanceField };
enum class TextAlignment { Left, Center, Right };
// Which line of the text block sits at y = 0.
enum class TextAnchor { Top, Middle, Bottom, Baseline };

// One glyph in layout units (1 = the font's line height, y up from the baseline) with its
// rectangle in the atlas (uv with v = 0 at the atlas image's top row).
struct GlyphQuad {
  Vector2 min, max;
  Vector2 uvMin, uvMax;
};

// World text's font: glyphs of the engine's one font face (FontFace) baked into an
// alpha-only atlas (white, glyph in alpha) on demand, added the first time they are laid out. Fonts are shared: Load returns the same
// object for the same file and kind.
class Font {
 public:
  static constexpr const char* kDefaultPath = "fonts/GameFont.ttf";

  // A font from the packed data folder; null with a reason naming the file when it is
  // missing or not a TrueType font.
  static std::shared_ptr<Font> Load(std::string_view relativePath, FontAtlasKind kind, std::string* error = nullptr);
  static std::shared_ptr<Font> LoadFile(const std::string& path, FontAtlasKind kind, std::string* error = nullptr);
  // The game's font as a distance field; null (logged once) when it cannot be read.
  static std::shared_ptr<Font> Default();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  FontAtlasKind Kind() const { return kind_; }
  const std::shared_ptr<Image>& Atlas() const { return atlas_; }
  // The pixel height glyphs are baked at, and (distance fields) how many atlas pixels
  // the alpha ramp spans on each side of the edge.
  float BakedPixelHeight() const { return pixelHeight_; }
  float DistanceRange() const { return static_cast<float>(padding_); }
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }  // negative
  float LineGap() const { return lineGap_; }

  bool HasGlyph(uint32_t codepoint) const;
  float Advance(uint32_t codepoint);
  float Kerning(uint32_t left, uint32_t right) const;

  // Lays out UTF-8 text ('\n' breaks lines) at `size` units per line height into quads
  // (appended to `out`); returns the block's width and height.
  Vector2 Layout(std::string_view utf8, float size, TextAlignment align, TextAnchor anchor, std::vector<GlyphQuad>& out,
                 float lineSpacing = 1.0f);
  Vector2 Measure(std::string_view utf8, float size, float lineSpacing = 1.0f);
  // Changes whenever new glyphs enter the atlas (layouts made earlier stay valid).
  uint64_t AtlasVersion() const { return atlas_->Version(); }
  // Changes when the atlas grew: the texture coordinates of layouts made before are stale.
  int LayoutGeneration() const { return layoutGeneration_; }

  static std::vector<uint32_t> DecodeUtf8(std::string_view s);

 private:
  struct Glyph {
    float advance = 0;
    Vector2 min, max;  // plane box in layout units
    Vector2 uvMin, uvMax;
    bool hasBitmap = false;
  };
  struct Impl;
  Font() = default;
  const Glyph& GetGlyph(uint32_t codepoint);
  bool Bake(uint32_t codepoint, Glyph& g);
  void GrowAtlas();

  std::unique_ptr<Impl> impl_;
  FontAtlasKind kind_ = FontAtlasKind::DistanceField;
  std::shared_ptr<Image> atlas_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  float pixelHeight_ = 48;
  int padding_ = 6;
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
  // Shelf packer state.
  int penX_ = 1, penY_ = 1, shelfHeight_ = 0;
  bool atlasFullReported_ = false;
  int layoutGeneration_ = 0;
};

}  // namespace Engine
