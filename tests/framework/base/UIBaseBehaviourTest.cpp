/*
 * Checks a view base class that controls visibility and sorting through a canvas on its own
 * object. The canvas is added on the first write that needs it, together with a raycaster, and an
 * existing one is reused. Hiding works by disabling canvases, including those on child objects,
 * rather than by deactivating objects.
 */
#include <gtest/gtest.h>

#include "framework/ui/UIBaseBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

using Engine::UI::Canvas;
using Engine::UI::GraphicRaycaster;

namespace {
class MenuView : public Korvo::UI::UIBaseBehaviour {};
}  // namespace

TEST(UIBaseBehaviour, VisibilityAddsTheCanvasAndSwitchesEveryNestedCanvas) {
  Testing::TestWorld world;
  auto* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Menu");
  auto* view = go->AddComponent<MenuView>();
  auto* panel = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Panel", go->GetTransform());
  auto* nested = panel->AddComponent<Canvas>();
  EXPECT_TRUE(view->Visibility());
  // A view without a canvas counts as visible, and the Visibility() read just before has not added
  // one: reading leaves the object unchanged.
  EXPECT_EQ(view->GetCanvas(), nullptr);

  view->SetVisibility(false);
  Canvas* canvas = go->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(view->GetCanvas(), canvas);
  EXPECT_NE(go->GetComponent<GraphicRaycaster>(), nullptr);
  EXPECT_FALSE(view->Visibility());
  EXPECT_FALSE(canvas->Enabled());
  EXPECT_FALSE(nested->Enabled());

  view->SetVisibility(true);
  EXPECT_TRUE(canvas->Enabled());
  EXPECT_TRUE(nested->Enabled());
  // Hiding and showing both go through the canvas, so a second write that failed to find the first
  // canvas would leave two here.
  EXPECT_EQ(go->GetComponents<Canvas>().size(), 1u) << "the canvas is made once";
  EXPECT_EQ(go->GetComponents<GraphicRaycaster>().size(), 1u);
}

TEST(UIBaseBehaviour, SortingWritesUseTheExistingCanvas) {
  Testing::TestWorld world;
  auto* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Popup");
  auto* own = go->AddComponent<Canvas>();
  auto* view = go->AddComponent<MenuView>();

  view->SetSortingOrder(12);
  EXPECT_EQ(view->GetCanvas(), own);
  EXPECT_EQ(view->SortingOrder(), 12);
  // Setting the order to 12 also turns on override sorting, without a separate call.
  EXPECT_TRUE(own->OverrideSorting());
  EXPECT_EQ(own->SortingOrder(), 12);

  view->SetOverrideSorting(false);
  EXPECT_FALSE(view->OverrideSorting());
  EXPECT_FALSE(own->OverrideSorting());
  EXPECT_EQ(go->GetComponents<Canvas>().size(), 1u);
}

TEST(UIBaseBehaviour, RectTransformIsTheViewsOwn) {
  Testing::TestWorld world;
  auto* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Menu");
  auto* view = go->AddComponent<MenuView>();
  EXPECT_EQ(view->RectTransform(), go->GetTransform());
  auto* plain = Engine::GameObject::Create("World")->AddComponent<MenuView>();
  // This object was created without a RectTransform, so the view returns null instead of its
  // ordinary transform.
  EXPECT_EQ(plain->RectTransform(), nullptr);
}
