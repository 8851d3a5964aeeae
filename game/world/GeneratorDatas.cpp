/*
 * Turns a JSON list into road settings and answers lookups by road type. Load fetches the file's
 * text for Parse; Parse and CheckDocument both rely on Read, so the game and the packaging check
 * judge a text by the same rules. Read only collects errors: Parse logs them, while CheckDocument
 * returns them as packaging errors. Lookups use a map built from the entries on first need, and a
 * type without an entry gets built-in settings, kept in a second map.
 */
#include "game/world/GeneratorDatas.h"

#include <algorithm>
#include <cmath>

#include "framework/extensions/EnumExtension.h"
#include "game/shared/FloatText.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/storage/Json.h"

namespace Korvo::Blockhaul {

namespace {
using Korvo::Extensions::EnumExtension;

void Report(std::string message, std::vector<std::string>* problems) {
  // Logged first, because the move below gives the text away.
  Engine::Log::Error(message);
  if (problems) problems->push_back(std::move(message));
}

RoadType ReadType(const Engine::JsonValue& v) {
  if (v.IsString()) {
    if (auto t = EnumExtension::TryParse<RoadType>(v.AsString())) return *t;
    v.Fail("\"" + v.AsString() + "\" is not a road type (Default, Straight or Finish)");
  }
  // Anything but a string must read as a number. The cast would accept 7 as well, so the value is
  // checked against the defined types.
  const int32_t n = v.AsInt32();
  const auto t = static_cast<RoadType>(n);
  if (!EnumExtension::IsDefined(t)) v.Fail(std::to_string(n) + " is not a road type (0, 1 or 2)");
  return t;
}

// Reads a setting that must lie within [min, max]; outside it, or not finite, the
// entry is refused naming the field.
float ReadBounded(const Engine::JsonValue& entry, std::string_view key, float min, float max, bool minIncluded) {
  Engine::JsonValue v = entry[key];
  const float f = v.AsFloat();
  // The flag decides whether the low bound itself passes; the high bound does. For the step size
  // 0.5 and 50 are accepted, 0.4 and 51 refused.
  const bool above = minIncluded ? f >= min : f > min;
  if (!std::isfinite(f) || !above || f > max)
    v.Fail("must be " + std::string(minIncluded ? "from " : "above ") + ShortestText(min) + (minIncluded ? " to " : " and at most ") +
           ShortestText(max) + ", found " + v.Raw().dump());
  return f;
}
}  // namespace

GeneratorDatas::GeneratorDatas(std::vector<GeneratorData> datas, std::string source)
    : _datas(std::move(datas)), _source(std::move(source)) {}

std::shared_ptr<GeneratorDatas> GeneratorDatas::Load(std::vector<std::string>* problems) {
  const std::string file(kFileName);
  auto text = Engine::Resources::LoadText(file);
  if (!text) {
    Report(file + ": missing from the data folder \"" + Engine::Resources::DataDirectory() +
               "\"; the built-in road settings are used",
           problems);
    // An empty table instead of null lets callers look up types as usual; GetData then serves the
    // built-in settings.
    return std::make_shared<GeneratorDatas>(std::vector<GeneratorData>{}, file);
  }
  return Parse(*text, file, problems);
}

std::vector<GeneratorData> GeneratorDatas::Read(std::string_view text, std::string_view file, std::vector<Engine::JsonError>& problems,
                                                 bool& whole) {
  std::vector<GeneratorData> datas;
  whole = false;
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    problems.push_back(Engine::JsonError{std::string(file), "", "the file is empty", 0, 0});
    return datas;
  }
  Engine::JsonError syntax;
  auto doc = Engine::TryParseJson(text, file, syntax);
  if (!doc) {
    problems.push_back(syntax);
    return datas;
  }
  Engine::JsonValue root(*doc, std::string(file));
  if (!root.IsArray()) {
    problems.push_back(root.MakeError(std::string("expected a list of road settings, found ") + Engine::JsonKindName(*doc)));
    return datas;
  }
  // From here on a problem concerns one entry, not the whole text. An empty list counts as whole
  // too: it yields no entries and no problem here, and the missing types come to light in GetData
  // or CheckDocument.
  whole = true;
  for (const Engine::JsonValue& entry : root.Items()) {
    // Catching inside the loop loses just the faulty entry. The entry is added as the last step,
    // so a half-read one never reaches the list.
    try {
      GeneratorData d;
      d.type = ReadType(entry["type"]);
      d.cPStepSize = ReadBounded(entry, "cPStepSize", kMinStepSize, kMaxStepSize, true);
      d.curvationX = ReadBounded(entry, "curvationX", 0.0f, kMaxCurvationX, true);
      d.curvationY = ReadBounded(entry, "curvationY", 0.0f, kMaxCurvationY, true);
      datas.push_back(d);
    } catch (const Engine::JsonException& e) {
      problems.push_back(e.Error());
    }
  }
  return datas;
}

