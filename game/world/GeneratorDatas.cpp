#include "game/world/GeneratorDatas.h"

#include "framework/extensions/EnumExtension.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/storage/Json.h"

namespace Korvo::Blockhaul {

namespace {
using Korvo::Extensions::EnumExtension;

void Report(std::string message, std::vector<std::string>* problems) {
  Engine::Log::Error(message);
  if (problems) problems->push_back(std::move(message));
}

RoadType ReadType(const Engine::JsonValue& v) {
  if (v.IsString()) {
    if (auto t = EnumExtension::TryParse<RoadType>(v.AsString())) return *t;
    v.Fail("\"" + v.AsString() + "\" is not a road type (Default, Straight or Finish)");
  }
  const int32_t n = v.AsInt32();
  const auto t = static_cast<RoadType>(n);
  if (!EnumExtension::IsDefined(t)) v.Fail(std::to_string(n) + " is not a road type (0, 1 or 2)");
  return t;
}

float ReadNonNegative(const Engine::JsonValue& entry, std::string_view key) {
  Engine::JsonValue v = entry[key];
  const float f = v.AsFloat();
  if (!(f >= 0.0f)) v.Fail("must not be negative");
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
    return std::make_shared<GeneratorDatas>(std::vector<GeneratorData>{}, file);
  }
  return Parse(*text, file, problems);
}

std::shared_ptr<GeneratorDatas> GeneratorDatas::Parse(std::string_view text, std::string_view file,
                                                      std::vector<std::string>* problems) {
  std::vector<GeneratorData> datas;
  Engine::JsonError syntax;
  auto doc = Engine::TryParseJson(text, file, syntax);
  if (!doc) {
    Report(syntax.ToString() + "; the built-in road settings are used", problems);
    return std::make_shared<GeneratorDatas>(std::move(datas), std::string(file));
  }
  Engine::JsonValue root(*doc, std::string(file));
  if (!root.IsArray()) {
    Report(root.MakeError(std::string("expected a list of road settings, found ") + Engine::JsonKindName(*doc)).ToString(),
           problems);
    return std::make_shared<GeneratorDatas>(std::move(datas), std::string(file));
  }
  for (const Engine::JsonValue& entry : root.Items()) {
    try {
      GeneratorData d;
      d.type = ReadType(entry["type"]);
      d.cPStepSize = ReadNonNegative(entry, "cPStepSize");
      if (!(d.cPStepSize > 0.0f)) entry["cPStepSize"].Fail("must be greater than 0");
      d.curvationX = ReadNonNegative(entry, "curvationX");
      d.curvationY = ReadNonNegative(entry, "curvationY");
      datas.push_back(d);
    } catch (const Engine::JsonException& e) {
      Report(e.Error().ToString() + "; the entry is left out", problems);
    }
  }
  return std::make_shared<GeneratorDatas>(std::move(datas), std::string(file));
}

void GeneratorDatas::BuildItems() const {
  if (_items) return;
  _items.emplace();
  for (const GeneratorData& d : _datas) (*_items)[d.type] = d;
}

bool GeneratorDatas::Has(RoadType type) const {
  BuildItems();
  return _items->contains(type);
}

const GeneratorData& GeneratorDatas::GetData(RoadType type) const {
  BuildItems();
  if (auto it = _items->find(type); it != _items->end()) return it->second;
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
    default: return {RoadType::Default, 10.0f, 1.0f, 10.0f};
  }
}

}  // namespace Korvo::Blockhaul
