/*
 * Renders small scenes on a real GLES device and compares single pixels with values worked out by
 * hand. A test places objects and has the fixture draw into an image; for things in the scene, the
 * pixel to look at is found by projecting a world point through the same camera and size. Pixel
 * positions count y from the bottom, as projected points do, while the image stores its top row
 * first. The UI tests hand the renderer a pointer to a local draw list and take it back at the
 * end, because the world is torn down after the test body.
 */
#include <cmath>

#include "GLRenderFixture.h"
#include "platform/render/Billboard.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"
#include "platform/render/UIDrawList.h"

using namespace Engine;

namespace {

// A screen rectangle in the UI list; uv v = 0 is the image's top row, at the top of the
// rectangle.
void Quad(UI::UIDrawList& ui, float x0, float y0, float x1, float y1, Color c) {
  // Indices have to be offset by the vertices already in the list. A quad adds 4 vertices and 6
  // indices, so the commands for the first three quads start at index 0, 6 and 12.
  auto base = static_cast<uint32_t>(ui.vertices.size());
  ui.vertices.push_back({{x0, y0}, {0, 1}, c});
  ui.vertices.push_back({{x1, y0}, {1, 1}, c});
  ui.vertices.push_back({{x1, y1}, {1, 0}, c});
  ui.vertices.push_back({{x0, y1}, {0, 0}, c});
  ui.indices.insert(ui.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// 2 × 2: the top row white, the bottom row black.
Image TwoRowIcon() {
  Image icon(2, 2);
  icon.SetPixel(0, 0, 255, 255, 255, 255);
  icon.SetPixel(1, 0, 255, 255, 255, 255);
  icon.SetPixel(0, 1, 0, 0, 0, 255);
  icon.SetPixel(1, 1, 0, 0, 0, 255);
  return icon;
}

class Pixels : public RenderTesting::GLRenderTest {
 protected:
  MeshRenderer* Put(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 pos, Vector3 euler = {}) {
    auto* go = GameObject::Create("Thing");
    go->GetTransform()->SetPosition(pos);
    go->GetTransform()->SetEulerAngles(euler);
    return go->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
  }
  Light* Sun(Vector3 direction, bool shadows) {
    auto* go = GameObject::Create("Sun");
    // A look rotation needs an up vector that is not parallel to the direction, so a nearly
    // vertical light uses the forward axis. Example: (0.2, -1, 0.3) has a normalised y of about
    // -0.94 and still uses up; (0, -1, 0) would not.
    go->GetTransform()->SetRotation(Quaternion::LookRotation(direction.Normalized(),
                                                             std::fabs(direction.Normalized().y) > 0.99f ? Vector3::Forward()
                                                                                                          : Vector3::Up()));
    auto* l = go->AddComponent<Light>();
    l->SetShadows(shadows);
    l->SetColor(Color::White());
    l->SetIntensity(1.0f);
    return l;
  }
  // With the same colour for sky and ground, the ambient part does not depend on the surface
  // normal and can be added as a constant in the expected values.
  static void FlatAmbient(float v) {
    RenderSettings::Current().ambientSkyColor = Color{v, v, v, 1};
    RenderSettings::Current().ambientGroundColor = Color{v, v, v, 1};
  }
  // Centroid (from the bottom) of the pixels that pass `pick`, and how many there are.
  template <class F>
  static Vector3 Centroid(const Image& img, F pick) {
    // Adds up pixel centres, hence the 0.5: in a 640 high image, row 0 counts as y = 639.5. The
    // result has the mean x and y, with the pixel count in z.
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x) {
        const uint8_t* p = img.PixelAt(x, y);
        if (pick(p[0], p[1], p[2])) {
          sx += x + 0.5;
          sy += img.Height() - y - 0.5;
          ++n;
        }
      }
    // No matching pixel gives a zero vector, so a caller has to check z before using the position.
    return n ? Vector3{static_cast<float>(sx / n), static_cast<float>(sy / n), static_cast<float>(n)} : Vector3{};
  }
};

// Each visible face of a white box gets ambient + light × max(n · −L, 0): the face the
// light hits head-on is brightest, the one it grazes darker, the one facing away only
// ambient.
TEST_F(Pixels, ALitBoxsFacesAreShadedAsTheLightSays) {
  Camera* cam = MakeCamera({3, 4, -5}, {0, 0, 0}, 50);
  FlatAmbient(0.1f);
  Vector3 L = Vector3{0.3f, -0.8f, 0.5f}.Normalized();
  Sun(L, false);
  Put(MeshBuilders::Box({2, 2, 2}), Material::Lit(Color::White()), {0, 0, 0});
  Image img = Draw(320, 320);
  int shades[3];
  int i = 0;
  // The box is 2 wide and centred at the origin, so each face normal is also the centre point of
  // that face.
  for (Vector3 n : {Vector3{0, 1, 0}, Vector3{0, 0, -1}, Vector3{1, 0, 0}}) {
    Vector3 s = cam->WorldToScreenPoint(n, {320, 320});
    auto px = At(img, s.x, s.y);
    // For this light the three faces come to about 0.91, 0.61 and 0.10, or 232, 154 and 26 of 255;
    // the last faces away, where max cuts the negative product to 0.
    float expected = 0.1f + std::max(0.0f, Vector3::Dot(n, -L));
    EXPECT_NEAR(px.r, expected * 255, 3) << "face " << n.x << "," << n.y << "," << n.z;
    EXPECT_EQ(px.r, px.g);
    EXPECT_EQ(px.g, px.b);
    shades[i++] = px.r;
  }
  EXPECT_GT(shades[0], shades[1]);
  EXPECT_GT(shades[1], shades[2]);
  // The background stays the clear colour.
  EXPECT_EQ(At(img, 5, 5).Sum(), 0);
}

TEST_F(Pixels, AThousandEqualBoxesTakeAtMostFiveDrawCalls) {
  Camera* cam = MakeCamera({0, 40, -25}, {0, 0, 12}, 60);
  cam->SetSkyGradient(Color::Blue(), Color::White());
  Sun({0.2f, -1, 0.3f}, true);
  auto box = MeshBuilders::Box({0.4f, 0.4f, 0.4f});
  auto green = Material::Lit(Color::Green());
  std::vector<Vector3> at;
  for (int i = 0; i < 1000; ++i) {
    // Spacing is 0.8 and the boxes are 0.4 wide, so copies do not touch. Box 499 is column 19, row
    // 12, at x = -0.4 and z = 9.6.
    at.push_back({(i % 40 - 19.5f) * 0.8f, 0, (i / 40) * 0.8f});
    Put(box, green, at.back());
  }
  Image img = Draw(400, 400);
  const RenderStats& s = Render().Stats();
  EXPECT_LE(s.drawCalls, 5);
  EXPECT_EQ(s.instances, 1000);
  // Every copy really reached the screen: the first, the last and one in the middle.
  for (int k : {0, 499, 999}) {
    Vector3 p = cam->WorldToScreenPoint(at[k] + Vector3{0, 0.2f, 0}, {400, 400});
    auto px = At(img, p.x, p.y);
    EXPECT_GT(px.g, px.r + 30) << "box " << k;
    EXPECT_GT(px.g, px.b + 30) << "box " << k;
  }
}

TEST_F(Pixels, BillboardsAndWorldTextLandWhereTheyProject) {
  Camera* cam = MakeCamera({1, 2, -8}, {0, 0, 0}, 60);
  auto* b = GameObject::Create("Icon");
  b->GetTransform()->SetPosition({2.5f, 1.5f, 3});
  auto* bb = b->AddComponent<Billboard>();
  bb->SetColor(Color::Red());
  bb->SetSize({0.6f, 0.6f});
  auto* label = GameObject::Create("Label");
  label->GetTransform()->SetPosition({-2, -1, 2});
  auto* t = label->AddComponent<TextMesh>();
  t->SetText("+5");
  t->SetCharacterSize(1.2f);
  t->SetColor(Color::Green());
  t->SetFaceCamera(true);
  Image img = Draw(360, 640);

  Vector3 red = Centroid(img, [](int r, int g, int b) { return r > 200 && g < 50 && b < 50; });
  Vector3 expected = cam->WorldToScreenPoint({2.5f, 1.5f, 3}, {360, 640});
  ASSERT_GT(red.z, 50) << "the billboard is visible";
  EXPECT_NEAR(red.x, expected.x, 1.0f);
  EXPECT_NEAR(red.y, expected.y, 1.0f);

  // The text block is centred on its position and one line (1.2 units) tall.
  int x0 = img.Width(), x1 = -1, y0 = img.Height(), y1 = -1;
  // Finds the box around the green pixels, with y counted from the bottom. x1 starts at -1 and
  // stays there if none is found, which is what the check below looks for.
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const uint8_t* p = img.PixelAt(x, y);
      if (p[1] > 128 && p[0] < 60 && p[2] < 60) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, img.Height() - 1 - y);
        y1 = std::max(y1, img.Height() - 1 - y);
      }
    }
  ASSERT_GE(x1, 0) << "the text is visible";
  expected = cam->WorldToScreenPoint({-2, -1, 2}, {360, 640});
  // Glyph ink sits a little off the advance box; centred within a few pixels.
  EXPECT_NEAR((x0 + x1) * 0.5f, expected.x, 4.0f);
  EXPECT_NEAR((y0 + y1) * 0.5f, expected.y, 6.0f);
  // Projects a point one line height along the camera's up axis, as the text faces the camera, and
  // takes the rise in pixels.
  float lineHeight = cam->WorldToScreenPoint(Vector3{-2, -1, 2} + cam->GetTransform()->Up() * 1.2f, {360, 640}).y - expected.y;
  EXPECT_GT(y1 - y0, lineHeight * 0.55f) << "digits are most of a line tall";
  EXPECT_LT(y1 - y0, lineHeight);
}

