#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shared/PackagingError.h"
#include "platform/math/Color.h"

namespace Engine {
class JsonValue;
}

namespace Korvo::Blockhaul {

// One pixel-art building: a grid of cells in row order from the top row down, each row
// left to right; 0 is an empty cell, k ≥ 1 a cell of colour Colors[k − 1].
struct BuildingData {
  // A building the success camera can frame and a truck can fill: every cell is a marker
  // and a stone.
  static constexpr int32_t kMaxColumns = 64;
  static constexpr int32_t kMaxRows = 64;

  int32_t ID = 0;
  int32_t Column = 1;
  // Six hexadecimal digits each (red, green, blue), either letter case.
  std::vector<std::string> Colors;
  std::vector<int32_t> Cells;

  // Number of rows: cells ÷ columns (integer division).
  int32_t Rows() const { return Column > 0 ? static_cast<int32_t>(Cells.size()) / Column : 0; }
  // The colour of palette index k ≥ 1, or nothing when it is out of range or malformed.
  std::optional<Engine::Color> ColorOf(int32_t k) const;

  // Reads one record; "ID", "Column", "Colors" and "Cells" must all be there. Throws
  // Engine::JsonException naming the file and the field.
  static BuildingData FromJson(const Engine::JsonValue& value);

  // The packaging checks of this building: 1 to kMaxColumns columns, at most kMaxRows rows, cells a multiple of the
  // columns, colour indices within the palette, at least one non-empty cell, colours of
  // six hexadecimal digits. `recordPath` prefixes the fields ("Buildings[2]").
  std::vector<PackagingError> Validate(std::string_view file, std::string_view recordPath) const;
};

struct BuildingsDocumentCheck;

// The root of "BuildingsData.json": {"Buildings": [...]}.
struct BuildingsData {
  static constexpr std::string_view kFileName = "BuildingsData.json";

  std::vector<BuildingData> Buildings;

  // Parses a whole document; empty text, a syntax error or a bad field throws
  // Engine::JsonException naming `file`.
  static BuildingsData Parse(std::string_view text, std::string_view file);

  // Reads and checks a document: every building is read and checked on its own; the
  // file must hold at least one building and no building ID twice.
  static BuildingsDocumentCheck CheckDocument(std::string_view text, std::string_view file);
};

// What reading and checking a buildings document found.
struct BuildingsDocumentCheck {
  BuildingsData data;
  std::vector<PackagingError> errors;
  bool Ok() const { return !HasErrors(errors); }
};

// Whether `hex` is exactly six hexadecimal digits.
bool IsBuildingColorHex(std::string_view hex);

}  // namespace Korvo::Blockhaul
