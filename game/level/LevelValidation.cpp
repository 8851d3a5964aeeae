#include "game/level/LevelValidation.h"

#include "framework/extensions/EnumExtension.h"
#include "game/level/LevelLayout.h"
#include "platform/storage/Json.h"

namespace Korvo::Blockhaul {

namespace {
using Extensions::EnumExtension;

std::string Join(std::string_view base, std::string_view field) {
  if (base.empty()) return std::string(field);
  return std::string(base) + "." + std::string(field);
}

template <class E, class Add>
void CheckEnums(const std::vector<E>& values, std::string_view what, std::string_view field, std::string_view allowed, Add&& add) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (EnumExtension::IsDefined(values[i])) continue;
    add(std::string(field) + "[" + std::to_string(i) + "]",
        std::string(what) + " " + std::to_string(static_cast<int32_t>(values[i])) + " is not one of " + std::string(allowed));
  }
}
}  // namespace

std::vector<PackagingError> LevelValidation::CheckRecord(const LevelData& data, std::string_view file, std::string_view recordPath) {
  std::vector<PackagingError> out;
  auto add = [&](std::string_view field, std::string message) {
    out.push_back({std::string(file), data.ID, std::nullopt, Join(recordPath, field), std::move(message)});
  };
  if (data.ID < 1) add("ID", "level numbers count from 1, found " + std::to_string(data.ID));
  if (!EnumExtension::IsDefined(data.GameMode))
    add("GameMode", "game mode " + std::to_string(static_cast<int32_t>(data.GameMode)) + " is not -1 (tutorial) or 0 (default)");
  if (data.Boosters) CheckEnums(*data.Boosters, "booster", "Boosters", "0 (Hint), 1 (Freeze)", add);
  CheckEnums(data.RoadTypes, "road type", "RoadTypes", "0 (Default), 1 (Straight), 2 (Finish)", add);

  LevelLayout layout;
  layout.Build(data);
  for (const auto& p : layout.Problems()) add(p.field, p.message);
  return out;
}

LevelValidation::DocumentCheck LevelValidation::CheckDocument(std::string_view text, std::string_view file) {
  DocumentCheck check;
  const std::string fileName(file);
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    check.errors.push_back({fileName, std::nullopt, std::nullopt, "", "the file is empty"});
    return check;
  }
  Engine::JsonError syntax;
  auto doc = Engine::TryParseJson(text, file, syntax);
  if (!doc) {
    std::string where = syntax.line > 0 ? "line " + std::to_string(syntax.line) + ", column " + std::to_string(syntax.column) : "";
    check.errors.push_back({fileName, std::nullopt, std::nullopt, where, syntax.message});
    return check;
  }
  Engine::JsonValue root(*doc, fileName);
  if (!root.IsObject()) {
    check.errors.push_back({fileName, std::nullopt, std::nullopt, "", std::string("expected an object with \"Levels\", found ") +
                                                                          Engine::JsonKindName(*doc)});
    return check;
  }
  auto levels = root.Find("Levels");
  if (!levels || levels->IsNull()) return check;
  if (!levels->IsArray()) {
    check.errors.push_back({fileName, std::nullopt, std::nullopt, "Levels", std::string("expected an array of levels, found ") +
                                                                                Engine::JsonKindName(levels->Raw())});
    return check;
  }
  for (const auto& record : levels->Items()) {
    try {
      LevelData data = LevelData::FromJson(record);
      auto errors = CheckRecord(data, file, record.Path());
      check.errors.insert(check.errors.end(), errors.begin(), errors.end());
      check.levels.push_back(std::move(data));
    } catch (const Engine::JsonException& ex) {
      std::optional<int32_t> id;
      const auto& raw = record.Raw();
      if (raw.is_object() && raw.contains("ID") && raw["ID"].is_number_integer()) {
        int64_t n = raw["ID"].get<int64_t>();
        if (n >= INT32_MIN && n <= INT32_MAX) id = static_cast<int32_t>(n);
      }
      check.errors.push_back({fileName, id, std::nullopt, ex.Error().field, ex.Error().message});
    }
  }
  return check;
}

}  // namespace Korvo::Blockhaul
