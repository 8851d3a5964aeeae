#pragma once
#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/ui/LayoutGroup.h"

namespace Korvo::UI {

// Children in a grid whose cells can be sized to fill the rectangle. Uniform, Width and
// Height start from a square grid (the ceiling of the square root of the active children);
// Uniform then fits both counts, Width keeps its columns and Height its rows; FixedRows and
// FixedColumns keep the set count on their axis. Inactive children keep their grid cell
// but are not placed. All the work happens when the layout system asks for the vertical
// input; the two set steps do nothing.
class FlexibleGridLayout : public Engine::UI::LayoutGroup {
 public:
  enum class FitType : int32_t { Uniform = 0, Width = 1, Height = 2, FixedRows = 3, FixedColumns = 4 };

  // Set when the grid is built.
  void SetFitType(FitType type) { _fitType = type; SetDirty(); }
  FitType GetFitType() const { return _fitType; }
  void SetRows(int32_t rows) { _rows = rows; SetDirty(); }
  int32_t Rows() const { return _rows; }
  int32_t Columns() const { return _columns; }
  void SetColumns(int32_t columns) { _columns = columns; SetDirty(); }
  Engine::Vector2 CellSize() const { return _cellSize; }
  void SetCellSize(Engine::Vector2 size) { _cellSize = size; SetDirty(); }
  Engine::Vector2 Spacing() const { return _spacing; }
  void SetSpacing(Engine::Vector2 spacing) { _spacing = spacing; SetDirty(); }
  void SetFit(bool fitX, bool fitY) { _fitX = fitX; _fitY = fitY; SetDirty(); }
  bool FitX() const { return _fitX; }
  bool FitY() const { return _fitY; }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override {}
  void SetLayoutVertical() override {}

 private:
  FitType _fitType = FitType::Uniform;
  int32_t _rows = 0;
  int32_t _columns = 0;
  Engine::Vector2 _cellSize{100, 100};
  Engine::Vector2 _spacing{0, 0};
  bool _fitX = false;
  bool _fitY = false;
};

}  // namespace Korvo::UI
