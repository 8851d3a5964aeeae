/*
 * Follows text from markup to drawn quads: tagged strings are parsed into characters with colour,
 * weight or sprite, laid out in a rectangle, and rasterised into a font atlas that the draw list
 * refers to. Layout cases read lines and glyph quads from the text object in its local space.
 * Cases that inspect the draw list step a frame first and count six indices to a quad.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/core/Templates.h"
#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIScreen.h"

using namespace UITest;

namespace {

Text* MakeText(RectTransform* parent, const std::string& text, Vector2 size, float fontSize = 48) {
  RectTransform* rt = MakeBox("Label", parent, {0, 0}, size);
  auto* t = rt->GetGameObject()->AddComponent<Text>();
  t->SetFontSize(fontSize);
  t->SetText(text);
  return t;
}

// The union of the drawn glyph quads in local space.
Rect InkBounds(const Text* t) {
  // The bounds start inside out so that the first quad sets all four. Without quads the width and
  // height come out as -2e9, so callers need text that draws something; a space alone adds no
  // quad.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Text::Quad& q : t->Glyphs()) {
    x0 = std::min(x0, q.min.x);
    y0 = std::min(y0, q.min.y);
    x1 = std::max(x1, q.max.x);
    y1 = std::max(y1, q.max.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST(RichTextParse, ColourRunsBoldAndSprites) {
  std::vector<RichChar> chars;
  ParseRichText("a<color=#FF0000>bc</color><b>d</b><sprite index=0> <color=yellow>e<color=#00FF0080>f</color>g</color>", true,
                chars);
  std::string plain;
  // Sprites show as #, so the indices used below can be read off the string: 1 and 2 are the red
  // run, 3 the bold letter, 4 the sprite, 6 to 8 the nested colours. The input is ASCII, so the
  // cast loses nothing.
  for (const RichChar& c : chars) plain += c.sprite >= 0 ? '#' : static_cast<char>(c.codepoint);
  ASSERT_EQ(plain, "abcd# efg");
  EXPECT_FALSE(chars[0].hasColor);
  EXPECT_TRUE(chars[1].hasColor);
  EXPECT_EQ(chars[1].color, Color(1, 0, 0, 1));
  EXPECT_EQ(chars[2].color, Color(1, 0, 0, 1));
  EXPECT_FALSE(chars[3].hasColor);
  EXPECT_TRUE(chars[3].bold);
  EXPECT_FALSE(chars[4].bold);
  EXPECT_EQ(chars[4].sprite, 0);
  EXPECT_EQ(chars[6].color, Color(1, 0.92f, 0.016f, 1));  // yellow
  EXPECT_NEAR(chars[7].color.a, 128.0f / 255.0f, 1e-4f);  // the inner colour, with its alpha
  EXPECT_EQ(chars[8].color, Color(1, 0.92f, 0.016f, 1));  // back to the outer colour
}

TEST(RichTextParse, SpriteFormsAndLiteralTags) {
  struct Case {
    const char* text;
    const char* plain;  // '#N' for sprite N
  };
  // Whatever is not accepted as a tag stays in the text letter for letter, while a known closing
  // tag vanishes even when nothing is open. Tag names match in capitals too.
  const Case cases[] = {
      {"250 <sprite index=0>", "250 #0"},
      {"<sprite=3>x", "#3x"},
      {"<sprite index=\"12\">", "#12"},
      {"<SPRITE INDEX=2>", "#2"},
      {"a < b", "a < b"},                      // no closing bracket
      {"<i>x</i>", "<i>x</i>"},                // unknown tags stay
      {"<color=nosuch>x", "<color=nosuch>x"},  // malformed colour
      {"<sprite index=-1>", "<sprite index=-1>"},
      {"</color></b>x", "x"},  // closing tags without an opening one do nothing
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<RichChar> chars;
    ParseRichText(c.text, true, chars);
    std::string plain;
    // A RichChar holds a whole code point, so the two bytes of the accented letter arrive as one
    // character and are encoded again for the comparison.
    for (const RichChar& rc : chars) {
      if (rc.sprite >= 0) plain += "#" + std::to_string(rc.sprite);
      else AppendUtf8(plain, rc.codepoint);
    }
    EXPECT_EQ(plain, c.plain);
  }
  std::vector<RichChar> literal;
  ParseRichText("<b>x</b>", false, literal);
  EXPECT_EQ(literal.size(), 8u);
}

TEST_F(UIFixture, GameFontIsPackedWithTheData) {
  Font& font = Font::Default();
  ASSERT_TRUE(font.IsLoaded()) << font.Error();
  EXPECT_GT(font.Ascent(), 0.5f);
  EXPECT_LT(font.Descent(), 0.0f);
  EXPECT_TRUE(font.HasGlyph('A'));
  EXPECT_GT(font.Advance('W'), font.Advance('i'));
}

TEST(FontLoading, ABrokenFileIsReportedWithItsName) {
  auto font = Font::FromBytes("not a font at all", "fonts/Broken.ttf");
  EXPECT_FALSE(font->IsLoaded());
  EXPECT_NE(font->Error().find("fonts/Broken.ttf"), std::string::npos);
  // Layout still works with placeholder metrics and draws nothing.
  EXPECT_GT(font->Advance('a'), 0.0f);
  EXPECT_EQ(font->Glyph('a', 32, 0).width, 0);
}

TEST_F(UIFixture, GlyphsLandInsideTheRectangleAndWrapAtItsWidth) {
  RectTransform* canvas = MakeCanvas("Canvas");
  Text* t = MakeText(canvas, "The quick brown fox jumps over the lazy dog", {400, 600});
  ASSERT_GT(t->LineCount(), 1);
  Rect r = t->GetRectTransform()->GetRect();
  for (const Text::Quad& q : t->Glyphs()) {
    EXPECT_GE(q.min.x, r.x - 2);
    EXPECT_LE(q.max.x, r.XMax() + 2);
    EXPECT_LE(q.max.y, r.YMax() + 1);
    EXPECT_GE(q.min.y, r.y);
  }
  // Lines break at spaces: every line is whole words of the text, in order.
  std::string joined;
  for (const std::string& line : t->LineTexts()) {
    ASSERT_FALSE(line.empty());
    EXPECT_NE(line.front(), ' ');
    // The space at a break belongs to neither line, so putting one back between lines must restore
    // the sentence exactly; a lost or repeated word would show.
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, "The quick brown fox jumps over the lazy dog");
  // Without wrapping it is one line wider than the rectangle.
  t->SetWordWrap(false);
  EXPECT_EQ(t->LineCount(), 1);
  EXPECT_GT(InkBounds(t).width, 400);
  // A word longer than the rectangle is broken inside the word.
  t->SetWordWrap(true);
  t->SetText("Supercalifragilistic");
  t->GetRectTransform()->SetSizeDelta({150, 600});
  EXPECT_GT(t->LineCount(), 1);
  EXPECT_LE(InkBounds(t).XMax(), t->GetRectTransform()->GetRect().XMax() + 2);
}

TEST_F(UIFixture, NineWayAlignmentPutsTheBlockInItsCorner) {
  RectTransform* canvas = MakeCanvas("Canvas");
  Text* t = MakeText(canvas, "Hi", {600, 400});
  Rect r = t->GetRectTransform()->GetRect();
  struct Case {
    TextAnchor anchor;
    int column, row;  // 0 left/top, 1 centre, 2 right/bottom
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0}, {TextAnchor::UpperRight, 2, 0},
                        {TextAnchor::MiddleLeft, 0, 1},  {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
                        {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerCenter, 1, 2}, {TextAnchor::LowerRight, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    t->SetAlignment(c.anchor);
    Rect ink = InkBounds(t);
    float cx = ink.Center().x, cy = ink.Center().y;
    // Where the ink's centre would be if the ink touched the chosen edge: half its own size in
    // from that edge, or the rectangle's centre. y grows upwards, so the top row measures from
    // YMax.
    float expectX = c.column == 0 ? r.x + ink.width / 2 : c.column == 1 ? r.Center().x : r.XMax() - ink.width / 2;
    float expectY = c.row == 0 ? r.YMax() - ink.height / 2 : c.row == 1 ? r.Center().y : r.y + ink.height / 2;
    // Ink sits a little inside the line box (side bearings, ascent above the capitals).
    EXPECT_NEAR(cx, expectX, 8);
    EXPECT_NEAR(cy, expectY, 20);
  }
}

TEST_F(UIFixture, BestFitShrinksTheTextUntilItFits) {
  RectTransform* canvas = MakeCanvas("Canvas");
  Text* t = MakeText(canvas, "A rather long line of text that needs room", {300, 120}, 80);
  t->SetBestFit(true);
  t->SetBestFitRange(10, 80);
  float size = t->ResolvedFontSize();
  EXPECT_LT(size, 80);
  EXPECT_GE(size, 10);
  Rect ink = InkBounds(t);
  Rect r = t->GetRectTransform()->GetRect();
  EXPECT_LE(ink.height, r.height + 1);
  // One size up no longer fits: the fitted size is the largest.
  Text* probe = MakeText(canvas, t->GetText(), {300, 10000}, size + 1);
  Font& f = Font::Default();
  // One ascent-to-descent span plus a line height for each line after the first, all times the
  // font size. Descent is negative, so subtracting it adds its depth.
  float blockAtNext = (f.Ascent() - f.Descent()) * (size + 1) + (probe->LineCount() - 1) * f.LineHeight() * (size + 1);
  EXPECT_GT(blockAtNext, 120);
  // Short text takes the largest size.
  t->SetText("Hi");
  EXPECT_EQ(t->ResolvedFontSize(), 80);
}

TEST_F(UIFixture, TextLaysOutTheSameAtEveryWindowSizeButRastersForTheWindow) {
  Rect big, small;
  float bigPx = 0, smallPx = 0;
  for (int width : {1080, 540}) {
    UIScreen::ScopedSize screen(width, width * 16 / 9);
    Testing::TestWorld w;
    RectTransform* canvas = MakeCanvas("Canvas");
    Text* t = MakeText(canvas, "Level 12", {600, 200}, 64);
    Rect ink = InkBounds(t);
    const Text::Quad& q = t->Glyphs().front();
    // The uv span times the atlas width is the first glyph's width in texels, comparable between
    // passes even if the atlas sizes differ.
    float texels = (q.uvMax.x - q.uvMin.x) * static_cast<float>(t->GetFont().Atlas().Width());
    (width == 1080 ? big : small) = ink;
    (width == 1080 ? bigPx : smallPx) = texels;
  }
  // Equal up to the rounding of glyph bitmaps to whole pixels (one pixel = 2 units at half size).
  ExpectRect(small, big.x, big.y, big.width, big.height, 2.5f);
  // Half the window: the glyphs are rasterised at about half the pixel size.
  EXPECT_NEAR(smallPx / bigPx, 0.5f, 0.1f);
}

TEST_F(UIFixture, InlineSpritesOutlinesAndColoursReachTheDrawList) {
  RectTransform* canvas = MakeCanvas("Canvas");
  Text* t = MakeText(canvas, "<color=#00FF00>5</color> <sprite index=0>", {400, 100});
  t->SetColor(Color(1, 1, 1, 0.5f));
  world.StepFrames(1);
  const UIDrawList& list = UI().DrawList();
  int glyphVerts = 0, spriteVerts = 0;
  for (const UIDrawCommand& cmd : list.commands)
    for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
      // This walks indices, not vertices: a quad is two triangles and counts six. The digit and
      // the sprite give six each, the space between them none.
      const UIVertex& v = list.vertices[list.indices[i]];
      if (cmd.texture == &t->GetFont().Atlas()) {
        ++glyphVerts;
        EXPECT_EQ(v.color, Color(0, 1, 0, 0.5f));  // the tag's colour, the text's alpha
      } else if (cmd.texture == &SpriteAtlas::Default().Texture()) {
        ++spriteVerts;
        EXPECT_EQ(v.color, Color(1, 1, 1, 0.5f));
        const Sprite& coin = SpriteAtlas::Builtin(SpriteId::Coin);
        EXPECT_GE(v.uv.x, coin.Uv(0, 0).x - 1e-4f);
        EXPECT_LE(v.uv.x, coin.Uv(1, 1).x + 1e-4f);
      }
    }
  EXPECT_EQ(glyphVerts, 6);
  EXPECT_EQ(spriteVerts, 6);
  // The sprite sits after the digit, on its line.
  ASSERT_EQ(t->Glyphs().size(), 2u);
  EXPECT_EQ(t->Glyphs()[1].sprite, 0);
  EXPECT_GT(t->Glyphs()[1].min.x, t->Glyphs()[0].max.x);

  // An outline draws a larger glyph behind the fill.
  t->SetOutline(Color::Black(), 4);
  world.StepFrames(1);
  const UIDrawList& outlined = UI().DrawList();
  int fontQuads = 0;
  for (const UIDrawCommand& cmd : outlined.commands)
    if (cmd.texture == &t->GetFont().Atlas()) fontQuads += static_cast<int>(cmd.indexCount) / 6;
  EXPECT_EQ(fontQuads, 2);
  // The first vertex of the first command belongs to what is drawn first and so lies furthest
  // back, which has to be the outline. It takes the text's alpha of 0.5.
  const UIVertex& outlineCorner = outlined.vertices[outlined.indices[outlined.commands[0].firstIndex]];
  EXPECT_EQ(outlineCorner.color, Color(0, 0, 0, 0.5f));
}

TEST_F(UIFixture, BoldAndPreferredSizes) {
  RectTransform* canvas = MakeCanvas("Canvas");
  Text* plain = MakeText(canvas, "Bold", {600, 200});
  Text* bold = MakeText(canvas, "<b>Bold</b>", {600, 200});
  EXPECT_GT(bold->PreferredWidth(), plain->PreferredWidth());
  EXPECT_GT(InkBounds(bold).width, InkBounds(plain).width);
  // Preferred height follows the wrapping at the current width.
  Text* para = MakeText(canvas, "one two three four five six seven eight nine ten", {200, 50});
  // At 200 units the ten words need more lines than at 5000, so changing the width alone must
  // lower the preferred height.
  float wrapped = para->PreferredHeight();
  para->GetRectTransform()->SetSizeDelta({5000, 50});
  EXPECT_LT(para->PreferredHeight(), wrapped);
}

}  // namespace

namespace {

// Large glyphs crowd one frame, so the atlas changes while texts are being prepared. Quads made
// before the change would keep uvs into the old contents; the final list has to match the atlas as
// it stands afterwards.
TEST_F(UIFixture, TextStaysCorrectWhenTheGlyphAtlasFillsUp) {
  auto bytes = Resources::LoadText(Font::kDefaultPath);
  ASSERT_TRUE(bytes);
  auto font = Font::FromBytes(*bytes, "game font");
  RectTransform* canvas = MakeCanvas("Canvas");
  std::vector<Text*> texts;
  const char* lines[] = {"ABCDEFGHIJ", "KLMNOPQRST", "abcdefghij", "klmnopqrst", "0123456789"};
  for (const char* l : lines) {
    // Fifty different characters, none shared between the lines, so no glyph is reused and each
    // needs its own room in the atlas.
    Text* t = MakeText(canvas, l, {4000, 400}, 280);
    t->SetWordWrap(false);
    t->SetFont(font.get());
    texts.push_back(t);
  }
  uint64_t before = font->Generation();
  world.StepFrames(1);
  const UIDrawList& list = UI().DrawList();
  EXPECT_NE(font->Generation(), before);  // it had to grow or start over
  const Engine::Image& atlas = font->Atlas();
  // Every glyph drawn this frame points at ink in the atlas as it is now.
  int glyphs = 0;
  for (const UIDrawCommand& cmd : list.commands) {
    if (cmd.texture != &atlas) continue;
    for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; i += 6) {
      const UIVertex& lowerLeft = list.vertices[list.indices[i]];
      // A quad's six indices start at its lower left corner and the third names the upper right,
      // so these two lookups give the whole uv box.
      const UIVertex& upperRight = list.vertices[list.indices[i + 2]];
      int cx = static_cast<int>((lowerLeft.uv.x + upperRight.uv.x) * 0.5f * static_cast<float>(atlas.Width()));
      // Atlas rows run downwards, so the upper corner has the smaller v and y0 is the first row to
      // sample.
      int y0 = static_cast<int>(upperRight.uv.y * static_cast<float>(atlas.Height()));
      int y1 = static_cast<int>(lowerLeft.uv.y * static_cast<float>(atlas.Height()));
      int ink = 0;
      for (int y = y0; y < y1; ++y) ink += atlas.Alpha(cx, y) > 128;
      // More than a tenth of the rows in the middle column must be inked: over 20 for a quad 200
      // rows high. The low bar still passes round letters, where that column only crosses thin
      // strokes.
      EXPECT_GT(ink, (y1 - y0) / 10) << "glyph quad " << glyphs;
      ++glyphs;
    }
  }
  // Five lines of ten characters with one quad each; a text dropped during the atlas change would
  // lower the count.
  EXPECT_EQ(glyphs, 50);
}

}  // namespace
