/*
 * Sizes and places children in a grid of equal cells. The calculate methods report the space the
 * grid wants on each axis, and the set methods then act on the children. Width has to be settled
 * before the vertical steps: with the Flexible constraint, the column count, and from it the
 * height, follows from the rectangle's width. The horizontal set step writes only anchors and
 * sizes, and the vertical one writes the positions on both axes.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace Engine::UI {

void GridLayoutGroup::SetCellSize(Vector2 s) {
  cellSize_ = s;
  SetDirty();
}
void GridLayoutGroup::SetSpacing(Vector2 s) {
  spacing_ = s;
  SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint c) {
  constraint_ = c;
  SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int n) {
  // At least 1, because the layout divides by this count.
  constraintCount_ = std::max(1, n);
  SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int count = static_cast<int>(RectChildren().size());
  int minColumns = 0, preferredColumns = 0;
  if (constraint_ == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    // Division rounded up: 7 children in 3 rows give 2.333, so 3 columns. The 0.001 keeps an exact
    // quotient with a little float error from rounding up to one column too many.
    minColumns = preferredColumns = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount_) - 0.001f));
  } else {
    minColumns = 1;
    // Prefers a roughly square grid: 10 children give ceil(3.16) = 4 columns.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  }
  float pad = static_cast<float>(Padding().Horizontal());
  // Each column is counted with one spacing, and one is taken back because n columns have n - 1
  // gaps: 3 columns of 100 with spacing 10 need 330 - 10 = 320 plus padding.
  SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                        pad + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int count = static_cast<int>(RectChildren().size());
  int minRows = 0;
  if (constraint_ == Constraint::FixedColumnCount) {
    minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount_) - 0.001f));
  } else if (constraint_ == Constraint::FixedRowCount) {
    minRows = constraintCount_;
  } else {
    RectTransform* rt = GetRectTransform();
    float width = rt ? rt->GetRect().width : 0;
    // Adding one spacing to the inner width makes up for the missing last gap: an inner width of
    // 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps an exact
    // fit from losing a column to rounding.
    int cellCountX = std::max(1, static_cast<int>(std::floor((width - static_cast<float>(Padding().Horizontal()) + spacing_.x + 0.001f) /
                                                              (cellSize_.x + spacing_.x))));
    minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)));
  }
  float minSpace = static_cast<float>(Padding().Vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::GridSize(int& columns, int& rows) const {
  int count = static_cast<int>(RectChildren().size());
  RectTransform* rt = GetRectTransform();
  float width = rt ? rt->GetRect().width : 0, height = rt ? rt->GetRect().height : 0;
  int cellCountX = 1, cellCountY = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    cellCountX = constraintCount_;
    if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
  } else if (constraint_ == Constraint::FixedRowCount) {
    cellCountY = constraintCount_;
    if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
  } else {
    // Cells that take up no room would make the division meaningless, so the count is unlimited
    // here and cut down to the number of children below.
    cellCountX = cellSize_.x + spacing_.x <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((width - static_cast<float>(Padding().Horizontal()) + spacing_.x + 0.001f) /
                                                               (cellSize_.x + spacing_.x))));
    cellCountY = cellSize_.y + spacing_.y <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor((height - static_cast<float>(Padding().Vertical()) + spacing_.y + 0.001f) /
                                                               (cellSize_.y + spacing_.y))));
  }
  // Never more columns than children and never fewer than one, so an empty grid is 1 × 1.
  columns = std::clamp(cellCountX, 1, std::max(1, count));
  rows = std::clamp(cellCountY, 1, std::max(1, static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)))));
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = RectChildren();
  if (axis == 0) {
    // Sizes first; positions come with the vertical step, when both sizes are known.
    for (RectTransform* child : children) {
      child->SetAnchorMin({0, 1});
      child->SetAnchorMax({0, 1});
      child->SetSizeDelta(cellSize_);
    }
    return;
  }
  int columns = 1, rows = 1;
  GridSize(columns, rows);
  Vector2 required{static_cast<float>(columns) * cellSize_.x + static_cast<float>(columns - 1) * spacing_.x,
                   static_cast<float>(rows) * cellSize_.y + static_cast<float>(rows - 1) * spacing_.y};
  Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (size_t i = 0; i < children.size(); ++i) {
    // Row by row: with 3 columns, child 4 lands in column 1 of row 1, both counted from 0.
    int x = static_cast<int>(i) % columns, y = static_cast<int>(i) / columns;
    SetChildAlongAxis(children[i], 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
    SetChildAlongAxis(children[i], 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
  }
}

}  // namespace Engine::UI
