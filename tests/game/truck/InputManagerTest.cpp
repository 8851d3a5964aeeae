// Drag input: pixels to slide, slow motion, the dragging rules and presses the UI took.
#include <gtest/gtest.h>

#include "game/shared/GameConfiguration.h"
#include "game/truck/InputManager.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Engine::Vector2;

namespace {

// Stands in for the screen widgets: takes every press that starts in the top half.
class FakeUI final : public Engine::RuntimeSystem {
 public:
  // The claim has to be made in the same frame as the press and before the drag is worked out,
  // otherwise InputManager would already have started one. A press at y = 800 is taken and one at
  // y = 100 is left alone.
  void OnFrameBegin() override {
    auto& in = Engine::Input::System();
    if (in.GetMouseButtonDown(0) && in.MousePosition().y > 500) in.SetPointerCapturedByUI(true);
  }
  int Priority() const override { return -900; }
};

class InputManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConfiguration::SetInstance(GameConfigurationData{});
    world.Runtime().System<FakeUI>();
    input = InputManager::Instance();
    world.StepFrames(1);
  }
  // Presses at (x, y), then drags by dx over the next frame.
  float PressAndDrag(float x, float y, float dx) {
    // The press gets a frame of its own, so that its position becomes the start of the drag. The
    // move in the next frame is then the whole difference, dx.
    world.Press({x, y});
    world.StepFrames(1);
    world.Move({x + dx, y});
    world.StepFrames(1);
    return input->DeltaPosition();
  }
  Testing::TestWorld world;
  InputManager* input = nullptr;
};

// The slide is the movement since the last frame, divided by 800: 80 pixels give 0.1, and going
// back from 180 to 140 gives -40 / 800 = -0.05. It is not measured from where the finger went
// down, so a still finger gives 0.
TEST_F(InputManagerTest, DragPixelsOverEightHundredMakeTheSlide) {
  EXPECT_FLOAT_EQ(PressAndDrag(100, 100, 80), 0.1f);
  EXPECT_TRUE(input->IsDragging());
  world.Move({140, 100});
  world.StepFrames(1);
  EXPECT_FLOAT_EQ(input->DeltaPosition(), -0.05f);
  world.StepFrames(1);
  EXPECT_FLOAT_EQ(input->DeltaPosition(), 0.0f) << "a finger held still";
  world.Release({140, 100});
  world.StepFrames(1);
  EXPECT_FALSE(input->IsDragging());
  EXPECT_FLOAT_EQ(input->DeltaPosition(), 0.0f);
  world.StepFrames(1);
  EXPECT_FLOAT_EQ(input->GetAxis(), 0.0f) << "no finger";
}

// The axis is divided by the sensitivity and the slide multiplied by it again, so at 2 the axis
// reads 0.05 and the slide stays 0.1. Zero would break that division; it is refused with a warning
// and the old value stays.
TEST_F(InputManagerTest, SensitivityCancelsOutAndCannotBeZero) {
  input->SetSensitivity(2.0f);
  EXPECT_FLOAT_EQ(PressAndDrag(100, 100, 80), 0.1f);
  EXPECT_FLOAT_EQ(input->GetAxis(), 0.05f);
  input->SetSensitivity(0.0f);
  EXPECT_EQ(input->Sensitivity(), 2.0f);
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Warning, "sensitivity"));
}

TEST_F(InputManagerTest, SlowMotionScalesTheSlide) {
  struct Case {
    float scale, factor;
  };
  // Below 0.5 the time scale is divided by 2 ÷ 0.05 as well.
  for (Case c : {Case{1.0f, 1.0f}, Case{0.5f, 0.5f}, Case{0.3f, 0.0075f}, Case{0.0f, 0.0f}}) {
    // For 0.3 the divisor is 2 / 0.05 = 40, so the factor is 0.3 / 40 = 0.0075 and the slide
    // 0.00075. Exactly 0.5 is not below the limit and just halves the slide.
    Engine::Time::SetTimeScale(c.scale);
    EXPECT_NEAR(PressAndDrag(100, 100, 80), 0.1f * c.factor, 1e-7f) << c.scale;
    // The finger is lifted so that the next case begins with a new press.
    world.Release({180, 100});
    world.StepFrames(1);
  }
  Engine::Time::SetTimeScale(1.0f);
}

TEST_F(InputManagerTest, PressAndReleaseInOneFrameIsNoDrag) {
  world.Press({100, 100});
  world.Release({100, 100});
  world.StepFrames(1);
  EXPECT_FALSE(input->IsDragging());
}

TEST_F(InputManagerTest, PressTakenByTheUINeverDrags) {
  EXPECT_FLOAT_EQ(PressAndDrag(100, 800, 80), 0.0f);
  EXPECT_FALSE(input->IsDragging());
  world.Release({180, 800});
  // The touch that the UI took has to end completely before a new press can count as a drag.
  world.StepFrames(2);
  EXPECT_FLOAT_EQ(PressAndDrag(100, 100, 80), 0.1f) << "a press on the playfield drags";
}

TEST_F(InputManagerTest, DisabledOrInInteractionModeThereIsNoDrag) {
  PressAndDrag(100, 100, 80);
  input->SetEnabled(false);
  // No frame has run since the switch, so disabling must itself clear the slide.
  EXPECT_FLOAT_EQ(input->DeltaPosition(), 0.0f) << "the drag is dropped at once";
  world.Move({250, 100});
  world.StepFrames(1);
  EXPECT_FLOAT_EQ(input->DeltaPosition(), 0.0f);
  // Switched on again mid-touch, it waits for a new press.
  input->SetEnabled(true);
  world.Move({300, 100});
  world.StepFrames(1);
  // The finger has moved 50 pixels with input enabled, but its press came before the switch.
  EXPECT_FLOAT_EQ(input->DeltaPosition(), 0.0f);
  world.Release({300, 100});
  world.StepFrames(1);

  input->SetMode(InputManager::InputMode::Interaction);
  world.Press({100, 100});
  world.StepFrames(1);
  EXPECT_TRUE(input->IsTouch());
  EXPECT_FALSE(input->IsDragging());
  world.Move({180, 100});
  world.StepFrames(1);
  // The touch flag lasts for the frame of the press only; the finger is still down here.
  EXPECT_FALSE(input->IsTouch());
  EXPECT_FLOAT_EQ(input->DeltaPosition(), 0.0f);
  // Back to running: the touch flag is cleared.
  input->SetMode(InputManager::InputMode::Running);
  // The flag is set by hand, because in running mode a press would start a drag instead.
  input->SetIsTouch(true);
  world.StepFrames(1);
  EXPECT_FALSE(input->IsTouch());
}

}  // namespace
