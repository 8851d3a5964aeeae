/*
 * Arranges the children of a layout group as a grid filled row by row. A single pass counts the
 * active children, derives rows and columns from the fit type, works out the cell size from the
 * rectangle and then positions the children. The counts and the cell size are written back to the
 * fields, so the getters report the last computed grid.
 */
#include "framework/ui/FlexibleGridLayout.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Korvo::UI {

void FlexibleGridLayout::CalculateLayoutInputHorizontal() { LayoutGroup::CalculateLayoutInputHorizontal(); }

void FlexibleGridLayout::CalculateLayoutInputVertical() {
  Engine::UI::RectTransform* own = GetRectTransform();
  if (!own) return;
  const auto& children = own->Children();
  int n = 0;
  for (Engine::Transform* child : children)
    if (child->GetGameObject()->ActiveSelf()) ++n;

  // Five active children give a side of 3. Uniform then gets 2 rows from 3 columns and 3 columns
  // from those 2 rows; Width ends at 3 columns by 2 rows, Height at 3 rows by 2 columns.
  const bool square = _fitType == FitType::Uniform || _fitType == FitType::Width || _fitType == FitType::Height;
  if (square) {
    _fitX = true;
    _fitY = true;
    const auto side = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(n))));
    _rows = side;
    _columns = side;
  }
  // A zero count on the kept axis would divide by zero; one row or column is the sane floor.
  if (_fitType == FitType::Uniform || _fitType == FitType::Width || _fitType == FitType::FixedColumns) {
    if (_columns < 1) _columns = 1;
    _rows = static_cast<int32_t>(std::ceil(static_cast<float>(n) / static_cast<float>(_columns)));
  }
  if (_fitType == FitType::Uniform || _fitType == FitType::Height || _fitType == FitType::FixedRows) {
    if (_rows < 1) _rows = 1;
    _columns = static_cast<int32_t>(std::ceil(static_cast<float>(n) / static_cast<float>(_rows)));
  }

  const Engine::UI::Rect rect = own->GetRect();
  const auto& padding = Padding();
  // With only inactive children Uniform arrives here with 0 columns; the floor of 1 keeps the
  // divisions below defined.
  const float columns = static_cast<float>(_columns > 0 ? _columns : 1);
  const float rows = static_cast<float>(_rows > 0 ? _rows : 1);
  // Gaps and padding are shared out over the columns: width 330, 3 columns, spacing 10 and padding
  // 5 on both sides give 110 - 6.67 - 1.67 - 1.67, about 100.
  const float cellWidth = _fitX ? rect.width / columns - (_spacing.x / columns) * (columns - 1) -
                                      static_cast<float>(padding.left) / columns -
                                      static_cast<float>(padding.right) / columns
                                : _cellSize.x;
  const float cellHeight = _fitY ? rect.height / rows - (_spacing.y / rows) * (rows - 1) -
                                       static_cast<float>(padding.top) / rows -
                                       static_cast<float>(padding.bottom) / rows
                                 : _cellSize.y;
  _cellSize = {cellWidth, cellHeight};

  const int perRow = static_cast<int>(columns);
  int i = 0;
  for (Engine::Transform* child : children) {
    const int row = i / perRow;
    const int column = i % perRow;
    // Advanced before the skip below, so a child that is not placed still uses up its position.
    ++i;
    auto* cell = dynamic_cast<Engine::UI::RectTransform*>(child);
    if (!cell || !child->GetGameObject()->ActiveSelf()) continue;
    const float x = _spacing.x * static_cast<float>(column) + cellWidth * static_cast<float>(column) +
                    static_cast<float>(padding.left);
    const float y =
        _spacing.y * static_cast<float>(row) + cellHeight * static_cast<float>(row) + static_cast<float>(padding.top);
    SetChildAlongAxis(cell, 0, x, cellWidth);
    SetChildAlongAxis(cell, 1, y, cellHeight);
  }
}

}  // namespace Korvo::UI
