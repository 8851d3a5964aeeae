/*
 * Checks where row, column and grid layouts put their children, how a fitter sizes an object to
 * its content, and when layout runs at all. Each test builds a parent with a layout component,
 * adds children, steps a frame so the layout is applied, and compares rectangles measured from the
 * parent's lower-left corner. Changes made through setters show up in the rectangles after the
 * next step, so a step stands between a change and its check. The last test watches a run counter
 * instead of positions.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

using namespace UITest;

namespace {

class LayoutFixture : public UIFixture {
 protected:
  RectTransform* canvas = MakeCanvas("Canvas");
  // A parent with its lower-left corner at window (100, 100).
  RectTransform* Parent(Vector2 size) { return MakeRect("Parent", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, size); }
  // The size given here is what a group works with when it doesn't control its children; a grid or
  // a controlling group replaces it.
  std::vector<RectTransform*> Children(RectTransform* parent, int n, Vector2 size) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < n; ++i) out.push_back(MakeBox("Child" + std::to_string(i), parent, {0, 0}, size));
    return out;
  }
  // A child's rectangle relative to the parent's lower-left corner.
  Rect Local(RectTransform* child) {
    // The 100s undo the position that Parent() gives its rectangle, so the result is only relative
    // to a parent made there.
    Rect w = child->WorldRect();
    return {w.x - 100, w.y - 100, w.width, w.height};
  }
};

TEST_F(LayoutFixture, HorizontalRowWithPaddingSpacingAndAlignment) {
  RectTransform* parent = Parent({600, 100});
  auto* row = parent->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
  // The order is left, right, top, bottom. The content is 10 + 3 * 100 + 2 * 20 + 10 = 360 wide.
  row->SetPadding({10, 10, 5, 5});
  row->SetSpacing(20);
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  row->SetChildAlignment(TextAnchor::MiddleCenter);
  auto kids = Children(parent, 3, {100, 50});
  world.StepFrames(1);
  // 360 units of content in 600: centred, 130 from the left.
  ExpectRect(Local(kids[0]), 130, 25, 100, 50);
  // Each child starts 100 + 20 = 120 after the one before. The height leaves 100 - 5 - 5 - 50 = 40
  // spare, half of it below, so y is 5 + 20 = 25.
  ExpectRect(Local(kids[1]), 250, 25, 100, 50);
  ExpectRect(Local(kids[2]), 370, 25, 100, 50);
  EXPECT_NEAR(row->PreferredWidth(), 360, 1e-3f);

  row->SetChildAlignment(TextAnchor::UpperRight);
  row->SetReverseArrangement(true);
  world.StepFrames(1);
  // Reversed, the first child comes last: it ends at 600 - 10 = 590 and starts at 490, and the
  // third starts 240 further left. The top padding puts y at 100 - 5 - 50 = 45.
  ExpectRect(Local(kids[2]), 250, 45, 100, 50);
  ExpectRect(Local(kids[0]), 490, 45, 100, 50);

  // Inactive children and children that ignore layout take no place.
  kids[1]->GetGameObject()->SetActive(false);
  kids[0]->GetGameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  // Taken before the frame, to show that the ignored child stays exactly where the last layout
  // left it.
  Rect before = Local(kids[0]);
  world.StepFrames(1);
  // The only child still laid out gets the rightmost place, with no spacing counted for the other
  // two.
  ExpectRect(Local(kids[2]), 490, 45, 100, 50);
  ExpectRect(Local(kids[0]), before.x, before.y, before.width, before.height);
}

TEST_F(LayoutFixture, ControlledSizesShareTheExtraSpaceByFlexibility) {
  RectTransform* parent = Parent({600, 100});
  auto* row = parent->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
  row->SetChildControlWidth(true);
  row->SetChildControlHeight(true);
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(true);
  auto kids = Children(parent, 2, {10, 10});
  auto* a = kids[0]->GetGameObject()->AddComponent<LayoutElement>();
  a->SetPreferredWidth(100);
  a->SetFlexibleWidth(1);
  auto* b = kids[1]->GetGameObject()->AddComponent<LayoutElement>();
  b->SetPreferredWidth(100);
  b->SetFlexibleWidth(3);
  world.StepFrames(1);
  // The preferred widths use 200 of 600. The other 400 is shared 1 to 3, giving 100 + 100 = 200
  // and 100 + 300 = 400. Forced expansion stretches both to the full height.
  ExpectRect(Local(kids[0]), 0, 0, 200, 100);
  ExpectRect(Local(kids[1]), 200, 0, 400, 100);
  // Squeezed below the preferred sizes, children go from preferred towards minimum.
  a->SetMinWidth(50);
  b->SetMinWidth(50);
  parent->SetSizeDelta({150, 100});
  world.StepFrames(1);
  // The minimums add up to 100 and the preferred widths to 200, so 150 is halfway between: 50 +
  // 0.5 * (100 - 50) = 75 each.
  EXPECT_NEAR(Local(kids[0]).width, 75, 1e-3f);
  EXPECT_NEAR(Local(kids[1]).width, 75, 1e-3f);
}

TEST_F(LayoutFixture, AColumnSizedToItsContentByAFitter) {
  // Stretched across the canvas top with the pivot on the top edge and no height of its own, so
  // the height comes from the fitter and grows downwards.
  RectTransform* parent = MakeRect("Content", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  auto* column = parent->GetGameObject()->AddComponent<VerticalLayoutGroup>();
  column->SetPadding({0, 0, 20, 0});
  column->SetSpacing(10);
  column->SetChildForceExpandHeight(false);
  auto* fitter = parent->GetGameObject()->AddComponent<ContentSizeFitter>();
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  auto kids = Children(parent, 5, {200, 80});
  world.StepFrames(1);
  EXPECT_NEAR(parent->GetRect().height, 20 + 5 * 80 + 4 * 10, 1e-3f);
  // Top-anchored content: the first row 20 below the screen top, then every 90.
  EXPECT_NEAR(kids[0]->WorldRect().YMax(), 1920 - 20, 1e-3f);
  EXPECT_NEAR(kids[4]->WorldRect().YMax(), 1920 - 20 - 4 * 90, 1e-3f);
  // One more row grows the content.
  MakeBox("Child5", parent, {0, 0}, {200, 80});
  world.StepFrames(1);
  EXPECT_NEAR(parent->GetRect().height, 20 + 6 * 80 + 5 * 10, 1e-3f);
}

TEST_F(LayoutFixture, AFitterSizesALabelToItsText) {
  RectTransform* rt = MakeBox("Label", canvas, {0, 0}, {10, 10});
  auto* text = rt->GetGameObject()->AddComponent<Text>();
  text->SetText("Hello");
  // With wrapping off, the preferred width is that of the whole line and doesn't depend on the 10
  // units the box starts with.
  text->SetWordWrap(false);
  auto* fitter = rt->GetGameObject()->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  world.StepFrames(1);
  float w = rt->GetRect().width;
  EXPECT_NEAR(w, text->PreferredWidth(), 1e-3f);
  EXPECT_GT(w, 50);
  text->SetText("Hello, world");
  world.StepFrames(1);
  // Twelve characters against five. The factor 1.8 stays under the plain ratio of 2.4 because
  // glyph widths differ.
  EXPECT_GT(rt->GetRect().width, w * 1.8f);
}

TEST_F(LayoutFixture, GridFillsRowsFromTheUpperLeft) {
  RectTransform* parent = Parent({500, 400});
  auto* grid = parent->GetGameObject()->AddComponent<GridLayoutGroup>();
  grid->SetCellSize({100, 50});
  grid->SetSpacing({10, 5});
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(4);
  auto kids = Children(parent, 12, {1, 1});
  world.StepFrames(1);
  int columns = 0, rows = 0;
  grid->GridSize(columns, rows);
  EXPECT_EQ(columns, 4);
  EXPECT_EQ(rows, 3);
  ExpectRect(Local(kids[0]), 0, 350, 100, 50);
  // Child 5 is in the second column of the second row: x is 100 + 10 = 110 and y is 400 - 50 - 55
  // = 295.
  ExpectRect(Local(kids[5]), 110, 295, 100, 50);
  ExpectRect(Local(kids[11]), 330, 240, 100, 50);
  EXPECT_NEAR(grid->MinHeight(), 3 * 50 + 2 * 5, 1e-3f);
  // Flexible: as many columns as fit the width.
  grid->SetConstraint(GridLayoutGroup::Constraint::Flexible);
  parent->SetSizeDelta({350, 400});
  world.StepFrames(1);
  grid->GridSize(columns, rows);
  // Three columns need 3 * 100 + 2 * 10 = 320 of the 350 units and a fourth would need 430, so
  // twelve children make four rows.
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(rows, 4);
  ExpectRect(Local(kids[3]), 0, 295, 100, 50);
  // Centred children alignment moves the whole block.
  grid->SetChildAlignment(TextAnchor::UpperCenter);
  world.StepFrames(1);
  ExpectRect(Local(kids[0]), 15, 350, 100, 50);  // (350 - 320) / 2
}

TEST_F(LayoutFixture, LayoutRunsOnlyWhenSomethingChanged) {
  RectTransform* parent = Parent({600, 100});
  parent->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
  Children(parent, 3, {100, 50});
  world.StepFrames(2);
  // The counter only ever gets compared with an earlier reading, so it is read again after every
  // change that is meant to raise it.
  uint64_t runs = UI().LayoutRuns();
  world.StepFrames(10);
  EXPECT_EQ(UI().LayoutRuns(), runs);
  MakeBox("Another", parent, {0, 0}, {100, 50});
  world.StepFrames(1);
  EXPECT_GT(UI().LayoutRuns(), runs);
  runs = UI().LayoutRuns();
  parent->GetChild(0)->GetGameObject()->SetActive(false);
  world.StepFrames(1);
  EXPECT_GT(UI().LayoutRuns(), runs);
  runs = UI().LayoutRuns();
  world.StepFrames(5);
  EXPECT_EQ(UI().LayoutRuns(), runs);
  // Widgets moving outside any layout group leave the groups alone.
  RectTransform* loose = MakeBox("Loose", canvas, {0, 0}, {10, 10});
  // The frame in which the loose widget appears is kept out of the count: the baseline is read
  // after it.
  world.StepFrames(1);
  runs = UI().LayoutRuns();
  for (int i = 0; i < 5; ++i) {
    loose->SetAnchoredPosition({static_cast<float>(i), 0});
    loose->SetSizeDelta({10.0f + static_cast<float>(i), 10});
    world.StepFrames(1);
  }
  EXPECT_EQ(UI().LayoutRuns(), runs);
  // A child of the group resized on its own does re-run it.
  static_cast<RectTransform*>(parent->GetChild(1))->SetSizeDelta({150, 50});
  world.StepFrames(1);
  // One resized child costs exactly one run, where the checks above only ask for more than before.
  EXPECT_EQ(UI().LayoutRuns(), runs + 1);
}

}  // namespace
