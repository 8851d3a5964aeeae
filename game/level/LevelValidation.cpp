/*
 * Checks levels documents and single records, gathering every finding in a list and not stopping
 * at the first bad record. CheckDocument parses the text, reads each record and hands it to
 * CheckRecord, then merges the results. CheckRecord first tests plain values, then builds a
 * LevelLayout and takes over the problems it reports, and last walks the raw lanes for distances
 * and gate labels. Each finding carries the file, the level number when known and a field path
 * built by Join and Index.
 */
#include "game/level/LevelValidation.h"

#include <algorithm>
#include <cmath>

#include "framework/extensions/EnumExtension.h"
#include "game/shared/FloatText.h"
#include "game/level/LevelLayout.h"
#include "game/level/StoryProblems.h"
#include "platform/storage/Json.h"

namespace Korvo::Blockhaul {

namespace {
using Extensions::EnumExtension;

// "Levels[3]" and "ID" give "Levels[3].ID"; with an empty base the field stands alone, without a
// leading dot.
std::string Join(std::string_view base, std::string_view field) {
  if (base.empty()) return std::string(field);
  return std::string(base) + "." + std::string(field);
}

// Reports each undefined value under its own position and goes on, so a list with two bad values
// gives two errors.
template <class E, class Add>
void CheckEnums(const std::vector<E>& values, std::string_view what, std::string_view field, std::string_view allowed, Add&& add) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (EnumExtension::IsDefined(values[i])) continue;
    add(std::string(field) + "[" + std::to_string(i) + "]",
        std::string(what) + " " + std::to_string(static_cast<int32_t>(values[i])) + " is not one of " + std::string(allowed));
  }
}
}  // namespace

namespace {
// Calls nest for deeper paths: Index(Index("Gates", 0), 1) gives "Gates[0][1]".
std::string Index(std::string_view base, size_t i) { return std::string(base) + "[" + std::to_string(i) + "]"; }

// Empty text is refused, so an operator with no amount after it does not count as digits.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Adds an error or a warning for a record's field.
struct Findings {
  // This refers to the caller's vector and recordPath is only a view, so a Findings must not
  // outlive either.
  std::vector<PackagingError>& out;
  const std::string file;
  int32_t id;
  std::string_view recordPath;

  void Error(std::string_view field, std::string message) { Add(field, std::move(message), false); }
  void Warning(std::string_view field, std::string message) { Add(field, std::move(message), true); }
  void Add(std::string_view field, std::string message, bool warning) {
    out.push_back({file, id, std::nullopt, Join(recordPath, field), std::move(message), warning});
  }
};

// Items in lanes beyond the third would stand beside the road.
template <class Lane>
void CheckLanes(const std::vector<Lane>& lanes, std::string_view key, Findings& f) {
  // Gives one error per extra lane, however many items it holds; extra lanes that are empty pass.
  for (size_t lane = LevelLayout::kLaneCount; lane < lanes.size(); ++lane)
    if (!lanes[lane].empty()) f.Error(Index(key, lane), std::string(key) + " may use lanes 0 to 2 only");
}

// The finite test is needed because NaN fails both range comparisons and would slip through. Both
// limits are allowed values. A road length of 0 means unknown and turns the warning off; with a
// length of 120, a distance of 130 is a warning while -1 is an error.
void CheckDistance(float d, double roadLength, const std::string& field, Findings& f) {
  if (!std::isfinite(d) || d < 0.0f || d > LevelValidation::kMaxDistance) {
    f.Error(field, "distance " + ShortestText(d) + " is outside 0 to " +
                       std::to_string(static_cast<int64_t>(LevelValidation::kMaxDistance)));
  } else if (roadLength > 0.0 && d > roadLength) {
    f.Warning(field, "distance " + ShortestText(d) + " lies beyond the end of the road (about " +
                         std::to_string(static_cast<int64_t>(roadLength)) + " units); the item stands at the end");
  }
}

// What a gate label does, tried through the gates' own arithmetic on the stone counts a
// truck may carry.
void CheckGateLabel(const std::string& text, const std::string& field, Findings& f) {
  auto label = StoryProblems::ParseLabel(text);
  if (!label) return;  // the layout reports it
  // An operator StoryProblems does not know is treated as a division. The zero amount therefore
  // has to leave before the trials below call Calc; the bytes C3 B7 are the UTF-8 division sign,
  // accepted beside "/".
  const bool divides = !StoryProblems::IsKnownOperator(label->oper);
  if (divides && label->amount == 0) return;  // the layout reports it
  if (divides && label->oper != "/" && label->oper != "\xC3\xB7") {
    f.Error(field, "gate text \"" + text + "\" starts with \"" + label->oper + "\", which is not one of +, -, x, /");
    return;
  }
  // Both flags start true and survive only if every trial agrees. They cannot both survive, since
  // ten stones cannot end as 10 and as 0.
  bool unchanged = true, emptied = true;
  auto tryOn = [&](int32_t n) {
    // The first result out of bounds ends the trials, so a label yields one such error and not one
    // per stone count. For example, "+9995" turns 10 stones into 10005, above the limit of 10000.
    const int64_t r = StoryProblems::Calc(label->oper, n, label->amount);
    if (r < 0 || r > LevelValidation::kMaxGateStones) {
      f.Error(field, "gate text \"" + text + "\" gives " + std::to_string(r) + " stones to a truck carrying " +
                         std::to_string(n) + "; a gate must leave 0 to " + std::to_string(LevelValidation::kMaxGateStones));
      return false;
    }
    unchanged &= r == n;
    emptied &= r == 0;
    return true;
  };
  // Ten stones first: the example designers think in.
  if (!tryOn(10)) return;
  // Ten is tried a second time here, which changes nothing because the flags can only go from true
  // to false.
  for (int32_t n = 0; n <= LevelValidation::kGateTrialStones; ++n)
    if (!tryOn(n)) return;
  // Looks at the raw text behind the operator, since a label can parse and still hold more than
  // digits there, such as a space.
  if (!AllDigits(std::string_view(text).substr(label->oper.size()))) {
    f.Error(field, "gate text \"" + text + "\": write the amount after the operator as digits only");
    return;
  }
  if (unchanged) f.Warning(field, "gate text \"" + text + "\" changes no stone count");
  else if (emptied) f.Warning(field, "gate text \"" + text + "\" takes every stone");
}
}  // namespace

