/*
 * Checks how canvas rectangles get from anchors, pivot, offset and size to window pixels, and that
 * the result survives resizing, reparenting, rotation, scaling and moves made through the plain
 * transform. Cases build a small tree under a canvas, change something and compare world
 * rectangles with hand-worked numbers, x to the right and y up from the lower left. The canvas
 * scale turns units into pixels, so the numbers depend on the window size in force.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UITestSupport.h"
#include "platform/ui/UIScreen.h"

using namespace UITest;

namespace {

// Anchors are fractions of the parent and the pivot a fraction of the rectangle itself. sizeDelta
// is added to the span between the anchors, so it is the plain size where they coincide; position
// moves the pivot from its point within that span.
struct PlacementCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Rect expected;  // in reference units (= pixels at 1080×1920)
};

// Stretched row, worked through: 1080 - 40 = 1040 wide and 1920 - 60 = 1860 high. The pivot is the
// middle, 540 and 960, moved by -10 to 530 and 950, so the lower left corner is 530 - 520 = 10 and
// 950 - 930 = 20.
const PlacementCase kCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
    {"top-right corner, pivot in the corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}, {860, 1790, 200, 100}},
    {"bottom-left, pivot centre", {0, 0}, {0, 0}, {0.5f, 0.5f}, {150, 60}, {100, 40}, {100, 40, 100, 40}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {10, 20, 1040, 1860}},
    {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 220}, {0, 1650, 1080, 220}},
    {"right half, pivot left", {0.5f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {540, 0, 540, 1920}},
};

class PlacementAtScreenSize : public UIFixture, public ::testing::WithParamInterface<int> {};

TEST_P(PlacementAtScreenSize, AnchorsPivotsAndOffsetsGiveTheSameLayoutScaledToTheWindow) {
  int width = GetParam();
  UIScreen::ScopedSize screen(width, width * 16 / 9);
  float k = static_cast<float>(width) / 1080.0f;
  RectTransform* canvas = MakeCanvas("Canvas");
  for (const PlacementCase& c : kCases) {
    SCOPED_TRACE(c.name);
    RectTransform* rt = MakeRect(c.name, canvas, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
    ExpectRect(rt->WorldRect(), c.expected.x * k, c.expected.y * k, c.expected.width * k, c.expected.height * k);
    // The local rectangle is in canvas units whatever the window.
    EXPECT_NEAR(rt->GetRect().width, c.expected.width, 0.01f);
    EXPECT_NEAR(rt->GetRect().height, c.expected.height, 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, PlacementAtScreenSize, ::testing::Values(1080, 540));

TEST_F(UIFixture, NestedRectanglesFollowTheirParentAndAWindowResize) {
  UIScreen::ScopedSize screen(1080, 1920);
  RectTransform* canvas = MakeCanvas("Canvas");
  RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Offsets are measured from the anchors: the lower left corner goes to 10, 20 and the upper
  // right to 1080 - 30 = 1050 and 1920 - 40 = 1880.
  panel->SetOffsetMin({10, 20});
  panel->SetOffsetMax({-30, -40});
  RectTransform* child = MakeRect("Child", panel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 5}, {100, 50});
  ExpectRect(panel->WorldRect(), 10, 20, 1040, 1860);
  // The child hangs from the panel's bottom centre: 10 + 520 - 50 = 480 across and 20 + 5 = 25 up.
  ExpectRect(child->WorldRect(), 480, 25, 100, 50);
  EXPECT_EQ(panel->OffsetMin(), Vector2(10, 20));
  EXPECT_EQ(panel->OffsetMax(), Vector2(-30, -40));

  // A wider window (Expand keeps the reference height here) gives the panel more width.
  UIScreen::SetSize(1440, 1920);
  world.StepFrames(1);
  ExpectRect(panel->WorldRect(), 10, 20, 1400, 1860);
  ExpectRect(child->WorldRect(), 660, 25, 100, 50);
}

TEST_F(UIFixture, AnyAspectKeepsTheWholeReferenceAreaOnScreen) {
  struct Case {
    int w, h;
    float scale;
    Vector2 canvasSize;
  };
  // The scale is the smaller ratio of window to reference, and the canvas size is the window
  // divided by it. For 1920x1080 the ratios are 1.778 and 0.5625, so the canvas is 1920 / 0.5625 =
  // 3413.33 wide.
  const Case cases[] = {
      {1080, 1920, 1.0f, {1080, 1920}}, {540, 960, 0.5f, {1080, 1920}},
      {1080, 2400, 1.0f, {1080, 2400}},  // tall phone: extra height
      {1920, 1080, 0.5625f, {3413.33f, 1920}},  // landscape window: extra width
  };
  RectTransform* canvasRect = MakeCanvas("Canvas");
  Canvas* canvas = canvasRect->OwnCanvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    UIScreen::ScopedSize screen(c.w, c.h);
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->CanvasSize().x, c.canvasSize.x, 0.05f);
    EXPECT_NEAR(canvas->CanvasSize().y, c.canvasSize.y, 0.05f);
    ExpectRect(canvasRect->WorldRect(), 0, 0, static_cast<float>(c.w), static_cast<float>(c.h), 0.05f);
  }
  // Matching the width scales by the width ratio alone.
  UIScreen::ScopedSize screen(1920, 1080);
  canvas->SetScreenMatchMode(ScreenMatchMode::MatchWidthOrHeight);
  canvas->SetMatchWidthOrHeight(0);
  EXPECT_NEAR(canvas->ScaleFactor(), 1920.0f / 1080.0f, 1e-4f);
  canvas->SetMatchWidthOrHeight(1);
  EXPECT_NEAR(canvas->ScaleFactor(), 1080.0f / 1920.0f, 1e-4f);
}

TEST_F(UIFixture, MovingThroughTheTransformBecomesTheAnchoredPosition) {
  RectTransform* canvas = MakeCanvas("Canvas");
  RectTransform* rt = MakeRect("Box", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
  rt->SetPosition({300, 400, 0});  // window pixels on a screen canvas
  EXPECT_EQ(rt->AnchoredPosition(), Vector2(300, 400));
  ExpectRect(rt->WorldRect(), 275, 375, 50, 50);
  // ...and a later anchored write wins over the earlier Transform write.
  rt->SetLocalPosition({1, 2, 0});
  rt->SetAnchoredPosition({60, 70});
  ExpectRect(rt->WorldRect(), 35, 45, 50, 50);
}

// A move through the Transform is taken into the anchored position by the end of its
// frame, whether anything draws the frame or not: a later resize of the parent then
// carries the widget with its anchor.
TEST_F(UIFixture, AMoveThroughTheTransformFollowsTheAnchorThroughALaterResizeDrawnOrNot) {
  for (bool drawn : {false, true}) {
    SCOPED_TRACE(drawn ? "drawn" : "not drawn");
    RectTransform* canvas = MakeCanvas("Canvas");
    RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
    // Hangs from the panel's top right corner.
    RectTransform* box = MakeRect("Box", panel, {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    world.StepFrames(1);
    box->SetLocalPosition(box->LocalPosition() + Vector3{-50, -30, 0});
    world.StepFrames(1);
    if (drawn) UI().DrawList();
    panel->SetSizeDelta({600, 500});
    // The corner goes from 400, 400 to 600, 500 and the centre keeps its offset, landing at 550,
    // 470. As a plain local position it would have stayed at 350, 370.
    ExpectRect(box->WorldRect(), 600 - 50 - 10, 500 - 30 - 10, 20, 20);
    EXPECT_EQ(box->AnchoredPosition(), Vector2(-50, -30));
    GameObject::Destroy(canvas->GetGameObject());
    world.StepFrames(1);
  }
}

TEST_F(UIFixture, ReparentingKeepsAnchoredValuesUnlessTheWorldPoseIsKept) {
  RectTransform* canvas = MakeCanvas("Canvas");
  RectTransform* left = MakeRect("Left", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
  RectTransform* right = MakeRect("Right", canvas, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {400, 400});
  RectTransform* box = MakeRect("Box", left, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {20, 20});
  ExpectRect(box->WorldRect(), 200, 190, 20, 20);
  box->SetParent(right, false);
  ExpectRect(box->WorldRect(), 880, 190, 20, 20);
  // The box centre stays at 890, 200, so the anchored position has to change instead: from the
  // left panel's middle at 200, 200 it becomes 690, 0.
  box->SetParent(left, true);
  ExpectRect(box->WorldRect(), 880, 190, 20, 20);
  EXPECT_EQ(box->AnchoredPosition(), Vector2(690, 0));
}

TEST_F(UIFixture, RotationAndScaleTurnTheRectangleAboutItsPivot) {
  RectTransform* canvas = MakeCanvas("Canvas");
  RectTransform* rt = MakeRect("Bar", canvas, {0, 0}, {0, 0}, {0, 0}, {500, 500}, {200, 20});
  rt->SetLocalEulerAngles({0, 0, 90});
  Vector3 c[4];
  rt->GetWorldCorners(c);
  // Bottom-left stays on the pivot; the bar now points up.
  EXPECT_NEAR(c[0].x, 500, 0.01f);
  EXPECT_NEAR(c[0].y, 500, 0.01f);
  ExpectRect(rt->WorldRect(), 480, 500, 20, 200);
  // The first point lies only in the turned bar, the second only in the unturned one, so a hit
  // test that ignored the rotation would fail both checks.
  EXPECT_TRUE(rt->ContainsWorldPoint({490, 650}));
  EXPECT_FALSE(rt->ContainsWorldPoint({600, 505}));
  rt->SetLocalEulerAngles({0, 0, 0});
  rt->SetLocalScale({2, 0.5f, 1});
  ExpectRect(rt->WorldRect(), 500, 500, 400, 10);
  EXPECT_EQ(ScreenCenterOf(rt), Vector2(700, 505));
}

TEST_F(UIFixture, InsetFromParentEdgePlacesOnOneAxis) {
  RectTransform* canvas = MakeCanvas("Canvas");
  RectTransform* parent = MakeRect("Parent", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 200});
  RectTransform* rt = MakeRect("Child", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  // The parent covers 100 to 400 across and 100 to 300 up. Left gives 100 + 20 = 120; Top gives
  // 300 - 30 - 40 = 230 and must leave the horizontal placement alone.
  rt->SetInsetAndSizeFromParentEdge(RectEdge::Left, 20, 50);
  rt->SetInsetAndSizeFromParentEdge(RectEdge::Top, 30, 40);
  ExpectRect(rt->WorldRect(), 120, 230, 50, 40);
  rt->SetInsetAndSizeFromParentEdge(RectEdge::Right, 5, 60);
  rt->SetInsetAndSizeFromParentEdge(RectEdge::Bottom, 15, 25);
  ExpectRect(rt->WorldRect(), 335, 115, 60, 25);
  rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 80);
  EXPECT_NEAR(rt->GetRect().width, 80, 1e-4f);
}

}  // namespace

#include "platform/render/Screen.h"
// A root canvas under a moving object, or moved itself, is fitted to the window again by
// the next frame, read or not.
TEST_F(UIFixture, ARootCanvasComesBackToTheWindowWhateverMovesIt) {
  UIScreen::ScopedSize screen(540, 960);
  GameObject* holder = GameObject::Create("Holder");
  RectTransform* canvas = MakeCanvas("Canvas");
  canvas->SetParent(holder->GetTransform(), false);
  struct Move {
    const char* name;
    std::function<void()> apply;
  };
  // The moves run in turn and nothing puts the holder back, so later rows start with it still
  // shifted, turned and scaled. The fit has to cancel its whole pose, not just the last change.
  const Move moves[] = {
      {"holder moved", [&] { holder->GetTransform()->SetPosition({30, -40, 5}); }},
      {"holder turned", [&] { holder->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 30)); }},
      {"holder scaled", [&] { holder->GetTransform()->SetLocalScale({2, 2, 2}); }},
      {"canvas moved", [&] { canvas->SetLocalPosition({1, 2, 3}); }},
      {"canvas turned", [&] { canvas->SetLocalRotation(Quaternion::Euler(10, 0, 0)); }},
      {"canvas scaled", [&] { canvas->SetLocalScale({3, 3, 3}); }},
      {"window resized", [&] { UIScreen::SetSize(720, 1280); }},
  };
  world.StepFrames(1);
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    m.apply();
    world.StepFrames(1);
    const Vector2 size = UIScreen::Size();
    // World values, with the holder's part included. The canvas sits at the window's middle: 270,
    // 480 at first and 360, 640 after the resize.
    const Vector3 at = canvas->Position(), scale = canvas->LossyScale();
    EXPECT_NEAR(at.x, size.x * 0.5f, 1e-3f);
    EXPECT_NEAR(at.y, size.y * 0.5f, 1e-3f);
    EXPECT_NEAR(at.z, 0, 1e-3f);
    EXPECT_NEAR(scale.x, size.x / 1080, 1e-4f);
    // The width serves for both axes because both windows used here have the reference aspect.
    EXPECT_NEAR(scale.y, size.x / 1080, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(canvas->Rotation(), Quaternion::Identity()), 0, 1e-2f);
  }
}

namespace {

TEST(UIScreenSize, FollowsTheEngineScreenThatTheBackendSets) {
  UIScreen::ScopedSize guard(UIScreen::kHeadlessWidth, UIScreen::kHeadlessHeight);
  Testing::TestWorld world;
  RectTransform* canvas = MakeCanvas("Canvas");
  EXPECT_NEAR(canvas->OwnCanvas()->ScaleFactor(), 0.5f, 1e-6f);  // the headless window
  // This goes to the engine's screen, not to UIScreen, so the UI size, canvas fit and draw list
  // below have to pick it up from there.
  Engine::Screen::SetSize(720, 1280);
  world.StepFrames(1);
  EXPECT_EQ(UIScreen::Size(), Vector2(720, 1280));
  ExpectRect(canvas->WorldRect(), 0, 0, 720, 1280);
  EXPECT_EQ(UISystem::Get().DrawList().width, 720);
  // A provider answers instead while it is installed.
  UIScreen::SetProvider([](int& w, int& h) {
    w = 300;
    h = 0;  // nonsense sizes are held at one pixel
  });
  EXPECT_EQ(UIScreen::Size(), Vector2(300, 1));
  UIScreen::SetProvider(nullptr);
  EXPECT_EQ(UIScreen::Size(), Vector2(720, 1280));
}

}  // namespace
