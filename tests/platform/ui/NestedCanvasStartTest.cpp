/*
 * Checks that a canvas below another one is still treated as nested when a script with an early
 * execution order enables it during the construction's wake-up, before its parent has started.
 */
#include "UITestSupport.h"

namespace UITest {

namespace {
// Switches a nested canvas on while it wakes, ahead of every canvas of the construction.
class EarlySwitch : public Behaviour {
 public:
  static constexpr int kExecutionOrder = -500;
  Canvas* target = nullptr;

 protected:
  void Awake() override { target->SetEnabled(true); }
};
}  // namespace

TEST(NestedCanvasStart, CanvasSwitchedOnBeforeItsParentStartedStaysNested) {
  UIScreen::ScopedSize screen(540, 960);
  Testing::TestWorld world;
  world.Runtime().BeginConstruction();
  RectTransform* root = MakeCanvas("Root");
  RectTransform* view = MakeRect("View", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* nested = view->GetGameObject()->AddComponent<Canvas>();
  nested->SetEnabled(false);
  // The target is set before EndConstruction(), since Awake() uses it without a null check.
  Engine::GameObject::Create("switch")->AddComponent<EarlySwitch>()->target = nested;
  world.Runtime().EndConstruction();
  world.StepFrames(1);

  EXPECT_FALSE(nested->IsRootCanvas());
  EXPECT_EQ(view->LocalScale(), Vector3(1, 1, 1));
  // Stretched anchors with no size delta make the view fill the 540 by 960 window.
  ExpectRect(view->WorldRect(), 0, 0, 540, 960);
}

}  // namespace UITest
