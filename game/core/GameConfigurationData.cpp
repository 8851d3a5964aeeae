/*
 * Maps configuration fields to and from JSON through one table, and answers the game's questions
 * about boosters. Apply looks up each key of a document in the table and runs that entry's reader,
 * which checks the value and throws on a bad one; Apply turns the exception into a reported error
 * and goes on. ToJson walks the same table with the writers. The lookups below read the booster
 * lists and throw on contents they cannot answer from, while CheckPackaged reports such contents
 * in advance.
 */
#include "game/core/GameConfigurationData.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "framework/extensions/EnumExtension.h"
#include "game/level/FloatText.h"
#include "platform/storage/Json.h"

namespace Korvo::Blockhaul {

using Extensions::EnumExtension;
using Engine::JsonValue;

// The field table: how each key is read and written.
struct GameConfigurationFields {
  using D = GameConfigurationData;
  // One configuration key with its two directions. The reader must throw before it assigns when
  // the value is bad; the writer has to produce something the reader accepts again.
  struct Field {
    std::string_view name;
    std::function<void(D&, const JsonValue&)> read;
    std::function<nlohmann::ordered_json(const D&)> write;
  };

  // The range test runs on the value after conversion to float, and non-finite values are refused
  // before it. With the rule for _slowMotionFactor, 1.5 fails with "must be above 0 and at most 1,
  // found 1.5". The lambdas keep `rule` as a view, so it has to be a literal or other text that
  // outlives the table. The writer goes through ShortestDouble because a plain widening to double
  // would print 0.1f as 0.10000000149011612.
  static Field Float(std::string_view name, float D::*m, bool (*ok)(float), std::string_view rule) {
    return {name,
            [=](D& d, const JsonValue& v) {
              float f = v.AsFloat();
              if (!std::isfinite(f) || !ok(f)) v.Fail("must be " + std::string(rule) + ", found " + v.Raw().dump());
              d.*m = f;
            },
            [=](const D& d) { return nlohmann::ordered_json(ShortestDouble(d.*m)); }};
  }
  // Only a lower bound is checked beyond what AsInt32 accepts: with a minimum of 1, the value 0
  // fails and 1 passes.
  static Field Int(std::string_view name, int32_t D::*m, int32_t min) {
    return {name,
            [=](D& d, const JsonValue& v) {
              int32_t n = v.AsInt32();
              if (n < min) v.Fail("must be at least " + std::to_string(min) + ", found " + std::to_string(n));
              d.*m = n;
            },
            [=](const D& d) { return nlohmann::ordered_json(d.*m); }};
  }
  static Field Bool(std::string_view name, bool D::*m) {
    return {name, [=](D& d, const JsonValue& v) { d.*m = v.AsBool(); }, [=](const D& d) { return nlohmann::ordered_json(d.*m); }};
  }
  static Field String(std::string_view name, std::string D::*m) {
    return {name, [=](D& d, const JsonValue& v) { d.*m = v.AsString(); },
            [=](const D& d) { return nlohmann::ordered_json(d.*m); }};
  }

  template <class E>
  static E ReadEnum(const JsonValue& v, bool anyNumber) {
    // An enum value may be given by member name or by number. `anyNumber` loosens the numeric form
    // only; an unknown name is refused either way.
    if (v.IsString()) {
      auto e = EnumExtension::TryParse<E>(v.AsString());
      if (!e) v.Fail("\"" + v.AsString() + "\" is not a member of " + std::string(SimpleTypeName<E>()));
      return *e;
    }
    auto e = static_cast<E>(v.AsInt32());
    if (!anyNumber && !EnumExtension::IsDefined(e))
      v.Fail(v.Raw().dump() + " is not a member of " + std::string(SimpleTypeName<E>()));
    return e;
  }