// Findings come out in the order of the checks. `add` and `f` both append to `out` and both prefix
// the record's path; `add` has the two-argument form CheckEnums expects.
std::vector<PackagingError> LevelValidation::CheckRecord(const LevelData& data, std::string_view file, std::string_view recordPath,
                                                         const StepSizeOf& stepSize) {
  std::vector<PackagingError> out;
  auto add = [&](std::string_view field, std::string message) {
    out.push_back({std::string(file), data.ID, std::nullopt, Join(recordPath, field), std::move(message)});
  };
  Findings f{out, std::string(file), data.ID, recordPath};
  if (data.ID < 1) add("ID", "level numbers count from 1, found " + std::to_string(data.ID));
  if (!EnumExtension::IsDefined(data.GameMode))
    add("GameMode", "game mode " + std::to_string(static_cast<int32_t>(data.GameMode)) + " is not -1 (tutorial) or 0 (default)");
  if (data.Boosters) CheckEnums(*data.Boosters, "booster", "Boosters", "0 (Hint), 1 (Freeze)", add);
  CheckEnums(data.RoadTypes, "road type", "RoadTypes", "0 (Default), 1 (Straight), 2 (Finish)", add);
  // Length matters here only when the record lists no road types.
  if (data.RoadTypes.empty() && data.Length < 2)
    f.Warning("Length", "a generated road has at least 2 sections, found " + std::to_string(data.Length));

  // The layout's problems name fields relative to the record, so `add` puts the record path in
  // front.
  LevelLayout layout;
  layout.Build(data);
  for (const auto& p : layout.Problems()) add(p.field, p.message);

  // Stays 0 without a stepSize, which switches off the end-of-road warnings. Undefined section
  // types are skipped so that stepSize is never asked about one. Ten sections with a step of 12
  // make 120.
  double roadLength = 0.0;
  if (stepSize)
    for (const RoadData& r : layout.RoadDatas())
      if (EnumExtension::IsDefined(r.generatorType)) roadLength += static_cast<double>(r.count) * stepSize(r.generatorType);

  // Lanes beyond the third are reported as a whole (by the layout, or below); their
  // entries are not checked one by one.
  const auto lanesOf = [](const auto& lanes) { return std::min(lanes.size(), static_cast<size_t>(LevelLayout::kLaneCount)); };
  for (size_t lane = 0; lane < lanesOf(data.Obstacles); ++lane) {
    for (size_t e = 0; e < data.Obstacles[lane].size(); ++e) {
      const auto& entry = data.Obstacles[lane][e];
      const std::string entryPath = Index(Index("Obstacles", lane), e);
      // An entry is a type followed by distances, so {2, 30, 45} is type 2 at 30 and 45. Short
      // entries must leave here, because an empty one has no entry[0] to read.
      if (entry.size() < 2) {
        f.Warning(entryPath, "an obstacle entry needs a type and at least one distance; this one places nothing");
        continue;
      }
      // NaN never equals its own truncation, so the finite test keeps it from being reported as a
      // fraction.
      if (std::isfinite(entry[0]) && std::trunc(entry[0]) != entry[0])
        f.Error(Index(entryPath, 0), "obstacle type " + ShortestText(entry[0]) + " is not a whole number");
      for (size_t k = 1; k < entry.size(); ++k) CheckDistance(entry[k], roadLength, Index(entryPath, k), f);
    }
  }
  // These four tables share one shape, plain distances per lane, so one loop serves them; the name
  // supplies the path, as in "Coins[1][0]".
  for (auto [lanes, key] : {std::pair{&data.Stones, "Stones"}, std::pair{&data.Coins, "Coins"}, std::pair{&data.Keys, "Keys"},
                            std::pair{&data.Golds, "Golds"}}) {
    CheckLanes(*lanes, key, f);
    for (size_t lane = 0; lane < lanesOf(*lanes); ++lane)
      for (size_t k = 0; k < (*lanes)[lane].size(); ++k)
        CheckDistance((*lanes)[lane][k], roadLength, Index(Index(key, lane), k), f);
  }
  for (size_t lane = 0; lane < lanesOf(data.Gates); ++lane) {
    for (size_t e = 0; e < data.Gates[lane].size(); ++e) {
      const auto& entry = data.Gates[lane][e];
      const std::string entryPath = Index(Index("Gates", lane), e);
      // Gate entries are texts: type, label, then distances, as in {"0", "+5", "40"}. Leaving here
      // protects the read of entry[1] below.
      if (entry.size() < 2) {
        f.Error(entryPath, "a gate entry needs a gate type and a gate text, found " + std::to_string(entry.size()) + " value(s)");
        continue;
      }
      if (entry.size() == 2) f.Warning(entryPath, "a gate entry without distances places no gate");
      CheckGateLabel(entry[1], Index(entryPath, 1), f);
      // Only texts that parse as a number reach the range check.
      for (size_t k = 2; k < entry.size(); ++k)
        if (auto d = ParseDecimalNumber(entry[k])) CheckDistance(*d, roadLength, Index(entryPath, k), f);
    }
  }
  return out;
}