TEST_F(Pixels, OffscreenTargetsHaveAnySizeAndTheRightWayUp) {
  MakeCamera({0, 0, -5}, {0, 0, 0})->SetSkyGradient(Color::Red(), Color::Blue());
  for (auto [w, h] : {std::pair{64, 48}, std::pair{30, 200}}) {
    Image img = Draw(w, h);
    ASSERT_EQ(img.Width(), w);
    ASSERT_EQ(img.Height(), h);
    // OpenGL reads pixel rows from the bottom while the image starts at the top, so a missing flip
    // would swap red and blue here.
    auto top = At(img, w / 2.0f, h - 1.0f), bottom = At(img, w / 2.0f, 0);
    EXPECT_GT(top.r, 240);
    EXPECT_LT(top.b, 15);
    EXPECT_GT(bottom.b, 240);
    EXPECT_LT(bottom.r, 15);
  }
}

TEST_F(Pixels, ShadowsFallAwayFromTheLight) {
  Camera* cam = MakeCamera({0, 6, -6}, {0, 0, 0}, 60);
  FlatAmbient(0.2f);
  Light* sun = Sun({1, -1, 0}, true);
  sun->SetShadowStrength(1.0f);
  Put(MeshBuilders::Plane(20, 20), Material::Lit(Color::White()), {0, 0, 0});
  MeshRenderer* box = Put(MeshBuilders::Box(), Material::Lit(Color::White()), {0, 1, 0});
  // The light falls at 45 degrees along +x, so a point at height y throws its shadow y further
  // along. The box spans x -0.5 to 0.5 and y 0.5 to 1.5, which shades x from 0 to 2: 1.5 is inside
  // and -1.5 is in the sun.
  Vector3 shaded = cam->WorldToScreenPoint({1.5f, 0, 0}, {300, 300});
  Vector3 sunny = cam->WorldToScreenPoint({-1.5f, 0, 0}, {300, 300});

  Image img = Draw(300, 300);
  int inShadow = At(img, shaded.x, shaded.y).r, inSun = At(img, sunny.x, sunny.y).r;
  // Full strength leaves only the ambient light in the shadow.
  EXPECT_NEAR(inShadow, 0.2f * 255, 6);
  // The ground's normal meets the 45 degree light at a cosine of 0.707, so it shows 0.907 of
  // white, about 231.
  EXPECT_NEAR(inSun, (0.2f + std::sqrt(0.5f)) * 255, 4);
  EXPECT_GT(Render().Stats().shadowDrawCalls, 0);

  // While nothing moves the map is kept, not drawn again, and the shadow stays.
  img = Draw(300, 300);
  EXPECT_EQ(Render().Stats().shadowDrawCalls, 0);
  EXPECT_NEAR(At(img, shaded.x, shaded.y).r, inShadow, 2);
  // A caster that moves takes its shadow along.
  box->GetTransform()->SetPosition({-3, 1, 0});
  // The box now shades x from -3 to -1, so the two points swap roles.
  img = Draw(300, 300);
  EXPECT_GT(Render().Stats().shadowDrawCalls, 0);
  EXPECT_NEAR(At(img, shaded.x, shaded.y).r, inSun, 4);
  EXPECT_NEAR(At(img, sunny.x, sunny.y).r, inShadow, 6);
  // And a light that turns moves every shadow, though no caster moved.
  box->GetTransform()->SetPosition({0, 1, 0});
  // This draw brings the kept shadow map up to date with the box back in place. Without it the
  // next draw would see a moved caster too, and the turned light would not be tested alone.
  Draw(300, 300);
  sun->GetTransform()->SetRotation(Quaternion::LookRotation(Vector3{-1, -1, 0}.Normalized(), Vector3::Up()));
  img = Draw(300, 300);
  // Light towards -x puts the shadow at x from -2 to 0.
  EXPECT_NEAR(At(img, shaded.x, shaded.y).r, inSun, 4);
  EXPECT_NEAR(At(img, sunny.x, sunny.y).r, inShadow, 6);

  sun->SetShadows(false);
  img = Draw(300, 300);
  EXPECT_NEAR(At(img, shaded.x, shaded.y).r, inSun, 2);
}

