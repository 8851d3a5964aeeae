/*
 * Checks how one screen state replaces another, which screens the HUD manager hides at the start,
 * and how the loading screen fades and spins. Each test makes its own TestWorld first and builds
 * just the screens it needs in it. The states are not handed their view: they find it in the scene
 * by type, so a view has to exist before SetState. The fades and the spinner move only when the
 * test steps the world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/screens/HUDManager.h"
#include "game/screens/HUDMenuState.h"
#include "game/screens/HUDStateManager.h"
#include "game/screens/LoadingHUD.h"
#include "game/screens/State.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;

namespace Korvo::Blockhaul::Testing {

// A type of its own gives ProbeState something to find without a real screen.
class ProbeView : public Korvo::UI::UIBaseBehaviour {};

// Writes its hooks into a shared log.
class ProbeState : public State<ProbeView> {
 public:
  // The log is borrowed, not owned, and must outlive the state. The test declares it before the
  // manager and the states, so it is destroyed after them.
  ProbeState(std::vector<std::string>* log, std::string name) : State<ProbeView>(nullptr), _log(log), _name(std::move(name)) {}
  void RegisteredEvents() override { _log->push_back(_name + " register"); }
  void UnregisteredEvents() override { _log->push_back(_name + " unregister"); }
  void OnActivated(bool activated) override {
    // The visibility is read at the moment of the call, so the log also proves that the view
    // changes before the hook runs.
    _log->push_back(_name + (activated ? " shown " : " hidden ") + (View()->Visibility() ? "visible" : "invisible"));
  }

 private:
  std::vector<std::string>* _log;
  std::string _name;
};

}  // namespace Korvo::Blockhaul::Testing

using Korvo::Blockhaul::Testing::ProbeState;
using Korvo::Blockhaul::Testing::ProbeView;

namespace {
template <class T>
T* MakeView(const char* name, Engine::Transform* parent = nullptr) {
  return Engine::GameObject::CreateWith<Engine::UI::RectTransform>(name, parent)->AddComponent<T>();
}
}  // namespace

TEST(StateMachine, SwitchEndsTheOldStateBeforeBeginningTheNewOne) {
  ::Testing::TestWorld world;
  // Both states find this same view. If the old state were ended after the new one began, its
  // hiding would leave the new state invisible.
  MakeView<ProbeView>("view");
  std::vector<std::string> log;
  HUDStateManager hud;
  auto a = std::make_shared<ProbeState>(&log, "a");
  auto b = std::make_shared<ProbeState>(&log, "b");

  hud.SetState(a);  // nothing set yet: only begins
  hud.SetState(b);
  hud.SetState(b);  // the same object again: ended and begun again
  EXPECT_EQ(hud.State(), b.get());
  // Beginning a state registers its events and then shows it, while ending one unregisters first
  // and then hides.
  EXPECT_EQ(log, (std::vector<std::string>{"a register", "a shown visible", "a unregister", "a hidden invisible",
                                           "b register", "b shown visible", "b unregister", "b hidden invisible",
                                           "b register", "b shown visible"}));
}

TEST(StateMachine, StateWithoutItsScreenFailsNamingItselfAndDoesNotStay) {
  ::Testing::TestWorld world;
  HUDStateManager hud;
  try {
    // There is no MenuHUD in this world yet, so the state cannot find its view and throws.
    hud.SetState(std::make_shared<HUDMenuState>(nullptr));
    FAIL() << "no menu screen in the scene";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Korvo.Blockhaul.HUDMenuState.View is not null. It must be in StateManager.");
  }
  // The state that failed to begin must not remain as the current one.
  EXPECT_EQ(hud.State(), nullptr);

  // A hidden (inactive) screen is found.
  auto* menu = MakeView<MenuHUD>("menu");
  // Deactivating the object makes sure the search does not skip inactive screens.
  menu->GetGameObject()->SetActive(false);
  hud.SetState(std::make_shared<HUDMenuState>(nullptr));
  auto* state = dynamic_cast<HUDMenuState*>(hud.State());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->View(), menu);
  EXPECT_TRUE(menu->Visibility());
}

TEST(StateMachine, HUDManagerHidesOnlyItsDirectChildScreens) {
  ::Testing::TestWorld world;
  // Construction is held open until all children are in place, so the manager does not start on an
  // empty HUD.
  world.Runtime().BeginConstruction();
  auto* root = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("HUD");
  root->AddComponent<HUDManager>();
  auto* first = MakeView<ProbeView>("first", root->GetTransform());
  auto* second = MakeView<MenuHUD>("second", root->GetTransform());
  auto* nested = MakeView<ProbeView>("nested", Engine::GameObject::Create("plain", root->GetTransform())->GetTransform());
  // Made visible by hand, so that finding it visible at the end means the manager left it alone.
  nested->SetVisibility(true);
  world.Runtime().EndConstruction();

  EXPECT_FALSE(first->Visibility());
  EXPECT_FALSE(second->Visibility());
  EXPECT_TRUE(nested->Visibility()) << "below a plain child: not a screen of the HUD";
}

// The whole fade takes 0.3 seconds, and a second End replaces the first together with its
// callback.
TEST(LoadingHUD, FadesOutLinearlyAndOnlyTheLatestFadeCallsBack) {
  ::Testing::TestWorld world;
  auto* screen = MakeView<LoadingHUD>("loading");
  auto* container = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("container", screen->GetTransform())
                        ->AddComponent<Engine::UI::Image>();
  screen->SetContainer(container);
  bool begun = false;
  screen->Begin([&] { begun = true; });
  // Begin has called back although no frame has passed.
  EXPECT_TRUE(begun);
  EXPECT_FLOAT_EQ(screen->Opacity(), 1.0f);
  ASSERT_NE(container->GetGameObject()->GetComponent<Engine::UI::CanvasGroup>(), nullptr)
      << "the opacity lives on the container";

  int firstDone = 0, secondDone = 0;
  screen->End([&] { ++firstDone; });
  world.StepFrames(9);  // 0.15 s
  // Half of the 0.3 seconds has gone. The tolerance is about one frame of fading, 1/18 of the way.
  EXPECT_NEAR(screen->Opacity(), 0.5f, 0.06f);
  screen->End([&] { ++secondDone; });  // back to full opacity, the first fade stopped
  EXPECT_FLOAT_EQ(screen->Opacity(), 1.0f);
  // After 0.25 seconds the second fade is still short of its end, and the next 0.1 takes it past.
  // The first fade, begun 0.15 seconds earlier, would have finished within this step had it not
  // been stopped.
  world.Step(0.25f);
  EXPECT_EQ(secondDone, 0);
  world.Step(0.1f);
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
  EXPECT_FLOAT_EQ(screen->Opacity(), 0.0f);
}

TEST(LoadingHUD, SpinnerTurnsInRealTimeEvenWhileTheGameIsPaused) {
  ::Testing::TestWorld world;
  auto* screen = MakeView<LoadingHUD>("loading");
  auto* spinner = Engine::GameObject::Create("spinner", screen->GetTransform())->GetTransform();
  screen->SetSpinner(spinner);
  // With a scale of zero, scaled time stands still, so any turning must come from real time.
  Engine::Time::SetTimeScale(0.0f);
  world.StepFrames(30);  // half a second at 20 degrees per second
  // Ten degrees clockwise is -10, which reads as 350 in the range from 0 to 360.
  EXPECT_NEAR(spinner->LocalEulerAngles().z, 350.0f, 0.05f);
}

TEST(LoadingHUD, DestroyedScreenStopsItsFade) {
  ::Testing::TestWorld world;
  auto* screen = MakeView<LoadingHUD>("loading");
  bool done = false;
  screen->End([&] { done = true; });
  // Without proof that a fade was running, the missing callback below would say nothing.
  EXPECT_TRUE(screen->IsFading());
  Engine::Object::Destroy(screen->GetGameObject());
  // Half a second is longer than the whole fade, so a fade that outlived its screen would have
  // called back by now.
  world.Step(0.5f);
  EXPECT_FALSE(done);
}