// A fault in the document as a whole returns early with no levels; a fault in one record only adds
// errors and the loop goes on.
LevelValidation::DocumentCheck LevelValidation::CheckDocument(std::string_view text, std::string_view file,
                                                             const StepSizeOf& stepSize) {
  DocumentCheck check;
  const std::string fileName(file);
  // Tested before parsing so that a blank file gets a plain message and not a syntax error.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    check.errors.push_back({fileName, std::nullopt, std::nullopt, "", "the file is empty"});
    return check;
  }
  Engine::JsonError syntax;
  auto doc = Engine::TryParseJson(text, file, syntax);
  if (!doc) {
    check.errors.push_back({fileName, std::nullopt, std::nullopt, syntax.Where(), syntax.message});
    return check;
  }
  Engine::JsonValue root(*doc, fileName);
  if (!root.IsObject()) {
    check.errors.push_back({fileName, std::nullopt, std::nullopt, "", std::string("expected an object with \"Levels\", found ") +
                                                                          Engine::JsonKindName(*doc)});
    return check;
  }
  auto levels = root.Find("Levels");
  // A missing "Levels" and an explicit null are treated alike.
  if (!levels || levels->IsNull()) {
    check.errors.push_back({fileName, std::nullopt, std::nullopt, "Levels", "the file holds no \"Levels\""});
    return check;
  }
  if (!levels->IsArray()) {
    check.errors.push_back({fileName, std::nullopt, std::nullopt, "Levels", std::string("expected an array of levels, found ") +
                                                                                Engine::JsonKindName(levels->Raw())});
    return check;
  }
  // No return is needed, since the loop below has nothing to visit.
  if (levels->Size() == 0) check.errors.push_back({fileName, std::nullopt, std::nullopt, "Levels", "the file holds no level"});
  for (const auto& record : levels->Items()) {
    try {
      LevelData data = LevelData::FromJson(record);
      auto errors = CheckRecord(data, file, record.Path(), stepSize);
      check.errors.insert(check.errors.end(), errors.begin(), errors.end());
      // Records with errors are kept too, so `levels` alone does not show that the document
      // passed; Ok() does. The move must come after CheckRecord has used the data.
      check.levels.push_back(std::move(data));
    } catch (const Engine::JsonException& ex) {
      std::optional<int32_t> id;
      const auto& raw = record.Raw();
      // The record could not be read, so its number is fetched from the raw JSON if possible. The
      // key must be tested before the const lookup, which requires it to exist. An ID of
      // 3000000000 does not fit and leaves `id` empty.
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
