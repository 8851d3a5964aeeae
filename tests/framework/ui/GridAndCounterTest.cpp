/*
 * Checks three UI helpers against small hand-built hierarchies: a grid layout that sizes and
 * places its children, a text that counts up to a number, and jumps to either end of a scroll
 * area. The grid tests build their objects through one helper and call the layout steps directly,
 * then read back counts and rectangles. The counter test steps the world by seconds and watches
 * the shown text and the events. Each test makes its world before any object, since the objects
 * live in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/extensions/ScrollRectExtensions.h"
#include "framework/ui/FlexibleGridLayout.h"
#include "framework/ui/accessory/CounterText.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIScreen.h"
#include "support/TestWorld.h"

using Korvo::UI::FlexibleGridLayout;
using Korvo::UI::Accessory::CounterText;
using Fit = FlexibleGridLayout::FitType;

namespace {

// Builds a canvas, a grid of the given size and its numbered children. The pointers are borrowed
// and Grid deletes none of them, so it must not be used after the world it was built in is gone.
struct Grid {
  Grid(Engine::Vector2 size, int children) {
    Engine::GameObject* canvas = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Grid", canvas->GetTransform());
    rect = static_cast<Engine::UI::RectTransform*>(go->GetTransform());
    rect->SetSizeDelta(size);
    grid = go->AddComponent<FlexibleGridLayout>();
    for (int i = 0; i < children; ++i) {
      Engine::GameObject* c = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Cell" + std::to_string(i), rect);
      cells.push_back(static_cast<Engine::UI::RectTransform*>(c->GetTransform()));
    }
  }
  // Runs both passes by hand, so no frame is needed. Horizontal comes first, as in a normal layout
  // pass, where widths are settled before heights.
  void Layout() {
    grid->CalculateLayoutInputHorizontal();
    grid->CalculateLayoutInputVertical();
  }
  Engine::UI::RectTransform* rect = nullptr;
  FlexibleGridLayout* grid = nullptr;
  std::vector<Engine::UI::RectTransform*> cells;
};

TEST(FlexibleGridLayout, GridCountsPerFitType) {
  struct Case {
    Fit fit;
    int children, presetRows, presetColumns, rows, columns;
  };
  // The expected counts round up so that no child is left without a cell. Five children in a
  // uniform grid give a root of about 2.24, hence 3 columns, and 5 / 3 gives 2 rows. Seven
  // children in 2 fixed rows need 4 columns. With no children there is still one row but no
  // column.
  const Case cases[] = {
      {Fit::Uniform, 5, 0, 0, 2, 3},      {Fit::FixedColumns, 12, 0, 4, 3, 4}, {Fit::Width, 7, 0, 0, 3, 3},
      {Fit::Height, 7, 0, 0, 3, 3},       {Fit::FixedRows, 7, 2, 0, 2, 4},     {Fit::Uniform, 0, 0, 0, 1, 0},
      {Fit::FixedColumns, 3, 0, 0, 3, 1},  // no column count set: one column rather than a division by zero
  };
  for (const Case& c : cases) {
    // A fresh world per case keeps the objects of one case out of the next.
    Testing::TestWorld world;
    Grid g({400, 400}, c.children);
    g.grid->SetFitType(c.fit);
    g.grid->SetRows(c.presetRows);
    g.grid->SetColumns(c.presetColumns);
    g.Layout();
    EXPECT_EQ(g.grid->Rows(), c.rows) << static_cast<int>(c.fit) << " with " << c.children;
    EXPECT_EQ(g.grid->Columns(), c.columns) << static_cast<int>(c.fit) << " with " << c.children;
  }
}

TEST(FlexibleGridLayout, CellsFillTheWidthAndInactiveChildrenKeepTheirCell) {
  Engine::UI::UIScreen::ScopedSize screen{1080, 1920};  // one canvas unit per window pixel
  Testing::TestWorld world;
  Grid g({400, 300}, 8);
  g.grid->SetFitType(Fit::FixedColumns);
  g.grid->SetColumns(4);
  g.grid->SetSpacing({10, 20});
  g.grid->SetFit(true, false);
  g.grid->SetCellSize({50, 60});
  // Done before the layout runs, so the layout sees seven active children and one inactive child
  // in the second place.
  g.cells[1]->GetGameObject()->SetActive(false);
  const Engine::Vector2 before = g.cells[1]->AnchoredPosition();
  g.Layout();
  // Three gaps of 10 leave 370 of the 400 units, and 370 / 4 = 92.5. This replaces the 50 set
  // above, because the fit is on for the width.
  EXPECT_FLOAT_EQ(g.grid->CellSize().x, 92.5f);
  EXPECT_FLOAT_EQ(g.grid->CellSize().y, 60.0f) << "no fit on the height keeps the set cell height";
  EXPECT_EQ(g.grid->Rows(), 2) << "seven active children in four columns";

  // Cell 2 is the third column of the first row, cell 5 the second column of the second.
  Engine::UI::Rect r2 = g.cells[2]->WorldRect(), r5 = g.cells[5]->WorldRect(), r0 = g.cells[0]->WorldRect();
  // Two column steps of 102.5 make 205. If the inactive child gave up its cell, cell 2 would sit
  // in the second column, only 102.5 away.
  EXPECT_NEAR(r2.x - r0.x, 2 * (92.5f + 10), 0.01f);
  EXPECT_NEAR(r2.width, 92.5f, 0.01f);
  EXPECT_NEAR(r5.x - r0.x, 92.5f + 10, 0.01f);
  // Top edges are compared and y grows upwards, so the lower row has the smaller value. One row
  // step is the cell height plus the vertical spacing, 80.
  EXPECT_NEAR(r0.YMax() - r5.YMax(), 60 + 20, 0.01f);
  EXPECT_EQ(g.cells[1]->AnchoredPosition(), before) << "an inactive child is not placed";
}

TEST(CounterText, CountsToTheTargetOverItsDuration) {
  Testing::TestWorld world;
  Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Coins");
  auto* label = go->AddComponent<Engine::UI::Text>();
  auto* counter = go->AddComponent<CounterText>();
  counter->SetPrefix("x");
  int changed = 0, completed = 0;
  counter->Changed.Add([&] { ++changed; });
  counter->Completed.Add([&] { ++completed; });

  // Nothing is drawn yet: the count runs over the following frames. Half the target after 0.4 s
  // puts the whole count at 0.8 s.
  counter->SetValue(100);
  world.Step(0.4f);
  EXPECT_EQ(counter->DisplayedValue(), 50);
  EXPECT_EQ(label->GetText(), "x50");
  EXPECT_EQ(changed, 24) << "one change per frame";
  world.Step(0.5f);
  EXPECT_EQ(label->GetText(), "x100");
  EXPECT_EQ(completed, 1);
  const int atEnd = changed;
  // The second step runs longer than the count has left. At 60 frames a second the 0.8 s hold 48
  // changes, and the frames after that add none.
  EXPECT_EQ(atEnd, 48) << "changes stop once the target is shown";

  counter->SetValue(100);  // already shown
  world.Step(0.5f);
  EXPECT_EQ(changed, atEnd);
  EXPECT_EQ(completed, 1);

  // The target is taken while frozen, but the shown number stays put until the freeze is lifted.
  // The count then still runs to its end and completes.
  counter->SetValue(40);
  counter->SetFreeze(true);
  world.Step(0.3f);
  EXPECT_EQ(counter->DisplayedValue(), 100) << "frozen";
  counter->SetFreeze(false);
  world.Step(1.0f);
  EXPECT_EQ(counter->DisplayedValue(), 40);
  EXPECT_EQ(completed, 2);

  // With false as the second argument the value is shown at once, without a step of the world.
  // Reset below is just as immediate.
  counter->SetValue(7, false);
  EXPECT_EQ(label->GetText(), "x7");
  counter->Reset();
  EXPECT_EQ(label->GetText(), "x0");
  EXPECT_EQ(counter->Value(), 0);
}

TEST(ScrollRectExtensions, JumpToEitherEnd) {
  Engine::UI::UIScreen::ScopedSize screen{1080, 1920};
  Testing::TestWorld world;
  Engine::GameObject* canvas = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Canvas");
  canvas->AddComponent<Engine::UI::Canvas>();
  Engine::GameObject* view = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("View", canvas->GetTransform());
  static_cast<Engine::UI::RectTransform*>(view->GetTransform())->SetSizeDelta({400, 400});
  Engine::GameObject* content = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Content", view->GetTransform());
  auto* contentRect = static_cast<Engine::UI::RectTransform*>(content->GetTransform());
  // The content is 1600 units taller than the view, so the two ends are different positions.
  // Normalized y is 0 at the bottom and 1 at the top.
  contentRect->SetSizeDelta({400, 2000});
  auto* scroll = view->AddComponent<Engine::UI::ScrollRect>();
  scroll->SetContent(contentRect);
  world.StepFrames(1);
  Korvo::Extensions::ScrollRectExtensions::ScrollToBottom(*scroll);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-3);
  Korvo::Extensions::ScrollRectExtensions::ScrollToTop(*scroll);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-3);
}

}  // namespace
