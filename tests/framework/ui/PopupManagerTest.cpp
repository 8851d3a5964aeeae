/*
 * Tests the manager that keeps a stack of popups above a shared glass pane. The fixture registers
 * templates under the popup class names, builds a canvas with the manager on it and runs one frame
 * before a test begins. Show makes a popup from its template and puts it on top; Close, a glass
 * tap, Escape or the popup itself takes it away. After each step the tests compare the stack, the
 * visible popup, the glass and the number of close handlers attached to the glass.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/services/PopupService.h"
#include "framework/ui/PopupManager.h"
#include "framework/ui/PopupView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"
#include "support/TestWorld.h"

using Korvo::IPopupView;
using Korvo::UI::PopupManager;
using Korvo::UI::PopupView;

namespace {

// Separate types, because Show picks the template by the type asked for, and searches by type can
// then tell whether a particular popup is gone.
class PopupA : public PopupView {};
class PopupB : public PopupView {};
// No template is registered for this one, so showing it exercises the lookup that finds nothing.
class PopupMissing : public PopupView {};
class NotAPopup : public PopupView {};  // its template carries no PopupView

// Gives the panel a fixed size of 600 by 400, small enough to leave glass around it for TapGlass
// to hit.
Engine::GameObject* PanelTemplate(const char* name) {
  Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>(name);
  auto* rect = static_cast<Engine::UI::RectTransform*>(go->GetTransform());
  rect->SetSizeDelta({600, 400});
  go->AddComponent<Engine::UI::Image>();
  return go;
}

class PopupManagerTest : public ::testing::Test {
 protected:
  // Templates are registered as functions, so each Show gets a new object.
  void SetUp() override {
    Engine::Templates::Register("PopupA", [] {
      Engine::GameObject* go = PanelTemplate("PopupA");
      go->AddComponent<PopupA>();
      return go;
    });
    Engine::Templates::Register("PopupB", [] {
      Engine::GameObject* go = PanelTemplate("PopupB");
      go->AddComponent<PopupB>();
      return go;
    });
    Engine::Templates::Register("NotAPopup", [] { return PanelTemplate("NotAPopup"); });

    Engine::GameObject* canvas = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Popups");
    canvas->AddComponent<Engine::UI::Canvas>();
    // Glass taps go through pointer input rather than a direct button press, so the canvas needs a
    // raycaster to find what lies under the pointer.
    canvas->AddComponent<Engine::UI::GraphicRaycaster>();
    Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("PopupManager", canvas->GetTransform());
    auto* rect = static_cast<Engine::UI::RectTransform*>(go->GetTransform());
    // Anchors at opposite corners with no extra size stretch the manager over the whole canvas, so
    // the glass can cover the screen.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    manager = go->AddComponent<PopupManager>();
    manager->Showed.Add([this](PopupView* p) { showed.push_back(p); });
    // The manager needs a frame before the tests use its glass and container.
    world.StepFrames(1);
  }
  void TearDown() override {
    // The template registry is reached through static calls and outlives the fixture, so entries
    // left here would carry over into other tests.
    for (const char* name : {"PopupA", "PopupB", "NotAPopup"}) Engine::Templates::Unregister(name);
  }

  // A tap on the glass, well away from the centred popup panels.
  void TapGlass() {
    // On the 1080 by 1920 screen a centred panel spans 240 to 840 across and 760 to 1160 in
    // height, so this point touches just the glass. Press and release get a frame each, so the
    // input system sees both.
    world.Press({60, 60});
    world.StepFrames(1);
    world.Release({60, 60});
    world.StepFrames(1);
  }
  void PressEscape() {
    Engine::Input::System().InjectKey(Engine::Key::Escape, true);
    world.StepFrames(1);
    // No frame follows the release, so a test can still read what the manager noted during the
    // frame of the key press.
    Engine::Input::System().InjectKey(Engine::Key::Escape, false);
  }
  bool GlassOn() const { return manager->Glass()->Enabled(); }
  std::vector<IPopupView*> Stack() const { return manager->GetPopups(); }

  // Declared before the world, so the screen size is set before the world is made and stays until
  // it is gone.
  Engine::UI::UIScreen::ScopedSize screen{1080, 1920};
  Testing::TestWorld world;
  PopupManager* manager = nullptr;
  std::vector<PopupView*> showed;
};

TEST_F(PopupManagerTest, GlassAndContainerAreMadeInDrawingOrder) {
  // Later siblings are drawn over earlier ones, so the container has to come second for popups to
  // appear above the glass.
  auto children = manager->GetTransform()->Children();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0]->GetGameObject()->Name(), "Glass");
  EXPECT_EQ(children[1]->GetGameObject()->Name(), "Container");
  EXPECT_FALSE(GlassOn());
  EXPECT_EQ(manager->Glass()->GetColor(), Engine::Color(0, 0, 0, 0.3f));
  EXPECT_EQ(manager->GlassButton()->GetTransition(), Engine::UI::Transition::None);
  EXPECT_EQ(manager->GlassAttachments(), 0u);
}

TEST_F(PopupManagerTest, OnlyTheTopPopupShowsAndTheGlassFollowsIt) {
  auto* a = manager->Show<PopupA>(true);
  // The argument says whether the glass may close the popup. A allows it and B does not, and while
  // B is on top its answer counts.
  auto* b = manager->Show<PopupB>(false);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(showed, (std::vector<PopupView*>{a, b}));
  EXPECT_EQ(a->GetTransform()->Parent(), manager->Container());
  // The stack is listed from the top down, the reverse of the order of showing.
  EXPECT_EQ(Stack(), (std::vector<IPopupView*>{b, a}));
  EXPECT_FALSE(a->Visibility());
  EXPECT_TRUE(b->Visibility());
  EXPECT_TRUE(GlassOn());
  EXPECT_EQ(manager->GlassAttachments(), 0u) << "B must be answered";

  TapGlass();
  EXPECT_EQ(Stack().size(), 2u) << "a tap on the glass leaves B open";

  manager->Close();
  world.StepFrames(1);
  EXPECT_EQ(Stack(), (std::vector<IPopupView*>{a}));
  EXPECT_TRUE(a->Visibility());
  // A may be closed by the glass again now that it is on top, so its handler is back.
  EXPECT_EQ(manager->GlassAttachments(), 1u);
  EXPECT_EQ(Engine::FindObjectOfType<PopupB>(true), nullptr) << "a closed popup is destroyed";

  TapGlass();
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(GlassOn());
  EXPECT_EQ(manager->GlassAttachments(), 0u);
  EXPECT_EQ(Engine::FindObjectOfType<PopupA>(true), nullptr);
}

TEST_F(PopupManagerTest, OneGlassTapClosesTwoClosablePopups) {
  manager->Show<PopupA>(true);
  manager->Show<PopupB>(true);
  // Showing a second closable popup does not detach the handler added for the first. One tap
  // therefore runs both handlers and closes both popups.
  EXPECT_EQ(manager->GlassAttachments(), 2u) << "each closable popup attaches once more";
  TapGlass();
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(GlassOn());
  EXPECT_EQ(manager->GlassAttachments(), 0u);
}

TEST_F(PopupManagerTest, MissingTemplateChangesNothingAndAWrongTemplateIsAnError) {
  manager->Show<PopupA>(false);
  showed.clear();
  // A missing template gives null and leaves everything as it was: no event, no new entry, and no
  // glass handler although the call allowed closing.
  EXPECT_EQ(manager->Show<PopupMissing>(true), nullptr);
  EXPECT_EQ(Stack().size(), 1u);
  EXPECT_TRUE(GlassOn());
  EXPECT_EQ(manager->GlassAttachments(), 0u);
  EXPECT_TRUE(showed.empty());

  // Here the template exists but its object has no popup component. That throws, and the copy
  // already made must be out of the container without waiting for a frame.
  EXPECT_THROW(manager->Show<NotAPopup>(true), std::logic_error);
  EXPECT_EQ(Stack().size(), 1u);
  EXPECT_TRUE(manager->Container()->Children().size() == 1u) << "the wrong copy is not left behind";
}

TEST_F(PopupManagerTest, PopupsClosingThemselvesLeaveTheStackWhereverTheyAre) {
  auto* a = manager->Show<PopupA>(true);
  auto* b = manager->Show<PopupB>(false);
  int otherListener = 0;
  // Adds 1 for the right popup and 100 for any other, so a total of 1 proves a single call with
  // the right argument.
  b->AddClosed([&](IPopupView* p) { otherListener += p == b ? 1 : 100; });

  b->Close();
  EXPECT_EQ(otherListener, 1);
  EXPECT_EQ(Stack(), (std::vector<IPopupView*>{a}));
  // The popup below is shown again within the Close call itself, before any frame has run.
  EXPECT_TRUE(a->Visibility());
  EXPECT_EQ(manager->GlassAttachments(), 1u);

  // Now a popup below the top closes itself: the top stays as it is.
  auto* top = manager->Show<PopupB>(false);
  // A is no longer on top. Taking it out must neither hide the popup above it nor attach a glass
  // handler for it.
  a->Close();
  world.StepFrames(1);
  EXPECT_EQ(Stack(), (std::vector<IPopupView*>{top}));
  EXPECT_TRUE(top->Visibility());
  EXPECT_TRUE(GlassOn());
  EXPECT_EQ(manager->GlassAttachments(), 0u);

  manager->Close();
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(GlassOn());
  EXPECT_NO_THROW(manager->Close()) << "closing with nothing open does nothing";
  EXPECT_FALSE(GlassOn());
}

TEST_F(PopupManagerTest, EscapeClosesOnlyAPopupTheGlassMayClose) {
  manager->Show<PopupA>(true);
  manager->Show<PopupB>(false);
  // B is on top and may not be closed by the glass, so Escape leaves the stack alone and is not
  // marked as taken. Other code can then still react to the key.
  PressEscape();
  EXPECT_EQ(Stack().size(), 2u);
  EXPECT_FALSE(manager->TookEscapeThisFrame());
  manager->Close();
  PressEscape();
  EXPECT_TRUE(manager->TookEscapeThisFrame());
  EXPECT_TRUE(Stack().empty());
  // The mark lasts for a single frame and has to clear by itself.
  world.StepFrames(1);
  EXPECT_FALSE(manager->TookEscapeThisFrame());
}

TEST_F(PopupManagerTest, ThePopupServiceUsesTheScenesManager) {
  // The service is not handed a manager: it finds the one in the scene, so popups shown through it
  // appear in this manager's stack.
  auto* a = Korvo::PopupService::Show<PopupA>(false);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(manager->GetPopups(), (std::vector<IPopupView*>{a}));
  Korvo::PopupService::Close();
  EXPECT_TRUE(Korvo::PopupService::GetPopups().empty());
}

}  // namespace