TEST_F(Pixels, FogFadesDistantThingsIntoItsColour) {
  MakeCamera({0, 0, 0}, {0, 0, 1}, 40);
  auto& rs = RenderSettings::Current();
  rs.fog = true;
  rs.fogColor = Color::Red();
  rs.fogStart = 10;
  rs.fogEnd = 100;
  auto white = Material::Unlit(Color::White());
  Put(MeshBuilders::Box(), white, {-0.6f, 0, 5});
  Put(MeshBuilders::Box({20, 20, 1}), white, {2, 0, 95});
  Camera* cam = Camera::Main();
  // Both points lie on the front faces, half a unit nearer than the box centres; x = 6 keeps the
  // far one clear of the near box.
  Vector3 nearPx = cam->WorldToScreenPoint({-0.6f, 0, 4.5f}, {200, 200});
  Vector3 farPx = cam->WorldToScreenPoint({6, 0, 94.5f}, {200, 200});
  Image img = Draw(200, 200);
  auto near = At(img, nearPx.x, nearPx.y), far = At(img, farPx.x, farPx.y);
  EXPECT_GT(near.g, 250) << "near the camera there is no fog";
  EXPECT_GT(far.r, 240);
  // The fog is linear: (94.5 - 10) / 90 is about 0.94, which leaves roughly 16 of 255 in green.
  EXPECT_LT(far.g, 50) << "at 95 of 10..100 the fog is ~94 % thick";
  rs.fog = false;
  EXPECT_GT(At(Draw(200, 200), farPx.x, farPx.y).g, 250);
}