  static Field Boosters(std::string_view name, std::vector<BoosterType> D::*m) {
    return {name,
            [=](D& d, const JsonValue& v) {
              // The list is collected aside and then replaces the old one, so a local file does
              // not append to the packaged list, and an empty array clears it.
              std::vector<BoosterType> out;
              for (const auto& item : v.Items()) out.push_back(ReadEnum<BoosterType>(item, false));
              d.*m = std::move(out);
            },
            [=](const D& d) {
              nlohmann::ordered_json a = nlohmann::ordered_json::array();
              // Written as numbers, which ReadEnum takes back as long as they are defined members.
              for (BoosterType b : d.*m) a.push_back(static_cast<int32_t>(b));
              return a;
            }};
  }
  static Field Amounts(std::string_view name, std::vector<BoosterAmount> D::*m) {
    return {name,
            [=](D& d, const JsonValue& v) {
              std::vector<BoosterAmount> out;
              for (const auto& item : v.Items()) {
                // Both keys are read for each entry, but repeated booster types are not noticed
                // here; that is left to Single and CheckPackaged.
                BoosterAmount a;
                a.BoosterType = ReadEnum<BoosterType>(item["BoosterType"], false);
                a.Amount = item["Amount"].AsInt32();
                out.push_back(a);
              }
              d.*m = std::move(out);
            },
            [=](const D& d) {
              nlohmann::ordered_json a = nlohmann::ordered_json::array();
              for (const auto& e : d.*m) a.push_back({{"BoosterType", static_cast<int32_t>(e.BoosterType)}, {"Amount", e.Amount}});
              return a;
            }};
  }
  static Field Popups(std::string_view name, std::vector<EndOfLevelPopup> D::*m) {
    return {name,
            [=](D& d, const JsonValue& v) {
              std::vector<EndOfLevelPopup> out;
              for (const auto& item : v.Items()) {
                EndOfLevelPopup p;
                // Entries of a type without a rule are allowed: they produce nothing.
                p.Type = ReadEnum<LevelPopupRuleType>(item["Type"], true);
                // A missing or null "IDs" leaves the entry with an empty list instead of failing
                // it.
                if (auto ids = item.Find("IDs"); ids && !ids->IsNull())
                  for (const auto& id : ids->Items()) p.IDs.push_back(id.AsInt32());
                out.push_back(std::move(p));
              }
              d.*m = std::move(out);
            },
            [=](const D& d) {
              nlohmann::ordered_json a = nlohmann::ordered_json::array();
              for (const auto& p : d.*m) a.push_back({{"Type", static_cast<int32_t>(p.Type)}, {"IDs", p.IDs}});
              return a;
            }};
  }

