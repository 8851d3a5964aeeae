#pragma once
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RichText.h"

namespace Engine::UI {

class Font;

// Where a block of text sits in its rectangle (nine ways).
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// How text is fitted to its rectangle.
struct TextLayoutSettings {
  float fontSize = 48;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;              // break lines at the rectangle's width (at spaces when it can)
  bool truncate = false;         // drop lines that do not fit the rectangle's height
  float lineSpacing = 1;         // multiple of the font's line height
  bool bold = false;             // the whole text in faux bold
  bool bestFit = false;          // the largest size in [minSize, maxSize] whose text fits
  float minSize = 10;
  float maxSize = 48;
  float width = 0, height = 0;   // the rectangle
};

// One placed character: its pen position on its line (rectangle coordinates, origin at the
// rectangle's lower-left corner, y up).
struct PlacedChar {
  int index = 0;  // into the parsed characters
  int line = 0;
  float x = 0;         // pen position
  float baseline = 0;
  float advance = 0;
};

struct TextLine {
  int first = 0, end = 0;  // characters [first, end)
  float width = 0;         // without trailing spaces
  float x = 0;             // left edge after alignment
  float baseline = 0;
};

// Breaks parsed characters into lines and places them in a rectangle. Pure metrics: the
// result is the same at every window size.
class TextLayout {
 public:
  // Lays out `chars`; returns the font size used (the fitted one with best fit).
  float Run(const std::vector<RichChar>& chars, const Font& font, const TextLayoutSettings& settings);

  const std::vector<TextLine>& Lines() const { return lines_; }
  const std::vector<PlacedChar>& Chars() const { return placed_; }
  float FontSize() const { return fontSize_; }
  // The block's size: widest line and the height from the first line's top to the last
  // line's bottom.
  float BlockWidth() const { return blockWidth_; }
  float BlockHeight() const { return blockHeight_; }
  // Where a caret after the last character goes (pen position and baseline).
  Vector2 EndCaret() const { return endCaret_; }

  // Size of one inline sprite, in ems, and where its bottom sits relative to the baseline.
  static constexpr float kSpriteEm = 1.0f;
  static constexpr float kSpriteAdvanceEm = 1.08f;
  static constexpr float kSpriteDropEm = 0.14f;
  static constexpr float kBoldAdvanceEm = 0.05f;

  static float Advance(const RichChar& c, const RichChar* previous, const Font& font, float size, bool bold);

 private:
  // Breaks lines at `width` (wrap) for `size`; fills lines_ with first/end/width.
  void Break(const std::vector<RichChar>& chars, const Font& font, float size, const TextLayoutSettings& s);
  bool Fits(const Font& font, float size, const TextLayoutSettings& s) const;

  std::vector<TextLine> lines_;
  std::vector<float> pen_;  // pen position of each character on its line
  std::vector<float> adv_;
  std::vector<PlacedChar> placed_;
  float fontSize_ = 0;
  float blockWidth_ = 0, blockHeight_ = 0;
  Vector2 endCaret_{};
};

}  // namespace Engine::UI
