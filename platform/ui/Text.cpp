/*
 * Turns a string and its style into textured quads in three cached steps: parsed characters, line
 * layout, glyph quads. Setters that affect these raise version_ through Changed, and the const
 * methods bring the caches up to date when asked, each step comparing its own stamp. PopulateMesh
 * and the queries about characters, glyphs and lines go through Refresh first; the preferred sizes
 * use a layout of their own, measure_, and leave the drawn one alone. The colours of outline and
 * caret are read while the mesh is written and need no rebuild.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIMeshWriter.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI {

namespace {
// An inline sprite's number in the text indexes this list directly, so it follows the order of
// SpriteId. Builtin goes through the shared atlas, so constructing a Text waits until the atlas is
// drawn.
std::vector<Sprite> DefaultInlineSprites() {
  std::vector<Sprite> v;
  for (int i = 0; i <= static_cast<int>(SpriteId::Hand); ++i) v.push_back(SpriteAtlas::Builtin(static_cast<SpriteId>(i)));
  return v;
}
constexpr float kBoldGrowEm = 0.03f;
}  // namespace

Text::Text() : sprites_(DefaultInlineSprites()) {}

void Text::Changed() {
  ++version_;
  UISystem::MarkLayoutDirty();
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

void Text::SetFontSize(float s) {
  s = std::max(0.0f, s);
  if (s == fontSize_) return;
  fontSize_ = s;
  Changed();
}

void Text::SetAlignment(TextAnchor a) {
  if (a == alignment_) return;
  alignment_ = a;
  Changed();
}
void Text::SetWordWrap(bool v) {
  if (v == wrap_) return;
  wrap_ = v;
  Changed();
}
void Text::SetTruncate(bool v) {
  if (v == truncate_) return;
  truncate_ = v;
  Changed();
}
void Text::SetLineSpacing(float v) {
  if (v == lineSpacing_) return;
  lineSpacing_ = v;
  Changed();
}
void Text::SetRichText(bool v) {
  if (v == rich_) return;
  rich_ = v;
  Changed();
}
void Text::SetBold(bool v) {
  if (v == bold_) return;
  bold_ = v;
  Changed();
}
void Text::SetBestFit(bool v) {
  if (v == bestFit_) return;
  bestFit_ = v;
  Changed();
}
void Text::SetBestFitRange(float minSize, float maxSize) {
  minSize_ = std::max(1.0f, minSize);
  maxSize_ = std::max(minSize_, maxSize);
  Changed();
}
void Text::SetOutline(Color color, float width) {
  // The colour is stored without a new version; the width decides which glyph bitmaps are fetched
  // and so needs one.
  outlineColor_ = color;
  if (width == outlineWidth_) return;
  outlineWidth_ = std::max(0.0f, width);
  Changed();
}
void Text::SetInlineSprites(std::vector<Sprite> sprites) {
  sprites_ = std::move(sprites);
  Changed();
}
void Text::SetFont(Font* font) {
  font_ = font;
  Changed();
}
Font& Text::GetFont() const { return font_ ? *font_ : Font::Default(); }

void Text::SetCaret(bool visible, Color color) {
  caret_ = visible;
  caretColor_ = color;
}

TextLayoutSettings Text::Settings(float width, float height) const {
  TextLayoutSettings s;
  s.fontSize = fontSize_;
  s.alignment = alignment_;
  s.wrap = wrap_;
  s.truncate = truncate_;
  s.lineSpacing = lineSpacing_;
  s.bold = bold_;
  s.bestFit = bestFit_;
  s.minSize = minSize_;
  s.maxSize = maxSize_;
  s.width = width;
  s.height = height;
  return s;
}

// The scale for queries made outside drawing; PopulateMesh uses the writer's. When the two differ,
// Refresh builds the quads again.
float Text::PixelScaleNow() const {
  Canvas* c = GetCanvas();
  if (!c) return 1;
  Canvas* root = c->RootCanvas();
  return root->GetRenderMode() == RenderMode::WorldSpace ? root->WorldPixelsPerUnit() : root->ScaleFactor();
}

void Text::Refresh(float pixelScale) const {
  if (parsedVersion_ != version_) {
    ParseRichText(text_, rich_, chars_);
    parsedVersion_ = version_;
  }
  RectTransform* rt = GetRectTransform();
  Rect r = rt ? rt->GetRect() : Rect{};
  if (laidVersion_ != version_ || r.width != laidWidth_ || r.height != laidHeight_) {
    layout_.Run(chars_, GetFont(), Settings(r.width, r.height));
    laidVersion_ = version_;
    laidWidth_ = r.width;
    laidHeight_ = r.height;
    quadVersion_ = 0;
  }
  // A new font generation means that glyphs may have moved in the atlas, so texture coordinates
  // kept from before are no longer valid.
  if (quadVersion_ != laidVersion_ || quadScale_ != pixelScale || quadFontGeneration_ != GetFont().Generation() ||
      quadWidth_ != r.width || quadHeight_ != r.height) {
    quadWidth_ = r.width;
    quadHeight_ = r.height;
    BuildQuads(pixelScale);
  }
}

void Text::BuildQuads(float pixelScale) const {
  Font& font = GetFont();
  RectTransform* rt = GetRectTransform();
  Rect r = rt ? rt->GetRect() : Rect{};
  float size = layout_.FontSize();
  // Glyphs are rasterised at a whole pixel size and scaled back by k: size 20 at scale 1.52 gives
  // 30.4, so px is 30 and k is 0.667. The lower limit keeps the division for k from meeting zero.
  int px = std::clamp(static_cast<int>(std::lround(size * pixelScale)), 1, 512);
  float k = size / static_cast<float>(px);  // canvas units per pixel of the rasterised glyph
  int boldGrow = std::max(1, static_cast<int>(std::lround(kBoldGrowEm * static_cast<float>(px))));
  int outlineGrow = outlineWidth_ > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth_ * pixelScale))) : 0;

  // Fetching a glyph may grow or clear the atlas when it is full; then every glyph is
  // fetched again (growing takes at most three steps, and a cleared atlas has room).
  for (int attempt = 0; attempt < 5; ++attempt) {
    uint64_t generation = font.Generation();
    glyphs_.clear();
    outline_.clear();
    for (const PlacedChar& pc : layout_.Chars()) {
      const RichChar& c = chars_[static_cast<size_t>(pc.index)];
      Quad q;
      q.line = pc.line;
      if (c.sprite >= 0) {
        // An unknown or invalid sprite draws nothing, but the layout has already reserved its
        // advance, so the text after it stays where it is.
        if (c.sprite >= static_cast<int>(sprites_.size()) || !sprites_[static_cast<size_t>(c.sprite)].IsValid()) continue;
        const Sprite& sp = sprites_[static_cast<size_t>(c.sprite)];
        float h = TextLayout::kSpriteEm * size;
        float w = h * static_cast<float>(sp.width) / static_cast<float>(sp.height);
        q.min = {r.x + pc.x + (pc.advance - w) * 0.5f, r.y + pc.baseline - TextLayout::kSpriteDropEm * size};
        q.max = q.min + Vector2{w, h};
        q.uvMin = sp.Uv(0, 0);
        q.uvMax = sp.Uv(1, 1);
        q.textColor = false;
        q.color = Color::White();
        q.sprite = c.sprite;
        glyphs_.push_back(q);
        continue;
      }
      // Control characters, the space and the ideographic space U+3000 may take up room in the
      // layout but have nothing to draw.
      if (c.codepoint <= ' ' || c.codepoint == 0x3000) continue;
      int grow = (bold_ || c.bold) ? boldGrow : 0;
      q.codepoint = c.codepoint;
      q.textColor = !c.hasColor;
      q.color = c.color;
      // With the baseline at 100, top 20, height 26 and k 0.5, the quad runs from 97 to 110. Atlas
      // rows count downwards, so the lower corner gets the larger texel y.
      auto place = [&](const GlyphBitmap& g, Quad& out) {
        out.min = {r.x + pc.x + g.left * k, r.y + pc.baseline + (g.top - static_cast<float>(g.height)) * k};
        out.max = {out.min.x + static_cast<float>(g.width) * k, r.y + pc.baseline + g.top * k};
        // Texel rectangle for now; turned into texture coordinates once the atlas is final.
        out.uvMin = {static_cast<float>(g.x), static_cast<float>(g.y + g.height)};
        out.uvMax = {static_cast<float>(g.x + g.width), static_cast<float>(g.y)};
      };
      GlyphBitmap g = font.Glyph(c.codepoint, px, grow);
      if (g.width > 0) {
        place(g, q);
        glyphs_.push_back(q);
      }
      if (outlineGrow > 0) {
        // The outline is the same glyph grown further, on top of any bold growth, so its visible
        // rim is equally wide for both weights.
        GlyphBitmap o = font.Glyph(c.codepoint, px, grow + outlineGrow);
        if (o.width > 0) {
          Quad oq = q;
          place(o, oq);
          outline_.push_back(oq);
        }
      }
    }
    // The texel rectangles of one pass belong together if the generation is the same before and
    // after it.
    if (font.Generation() == generation) break;
  }
  // Read after the loop, because the atlas may have grown during it. Sprite quads are left out
  // below: Sprite::Uv has already divided by the size of their own texture.
  float tw = static_cast<float>(std::max(1, font.Atlas().Width()));
  float th = static_cast<float>(std::max(1, font.Atlas().Height()));
  auto normalise = [&](Quad& q) {
    q.uvMin = {q.uvMin.x / tw, q.uvMin.y / th};
    q.uvMax = {q.uvMax.x / tw, q.uvMax.y / th};
  };
  for (Quad& q : glyphs_)
    if (q.sprite < 0) normalise(q);
  for (Quad& q : outline_) normalise(q);
  quadVersion_ = laidVersion_;
  quadScale_ = pixelScale;
  quadFontGeneration_ = font.Generation();
}

const std::vector<RichChar>& Text::Characters() const {
  Refresh(PixelScaleNow());
  return chars_;
}

const std::vector<Text::Quad>& Text::Glyphs() const {
  Refresh(PixelScaleNow());
  return glyphs_;
}

int Text::LineCount() const {
  Refresh(PixelScaleNow());
  return static_cast<int>(layout_.Lines().size());
}

float Text::ResolvedFontSize() const {
  Refresh(PixelScaleNow());
  return layout_.FontSize();
}

std::vector<std::string> Text::LineTexts() const {
  Refresh(PixelScaleNow());
  std::vector<std::string> out;
  for (const TextLine& l : layout_.Lines()) {
    std::string s;
    for (int i = l.first; i < l.end; ++i) {
      const RichChar& c = chars_[static_cast<size_t>(i)];
      if (c.sprite >= 0) AppendUtf8(s, 0xFFFC);
      else if (c.codepoint != '\n') AppendUtf8(s, c.codepoint);
    }
    out.push_back(std::move(s));
  }
  return out;
}

float Text::PreferredWidth() const {
  if (prefWidthVersion_ != version_) {
    if (parsedVersion_ != version_) {
      ParseRichText(text_, rich_, chars_);
      parsedVersion_ = version_;
    }
    // Unbounded, unwrapped and at the set font size, this width does not depend on the rectangle,
    // so the version alone is its stamp.
    TextLayoutSettings s = Settings(1e9f, 1e9f);
    s.wrap = false;
    s.bestFit = false;
    measure_.Run(chars_, GetFont(), s);
    prefWidth_ = measure_.BlockWidth();
    prefWidthVersion_ = version_;
  }
  return prefWidth_;
}

float Text::PreferredHeight() const {
  RectTransform* rt = GetRectTransform();
  float width = rt ? rt->GetRect().width : 0;
  // The height depends on where lines wrap, hence the rectangle's width in the stamp.
  if (prefHeightVersion_ != version_ || prefHeightWidth_ != width) {
    if (parsedVersion_ != version_) {
      ParseRichText(text_, rich_, chars_);
      parsedVersion_ = version_;
    }
    TextLayoutSettings s = Settings(width, 1e9f);
    s.bestFit = false;
    s.truncate = false;
    measure_.Run(chars_, GetFont(), s);
    prefHeight_ = measure_.BlockHeight();
    prefHeightVersion_ = version_;
    prefHeightWidth_ = width;
  }
  return prefHeight_;
}

void Text::PopulateMesh(UIMeshWriter& w) {
  Refresh(w.PixelScale());
  Font& font = GetFont();
  float alpha = color_.a;
  // Outlines go first, all together, so that no letter's outline covers its neighbour.
  if (!outline_.empty()) {
    w.SetTexture(&font.Atlas());
    Color oc = outlineColor_;
    oc.a *= alpha;
    for (const Quad& q : outline_) w.Quad(q.min, q.max, q.uvMin, q.uvMax, oc);
  }
  w.SetTexture(&font.Atlas());
  for (const Quad& q : glyphs_) {
    if (q.sprite >= 0) continue;
    // A colour set in the rich text still fades with the whole text: alpha 0.8 under a text alpha
    // of 0.5 gives 0.4.
    Color c = q.textColor ? color_ : Color{q.color.r, q.color.g, q.color.b, q.color.a * alpha};
    w.Quad(q.min, q.max, q.uvMin, q.uvMax, c);
  }
  for (const Quad& q : glyphs_) {
    if (q.sprite < 0) continue;
    w.SetTexture(sprites_[static_cast<size_t>(q.sprite)].texture);
    w.Quad(q.min, q.max, q.uvMin, q.uvMax, Color{1, 1, 1, alpha});
  }
  if (caret_) {
    const Sprite& white = SpriteAtlas::Builtin(SpriteId::White);
    float size = layout_.FontSize();
    Rect r = w.LocalRect();
    Vector2 c = layout_.EndCaret();
    // At least two pixels wide: size 20 at scale 1 gives the larger of 2 and 1.2, so 2 units.
    float width = std::max(2.0f / std::max(w.PixelScale(), 1e-3f), size * 0.06f);
    Vector2 min{r.x + c.x, r.y + c.y + font.Descent() * size};
    Vector2 max{min.x + width, r.y + c.y + font.Ascent() * size};
    w.SetTexture(white.texture);
    // Both corners use the middle of the white sprite, so the quad samples plain white and shows
    // caretColor_ as given, without the text's alpha.
    w.Quad(min, max, white.Uv(0.5f, 0.5f), white.Uv(0.5f, 0.5f), caretColor_);
  }
}

}  // namespace Engine::UI