  static const std::vector<Field>& All() {
    // Built once, on first use. The order of the entries is the order of the keys ToJson writes,
    // and a field left out of this table could be neither loaded nor saved. The numbers and rules
    // beside the names are the accepted ranges.
    static const std::vector<Field> fields = {
        Float("_rewardedButtonInterval", &D::_rewardedButtonInterval, [](float f) { return f > 0.0f; }, "above 0"),
        Bool("_isFirstSubmitBuild", &D::_isFirstSubmitBuild),
        Bool("_hasDebugger", &D::_hasDebugger),
        Bool("_isMultiTouch", &D::_isMultiTouch),
        Bool("_isLocalizationEnabled", &D::_isLocalizationEnabled),
        Bool("_hasRewardedAd", &D::_hasRewardedAd),
        String("_adminModePassword", &D::_adminModePassword),
        Int("_keyTotalCount", &D::_keyTotalCount, 1),
        Float("_slowMotionFactor", &D::_slowMotionFactor, [](float f) { return f > 0.0f && f <= 1.0f; }, "above 0 and at most 1"),
        Float("_interactionAreaLength", &D::_interactionAreaLength, [](float f) { return f >= 0.0f; }, "0 or more"),
        Int("_barGoldAmount", &D::_barGoldAmount, 0),
        Int("_initialStoneCount", &D::_initialStoneCount, 0),
        Int("_stoneMultiplier", &D::_stoneMultiplier, 1),
        Int("_incomeMultiplier", &D::_incomeMultiplier, 1),
        Int("_initialCoin", &D::_initialCoin, 0),
        Int("_initialGem", &D::_initialGem, 0),
        Int("_tabContentColumns", &D::_tabContentColumns, 1),
        Float("_speed", &D::_speed, [](float f) { return f > 0.0f; }, "above 0"),
        Boosters("_defaultBoosters", &D::_defaultBoosters),
        Amounts("_initialBoosterAmounts", &D::_initialBoosterAmounts),
        Amounts("_boosterAmountAfterRewardedAd", &D::_boosterAmountAfterRewardedAd),
        Amounts("_extraBoosterCost", &D::_extraBoosterCost),
        Popups("_endOfLevelPopups", &D::_endOfLevelPopups),
        Int("_customizationVehicleRandomCost", &D::_customizationVehicleRandomCost, 0),
        Int("_successTreasureProgress", &D::_successTreasureProgress, 1),
        Int("_initialStoneCost", &D::_initialStoneCost, 0),
        Int("_initialIncomeCost", &D::_initialIncomeCost, 0),
        Int("_extraCoin", &D::_extraCoin, 0),
    };
    return fields;
  }
};

namespace {
std::string KindName(BoosterType t) { return EnumExtension::ToString(t); }

// Returns a pointer into the caller's list, or null when the type has no entry. The scan goes on
// after a match because a second entry for the same type must throw rather than let list order
// decide.
const BoosterAmount* Single(const std::vector<BoosterAmount>& list, BoosterType type, std::string_view field) {
  const BoosterAmount* found = nullptr;
  for (const auto& e : list) {
    if (e.BoosterType != type) continue;
    if (found)
      throw std::logic_error("GameConfigurationData: " + std::string(field) + " holds more than one entry for " + KindName(type) + ".");
    found = &e;
  }
  return found;
}
}  // namespace

bool GameConfigurationData::MatchesAdminModePassword(std::string_view entered) const {
  // An empty configured code matches nothing, not even empty input, so leaving the field empty
  // turns the match off.
  return !_adminModePassword.empty() && entered == _adminModePassword;
}

std::vector<Korvo::Type> GameConfigurationData::GetDefaultBoosters() const {
  std::vector<Korvo::Type> out;
  for (BoosterType t : _defaultBoosters) {
    const auto* mark = EnumExtension::GetCustomAttribute<BoosterTypeAttribute>(t);
    // Boosters whose enum member carries no class attribute are left out, so the result can be
    // shorter than the configured list; the order is kept.
    if (mark) out.push_back(mark->Type);
  }
  return out;
}

int32_t GameConfigurationData::GetInitialBoosterCount(BoosterType type) const {
  const BoosterAmount* e = Single(_initialBoosterAmounts, type, "_initialBoosterAmounts");
  // A type without an entry counts as 1, while an explicit entry of 0 stays 0. Two entries for the
  // type throw.
  return e ? e->Amount : 1;
}

int32_t GameConfigurationData::GetExtraBoosterCount(BoosterType type) const {
  const BoosterAmount* e = Single(_boosterAmountAfterRewardedAd, type, "_boosterAmountAfterRewardedAd");
  return e ? e->Amount : 1;
}

BoosterType GameConfigurationData::BoosterTypeOf(Korvo::Type boosterClass) {
  // Reverse lookup from booster class to enum member through the attribute; a class that no member
  // names is rejected with an exception.
  for (const auto& m : EnumExtension::Members<BoosterType>())
    if (m.attribute && m.attribute->Type == boosterClass) return m.value;
  throw std::invalid_argument(BoosterTypeAttribute::RejectMessage(boosterClass.Name()));
}

int32_t GameConfigurationData::GetExtraBoosterCount(Korvo::Type boosterClass) const {
  return GetExtraBoosterCount(BoosterTypeOf(boosterClass));
}

int32_t GameConfigurationData::GetExtraBoosterCost(BoosterType type) const {
  // Unlike the counts, a price has no fallback: a missing entry throws. Repeated entries do not;
  // the first one wins.
  for (const auto& e : _extraBoosterCost)
    if (e.BoosterType == type) return e.Amount;
  throw std::logic_error("GameConfigurationData: _extraBoosterCost holds no entry for " + KindName(type) + ".");
}

int32_t GameConfigurationData::GetExtraBoosterCost(Korvo::Type boosterClass) const {
  return GetExtraBoosterCost(BoosterTypeOf(boosterClass));
}

std::vector<PackagingError> GameConfigurationData::Apply(const nlohmann::json& values, std::string_view file) {
  std::vector<PackagingError> errors;
  const std::string fileName(file);
  // Without an object at the root there are no keys to walk, so nothing is applied and a single
  // error is returned.
  if (!values.is_object()) {
    errors.push_back({fileName, std::nullopt, std::nullopt, "", std::string("expected an object of fields, found ") + Engine::JsonKindName(values)});
    return errors;
  }
  const auto& fields = GameConfigurationFields::All();
  JsonValue root(values, fileName);
  // Walks the document's keys rather than the table, so fields the file does not mention keep what
  // an earlier layer gave them. Errors stay local to their key: {"_speed": -1, "_initialGem": 5}
  // reports _speed, leaves it as it was, and still sets _initialGem to 5.
  for (auto it = values.begin(); it != values.end(); ++it) {
    auto f = std::find_if(fields.begin(), fields.end(), [&](const auto& field) { return field.name == it.key(); });
    // An unknown key, such as a misspelled one, is reported and skipped without affecting the
    // others.
    if (f == fields.end()) {
      errors.push_back({fileName, std::nullopt, std::nullopt, it.key(), "is not a configuration field"});
      continue;
    }
    if (it->is_null()) continue;  // left at the code default
    try {
      // The reader works on a full copy that replaces this object only on success. Only JSON
      // exceptions are caught; others pass through to the caller.
      GameConfigurationData trial = *this;  // a failing list leaves the field untouched
      f->read(trial, root[it.key()]);
      *this = std::move(trial);
    } catch (const Engine::JsonException& ex) {
      errors.push_back({fileName, std::nullopt, std::nullopt, ex.Error().field, ex.Error().message + "; the field keeps its value"});
    }
  }
  return errors;
}

nlohmann::ordered_json GameConfigurationData::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  // Includes fields that still hold their defaults, so the output is a complete configuration.
  for (const auto& f : GameConfigurationFields::All()) j[std::string(f.name)] = f.write(*this);
  return j;
}

