#pragma once
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLayout.h"

namespace Engine::UI {

class Font;

// A line or block of text on a widget (rich-text tags <color=...>, <b> and
// <sprite index=N> are honoured when drawn).
//
// The text is laid out in its rectangle with the alignment, wrapping and best-fit settings;
// it reports its preferred size to layout groups. Glyphs are rasterised for the window's
// pixel size, so the same layout is sharp at every window size.
class Text : public Graphic, public ILayoutElement {
 public:
  // One drawn quad in the widget's local space (the pivot is the origin).
  struct Quad {
    Vector2 min, max;
    Vector2 uvMin, uvMax;  // uvMin belongs to min (lower left)
    bool textColor = true;  // false: `color` is the character's own (a colour tag)
    Color color;
    uint32_t codepoint = 0;
    int sprite = -1;  // inline sprite index, or -1 for a glyph
    int line = 0;
  };

  Text();
  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  float FontSize() const { return fontSize_; }
  void SetFontSize(float s);

  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  bool WordWrap() const { return wrap_; }
  void SetWordWrap(bool v);
  // Lines that do not fit the rectangle's height are dropped (off: they overflow).
  bool Truncate() const { return truncate_; }
  void SetTruncate(bool v);
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float v);
  bool RichText() const { return rich_; }
  void SetRichText(bool v);
  bool Bold() const { return bold_; }
  void SetBold(bool v);
  // Best fit: the largest whole size from min to max at which the text fits its rectangle.
  bool BestFit() const { return bestFit_; }
  void SetBestFit(bool v);
  void SetBestFitRange(float minSize, float maxSize);
  float BestFitMinSize() const { return minSize_; }
  float BestFitMaxSize() const { return maxSize_; }
  // An outline around every glyph, `width` canvas units thick (0 = none).
  void SetOutline(Color color, float width);
  Color OutlineColor() const { return outlineColor_; }
  float OutlineWidth() const { return outlineWidth_; }
  // The pictures that <sprite index=N> shows (N indexes this list). The default list is
  // coin, key, gem, star, lock, stone, chest, arrow, hand.
  void SetInlineSprites(std::vector<Sprite> sprites);
  const std::vector<Sprite>& InlineSprites() const { return sprites_; }
  Font& GetFont() const;
  void SetFont(Font* font);

  // Layout results for the current rectangle (laid out on demand).
  const std::vector<RichChar>& Characters() const;
  const std::vector<Quad>& Glyphs() const;
  int LineCount() const;
  // The size actually used (the fitted one with best fit).
  float ResolvedFontSize() const;
  // The laid-out text as plain characters per line (tags removed, sprites as U+FFFC).
  std::vector<std::string> LineTexts() const;

  // Shown by input fields: a thin bar after the last character.
  void SetCaret(bool visible, Color color = Color::White());
  bool CaretVisible() const { return caret_; }

  float PreferredWidth() const override;
  float PreferredHeight() const override;
  float FlexibleWidth() const override { return -1; }
  float FlexibleHeight() const override { return -1; }

  void PopulateMesh(UIMeshWriter& writer) override;

 private:
  void Changed();
  float PixelScaleNow() const;
  void Refresh(float pixelScale) const;
  void BuildQuads(float pixelScale) const;
  TextLayoutSettings Settings(float width, float height) const;

  std::string text_;
  float fontSize_ = 48;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrap_ = true;
  bool truncate_ = false;
  float lineSpacing_ = 1;
  bool rich_ = true;
  bool bold_ = false;
  bool bestFit_ = false;
  float minSize_ = 10, maxSize_ = 48;
  Color outlineColor_ = Color::Black();
  float outlineWidth_ = 0;
  std::vector<Sprite> sprites_;
  Font* font_ = nullptr;
  bool caret_ = false;
  Color caretColor_ = Color::White();

  // Caches, rebuilt when what they depend on changes.
  mutable uint64_t version_ = 1;
  mutable uint64_t parsedVersion_ = 0;
  mutable std::vector<RichChar> chars_;
  mutable TextLayout layout_;
  mutable uint64_t laidVersion_ = 0;
  mutable float laidWidth_ = -1, laidHeight_ = -1;
  mutable std::vector<Quad> glyphs_;
  mutable std::vector<Quad> outline_;
  mutable uint64_t quadVersion_ = 0;
  mutable float quadScale_ = 0;
  mutable uint64_t quadFontGeneration_ = 0;
  mutable float quadWidth_ = -1, quadHeight_ = -1;
  mutable TextLayout measure_;
  mutable uint64_t prefWidthVersion_ = 0;
  mutable float prefWidth_ = 0;
  mutable uint64_t prefHeightVersion_ = 0;
  mutable float prefHeightWidth_ = -1;
  mutable float prefHeight_ = 0;
};

}  // namespace Engine::UI
