#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISystem.h"
#include "support/TestWorld.h"

namespace UITest {

using namespace Engine;
using namespace Engine::UI;

// A widget rectangle under `parent` placed by anchors, pivot, anchored position and size.
inline RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                               Vector2 pivot, Vector2 position, Vector2 sizeDelta) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(go->GetTransform());
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(sizeDelta);
  rt->SetAnchoredPosition(position);
  return rt;
}

// A centred fixed-size rectangle.
inline RectTransform* MakeBox(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
  return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

// A root screen canvas that takes presses.
inline RectTransform* MakeCanvas(const std::string& name, int sortingOrder = 0) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name);
  auto* canvas = go->AddComponent<Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  go->AddComponent<GraphicRaycaster>();
  return static_cast<RectTransform*>(go->GetTransform());
}

inline void ExpectRect(const Rect& r, float x, float y, float w, float h, float tolerance = 0.01f) {
  EXPECT_NEAR(r.x, x, tolerance);
  EXPECT_NEAR(r.y, y, tolerance);
  EXPECT_NEAR(r.width, w, tolerance);
  EXPECT_NEAR(r.height, h, tolerance);
}

// A fresh world with a UI on a 1080×1920 screen (the reference size, so that one canvas unit
// is one window pixel) unless a test says otherwise.
class UIFixture : public ::testing::Test {
 protected:
  UIScreen::ScopedSize screen{1080, 1920};
  Testing::TestWorld world;
  UISystem& UI() { return UISystem::Get(); }
  void Tap(Vector2 p) { world.Tap(p); }
};

}  // namespace UITest
