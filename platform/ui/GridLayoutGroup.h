#pragma once
#include "platform/ui/LayoutGroup.h"

namespace Engine::UI {

// Children in a grid of equal cells, filled row by row from the upper left. The number of
// columns follows from the width (Flexible), or is fixed (FixedColumnCount), or follows
// from a fixed number of rows (FixedRowCount).
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 CellSize() const { return cellSize_; }
  void SetCellSize(Vector2 s);
  Vector2 Spacing() const { return spacing_; }
  void SetSpacing(Vector2 s);
  Constraint GetConstraint() const { return constraint_; }
  void SetConstraint(Constraint c);
  int ConstraintCount() const { return constraintCount_; }
  void SetConstraintCount(int n);

  // The grid's shape for the current children and rectangle.
  void GridSize(int& columns, int& rows) const;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 private:
  void SetCellsAlongAxis(int axis);
  Vector2 cellSize_{100, 100};
  Vector2 spacing_{0, 0};
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace Engine::UI
