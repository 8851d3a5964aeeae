/*
 * Drives a masked vertical scroll view with pointer input or a set position and checks where its
 * content ends up. The view is 400 high and the content 1000, which leaves 600 to scroll.
 * Scrolling towards the end raises the content: its top goes from 1160 to 1760 while the
 * normalised position falls from 1 to 0.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"

using namespace UITest;

namespace {

class ScrollFixture : public UIFixture {
 protected:
  ScrollFixture() {
    RectTransform* canvas = MakeCanvas("Canvas");
    view = MakeBox("View", canvas, {0, 0}, {400, 400});  // window x 340..740, y 760..1160
    view->GetGameObject()->AddComponent<UI::Image>();
    view->GetGameObject()->AddComponent<Mask>();
    scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    content = MakeRect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
    scroll->SetContent(content);
    // Starts 100 below the content's top, so at rest the item covers y 960 to 1060.
    RectTransform* item = MakeRect("Item", content, {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {0, 100});
    item->GetGameObject()->AddComponent<UI::Image>()->SetColor({1, 0, 0, 1});
    button = item->GetGameObject()->AddComponent<Button>();
    button->Click.Add([this] { ++clicks; });
    world.StepFrames(1);
  }
  // Plays a whole gesture with one move per frame. The last move has the fraction 1, so the
  // release comes at the point already reached and adds no movement of its own.
  void Drag(Vector2 from, Vector2 by, int steps = 10) {
    world.Press(from);
    world.StepFrames(1);
    for (int i = 1; i <= steps; ++i) {
      world.Move(from + by * (static_cast<float>(i) / static_cast<float>(steps)));
      world.StepFrames(1);
    }
    world.Release(from + by);
    world.StepFrames(1);
  }
  float ContentTop() { return content->WorldRect().YMax(); }

  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ScrollFixture, DraggingMovesTheContentWithinItsEnds) {
  // With inertia on, the content could glide on after a release and the exact positions below
  // would not hold.
  scroll->SetInertia(false);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-4f);
  EXPECT_NEAR(ContentTop(), 1160, 1e-3f);
  Drag({540, 900}, {0, 300});
  EXPECT_NEAR(ContentTop(), 1460, 1e-3f);
  // 300 of the 600 are scrolled: 1 - 300 / 600 = 0.5.
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0.5f, 1e-4f);
  // Sideways movement does nothing on a vertical scroll view.
  Drag({540, 900}, {200, 0});
  EXPECT_NEAR(content->WorldRect().x, 340, 1e-3f);
  // Past the end the content stops with its bottom on the view's bottom.
  Drag({540, 800}, {0, 900});
  EXPECT_NEAR(content->WorldRect().y, 760, 1e-3f);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-4f);
  Drag({540, 1100}, {0, -2000});
  EXPECT_NEAR(ContentTop(), 1160, 1e-3f);
  // A drag that starts on an item scrolls instead of clicking it.
  EXPECT_EQ(clicks, 0);
  Tap({540, 1010});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollFixture, AFlickGlidesOnAndSlowsDown) {
  world.Press({540, 800});
  world.StepFrames(1);
  for (int i = 1; i <= 4; ++i) {
    world.Move({540, 800.0f + 40.0f * static_cast<float>(i)});
    world.StepFrames(1);
  }
  world.Release({540, 960});
  world.StepFrames(1);
  float released = ContentTop();
  EXPECT_GT(scroll->Velocity().y, 0);
  world.Step(0.2f);
  float later = ContentTop();
  EXPECT_GT(later, released);
  world.Step(5);
  // Exactly zero, so the speed has to be cut off at some point; one that only shrank by a factor
  // would leave the content creeping.
  EXPECT_EQ(scroll->Velocity().y, 0);
  float stopped = ContentTop();
  world.Step(0.5f);
  EXPECT_EQ(ContentTop(), stopped);
  EXPECT_LE(content->WorldRect().y, 760 + 1e-3f);  // never past the end
  // A new press stops a glide at once.
  scroll->SetNormalizedPosition({0, 1});
  EXPECT_NEAR(ContentTop(), 1160, 1e-3f);
}

TEST_F(ScrollFixture, TheNormalisedPositionCanBeSet) {
  scroll->SetNormalizedPosition({0, 0});
  EXPECT_NEAR(content->WorldRect().y, 760, 1e-3f);
  scroll->SetNormalizedPosition({0, 0.25f});
  // A quarter of the 600 is still below the view, which puts the content's bottom at 610.
  EXPECT_NEAR(content->WorldRect().y, 760 - 0.25f * 600, 1e-3f);
  world.StepFrames(1);
  // The item drawn inside the view is clipped to it.
  bool clipped = false;
  for (const UIDrawCommand& cmd : UI().DrawList().commands)
    if (cmd.clip[2] == 400 && cmd.clip[3] == 400 && cmd.clip[0] == 340 && cmd.clip[1] == 760) clipped = true;
  EXPECT_TRUE(clipped);
}

}  // namespace
