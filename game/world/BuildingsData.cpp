/*
 * Turns the text of a buildings document into BuildingData records and checks them against the
 * packaging rules. FromJson looks only at the shape of a record, while Validate looks at its
 * values and collects every problem it meets. Parse stops at the first field that can't be read
 * and throws; CheckDocument goes on past a bad record, so one pass reports the problems of the
 * whole list.
 */
#include "game/world/BuildingsData.h"

#include <cctype>
#include <set>

#include "platform/storage/Json.h"

namespace Korvo::Blockhaul {

namespace {
// An empty base gives the bare field, with no leading dot: "" and "Column" make "Column",
// "Buildings[2]" and "Column" make "Buildings[2].Column".
std::string Join(std::string_view base, std::string_view field) {
  if (base.empty()) return std::string(field);
  return std::string(base) + "." + std::string(field);
}
}  // namespace

bool IsBuildingColorHex(std::string_view hex) {
  if (hex.size() != 6) return false;
  // The cast is needed because isxdigit is undefined for a negative char, which a non-ASCII byte
  // can be.
  for (char c : hex)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::optional<Engine::Color> BuildingData::ColorOf(int32_t k) const {
  // The range comes first because k = 0 would turn into a huge index once k - 1 is a size_t. With
  // three colours, 1 to 3 pass and 0 and 4 give nothing.
  if (k < 1 || k > static_cast<int32_t>(Colors.size())) return std::nullopt;
  const std::string& hex = Colors[static_cast<size_t>(k - 1)];
  if (!IsBuildingColorHex(hex)) return std::nullopt;
  return Engine::Color::FromHex(hex);
}

// A Column of 0 or a colour index past the palette gets through here; only Validate refuses it.
BuildingData BuildingData::FromJson(const Engine::JsonValue& v) {
  if (!v.IsObject()) v.Fail(std::string("expected a building object, found ") + Engine::JsonKindName(v.Raw()));
  BuildingData b;
  b.ID = v["ID"].AsInt32();
  b.Column = v["Column"].AsInt32();
  for (const auto& c : v["Colors"].Items()) b.Colors.push_back(c.AsString());
  for (const auto& c : v["Cells"].Items()) b.Cells.push_back(c.AsInt32());
  return b;
}

std::vector<PackagingError> BuildingData::Validate(std::string_view file, std::string_view recordPath) const {
  std::vector<PackagingError> out;
  auto add = [&](std::string_view field, std::string message) {
    // The building's ID travels with each error; ReadCatalogue uses it to decide which buildings
    // to leave out.
    out.push_back({std::string(file), std::nullopt, ID, Join(recordPath, field), std::move(message)});
  };
  // At most one layout error comes out of this chain, and its order matters: Column must be known
  // to be at least 1 before the modulo divides by it. With 10 columns, 640 cells is the limit, and
  // 25 cells fail because 5 are left over.
  if (Column < 1) {
    add("Column", "a building needs at least 1 column, found " + std::to_string(Column));
  } else if (Column > kMaxColumns) {
    add("Column", "a building has at most " + std::to_string(kMaxColumns) + " columns, found " + std::to_string(Column));
  } else if (Cells.size() > static_cast<size_t>(Column) * kMaxRows) {
    add("Cells", std::to_string(Cells.size()) + " cells make more than the " + std::to_string(kMaxRows) + " rows a building may have");
  } else if (Cells.size() % static_cast<size_t>(Column) != 0) {
    add("Cells", std::to_string(Cells.size()) + " cells are not a multiple of the " + std::to_string(Column) + " columns");
  }
  for (size_t i = 0; i < Colors.size(); ++i)
    if (!IsBuildingColorHex(Colors[i]))
      add("Colors[" + std::to_string(i) + "]", "colour \"" + Colors[i] + "\" is not six hexadecimal digits");
  bool anyFilled = false;
  for (size_t i = 0; i < Cells.size(); ++i) {
    int32_t v = Cells[i];
    // A negative or too large index counts as filled too, so such a grid gets the index errors but
    // not the "no filled cell" one.
    if (v != 0) anyFilled = true;
    if (v < 0 || v > static_cast<int32_t>(Colors.size()))
      add("Cells[" + std::to_string(i) + "]", "colour index " + std::to_string(v) + " is outside the palette of " +
                                                  std::to_string(Colors.size()) + " colours (0 is an empty cell)");
  }
  // An empty cell list passes the layout chain, as 0 is a multiple of any column count, and is
  // caught here.
  if (!anyFilled) add("Cells", "the building has no filled cell");
  return out;
}

BuildingsData BuildingsData::Parse(std::string_view text, std::string_view file) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
    throw Engine::JsonException(Engine::JsonError{std::string(file), "", "the file is empty", 0, 0});
  nlohmann::json doc = Engine::ParseJson(text, file);
  Engine::JsonValue root(doc, std::string(file));
  BuildingsData out;
  // Neither Validate nor the duplicate ID check runs on this path, so a caller that needs them has
  // to use CheckDocument.
  for (const auto& b : root["Buildings"].Items()) out.Buildings.push_back(BuildingData::FromJson(b));
  return out;
}

BuildingsDocumentCheck BuildingsData::CheckDocument(std::string_view text, std::string_view file) {
  BuildingsDocumentCheck check;
  const std::string fileName(file);
  auto fileError = [&](std::string field, std::string message) {
    check.errors.push_back({fileName, std::nullopt, std::nullopt, std::move(field), std::move(message)});
  };
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    fileError("", "the file is empty");
    return check;
  }
  Engine::JsonError syntax;
  auto doc = Engine::TryParseJson(text, file, syntax);
  if (!doc) {
    fileError(syntax.Where(), syntax.message);
    return check;
  }
  Engine::JsonValue root(*doc, fileName);
  std::vector<Engine::JsonValue> records;
  try {
    records = root["Buildings"].Items();
  } catch (const Engine::JsonException& ex) {
    fileError(ex.Error().field, ex.Error().message);
    return check;
  }
  // No return is needed here: the loop below has nothing to visit and the check ends with this one
  // error.
  if (records.empty()) fileError("Buildings", "the file holds no building");
  std::set<int32_t> seen;
  for (const auto& record : records) {
    // The try block surrounds a single record, so one that can't be read doesn't hide the errors
    // of those after it.
    try {
      BuildingData b = BuildingData::FromJson(record);
      auto errors = b.Validate(file, record.Path());
      check.errors.insert(check.errors.end(), errors.begin(), errors.end());
      if (!seen.insert(b.ID).second)
        check.errors.push_back({fileName, std::nullopt, b.ID, Join(record.Path(), "ID"), "building ID used twice"});
      // A building with errors is kept in the data as well, so callers must filter by the errors.
      // The move comes last because b.ID is still read above.
      check.data.Buildings.push_back(std::move(b));
    } catch (const Engine::JsonException& ex) {
      std::optional<int32_t> id;
      const auto& raw = record.Raw();
      // The record couldn't be read, but its ID may still be usable to name it. contains has to
      // come before raw["ID"], since operator[] on a const json object is undefined for a missing
      // key.
      if (raw.is_object() && raw.contains("ID") && raw["ID"].is_number_integer()) {
        // Read as 64 bits so that 3000000000 is seen to be out of range and left out, not wrapped
        // into some other building's ID.
        int64_t n = raw["ID"].get<int64_t>();
        if (n >= INT32_MIN && n <= INT32_MAX) id = static_cast<int32_t>(n);
      }
      check.errors.push_back({fileName, std::nullopt, id, ex.Error().field, ex.Error().message});
    }
  }
  return check;
}

}  // namespace Korvo::Blockhaul