TEST_F(Pixels, MeshTexturesAreUprightAndBlendingMixes) {
  MakeCamera({0, 0, -3}, {0, 0, 0}, 60);
  auto tex = std::make_shared<Image>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, y < 2 ? 255 : 0, 0, y < 2 ? 0 : 255, 255);  // top rows red
  auto mat = Material::Unlit(Color::White());
  mat->SetTexture(tex);
  Put(MeshBuilders::Quad(2, 2), mat, {-1.1f, 0, 0});
  // Half-transparent white over an opaque blue quad.
  Put(MeshBuilders::Quad(1, 1), Material::Unlit(Color::Blue()), {1.1f, 0, 0.5f});
  Put(MeshBuilders::Quad(2, 2), Material::Transparent(Color{1, 1, 1, 0.5f}, false), {1.1f, 0, 0});
  Image img = Draw(400, 200);
  Camera* cam = Camera::Main();
  Vector3 top = cam->WorldToScreenPoint({-1.1f, 0.6f, 0}, {400, 200});
  Vector3 bottom = cam->WorldToScreenPoint({-1.1f, -0.6f, 0}, {400, 200});
  EXPECT_GT(At(img, top.x, top.y).r, 240);
  EXPECT_GT(At(img, bottom.x, bottom.y).b, 240);
  Vector3 mix = cam->WorldToScreenPoint({1.1f, 0, 0}, {400, 200});
  // The blue quad reaches only 0.5 above its centre, so at 0.8 the white 2 × 2 quad has just the
  // black background behind it.
  Vector3 overBlack = cam->WorldToScreenPoint({1.1f, 0.8f, 0}, {400, 200});
  auto m = At(img, mix.x, mix.y);
  // Half white over blue gives red 0.5 × 255 and blue 0.5 × 255 + 0.5 × 255, so blue stays full.
  EXPECT_NEAR(m.r, 128, 3);
  EXPECT_NEAR(m.b, 255, 2);
  EXPECT_NEAR(At(img, overBlack.x, overBlack.y).r, 128, 3);
}

