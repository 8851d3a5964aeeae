/*
 * Taps, drags and releases a simulated pointer over overlapping widgets and checks who receives
 * the press: the topmost widget, one behind it, or the game. Buttons report into counters the
 * tests own, and a probe in the world records each press the game sees along with whether the UI
 * had captured it. Presses are queued and handled when the world steps, so a count is read after
 * the step. Later tests follow what a press does to a button's look, tint and scale, by stepping
 * time far enough for the fade to finish.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIScreen.h"

using namespace UITest;

namespace {

// Stands in for gameplay: counts presses and how many of them the UI had taken.
class GameplayProbe : public Behaviour {
 public:
  int downs = 0, takenByUI = 0;

 protected:
  // The probe still sees a press the UI took and has to ask about the capture itself. The answer
  // must already be settled when Update() runs, or takenByUI would lag behind downs.
  void Update() override {
    InputSystem& in = Input::System();
    if (!in.GetMouseButtonDown(0)) return;
    ++downs;
    if (in.PointerCapturedByUI()) ++takenByUI;
  }
};

struct Counts {
  int click = 0, down = 0, up = 0;
};

class PointerFixture : public UIFixture {
 protected:
  // The handlers keep the counts pointer, so the counters must be alive whenever the button raises
  // an event. The image gives the button something for a press to hit.
  Button* MakeButton(Transform* parent, const std::string& name, Vector2 pos, Vector2 size, Counts* counts) {
    RectTransform* rt = MakeBox(name, parent, pos, size);
    rt->GetGameObject()->AddComponent<UI::Image>();
    auto* b = rt->GetGameObject()->AddComponent<Button>();
    b->Click.Add([counts] { ++counts->click; });
    b->Down.Add([counts] { ++counts->down; });
    b->Up.Add([counts] { ++counts->up; });
    return b;
  }
  // The cast is unchecked: the component must sit on an object whose transform is a RectTransform.
  Vector2 CenterOf(Component* c) { return ScreenCenterOf(static_cast<RectTransform*>(c->GetTransform())); }
  GameplayProbe* probe = GameObject::Create("Gameplay")->AddComponent<GameplayProbe>();
};

TEST_F(PointerFixture, APressReachesTheTopCanvasOnlyAndNeverTheGame) {
  RectTransform* under = MakeCanvas("Under", 0);
  RectTransform* over = MakeCanvas("Over", 5);
  Counts a, b;
  Button* lower = MakeButton(under, "Lower", {0, 0}, {600, 600}, &a);
  Button* upper = MakeButton(over, "Upper", {0, 0}, {200, 200}, &b);

  Tap(CenterOf(upper));
  EXPECT_EQ(b.click, 1);
  EXPECT_EQ(b.down, 1);
  EXPECT_EQ(b.up, 1);
  // The lower button lies under the same point, but a covered widget gets no part of the press,
  // not even the down event.
  EXPECT_EQ(a.click + a.down + a.up, 0);
  EXPECT_EQ(probe->downs, 1);
  EXPECT_EQ(probe->takenByUI, 1);

  // Over the lower button but outside the upper one.
  Tap(CenterOf(lower) + Vector2{250, 250});
  // The lower button reaches 300 from the shared centre and the upper one 100, so an offset of 250
  // hits the lower one alone.
  EXPECT_EQ(a.click, 1);
  EXPECT_EQ(b.click, 1);

  // Nothing there: gameplay gets the press.
  Tap({50, 50});
  // Three taps so far, and the probe saw them all; only the first two were taken by the UI.
  EXPECT_EQ(probe->downs, 3);
  EXPECT_EQ(probe->takenByUI, 2);
  EXPECT_FALSE(Input::System().PointerCapturedByUI());

  // At half the window size the same taps land the same way.
  UIScreen::ScopedSize half(540, 960);
  // The canvases adapt to the new window size in this frame, so the centre has to be read after
  // it.
  world.StepFrames(1);
  Tap(CenterOf(upper));
  EXPECT_EQ(b.click, 2);
  EXPECT_EQ(a.click, 1);
}

TEST_F(PointerFixture, LaterSiblingsAndLaterCanvasesOfEqualOrderAreOnTop) {
  RectTransform* first = MakeCanvas("First", 3);
  RectTransform* second = MakeCanvas("Second", 3);
  Counts a, b, c;
  MakeButton(first, "A", {0, 0}, {300, 300}, &a);
  Button* sibling = MakeButton(first, "B", {0, 0}, {300, 300}, &b);
  // Both buttons cover the same rectangle, so only the sibling order decides.
  Tap(CenterOf(sibling));
  EXPECT_EQ(b.click, 1);
  EXPECT_EQ(a.click, 0);
  MakeButton(second, "C", {0, 0}, {300, 300}, &c);
  Tap(CenterOf(sibling));
  // Both canvases have order 3. The one made later wins, even over a button that is the last
  // sibling in the earlier canvas.
  EXPECT_EQ(c.click, 1);
  EXPECT_EQ(b.click, 1);
}

TEST_F(PointerFixture, CanvasGroupsStopRaycastsOrInteraction) {
  RectTransform* under = MakeCanvas("Under", 0);
  RectTransform* over = MakeCanvas("Over", 5);
  Counts a, b;
  MakeButton(under, "Lower", {0, 0}, {600, 600}, &a);
  RectTransform* groupRect = MakeBox("Group", over, {0, 0}, {400, 400});
  auto* group = groupRect->GetGameObject()->AddComponent<CanvasGroup>();
  Button* upper = MakeButton(groupRect, "Upper", {0, 0}, {200, 200}, &b);

  // The group switches off hits for everything below it, including a button that has no group of
  // its own.
  group->SetBlocksRaycasts(false);
  Tap(CenterOf(upper));
  EXPECT_EQ(a.click, 1);  // the press passes through to what is below
  EXPECT_EQ(b.click + b.down, 0);

  group->SetBlocksRaycasts(true);
  group->SetInteractable(false);
  EXPECT_FALSE(upper->IsInteractable());
  Tap(CenterOf(upper));
  EXPECT_EQ(b.click + b.down + b.up, 0);  // shown and in the way, but not usable
  EXPECT_EQ(a.click, 1);
  // Both taps were taken by the UI: the first by the lower button, the second by the upper one
  // that could not use it.
  EXPECT_EQ(probe->takenByUI, 2);

  // A group that ignores its parents decides alone.
  RectTransform* inner = MakeBox("Inner", upper->GetTransform(), {0, 0}, {100, 100});
  auto* innerGroup = inner->GetGameObject()->AddComponent<CanvasGroup>();
  innerGroup->SetIgnoreParentGroups(true);
  Counts c;
  Button* deep = MakeButton(inner, "Deep", {0, 0}, {100, 100}, &c);
  // The button sits inside the group that is still not interactable; only the inner group's
  // setting keeps it usable.
  EXPECT_TRUE(deep->IsInteractable());
  Tap(CenterOf(deep));
  EXPECT_EQ(c.click, 1);
}

TEST_F(PointerFixture, AClickNeedsTheReleaseOverTheSameButton) {
  RectTransform* canvas = MakeCanvas("Canvas");
  Counts a, b;
  Button* left = MakeButton(canvas, "Left", {-200, 0}, {200, 200}, &a);
  Button* right = MakeButton(canvas, "Right", {200, 0}, {200, 200}, &b);
  world.Press(CenterOf(left));
  world.StepFrames(1);
  EXPECT_TRUE(left->IsPressed());
  // The pointer moves while still held, so the release lands on a button that never got the press.
  world.Move(CenterOf(right));
  world.StepFrames(1);
  world.Release(CenterOf(right));
  world.StepFrames(1);
  EXPECT_EQ(a.down, 1);
  EXPECT_EQ(a.up, 1);  // the press ends on the button that took it
  // Neither side clicks: the left one had no release over it, and the right one had no press and
  // gets no down event from the drag.
  EXPECT_EQ(a.click + b.click + b.down, 0);
  EXPECT_FALSE(left->IsPressed());
  // Press and release in one frame still clicks.
  world.Press(CenterOf(right));
  world.Release(CenterOf(right));
  world.StepFrames(1);
  // Both events are queued before the one frame that handles them, so a fast tap must not be lost.
  EXPECT_EQ(b.click, 1);
}

TEST_F(PointerFixture, LabelsPassPressesToTheirButtonAndNonTargetsLetThemThrough) {
  RectTransform* canvas = MakeCanvas("Canvas");
  Counts a, b;
  Button* back = MakeButton(canvas, "Back", {0, 0}, {500, 500}, &a);
  Button* button = MakeButton(canvas, "Button", {0, 0}, {300, 120}, &b);
  RectTransform* label = MakeBox("Label", button->GetTransform(), {0, 0}, {300, 120});
  label->GetGameObject()->AddComponent<Text>()->SetText("PLAY");
  // The label covers the whole button and is hit first. It has no handler, so the press goes up to
  // its parent.
  Tap(CenterOf(label->GetGameObject()->GetComponent<Text>()));
  EXPECT_EQ(b.click, 1);
  // Both graphics have to stop being targets. If the label still were one, it would catch the
  // press and hand it to the button again.
  button->GetGameObject()->GetComponent<UI::Image>()->SetRaycastTarget(false);
  label->GetGameObject()->GetComponent<Text>()->SetRaycastTarget(false);
  Tap(CenterOf(button));
  EXPECT_EQ(a.click, 1);
  EXPECT_EQ(b.click, 1);
  // Not interactable: no events at all.
  back->SetInteractable(false);
  Tap(CenterOf(button));
  // The 2 is one down and one click left from the earlier tap; this tap adds nothing.
  EXPECT_EQ(a.click + a.down, 2);
  world.Step(0.3f);  // the tint fades to the disabled colour
  EXPECT_EQ(back->GetGameObject()->GetComponent<UI::Image>()->CurrentTint(), back->Colors().disabled);
}

TEST_F(PointerFixture, OnlyCanvasesWithARaycasterAndUnmaskedWidgetsTakePresses) {
  // Built by hand instead of with MakeCanvas, to get a canvas that draws but takes no presses.
  GameObject* plain = GameObject::CreateWith<RectTransform>("NoRaycaster");
  plain->AddComponent<Canvas>()->SetSortingOrder(10);
  Counts a;
  MakeButton(plain->GetTransform(), "Deaf", {0, 0}, {300, 300}, &a);
  Tap(ScreenCenterOf(static_cast<RectTransform*>(plain->GetTransform())));
  EXPECT_EQ(a.down, 0);
  // The button is under the pointer, yet the press counts as the game's.
  EXPECT_EQ(probe->takenByUI, 0);

  RectTransform* canvas = MakeCanvas("Canvas");
  RectTransform* view = MakeBox("View", canvas, {0, 0}, {200, 200});
  view->GetGameObject()->AddComponent<Mask>();
  Counts b;
  Button* item = MakeButton(view, "Item", {0, 150}, {100, 200}, &b);  // half above the view
  Tap(CenterOf(item) + Vector2{0, 60});  // the part above the view is clipped away
  EXPECT_EQ(b.click, 0);
  // Measured from the view's centre, the item spans 50 to 250 and the view ends at 100. This tap
  // lands at 150 - 60 = 90, inside both; the one before landed at 210, inside the item only.
  Tap(CenterOf(item) - Vector2{0, 60});
  EXPECT_EQ(b.click, 1);
}

TEST_F(PointerFixture, PressFeedbackTintsAndShrinksWhatIsDrawn) {
  RectTransform* canvas = MakeCanvas("Canvas");
  Counts a;
  Button* b = MakeButton(canvas, "Button", {0, 0}, {200, 100}, &a);
  auto* img = b->GetGameObject()->GetComponent<UI::Image>();
  img->SetColor({0.5f, 1, 1, 1});
  world.StepFrames(1);
  // Finds the left and right edge of everything drawn, so it measures the button only while
  // nothing else is on screen. The start values are inverted so that the first vertex replaces
  // both.
  auto bounds = [&] {
    float x0 = 1e9f, x1 = -1e9f;
    for (const UIVertex& v : UI().DrawList().vertices) {
      x0 = std::min(x0, v.position.x);
      x1 = std::max(x1, v.position.x);
    }
    return std::pair{x0, x1};
  };
  // The button is 200 wide around the window's centre at 540, so it reaches from 440 to 640.
  EXPECT_EQ(bounds(), (std::pair{440.0f, 640.0f}));
  world.Press(CenterOf(b));
  world.Step(0.5f);
  auto pressed = bounds();
  EXPECT_NEAR(pressed.second - pressed.first, 200 * b->PressedScale(), 0.01f);
  // The shrinking goes towards the centre, so both edges move in by the same amount.
  EXPECT_NEAR((pressed.first + pressed.second) / 2, 540, 0.01f);
  // The tint multiplies the image's own colour instead of replacing it, so the 0.5 red has to
  // survive.
  Color tinted = Color(0.5f, 1, 1, 1) * b->Colors().pressed;
  EXPECT_EQ(UI().DrawList().vertices.front().color, tinted);
  // The widget's own transform is untouched by the feedback.
  EXPECT_EQ(b->GetTransform()->LocalScale(), Vector3(1, 1, 1));
  world.Release(CenterOf(b));
  world.Step(0.5f);
  EXPECT_EQ(bounds(), (std::pair{440.0f, 640.0f}));
  EXPECT_EQ(UI().DrawList().vertices.front().color, Color(0.5f, 1, 1, 1));
}

// Frames that draw nothing still run the feedback, so it is where it should be when a
// frame is drawn again (a screenshot, a test reading the draw list).
TEST_F(PointerFixture, PressFeedbackRunsOnFramesThatDrawNothing) {
  RectTransform* canvas = MakeCanvas("Canvas");
  Counts a;
  Button* b = MakeButton(canvas, "Button", {0, 0}, {200, 100}, &a);
  auto* img = b->GetGameObject()->GetComponent<UI::Image>();
  world.StepFrames(1);
  // Read once the first frame is over. This test never asks for the draw list, and the comparison
  // at the end shows that none of its later frames wrote one.
  uint64_t written = UI().DrawListsWritten();
  world.Press(CenterOf(b));
  world.Step(0.5f);
  // Tint and scale are read from the widgets themselves, since there are no fresh vertices to look
  // at.
  EXPECT_EQ(img->CurrentTint(), b->Colors().pressed);
  EXPECT_FLOAT_EQ(b->FeedbackScale(), b->PressedScale());
  world.Release(CenterOf(b));
  world.Step(0.5f);
  EXPECT_EQ(img->CurrentTint(), b->Colors().normal);
  EXPECT_FLOAT_EQ(b->FeedbackScale(), 1.0f);
  // A canvas group that stops interaction greys it out.
  auto* group = canvas->GetGameObject()->AddComponent<CanvasGroup>();
  // The button's own setting stays as it was; the group above it is enough to bring the disabled
  // colour.
  group->SetInteractable(false);
  world.Step(0.5f);
  EXPECT_EQ(img->CurrentTint(), b->Colors().disabled);
  EXPECT_EQ(UI().DrawListsWritten(), written);
}

// The buttons those frames keep up are the ones the draw would reach: they follow canvases
// switched on and off, objects switched on and off and new parents.
TEST_F(PointerFixture, FramesThatDrawNothingKeepUpTheButtonsNowShown) {
  RectTransform* shown = MakeCanvas("Shown");
  RectTransform* hidden = MakeCanvas("Hidden");
  auto* hiddenCanvas = hidden->GetGameObject()->GetComponent<Canvas>();
  hiddenCanvas->SetEnabled(false);
  RectTransform* box = MakeBox("Box", shown, {0, 0}, {400, 400});
  Counts a;
  Button* b = MakeButton(hidden, "Button", {0, 0}, {200, 100}, &a);
  auto* img = b->GetGameObject()->GetComponent<UI::Image>();
  // Changes the setting, lets half a second pass and returns the tint. A button that is kept up
  // reaches the new colour, while one that is skipped keeps its old one, and the checks below tell
  // the two apart by that.
  auto tintAfterFrame = [&](bool interactable) {
    b->SetInteractable(interactable);
    world.Step(0.5f);
    return img->CurrentTint();
  };
  EXPECT_NE(tintAfterFrame(false), b->Colors().disabled);  // its canvas is off
  hiddenCanvas->SetEnabled(true);
  // The setting hasn't changed since the last call; switching the canvas on is what lets the tint
  // catch up.
  EXPECT_EQ(tintAfterFrame(false), b->Colors().disabled);
  box->GetGameObject()->SetActive(false);
  // The box is already off when the button moves under it, so the move has to take the button out
  // of the ones kept up.
  b->GetTransform()->SetParent(box, false);
  EXPECT_EQ(tintAfterFrame(true), b->Colors().disabled);  // under a switched-off box
  box->GetGameObject()->SetActive(true);
  EXPECT_EQ(tintAfterFrame(true), b->Colors().normal);
  shown->GetGameObject()->GetComponent<Canvas>()->SetEnabled(false);
  // Switching off the canvas has the same effect as switching off the box: the button is not
  // interactable now but keeps the normal colour.
  EXPECT_EQ(tintAfterFrame(false), b->Colors().normal);
  // The hidden canvas was switched on earlier, so moving back there shows the button again and the
  // waiting change goes through.
  b->GetTransform()->SetParent(hidden, false);
  EXPECT_EQ(tintAfterFrame(false), b->Colors().disabled);
}

TEST_F(PointerFixture, TheTintFindsAGraphicAddedAfterTheButton) {
  RectTransform* canvas = MakeCanvas("Canvas");
  RectTransform* rt = MakeBox("Late", canvas, {0, 0}, {100, 100});
  auto* b = rt->GetGameObject()->AddComponent<Button>();
  auto* img = rt->GetGameObject()->AddComponent<UI::Image>();
  // The image came second and no frame has run since, so the button can't rely on what it found
  // when it was added.
  EXPECT_EQ(b->TargetGraphic(), img);
  b->SetInteractable(false);
  world.Step(0.3f);
  EXPECT_EQ(img->CurrentTint(), b->Colors().disabled);
  // An explicit target replaces it; none means no tint at all.
  b->SetTargetGraphic(nullptr);
  // An explicit null is kept and doesn't fall back to the image on the same object.
  EXPECT_EQ(b->TargetGraphic(), nullptr);
}

TEST_F(PointerFixture, IsPointerOverUIFollowsThePointer) {
  RectTransform* canvas = MakeCanvas("Canvas");
  Counts a;
  Button* b = MakeButton(canvas, "Button", {0, 0}, {200, 200}, &a);
  world.Move(CenterOf(b));
  world.StepFrames(1);
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  // Moving is enough: no button is pressed in this test, and the answer changes with the frame
  // after the move.
  world.Move({10, 10});
  world.StepFrames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(PointerFixture, TogglesFlipOnTapAndShowTheirCheckmark) {
  RectTransform* canvas = MakeCanvas("Canvas");
  RectTransform* rt = MakeBox("Switch", canvas, {0, 0}, {200, 100});
  rt->GetGameObject()->AddComponent<UI::Image>();
  auto* toggle = rt->GetGameObject()->AddComponent<Toggle>();
  auto* check = MakeBox("Check", rt, {0, 0}, {50, 50})->GetGameObject()->AddComponent<UI::Image>();
  toggle->SetCheckmark(check);
  std::vector<bool> seen;
  toggle->ValueChanged.Add([&](bool on) { seen.push_back(on); });
  // Handing over the checkmark already brings it in line with the toggle, which starts off.
  EXPECT_FALSE(check->Enabled());
  Tap(CenterOf(toggle));
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(check->Enabled());
  Tap(CenterOf(toggle));
  // The second tap had switched the toggle off, so this is a real change: the checkmark follows
  // but the handler isn't called.
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check->Enabled());
  toggle->SetIsOn(true);  // no change, no event
  // Two entries for the two taps. Neither the silent change nor setting the value it already had
  // adds one.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
