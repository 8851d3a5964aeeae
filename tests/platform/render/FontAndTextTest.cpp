/*
 * These tests check font loading, text layout, the growing glyph atlas, UTF-8 decoding and how
 * text meshes reach the render frame. Layout turns a string into one quad per visible glyph and
 * adds characters the atlas does not hold yet, which can raise the atlas version or make it grow.
 * Text meshes use the same fonts, so their quads must stay right after such a change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextMesh.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

class Fonts : public ::testing::Test {
 protected:
  Testing::TestWorld world;
};

TEST_F(Fonts, TheGameFontLoadsFromTheDataFolderAndIsShared) {
  auto a = Font::Load(Font::kDefaultPath, FontAtlasKind::DistanceField);
  ASSERT_TRUE(a);
  // Default must return the very same object as the distance field load, not an equal copy.
  EXPECT_EQ(Font::Default(), a);
  EXPECT_NE(Font::Load(Font::kDefaultPath, FontAtlasKind::Coverage), a) << "each kind has its own atlas";
  EXPECT_TRUE(a->HasGlyph('x'));
  EXPECT_GT(a->Ascent(), 0);
  EXPECT_LT(a->Descent(), 0);
  EXPECT_NEAR(a->Ascent() - a->Descent(), 1.0f, 1e-5f) << "layout units are line heights";
}

TEST_F(Fonts, BadFontFilesFailNamingTheFile) {
  std::string error;
  EXPECT_FALSE(Font::Load("fonts/NoSuchFont.ttf", FontAtlasKind::Coverage, &error));
  EXPECT_NE(error.find("fonts/NoSuchFont.ttf"), std::string::npos) << error;
  EXPECT_NE(error.find("missing"), std::string::npos) << error;

  std::string path = world.SaveDir() + "/broken.ttf";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // font loader reads it.
  std::ofstream(path) << "this is not a font at all";
  EXPECT_FALSE(Font::LoadFile(path, FontAtlasKind::Coverage, &error));
  EXPECT_NE(error.find(path), std::string::npos);
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
}

TEST_F(Fonts, LayoutAlignsAndScales) {
  // Coverage glyphs have almost no padding, so their boxes show the letters' real extent.
  auto f = Font::Load(Font::kDefaultPath, FontAtlasKind::Coverage);
  ASSERT_TRUE(f);
  std::vector<GlyphQuad> q;
  Vector2 size = f->Layout("+5", 2.0f, TextAlignment::Center, TextAnchor::Middle, q);
  ASSERT_EQ(q.size(), 2u);
  EXPECT_LT(q[0].max.x, q[1].max.x);
  // Centred: the block spans −w/2 .. w/2 and the middle line is at y = 0.
  EXPECT_NEAR(size.y, 2.0f, 1e-4f);
  float left = q[0].min.x, right = q[1].max.x;
  // The sum would be 0 for a perfectly centred pair. Glyphs have uneven space at their sides,
  // hence the margin of a fifth of the width.
  EXPECT_NEAR(left + right, 0, size.x * 0.2f);
  EXPECT_LT(q[1].min.y, 0);
  EXPECT_GT(q[1].max.y, 0);
  // Twice the size is twice as wide.
  std::vector<GlyphQuad> big;
  Vector2 size4 = f->Layout("+5", 4.0f, TextAlignment::Left, TextAnchor::Baseline, big);
  EXPECT_NEAR(size4.x, size.x * 2, 1e-4f);
  // Baseline anchored: the digit stands on y = 0 and reaches most of a line up.
  EXPECT_NEAR(big[1].min.y, 0, 0.15f);
  EXPECT_GT(big[1].max.y, 0.6f * 4);
  EXPECT_GE(big[0].min.x, -0.5f) << "left aligned starts at x = 0";

  std::vector<GlyphQuad> lines;
  Vector2 two = f->Layout("x2\nx2", 1.0f, TextAlignment::Left, TextAnchor::Top, lines);
  // The line break makes no quad, so entries 0 and 2 are the first letters of the two lines.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_GT(two.y, 1.9f);
  EXPECT_NEAR(lines[0].min.x, lines[2].min.x, 1e-5f);
  EXPECT_GT(lines[0].min.y, lines[2].max.y - 0.2f) << "the second line is below the first";
  EXPECT_LE(lines[0].max.y, 0.01f) << "top anchored: nothing above y = 0";
}

TEST_F(Fonts, NewCharactersJoinTheAtlasOnFirstUse) {
  auto f = Font::Load(Font::kDefaultPath, FontAtlasKind::Coverage);
  ASSERT_TRUE(f);
  std::vector<GlyphQuad> q;
  uint64_t before = f->AtlasVersion();
  f->Layout("Score 123", 1, TextAlignment::Left, TextAnchor::Top, q);
  EXPECT_EQ(f->AtlasVersion(), before) << "ASCII is baked up front";
  // Emptied so that the count below covers the second text only.
  q.clear();
  // The literal is split before the e because a hex escape takes in every hex digit that follows,
  // and e is one. The text has eight characters, four of them outside ASCII.
  f->Layout("Gr\xC3\xB6\xC3\x9F" "e \xD0\x96\xD0\xB6", 1, TextAlignment::Left, TextAnchor::Top, q);
  EXPECT_NE(f->AtlasVersion(), before);
  EXPECT_EQ(q.size(), 7u) << "the space has no quad";
  for (const GlyphQuad& g : q) {
    EXPECT_LT(g.uvMin.x, g.uvMax.x);
    EXPECT_LT(g.uvMin.y, g.uvMax.y);
  }
}

// The atlas starts small and grows when characters beyond ASCII fill it; text laid out
// before that still shows its own glyphs, not whatever moved under its old coordinates.
TEST_F(Fonts, TextLaidOutBeforeTheAtlasGrewStillShowsItsGlyphs) {
  auto* label = GameObject::Create("Label");
  auto* t = label->AddComponent<TextMesh>();
  t->SetText("A");
  std::shared_ptr<Font> font = t->GetFont();
  ASSERT_TRUE(font);
  // Reads a 5 by 5 grid of alpha values inside the quad, at sixths of its width and height. It
  // looks up the atlas on each call, so the same glyph can be compared before and after growth.
  auto samples = [&](const GlyphQuad& q) {
    const Image& atlas = *font->Atlas();
    std::vector<uint8_t> alpha;
    for (int j = 1; j < 6; ++j)
      for (int i = 1; i < 6; ++i) {
        float u = q.uvMin.x + (q.uvMax.x - q.uvMin.x) * static_cast<float>(i) / 6.0f;
        float v = q.uvMin.y + (q.uvMax.y - q.uvMin.y) * static_cast<float>(j) / 6.0f;
        alpha.push_back(atlas.Alpha(static_cast<int>(u * static_cast<float>(atlas.Width())),
                                    static_cast<int>(v * static_cast<float>(atlas.Height()))));
      }
    return alpha;
  };
  ASSERT_EQ(t->Quads().size(), 1u);
  const std::vector<uint8_t> before = samples(t->Quads()[0]);
  const int heightBefore = font->Atlas()->Height();
  // This number changes when earlier quads no longer fit the atlas, which is the moment the loop
  // below waits for.
  const int generation = font->LayoutGeneration();
  std::vector<GlyphQuad> q;
  std::string text;
  // Adds one new character at a time and stops as soon as the atlas grows. The whole range lies
  // within what two UTF-8 bytes can hold.
  for (uint32_t cp = 0x400; cp < 0x600 && font->LayoutGeneration() == generation; ++cp) {
    q.clear();
    text.clear();
    // UTF-8 of a two-byte code point.
    text += static_cast<char>(0xC0 | (cp >> 6));
    // For 0x416 the first byte is 0xC0 | 0x10 = 0xD0 and the second is 0x80 | 0x16 = 0x96.
    text += static_cast<char>(0x80 | (cp & 0x3F));
    font->Layout(text, 1, TextAlignment::Left, TextAnchor::Top, q);
  }
  ASSERT_NE(font->LayoutGeneration(), generation) << "the atlas never had to grow";
  // Texture coordinates are fractions of the atlas, so with twice the height an unmoved glyph has
  // half its old v. Quads kept from before would point at the wrong rows.
  EXPECT_EQ(font->Atlas()->Height(), heightBefore * 2);
  // Asking for the quads again must give coordinates that fit the new atlas, with no change to the
  // text itself.
  ASSERT_EQ(t->Quads().size(), 1u);
  EXPECT_EQ(samples(t->Quads()[0]), before);
  // If every sample were 0, the comparison above would only match blank space with blank space.
  EXPECT_NE(std::count(before.begin(), before.end(), uint8_t{0}), static_cast<long>(before.size())) << "samples hit the glyph";
}

TEST(Utf8, DecodesAndReplacesBrokenSequences) {
  EXPECT_EQ(Font::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC}));
  EXPECT_EQ(Font::DecodeUtf8("\xF0\x9F\x98\x80"), (std::vector<uint32_t>{0x1F600}));
  EXPECT_EQ(Font::DecodeUtf8("a\x80" "b"), (std::vector<uint32_t>{'a', 0xFFFD, 'b'}));
  EXPECT_EQ(Font::DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
  // A broken sequence must not swallow the valid character after it: the lead byte becomes one
  // replacement, the bracket survives, and the stray last byte becomes another.
  EXPECT_EQ(Font::DecodeUtf8("\xE2\x28\xA1"), (std::vector<uint32_t>{0xFFFD, '(', 0xFFFD}));
}

TEST_F(Fonts, WorldTextIsPlannedAsGlyphQuadsWhereItStands) {
  auto* cam = GameObject::Create("Camera");
  cam->GetTransform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  auto* label = GameObject::Create("Label");
  label->GetTransform()->SetPosition({3, 1, 0});
  auto* t = label->AddComponent<TextMesh>();
  t->SetText("+5");
  t->SetCharacterSize(2);
  world.StepFrames(1);
  const RenderSystem& r = world.Runtime().System<RenderSystem>();
  EXPECT_EQ(r.Stats().glyphs, 2);
  const RenderFrame& f = r.LastFrame();
  // Two glyphs with four corners each.
  ASSERT_EQ(f.dynamicVertices.size(), 8u);
  // Starts both bounds at the first vertex and widens them over the rest, giving the box around
  // the text in world space.
  Vector3 lo = f.dynamicVertices[0].position, hi = lo;
  for (const auto& v : f.dynamicVertices) {
    lo = Vector3::Min(lo, v.position);
    hi = Vector3::Max(hi, v.position);
  }
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 3, 0.3f);
  EXPECT_NEAR(lo.z, 0, 1e-5f);
  EXPECT_NEAR(hi.z, 0, 1e-5f);
  // Both glyphs share a texture and shading, so they go out as a single draw.
  ASSERT_EQ(f.dynamic.size(), 1u);
  EXPECT_EQ(f.dynamic[0].shading, DynamicShading::DistanceField);
  EXPECT_EQ(f.dynamic[0].texture, t->GetFont()->Atlas().get());

  t->SetText("");
  world.StepFrames(1);
  EXPECT_EQ(r.Stats().glyphs, 0);
}

TEST_F(Fonts, AMissingGameFontIsReportedOnceAndDrawsNothing) {
  // Must come before the first text mesh asks for its font, or the real one would be found.
  Resources::SetDataDirectory(world.SaveDir());  // a folder with no fonts
  auto* label = GameObject::Create("Label");
  auto* t = label->AddComponent<TextMesh>();
  t->SetText("+5");
  EXPECT_TRUE(t->Quads().empty());
  // A second mesh runs into the same missing font, which must not add a second error line.
  auto* other = GameObject::Create("Other")->AddComponent<TextMesh>();
  other->SetText("x2");
  EXPECT_TRUE(other->Quads().empty());
  int errors = 0;
  for (const auto& line : world.Log()->Lines())
    if (line.level == LogLevel::Error && line.text.find("fonts/GameFont.ttf") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
  // Puts the normal folder back, since the setting is not tied to the objects made here.
  Resources::SetDataDirectory(world.DataDir());
}

}  // namespace