TEST_F(Pixels, TheUIListIsDrawnOverTheSceneWithItsTexturesAndClips) {
  MakeCamera({0, 0, -3}, {0, 0, 0});
  Put(MeshBuilders::Box({10, 10, 0.1f}), Material::Unlit(Color::Blue()), {0, 0, 0});
  Image icon = TwoRowIcon();
  UI::UIDrawList ui;
  Quad(ui, 10, 10, 50, 30, Color{0, 1, 0, 0.5f});
  Quad(ui, 60, 10, 100, 50, Color::White());
  Quad(ui, 110, 10, 150, 50, Color::Red());
  ui.commands.push_back({nullptr, 0, 6, {0, 0, 0, 0}});
  ui.commands.push_back({&icon, 6, 6, {0, 0, 0, 0}});
  ui.commands.push_back({nullptr, 12, 6, {110, 10, 20, 40}});  // only the left half shows
  Render().SetUIDrawList(&ui);
  Image img = Draw(200, 100);
  auto half = At(img, 30, 20);
  EXPECT_NEAR(half.g, 128, 3);
  EXPECT_NEAR(half.b, 127, 3) << "the blue scene shows through half";
  EXPECT_GT(At(img, 80, 45).Sum(), 740) << "the icon's top row at the top";
  EXPECT_LT(At(img, 80, 15).Sum(), 10);
  // The clip ends at x = 130, between the two sampled points.
  EXPECT_GT(At(img, 115, 30).r, 250);
  EXPECT_LT(At(img, 140, 30).r, 5) << "clipped away";
  EXPECT_EQ(Render().Stats().uiDrawCalls, 3);
  Render().SetUIDrawList(nullptr);
}

TEST_F(Pixels, AlphaOnlyAndFinishedPicturesDrawLikeTheirRgbaForm) {
  MakeCamera({0, 0, -3}, {0, 0, 0});
  Put(MeshBuilders::Box({10, 10, 0.1f}), Material::Unlit(Color::Blue()), {0, 0, 0});
  // Alpha only: top row opaque, bottom row clear; sampled as white with that alpha.
  Image glyph(2, 2, PixelFormat::Alpha8);
  glyph.SetPixel(0, 0, 0, 0, 0, 255);
  glyph.SetPixel(1, 0, 0, 0, 0, 255);
  // A finished RGBA picture, whose CPU copy may go once it is on the GPU.
  Image icon = TwoRowIcon();
  icon.MarkFinished();
  UI::UIDrawList ui;
  Quad(ui, 10, 10, 50, 50, Color::Red());
  Quad(ui, 60, 10, 100, 50, Color::White());
  ui.commands.push_back({&glyph, 0, 6, {0, 0, 0, 0}});
  ui.commands.push_back({&icon, 6, 6, {0, 0, 0, 0}});
  Render().SetUIDrawList(&ui);
  // This switch lives outside the test, so it is set back below. The checks in between are
  // EXPECTs, which carry on after a failure; an ASSERT would return early and leave it on for
  // later tests.
  RenderResources::DropFinishedPixelsAfterUpload() = true;
  // The first frame uploads the pictures; the second has to draw the icon when its CPU pixels are
  // already gone.
  for (int frame = 0; frame < 2; ++frame) {
    Image img = Draw(200, 100);
    auto ink = At(img, 30, 45), clear = At(img, 30, 15);
    EXPECT_GT(ink.r, 250) << "frame " << frame;
    EXPECT_LT(ink.g + ink.b, 5) << "the glyph's texels are white, tinted by the vertex colour";
    EXPECT_GT(clear.b, 250) << "where its alpha is 0 the scene shows";
    EXPECT_LT(clear.r, 5);
    EXPECT_GT(At(img, 80, 45).Sum(), 740) << "frame " << frame << ": the icon, from the GPU's copy";
    EXPECT_LT(At(img, 80, 15).Sum(), 10);
    EXPECT_TRUE(icon.Pixels().empty()) << "the finished picture's CPU copy went after its upload";
    EXPECT_EQ(glyph.Pixels().size(), 4u) << "a picture that is not finished keeps its pixels";
  }
  RenderResources::DropFinishedPixelsAfterUpload() = false;
  Render().SetUIDrawList(nullptr);
}