std::shared_ptr<GeneratorDatas> GeneratorDatas::Parse(std::string_view text, std::string_view file,
                                                      std::vector<std::string>* problems) {
  std::vector<Engine::JsonError> found;
  bool whole = false;
  std::vector<GeneratorData> datas = Read(text, file, found, whole);
  for (const Engine::JsonError& e : found)
    Report(e.ToString() + (whole ? "; the entry is left out" : "; the built-in road settings are used"), problems);
  return std::make_shared<GeneratorDatas>(std::move(datas), std::string(file));
}

std::vector<PackagingError> GeneratorDatas::CheckDocument(std::string_view text, std::string_view file) {
  std::vector<Engine::JsonError> found;
  bool whole = false;
  std::vector<GeneratorData> datas = Read(text, file, found, whole);
  std::vector<PackagingError> errors;
  for (const Engine::JsonError& e : found) errors.push_back({std::string(file), std::nullopt, std::nullopt, e.Where(), e.message});
  // Without a list every type would be missing for the one reason already reported, so the check
  // below is skipped.
  if (!whole) return errors;
  // A type whose only entry was refused shows up twice: once for the bad field and once here as
  // having no settings.
  for (const auto& m : EnumExtension::Members<RoadType>())
    if (std::none_of(datas.begin(), datas.end(), [&](const GeneratorData& d) { return d.type == m.value; }))
      errors.push_back({std::string(file), std::nullopt, std::nullopt, "", "no settings for road type " + std::string(m.name)});
  return errors;
}

void GeneratorDatas::BuildItems() const {
  if (_items) return;
  _items.emplace();
  // Assigning, not inserting, lets the later entry win: Straight with step 10 and then with step
  // 20 ends up as 20. The entries do not change after construction, so the map need not be
  // rebuilt.
  for (const GeneratorData& d : _datas) (*_items)[d.type] = d;
}

bool GeneratorDatas::Has(RoadType type) const {
  // Only entries from the list count; a type that GetData has served from the built-in settings is
  // still not had.
  BuildItems();
  return _items->contains(type);
}

const GeneratorData& GeneratorDatas::GetData(RoadType type) const {
  BuildItems();
  if (auto it = _items->find(type); it != _items->end()) return it->second;
  // Insertion succeeds once per type, which limits the error to one per type and table. A std::map
  // does not move its elements, so the returned reference stays good when other types are added.
  auto [it, inserted] = _fallbacks.try_emplace(type, BuiltIn(type));
  if (inserted)
    Engine::Log::Error(_source + ": no entry for road type " + EnumExtension::ToString(type) +
                       "; the built-in settings for it are used");
  return it->second;
}

GeneratorData GeneratorDatas::BuiltIn(RoadType type) {
  switch (type) {
    case RoadType::Straight: return {type, 10.0f, 0.5f, 1.0f};
    case RoadType::Finish: return {type, 10.0f, 0.0f, 0.0f};
    case RoadType::Default:
    // An unknown value gets the Default settings and also the Default type, not the value passed
    // in.
    default: return {RoadType::Default, 10.0f, 1.0f, 10.0f};
  }
}

}  // namespace Korvo::Blockhaul
