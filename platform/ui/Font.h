#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Image.h"

namespace Engine {
class FontFace;
}  // namespace Engine

namespace Engine::UI {

// Where one rasterised glyph sits in the font's atlas.
struct GlyphBitmap {
  int x = 0, y = 0, width = 0, height = 0;  // texels in the atlas; 0 × 0 for blank glyphs
  // Pixels from the pen position to the bitmap's left edge and from the baseline up to its
  // top edge.
  float left = 0, top = 0;
};

// The UI's font: glyphs of the engine's one font face rasterised on demand into one
// shared glyph atlas (white texels, coverage in alpha). Metrics are in em units: multiply by the font size to get canvas units.
// Glyphs are rasterised per pixel size, so text stays sharp at every window size; bold
// and outlines are the glyph grown by a few pixels.
class Font {
 public:
  static constexpr const char* kDefaultPath = "fonts/GameFont.ttf";

  // The game font from the data folder. When it is missing or broken the error is logged
  // once and text is laid out with placeholder metrics and drawn blank.
  static Font& Default();
  // The game font if it has been loaded already, else null (never loads it).
  static Font* DefaultIfLoaded();
  // Loads a font from TrueType bytes; `source` names it in error messages.
  static std::unique_ptr<Font> FromBytes(std::string bytes, const std::string& source);
  // A font over a face that may be shared with the world text's.
  static std::unique_ptr<Font> FromFace(std::shared_ptr<const FontFace> face);

  bool IsLoaded() const { return loaded_; }
  const std::string& Error() const { return error_; }

  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }  // negative: below the baseline
  float LineGap() const { return lineGap_; }
  float LineHeight() const { return ascent_ - descent_ + lineGap_; }
  float Advance(uint32_t codepoint) const;
  float Kerning(uint32_t left, uint32_t right) const;
  bool HasGlyph(uint32_t codepoint) const;

  // The glyph at `pixelSize` pixels per em, grown by `grow` pixels on every side.
  GlyphBitmap Glyph(uint32_t codepoint, int pixelSize, int grow);
  const Engine::Image& Atlas() const { return atlas_; }
  // Changes whenever glyph positions in the atlas change (it grew or was cleared when
  // full): text laid out against an older generation must be laid out again.
  uint64_t Generation() const { return generation_; }
  // Changes whenever any font's atlas changes its glyph positions.
  static uint64_t AnyGeneration();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  Font();
  struct Impl;
  int GlyphIndex(uint32_t codepoint) const;
  bool Pack(int w, int h, int& x, int& y);
  void ResetAtlas(int width, int height);

  std::unique_ptr<Impl> impl_;
  bool loaded_ = false;
  std::string error_;
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
  float emScale_ = 0;  // font units to em
  mutable float asciiAdvance_[128];
  mutable std::unordered_map<uint32_t, float> advances_;
  Engine::Image atlas_;
  std::unordered_map<uint64_t, GlyphBitmap> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  uint64_t generation_ = 1;
};

}  // namespace Engine::UI
