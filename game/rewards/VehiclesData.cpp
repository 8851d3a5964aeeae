/*
 * Reads the vehicle catalogue from JSON and gathers its problems instead of stopping at the first.
 * The check returns accepted items and errors side by side; loading logs the errors and keeps the
 * items, so a bad entry costs only itself. Trouble with the document as a whole ends the check at
 * once. Checking needs only the icon names, and the atlas itself is attached on loading.
 */
#include "game/rewards/VehiclesData.h"

#include <set>
#include <string>

#include "game/rewards/VehicleIconAtlas.h"
#include "game/shared/VehicleType.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/storage/Json.h"

namespace Korvo::Blockhaul {

namespace {

// The class named by a vehicle type's member name (exact case), or nothing.
std::optional<std::string_view> VehicleClassOf(std::string_view id) {
  // A member without a class attribute counts as unknown, just like a name that is not there.
  for (const auto& m : Attributes::EnumInfo<VehicleType>::Members)
    if (m.name == id && m.attribute) return m.attribute->Type.Name();
  return std::nullopt;
}

std::string Join(const std::string& path, std::string_view field) { return path + "." + std::string(field); }

// One entry, or the first thing wrong with it.
VehicleItemData ReadEntry(const Engine::JsonValue& record) {
  if (!record.IsObject()) record.Fail("expected an object");
  VehicleItemData item;
  item.SetID(record["ID"].AsString());
  item.Sprite = record["Sprite"].AsString();
  // Mask has a default, so an entry may leave it out.
  item.Mask = record.Get<std::string>("Mask", "");
  item.SetEnabled(record["Enabled"].AsBool());
  return item;
}

}  // namespace

VehiclesDocumentCheck VehiclesData::CheckDocument(std::string_view text, std::string_view file) {
  VehiclesDocumentCheck check;
  const std::string fileName(file);
  auto error = [&](std::string field, std::string message) {
    check.errors.push_back({fileName, std::nullopt, std::nullopt, std::move(field), std::move(message)});
  };
  // Blank text gets its own message here instead of a syntax error from the parser.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    error("", "the file is empty");
    return check;
  }
  Engine::JsonError syntax;
  auto doc = Engine::TryParseJson(text, file, syntax);
  if (!doc) {
    error(syntax.line > 0 ? "line " + std::to_string(syntax.line) + ", column " + std::to_string(syntax.column) : "",
          syntax.message);
    return check;
  }
  Engine::JsonValue root(*doc, fileName);
  std::vector<Engine::JsonValue> records;
  try {
    records = root["Vehicles"].Items();
  } catch (const Engine::JsonException& ex) {
    error(ex.Error().field, ex.Error().message);
    return check;
  }
  std::set<std::string> seen;
  bool anyOwned = false;
  for (const Engine::JsonValue& record : records) {
    VehicleItemData item;
    try {
      item = ReadEntry(record);
    } catch (const Engine::JsonException& ex) {
      error(ex.Error().field, ex.Error().message);
      continue;
    }
    const std::optional<std::string_view> className = VehicleClassOf(item.ID());
    if (!className) {
      error(Join(record.Path(), "ID"), "\"" + item.ID() + "\" is not a vehicle (the ids are the vehicle type names, e.g. \"Truck\")");
      continue;
    }
    // The id is claimed before the icon is checked. If a "Truck" with an unknown icon comes first,
    // a later correct "Truck" is still reported as listed twice, and neither is kept.
    if (!seen.insert(item.ID()).second) {
      error(Join(record.Path(), "ID"), "vehicle \"" + item.ID() + "\" is listed twice");
      continue;
    }
    if (!VehicleIconAtlas::Has(item.Sprite)) {
      error(Join(record.Path(), "Sprite"), "no icon named \"" + item.Sprite + "\" in the vehicle icons");
      continue;
    }
    item.prefab = Engine::Template{std::string(*className)};
    // Only entries that passed every check count, so rejecting the sole owned vehicle also brings
    // the error about owning none.
    anyOwned = anyOwned || item.Enabled();
    check.data.Items.push_back(std::move(item));
  }
  if (records.empty()) error("Vehicles", "the catalogue holds no vehicle");
  else if (!anyOwned) error("Vehicles", "no vehicle has \"Enabled\": true, so a new player would own none");
  return check;
}

std::unique_ptr<VehiclesData> VehiclesData::Load() {
  const std::string fileName(kFileName);
  std::optional<std::string> text = Engine::Resources::LoadText(fileName);
  if (!text) {
    Engine::Log::Error(fileName + ": the vehicle catalogue is missing; no vehicle can be chosen");
    return nullptr;
  }
  VehiclesDocumentCheck check = CheckDocument(*text, fileName);
  for (const PackagingError& e : check.errors) Engine::Log::Error("Vehicle catalogue: " + e.ToString());
  // With null, DataManager gives its empty answers instead of serving an empty catalogue.
  if (check.data.Items.empty()) return nullptr;
  auto data = std::make_unique<VehiclesData>(std::move(check.data));
  // This first use of the shared atlas may start the paint but does not wait for it. Without a
  // mask atlas, GetMask returns null for every vehicle.
  data->SetAtlases(&VehicleIconAtlas::Shared(), nullptr);
  return data;
}

}  // namespace Korvo::Blockhaul