TEST_F(Pixels, AUIListLaidOutForAnotherSizeIsScaledToTheTarget) {
  MakeCamera({0, 0, -3}, {0, 0, 0});
  UI::UIDrawList ui;
  // The target is twice this size, so the quad lands at 20 to 100 by 20 to 60 and the clip at 20
  // to 60 both ways. The points at 22 and 58 are just inside the clip; 62 and 18 are just outside.
  ui.width = 100;
  ui.height = 50;
  ui.vertices = {{{10, 10}, {0, 0}, Color::Red()}, {{50, 10}, {0, 0}, Color::Red()},
                 {{50, 30}, {0, 0}, Color::Red()}, {{10, 30}, {0, 0}, Color::Red()}};
  ui.indices = {0, 1, 2, 0, 2, 3};
  ui.commands = {{nullptr, 0, 6, {10, 10, 20, 20}}};  // clipped to its left half
  Render().SetUIDrawList(&ui);
  Image img = Draw(200, 100);
  EXPECT_GT(At(img, 22, 22).r, 250);
  EXPECT_GT(At(img, 58, 58).r, 250);
  EXPECT_LT(At(img, 62, 40).r, 5) << "the clip scales with the list";
  EXPECT_LT(At(img, 18, 40).r, 5);
  EXPECT_LT(At(img, 40, 62).r, 5);
  Render().SetUIDrawList(nullptr);
}

TEST_F(Pixels, WhatTheDeviceDrawsIsWhatThePlanCounts) {
  Camera* cam = MakeCamera({0, 5, -10}, {0, 0, 0});
  cam->SetSkyGradient(Color::Blue(), Color::White());
  Sun({0.3f, -1, 0.2f}, true);
  auto box = MeshBuilders::Box();
  auto a = Material::Lit(Color::Red()), b = Material::Transparent(Color{0, 1, 0, 0.5f});
  for (int i = 0; i < 20; ++i) Put(box, i % 3 ? a : b, {(i % 5) * 1.5f - 3, 0, (i / 5) * 1.5f});
  auto* label = GameObject::Create("Label")->AddComponent<TextMesh>();
  label->SetText("x2");
  Draw(200, 200);
  // A copy, not a reference, because the frame planned below overwrites the renderer's stats.
  RenderStats gpu = Render().Stats();
  Render().SetDevice(nullptr);
  World().StepFrames(1);
  const RenderStats& plan = Render().Stats();
  EXPECT_EQ(gpu.drawCalls, plan.drawCalls);
  EXPECT_EQ(gpu.triangles, plan.triangles);
  EXPECT_EQ(gpu.shadowDrawCalls, plan.shadowDrawCalls);
  EXPECT_GT(gpu.drawCalls, 3);
}

TEST_F(Pixels, ReleasedMeshesAndImagesLeaveTheGPU) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  std::vector<GameObject*> made;
  for (int i = 0; i < 5; ++i) {
    // The local pointers go away with each pass, which leaves the renderers holding the meshes and
    // materials, so destroying the objects releases them.
    auto mat = Material::Unlit(Color::White());
    mat->SetTexture(std::make_shared<Image>(2, 2));
    auto* r = Put(MeshBuilders::Box(), mat, {i - 2.0f, 0, 0});
    made.push_back(r->GetGameObject());
  }
  Draw(64, 64);
  size_t meshes = device_->CachedMeshCount(), textures = device_->CachedTextureCount();
  EXPECT_GE(meshes, 5u);
  EXPECT_GE(textures, 5u);
  for (auto* go : made) Object::Destroy(go);
  World().StepFrames(1);
  Draw(64, 64);
  EXPECT_EQ(device_->CachedMeshCount(), meshes - 5);
  EXPECT_EQ(device_->CachedTextureCount(), textures - 5);
}

TEST_F(Pixels, ABrokenMeshIsReportedOnceAndSkipped) {
  MakeCamera({0, 0, -5}, {0, 0, 0});
  auto bad = std::make_shared<Mesh>("Crooked");
  bad->SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Index 5 points past the three vertices, which makes the mesh invalid.
  bad->SetIndices({0, 1, 5});
  Put(bad, Material::Unlit(Color::White()), {0, 0, 0});
  Put(MeshBuilders::Box(), Material::Unlit(Color::Red()), {1.5f, 0, 0});
  Draw(64, 64);
  // The second draw shows that the error is logged once and not once per frame.
  Image img = Draw(64, 64);
  EXPECT_EQ(World().Log()->Count(LogLevel::Error), 1);
  EXPECT_TRUE(World().Log()->Contains(LogLevel::Error, "Crooked"));
  Vector3 red = Camera::Main()->WorldToScreenPoint({1.5f, 0, 0}, {64, 64});
  EXPECT_GT(At(img, red.x, red.y).r, 250) << "the rest of the scene still draws";
}

}  // namespace
