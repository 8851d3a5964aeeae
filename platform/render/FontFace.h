#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A glyph rasterised by the face: `pixels` is w × h alpha, row by row; (x0, y0) is the
// bitmap's top-left corner relative to the pen position on the baseline, y down.
struct GlyphRaster {
  int width = 0, height = 0;
  int x0 = 0, y0 = 0;
  std::vector<uint8_t> pixels;
};

// The one TrueType face of the engine and the one source of glyphs: it reads the font's
// metrics and rasterises its glyphs, as coverage for the UI's atlas or as a distance field
// for world text. Atlases and layout belong to the fonts that use it. A character the
// font lacks is drawn as its "?" (or, lacking that too, as the font's missing-glyph box).
class FontFace {
 public:
  enum class LoadError { None, CannotOpen, NotTrueType };
  // The face of TrueType bytes; null when they are not a TrueType font.
  static std::shared_ptr<const FontFace> FromBytes(std::string bytes);
  // The face of a font file, shared by every user of the same path while any holds it;
  // null with the reason when the file cannot be read or is no TrueType font.
  static std::shared_ptr<const FontFace> LoadFile(const std::string& path, LoadError* error = nullptr);
  // The size of the font data the face reads.
  size_t ByteCount() const;

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Vertical metrics in font units (descent negative).
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  int LineGap() const { return lineGap_; }
  // Font units to em (1 = the font's em square).
  float EmScale() const { return emScale_; }
  // Font units to pixels for a line (ascent to descent) `pixels` high.
  float ScaleForPixelHeight(float pixels) const;

  // Whether the font has its own glyph for the character.
  bool HasGlyph(uint32_t codepoint) const;
  // The glyph drawn for a character, with the fallback above.
  int GlyphIndex(uint32_t codepoint) const;
  int Advance(int glyph) const;  // font units
  int Kerning(int leftGlyph, int rightGlyph) const;  // font units
  bool IsEmpty(int glyph) const;

  // Anti-aliased coverage at `scale` pixels per font unit; empty for a blank glyph.
  GlyphRaster Coverage(int glyph, float scale) const;
  // Distance to the outline at `scale`: 128 on the edge, falling by 128 / `padding` per
  // pixel outside, over a border of `padding` pixels; empty for a blank glyph.
  GlyphRaster DistanceField(int glyph, float scale, int padding) const;

 private:
  struct Impl;
  FontFace();

  std::unique_ptr<Impl> impl_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  float emScale_ = 0;
};

}  // namespace Engine
