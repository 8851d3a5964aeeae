// The engine has one font face: the UI's coverage atlas and world text's distance field
// both take their glyphs from it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/render/Font.h"
#include "platform/ui/Font.h"
#include "support/TestWorld.h"

namespace {

// Screen text and world text read the same face, and draw a character the font lacks the
// same way: as the font's question mark.
TEST(FontFaceTest, ScreenAndWorldTextShowAMissingCharacterAsTheQuestionMark) {
  ::Testing::TestWorld world;
  Engine::UI::Font& screen = Engine::UI::Font::Default();
  ASSERT_TRUE(screen.IsLoaded()) << screen.Error();
  const uint32_t missing = 0x10FFF0;  // a private-use code point no game font carries
  ASSERT_FALSE(screen.HasGlyph(missing));
  const Engine::UI::GlyphBitmap question = screen.Glyph('?', 40, 0), drawn = screen.Glyph(missing, 40, 0);
  EXPECT_GT(question.width, 0);
  EXPECT_EQ(drawn.width, question.width);
  EXPECT_EQ(drawn.height, question.height);
  EXPECT_FLOAT_EQ(screen.Advance(missing), screen.Advance('?'));

  std::shared_ptr<Engine::Font> world3d = Engine::Font::Default();
  ASSERT_NE(world3d, nullptr);
  ASSERT_FALSE(world3d->HasGlyph(missing));
  std::vector<Engine::GlyphQuad> a, b;
  world3d->Layout("?", 1.0f, Engine::TextAlignment::Left, Engine::TextAnchor::Baseline, a);
  world3d->Layout("\xF4\x8F\xBF\xB0", 1.0f, Engine::TextAlignment::Left, Engine::TextAnchor::Baseline, b);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].max - b[0].min, a[0].max - a[0].min);
  EXPECT_FLOAT_EQ(world3d->Advance(missing), world3d->Advance('?'));
}

}  // namespace