// Checks rules that Apply does not enforce, because it judges one field at a time and accepts
// these lists. Nothing is changed here; the problems are only returned.
std::vector<PackagingError> GameConfigurationData::CheckPackaged(std::string_view file) const {
  std::vector<PackagingError> errors;
  const std::string fileName(file);
  auto add = [&](std::string field, std::string message) {
    errors.push_back({fileName, std::nullopt, std::nullopt, std::move(field), std::move(message)});
  };
  for (const auto& m : EnumExtension::Members<BoosterType>()) {
    // Both lists are read through Single, which throws on a repeated type. A type with no entry is
    // fine, since the count then falls back to 1.
    for (auto [list, field] : {std::pair{&_initialBoosterAmounts, "_initialBoosterAmounts"},
                               std::pair{&_boosterAmountAfterRewardedAd, "_boosterAmountAfterRewardedAd"}}) {
      auto n = std::count_if(list->begin(), list->end(), [&](const BoosterAmount& a) { return a.BoosterType == m.value; });
      if (n > 1) add(field, "holds " + std::to_string(n) + " entries for " + std::string(m.name) + "; one at most");
    }
    // A missing price matters where a missing count does not, because GetExtraBoosterCost throws
    // for it.
    if (std::none_of(_extraBoosterCost.begin(), _extraBoosterCost.end(), [&](const BoosterAmount& a) { return a.BoosterType == m.value; }))
      add("_extraBoosterCost", "holds no price for " + std::string(m.name) + ", which a booster offer may sell");
  }
  if (!_adminModePassword.empty())
    add("_adminModePassword", "the packaged configuration must carry no admin code; set it in " + std::string(kLocalFileName) +
                                  " in the save folder");
  return errors;
}

}  // namespace Korvo::Blockhaul
