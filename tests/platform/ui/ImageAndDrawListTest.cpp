/*
 * Builds small canvases, steps a frame and reads the UI draw list back, checking its vertices,
 * triangles, commands and clip rectangles against window positions worked out by hand. Images are
 * told apart by colour alone, so a test that looks for an image gives it a colour of its own. A
 * change needs a stepped frame before the list is read, because a list already written is not
 * written again within the same frame. Boxes at {0, 0} are centred on window point (540, 960),
 * with y growing upwards. Other tests check the sprite atlas's pixels and what the renderer
 * receives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "UITestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIScreen.h"

using namespace UITest;

namespace {

// The colour is what VerticesOfColor and TriangleArea search for later, so the white default suits
// images that no test has to find.
UI::Image* MakeImage(Transform* parent, const std::string& name, Vector2 pos, Vector2 size, Color color = Color::White()) {
  RectTransform* rt = MakeBox(name, parent, pos, size);
  auto* img = rt->GetGameObject()->AddComponent<UI::Image>();
  img->SetColor(color);
  return img;
}

// The window positions of the triangles drawn for the image with this colour.
std::vector<Vector2> VerticesOfColor(const UIDrawList& list, Color c) {
  // The match is exact and on the colour as drawn: a group's alpha is already in it, so blue in a
  // half transparent group is found only as blue with alpha 0.5. Vertices come in list order.
  std::vector<Vector2> out;
  for (const UIVertex& v : list.vertices)
    if (v.color == c) out.push_back(v.position);
  return out;
}

// Sums the triangles whose first corner has the colour. Overlapping triangles count twice, so an
// area that matches exactly also speaks against overlaps; a full 200 × 100 quad gives 2 × 10000 =
// 20000.
float TriangleArea(const UIDrawList& list, Color c) {
  float area = 0;
  for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    const UIVertex &a = list.vertices[list.indices[i]], &b = list.vertices[list.indices[i + 1]],
                   &d = list.vertices[list.indices[i + 2]];
    if (!(a.color == c)) continue;
    // Half the cross product of two edges is the area, and the absolute value makes the winding
    // irrelevant.
    area += std::fabs((b.position.x - a.position.x) * (d.position.y - a.position.y) -
                      (b.position.y - a.position.y) * (d.position.x - a.position.x)) * 0.5f;
  }
  return area;
}

class ImageFixture : public UIFixture {
 protected:
  // Made once the base fixture and its world exist, since base classes are constructed before
  // members.
  RectTransform* canvas = MakeCanvas("Canvas");
};

TEST_F(ImageFixture, HalfFilledImagesCoverHalfTheirRectangleFromTheOrigin) {
  const Color red{1, 0, 0, 1};
  UI::Image* img = MakeImage(canvas, "Fill", {0, 0}, {200, 100}, red);  // window x 440..640, y 910..1010
  img->SetType(ImageType::Filled);
  img->SetFillAmount(0.5f);
  struct Case {
    FillMethod method;
    int origin;
    float x0, x1, y0, y1;  // bounds of the filled part
  };
  const Case cases[] = {
      {FillMethod::Horizontal, FillOrigin::Left, 440, 540, 910, 1010},
      {FillMethod::Horizontal, FillOrigin::Right, 540, 640, 910, 1010},
      {FillMethod::Vertical, FillOrigin::Bottom, 440, 640, 910, 960},
      {FillMethod::Vertical, FillOrigin::Top, 440, 640, 960, 1010},
      {FillMethod::Radial360, FillOrigin::RadialTop, 540, 640, 910, 1010},  // clockwise from 12 o'clock: right half
      {FillMethod::Radial360, FillOrigin::RadialRight, 440, 640, 910, 960},  // clockwise from 3 o'clock: lower half
  };
  for (const Case& c : cases) {
    // Puts method and origin into one number for the failure message, the origin being the last
    // digit.
    SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
    img->SetFillMethod(c.method);
    img->SetFillOrigin(c.origin);
    world.StepFrames(1);
    auto v = VerticesOfColor(UI().DrawList(), red);
    ASSERT_FALSE(v.empty());
    // The bounds start inside out, so the first vertex replaces all four.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (Vector2 p : v) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    EXPECT_NEAR(x0, c.x0, 0.01f);
    EXPECT_NEAR(x1, c.x1, 0.01f);
    EXPECT_NEAR(y0, c.y0, 0.01f);
    EXPECT_NEAR(y1, c.y1, 0.01f);
    // The bounds alone would not show a gap or an overlap inside them, so the area has to be half
    // of 20000 too.
    EXPECT_NEAR(TriangleArea(UI().DrawList(), red), 200 * 100 * 0.5f, 0.5f);
  }
  // Radial fills pass through the corners they sweep over: a quarter is a triangle fan
  // from the centre through the top-right corner.
  img->SetFillMethod(FillMethod::Radial360);
  img->SetFillOrigin(FillOrigin::RadialTop);
  img->SetFillAmount(0.25f);
  world.StepFrames(1);
  auto v = VerticesOfColor(UI().DrawList(), red);
  // Rounding to whole pixels and collecting in a set merges corners that several triangles share,
  // leaving the centre, the top middle, the corner and the right middle.
  std::set<std::pair<int, int>> points;
  for (Vector2 p : v) points.insert({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))});
  EXPECT_EQ(points, (std::set<std::pair<int, int>>{{540, 960}, {540, 1010}, {640, 1010}, {640, 960}}));
  // Two triangles of 100 × 50 / 2 = 2500 each make the quarter.
  EXPECT_NEAR(TriangleArea(UI().DrawList(), red), 200 * 100 * 0.25f, 0.5f);
  // Counter-clockwise from the top covers the left side instead.
  img->SetFillClockwise(false);
  world.StepFrames(1);
  for (Vector2 p : VerticesOfColor(UI().DrawList(), red)) EXPECT_LE(p.x, 540.01f);
  img->SetFillAmount(0);
  world.StepFrames(1);
  EXPECT_TRUE(VerticesOfColor(UI().DrawList(), red).empty());
}

TEST_F(ImageFixture, SlicedPanelsKeepTheirCornersAtAnySize) {
  const Color c{0.2f, 0.4f, 0.8f, 1};
  UI::Image* img = MakeImage(canvas, "Panel", {0, 0}, {400, 200}, c);
  img->SetSprite(SpriteId::RoundedPanel);
  img->SetType(ImageType::Sliced);
  world.StepFrames(1);
  const Sprite& s = SpriteAtlas::Builtin(SpriteId::RoundedPanel);
  // The nine parts meet on four columns and four rows, so each set keeps four values. They are
  // compared exactly, so neighbouring parts must share the very same edge positions.
  std::set<float> xs, ys;
  for (Vector2 p : VerticesOfColor(UI().DrawList(), c)) {
    xs.insert(p.x);
    ys.insert(p.y);
  }
  // Columns at the edges and one border in from each edge (window x 340..740, y 860..1060).
  EXPECT_EQ(xs, (std::set<float>{340, 340 + s.borderLeft, 740 - s.borderRight, 740}));
  EXPECT_EQ(ys, (std::set<float>{860, 860 + s.borderBottom, 1060 - s.borderTop, 1060}));
  EXPECT_NEAR(TriangleArea(UI().DrawList(), c), 400 * 200, 0.5f);
  // Smaller than its borders: they shrink together, nothing overlaps.
  img->GetRectTransform()->SetSizeDelta({28, 200});
  world.StepFrames(1);
  // 28 is narrower than the left and right borders together, which are at least 48. Borders kept
  // at full size would overlap or stick out and make the area larger than 5600.
  EXPECT_NEAR(TriangleArea(UI().DrawList(), c), 28 * 200, 0.5f);
  // Without the middle only the frame is drawn.
  img->GetRectTransform()->SetSizeDelta({400, 200});
  img->SetFillCenter(false);
  world.StepFrames(1);
  // The middle is what the borders leave free, and it is exactly the part missing from the area
  // once the centre is off.
  float middle = (400 - s.borderLeft - s.borderRight) * (200 - s.borderTop - s.borderBottom);
  EXPECT_NEAR(TriangleArea(UI().DrawList(), c), 400 * 200 - middle, 0.5f);
}

TEST_F(ImageFixture, PreserveAspectFitsTheSpriteInsideTheRectangle) {
  const Color c{0.9f, 0.1f, 0.1f, 1};
  UI::Image* img = MakeImage(canvas, "Icon", {0, 0}, {300, 100}, c);
  img->SetSprite(SpriteId::Coin);
  img->SetPreserveAspect(true);
  world.StepFrames(1);
  // The coin is square, so the height of 100 limits it and it covers 100 × 100 of the 300 × 100
  // box.
  EXPECT_NEAR(TriangleArea(UI().DrawList(), c), 100 * 100, 0.5f);
  auto v = VerticesOfColor(UI().DrawList(), c);
  for (Vector2 p : v) {
    // Centred on 540, the fitted square spans 490 to 590 and leaves equal space on both sides.
    EXPECT_GE(p.x, 490 - 0.01f);
    EXPECT_LE(p.x, 590 + 0.01f);
  }
  img->SetNativeSize();
  EXPECT_EQ(img->GetRectTransform()->SizeDelta(), SpriteAtlas::Builtin(SpriteId::Coin).Size());
}

TEST_F(ImageFixture, DrawOrderFollowsSortingOrderThenHierarchy) {
  const Color a{1, 0, 0, 1}, b{0, 1, 0, 1}, c{0, 0, 1, 1}, d{1, 1, 0, 1};
  // Made before the other images, so being drawn last can only come from its sorting order of 10.
  RectTransform* top = MakeCanvas("Top", 10);
  MakeImage(top, "OnTop", {0, 0}, {10, 10}, d);
  MakeImage(canvas, "First", {0, 0}, {10, 10}, a);
  UI::Image* second = MakeImage(canvas, "Second", {0, 0}, {10, 10}, b);
  // A nested canvas that overrides sorting draws with its own order, below the first canvas here.
  RectTransform* nested = MakeBox("Nested", second->GetTransform(), {0, 0}, {10, 10});
  auto* nc = nested->GetGameObject()->AddComponent<Canvas>();
  nc->SetOverrideSorting(true);
  nc->SetSortingOrder(-5);
  MakeImage(nested, "Below", {0, 0}, {10, 10}, c);
  world.StepFrames(1);
  // Follows the commands in drawing order and takes one colour for every six indices, the two
  // triangles of a plain image.
  std::vector<Color> order;
  for (const UIDrawCommand& cmd : UI().DrawList().commands)
    for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; i += 6)
      order.push_back(UI().DrawList().vertices[UI().DrawList().indices[i]].color);
  // The nested canvas comes first through its order of -5 although it sits inside the second
  // image; a and b follow in hierarchy order.
  EXPECT_EQ(order, (std::vector<Color>{c, a, b, d}));
}

TEST_F(ImageFixture, HiddenThingsAreNotDrawn) {
  const Color red{1, 0, 0, 1};
  UI::Image* img = MakeImage(canvas, "Img", {0, 0}, {10, 10}, red);
  RectTransform* group = MakeBox("Group", canvas, {0, 0}, {10, 10});
  auto* g = group->GetGameObject()->AddComponent<CanvasGroup>();
  const Color blue{0, 0, 1, 1};
  MakeImage(group, "Faded", {0, 0}, {10, 10}, blue);
  g->SetAlpha(0.5f);
  world.StepFrames(1);
  // The group's alpha is multiplied into the vertex colour, and a plain image has four vertices
  // that its two triangles share.
  EXPECT_EQ(VerticesOfColor(UI().DrawList(), Color(0, 0, 1, 0.5f)).size(), 4u);
  // Each way of hiding comes with its undo, so every case begins with the image visible and the
  // second half proves that it comes back.
  struct Step {
    const char* what;
    std::function<void()> hide, show;
  };
  const Step steps[] = {
      {"inactive object", [&] { img->GetGameObject()->SetActive(false); }, [&] { img->GetGameObject()->SetActive(true); }},
      {"disabled graphic", [&] { img->SetEnabled(false); }, [&] { img->SetEnabled(true); }},
      {"disabled canvas", [&] { canvas->OwnCanvas()->SetEnabled(false); }, [&] { canvas->OwnCanvas()->SetEnabled(true); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.hide();
    world.StepFrames(1);
    EXPECT_TRUE(VerticesOfColor(UI().DrawList(), red).empty());
    EXPECT_FALSE(IsShownOnScreen(img->GetGameObject()));
    s.show();
    world.StepFrames(1);
    EXPECT_EQ(VerticesOfColor(UI().DrawList(), red).size(), 4u);
    EXPECT_TRUE(IsShownOnScreen(img->GetGameObject()));
  }
  EXPECT_TRUE(IsShownOnScreen(group->GetGameObject()));
  // A fully transparent group is not drawn at all.
  g->SetAlpha(0);
  world.StepFrames(1);
  EXPECT_FALSE(IsShownOnScreen(group->GetGameObject()));
  // Visible again, so that only the nested canvas can be what hides the group below.
  g->SetAlpha(0.5f);
  // A disabled nested canvas hides its branch too.
  auto* nested = group->GetGameObject()->AddComponent<Canvas>();
  nested->SetEnabled(false);
  world.StepFrames(1);
  EXPECT_TRUE(VerticesOfColor(UI().DrawList(), Color(0, 0, 1, 0.5f)).empty());
  EXPECT_FALSE(IsShownOnScreen(group->GetGameObject()));
}

TEST_F(ImageFixture, MasksClipTheirChildrenThroughTheScissorRectangle) {
  RectTransform* view = MakeBox("View", canvas, {0, 0}, {200, 100});  // x 440..640, y 910..1010
  view->GetGameObject()->AddComponent<Mask>();
  const Color bg{0.5f, 0.5f, 0.5f, 1}, item{1, 0, 0, 1};
  view->GetGameObject()->AddComponent<UI::Image>()->SetColor(bg);
  // The item's centre is at y 1040, so it spans 1015 to 1065, just above the view's top edge at
  // 1010. It still gets a command; the clip rectangle is what cuts it away.
  MakeImage(view, "Item", {0, 80}, {50, 50}, item);
  world.StepFrames(1);
  bool sawItem = false, sawBg = false;
  for (const UIDrawCommand& cmd : UI().DrawList().commands) {
    // Only the first vertex of a command is looked at. That is enough here, because the item and
    // the background need different clip rectangles and so different commands.
    const UIVertex& v = UI().DrawList().vertices[UI().DrawList().indices[cmd.firstIndex]];
    if (v.color == item) {
      sawItem = true;
      // The rectangle is stored as x, y, width and height.
      EXPECT_EQ(std::vector<int>(cmd.clip, cmd.clip + 4), (std::vector<int>{440, 910, 200, 100}));
    }
    if (v.color == bg) {
      sawBg = true;
      // A clip width of 0 stands for no clipping.
      EXPECT_EQ(cmd.clip[2], 0);  // the mask's own graphic is not clipped
    }
  }
  // Without these two checks the loop would pass on a list that holds neither image.
  EXPECT_TRUE(sawItem);
  EXPECT_TRUE(sawBg);
}

TEST_F(ImageFixture, SteadyFramesReuseTheDrawListStorage) {
  for (int i = 0; i < 20; ++i) MakeImage(canvas, "Img" + std::to_string(i), {i * 10.0f, 0}, {10, 10});
  RectTransform* label = MakeBox("Label", canvas, {0, 200}, {600, 100});
  // The label mixes letters with an inline sprite, so the list holds glyphs as well as images.
  label->GetGameObject()->AddComponent<Text>()->SetText("Coins 120 <sprite index=0>");
  world.StepFrames(2);
  const UIDrawList& list = UI().DrawList();
  const UIVertex* vertices = list.vertices.data();
  const uint32_t* indices = list.indices.data();
  size_t count = list.vertices.size();
  for (int i = 0; i < 30; ++i) {
    world.StepFrames(1);
    ASSERT_EQ(list.vertices.data(), vertices);
    ASSERT_EQ(list.indices.data(), indices);
    ASSERT_EQ(list.vertices.size(), count);
  }
  // The list reached through the global function is this same object, not a copy.
  EXPECT_EQ(CurrentUIDrawList(), &list);
  EXPECT_EQ(list.width, UIScreen::Width());
  EXPECT_EQ(list.height, UIScreen::Height());
  // Plain images and icons share the sprite atlas: one command for all twenty.
  int imageCommands = 0;
  for (const UIDrawCommand& cmd : list.commands)
    if (cmd.texture == &SpriteAtlas::Default().Texture()) ++imageCommands;
  // The second command leaves room for the label's icon, which uses the atlas too but may come
  // after glyphs from another texture.
  EXPECT_LE(imageCommands, 2);
}

TEST(SpriteAtlasPictures, IconsAreAntiAliasedShapesOnTransparentGround) {
  const SpriteAtlas& atlas = SpriteAtlas::Default();
  const Engine::Image& tex = atlas.Texture();
  // Pixels take four bytes with alpha last, and the sprite's own x and y are added to find its
  // place in the shared texture.
  auto alpha = [&](const Sprite& s, int x, int y) { return tex.Pixels()[(static_cast<size_t>(s.y + y) * tex.Width() + s.x + x) * 4 + 3]; };
  // Relies on the ids running from 0 without gaps, with Count as the last one.
  for (int i = 0; i < static_cast<int>(SpriteId::Count); ++i) {
    auto id = static_cast<SpriteId>(i);
    SCOPED_TRACE(SpriteAtlas::NameOf(id));
    const Sprite& s = atlas.Get(id);
    ASSERT_TRUE(s.IsValid());
    // Compares addresses: a search by name must return the very entry that the id gives.
    EXPECT_EQ(atlas.Find(SpriteAtlas::NameOf(id)), &s);
    // White is solid to its edges, so the checks for clear corners and soft edges below cannot
    // hold for it.
    if (id == SpriteId::White) {
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) EXPECT_EQ(alpha(s, x, y), 255);
      continue;
    }
    int opaque = 0, partial = 0;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        int a = alpha(s, x, y);
        // The comparison adds 1 or 0, which counts pixels without a branch.
        opaque += a == 255;
        partial += a > 0 && a < 255;
      }
    // For a sprite of 64 × 64 this asks for more than 512 solid pixels, and the next line for more
    // than 32 soft ones.
    EXPECT_GT(opaque, s.width * s.height / 8);
    EXPECT_GT(partial, s.width / 2);  // soft edges all round
    // One pixel is tested at the first corner and one near the corner at the other end of the left
    // edge; both must be clear.
    EXPECT_EQ(alpha(s, 0, 0), 0);
    EXPECT_EQ(alpha(s, 1, s.height - 2), 0);
  }
  EXPECT_EQ(atlas.Find("no-such-sprite"), nullptr);
  // The panel is 9-sliced with borders covering its round corners.
  const Sprite& panel = atlas.Get(SpriteId::RoundedPanel);
  EXPECT_TRUE(panel.HasBorder());
  // The test with the panel 28 wide depends on this, as it needs borders wider than the panel.
  EXPECT_GE(panel.borderLeft + panel.borderRight, 48);
}

}  // namespace

namespace {

TEST_F(UIFixture, WorldSpaceCanvasesAreProjectedAndDrawnBelowScreenCanvases) {
  GameObject* hint = GameObject::CreateWith<RectTransform>("Hint");
  auto* canvas = hint->AddComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::WorldSpace);
  auto* rt = static_cast<RectTransform*>(hint->GetTransform());
  rt->SetSizeDelta({100, 100});
  rt->SetLocalScale({0.01f, 0.01f, 0.01f});  // one world unit across
  rt->SetLocalPosition({2, 3, 10});
  const Color hand{1, 1, 1, 1};
  RectTransform* img = MakeBox("Hand", rt, {0, 0}, {100, 100});
  img->GetGameObject()->AddComponent<UI::Image>()->SetColor(hand);
  RectTransform* screen = MakeCanvas("Screen");
  const Color panel{0, 0, 0, 1};
  MakeBox("Panel", screen, {0, 0}, {10, 10})->GetGameObject()->AddComponent<UI::Image>()->SetColor(panel);

  // Without a projection nothing of the world canvas can be placed on screen.
  world.StepFrames(1);
  for (const UIVertex& v : UI().DrawList().vertices) {
    if (v.color == hand) {
      // Vertices may still be written, but then they must lie far off the left side of the window.
      EXPECT_LT(v.position.x, -1000);
    }
  }
  // A simple camera: 100 pixels per world unit, divided by depth / 10.
  UI().SetWorldToScreen([](const Vector3& w, Vector2& s) {
    // A point level with the camera or behind it has no place on screen, and dividing by its depth
    // would fail or mirror it; returning false reports that.
    if (w.z <= 0) return false;
    s = {500 + w.x * 1000 / w.z, 800 + w.y * 1000 / w.z};
    return true;
  });
  world.StepFrames(1);
  const UIDrawList& list = UI().DrawList();
  float x0 = 1e9f, x1 = -1e9f;
  for (const UIVertex& v : list.vertices)
    if (v.color == hand) {
      x0 = std::min(x0, v.position.x);
      x1 = std::max(x1, v.position.x);
    }
  // The hint is centred on x 2 and one unit wide, so its edges at 1.5 and 2.5 land on 500 + 150 =
  // 650 and 500 + 250 = 750 at depth 10.
  EXPECT_NEAR(x0, 650, 0.01f);
  EXPECT_NEAR(x1, 750, 0.01f);
  // The world canvas's commands come before the screen canvas's.
  const UIVertex& first = list.vertices[list.indices[list.commands.front().firstIndex]];
  EXPECT_EQ(first.color, hand);
  // World canvases take no presses.
  EXPECT_EQ(UI().Raycast({700, 1100}), nullptr);
}

}  // namespace

#include "platform/render/RenderSystem.h"

namespace {

TEST_F(UIFixture, TheRendererIsHandedTheDrawList) {
  auto& render = world.Runtime().System<RenderSystem>();
  RectTransform* canvas = MakeCanvas("Canvas");
  MakeBox("Box", canvas, {0, 0}, {10, 10})->GetGameObject()->AddComponent<UI::Image>();
  world.StepFrames(1);
  // Compares addresses, so the renderer must hold the UI's own list and not a copy of it.
  EXPECT_EQ(render.GetUIDrawList(), &UI().DrawList());
  EXPECT_EQ(render.Stats().uiDrawCalls, 1);
}

}  // namespace

namespace {

// Headless, nothing draws: frames write no meshes and plan no scene until something reads
// them, and what is read then is the scene as it is now.
TEST_F(UIFixture, HeadlessFramesWriteNothingUntilAskedAndThenShowTheLatestState) {
  auto& render = world.Runtime().System<RenderSystem>();
  RectTransform* canvas = MakeCanvas("Canvas");
  UI::Image* img = MakeImage(canvas, "Box", {0, 0}, {10, 10}, Color{1, 0, 0, 1});
  world.StepFrames(30);
  EXPECT_EQ(UI().DrawListsWritten(), 0u);
  EXPECT_EQ(render.FramesPlanned(), 0u);
  // Frames still count as rendered while none is planned, so the three counters must be read
  // separately.
  EXPECT_EQ(render.FramesRendered(), 30u);

  EXPECT_EQ(render.Stats().uiDrawCalls, 1) << "asking for the statistics writes the list they count";
  EXPECT_EQ(UI().DrawListsWritten(), 1u);
  EXPECT_EQ(render.FramesPlanned(), 1u);
  EXPECT_TRUE(IsShownOnScreen(img->GetGameObject()));
  EXPECT_EQ(UI().DrawListsWritten(), 1u) << "nothing changed frames since, so it is not written again";

  img->SetColor(Color{0, 0, 1, 1});
  world.StepFrames(1);
  // Reading the list is what has it written, and the new colour shows that it is made from the
  // present state rather than from the earlier write.
  EXPECT_EQ(VerticesOfColor(UI().DrawList(), Color{0, 0, 1, 1}).size(), 4u);
  img->GetGameObject()->SetActive(false);
  world.StepFrames(1);
  EXPECT_FALSE(IsShownOnScreen(img->GetGameObject()));
  // The only image is inactive now, so nothing is left to draw and the count falls to zero.
  EXPECT_EQ(render.Stats().uiDrawCalls, 0);
}

}  // namespace
