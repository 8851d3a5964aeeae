/*
 * Reads, writes and queries the tuning record. One static table pairs each JSON key with a read
 * and a write function; Apply looks keys up in it to merge a file into the record, and ToJson
 * walks it to write the record out. Readers signal a bad value by exception, which Apply turns
 * into a list entry, so one bad field does not stop the others. The getters then answer questions
 * about boosters from the lists, and CheckPackaged tests rules that span whole lists and so cannot
 * be checked while single values are read.
 */
#include "game/shared/GameConfigurationData.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "framework/extensions/EnumExtension.h"
#include "game/shared/FloatText.h"
#include "platform/storage/Json.h"

namespace Korvo::Blockhaul {

using Extensions::EnumExtension;
using Engine::JsonValue;

// The field table: how each key is read and written.
struct GameConfigurationFields {
  using D = GameConfigurationData;
  // How out-of-range numbers are met: refused (the packaged record) or moved to the
  // nearest valid value with a note (a developer's local override).
  struct Reader {
    bool clamp = false;
    std::vector<std::string> notes;  // one per clamped value: "field: ..."

    // Returns the value if it lies within min and max, both included. With bounds 0.5 to 300, a
    // value of 0.2 fails with "must be 0.5 to 300, found 0.2", or in clamp mode becomes 0.5 and
    // leaves a note. The comparison is made in double, before narrowing to T, so a large number
    // cannot overflow the cast.
    template <class T>
    T Bounded(const JsonValue& v, double value, T min, T max, const std::string& shown) {
      if (value >= static_cast<double>(min) && value <= static_cast<double>(max)) return static_cast<T>(value);
      const std::string range = Text(min) + " to " + Text(max);
      if (!clamp) v.Fail("must be " + range + ", found " + shown);
      const T nearest = value < static_cast<double>(min) ? min : max;
      // Apply splits this text at its first ": " to recover the field, so the separator must stay
      // as it is.
      notes.push_back(v.Path() + ": " + shown + " is outside " + range + "; " + Text(nearest) + " is used");
      return nearest;
    }
    static std::string Text(float f) { return ShortestText(f); }
    static std::string Text(int32_t n) { return std::to_string(n); }
    // A whole number, clamped to int32 range before the field's own bounds apply.
    int32_t Int(const JsonValue& v, int32_t min, int32_t max) {
      // Read as 64 bits so that a number beyond int32 still reaches the bounds instead of
      // wrapping: with bounds 0 to 1000, 3000000000 is refused or becomes 1000. The conversion to
      // double may round a huge number, but never enough to bring it inside int32 bounds.
      const int64_t n = v.AsInt64();
      return Bounded<int32_t>(v, static_cast<double>(n), min, max, std::to_string(n));
    }
  };
  struct Field {
    // A view, not a copy: the text must outlive the static table, as the string literals in All()
    // do.
    std::string_view name;
    // Stores into the record it is given, and may throw partway through, so the caller passes a
    // copy it can discard.
    std::function<void(D&, const JsonValue&, Reader&)> read;
    std::function<nlohmann::ordered_json(const D&)> write;
  };

  // The member pointer and the bounds are captured by value, so the entry holds no record of its
  // own and works on whichever one is passed in. Writing goes through ShortestDouble, because
  // widening the float directly would print its rounding error.
  static Field Float(std::string_view name, float D::*m, float min, float max) {
    return {name,
            [=](D& d, const JsonValue& v, Reader& r) { d.*m = r.Bounded<float>(v, v.AsDouble(), min, max, v.Raw().dump()); },
            [=](const D& d) { return nlohmann::ordered_json(ShortestDouble(d.*m)); }};
  }
  static Field Int(std::string_view name, int32_t D::*m, int32_t min, int32_t max) {
    return {name, [=](D& d, const JsonValue& v, Reader& r) { d.*m = r.Int(v, min, max); },
            [=](const D& d) { return nlohmann::ordered_json(d.*m); }};
  }
  static Field Bool(std::string_view name, bool D::*m) {
    return {name, [=](D& d, const JsonValue& v, Reader&) { d.*m = v.AsBool(); },
            [=](const D& d) { return nlohmann::ordered_json(d.*m); }};
  }
  static Field String(std::string_view name, std::string D::*m) {
    return {name, [=](D& d, const JsonValue& v, Reader&) { d.*m = v.AsString(); },
            [=](const D& d) { return nlohmann::ordered_json(d.*m); }};
  }

  // Accepts a member's name or its number, so "Freeze" and 1 both give BoosterType::Freeze. With
  // anyNumber set, a number without a member is cast and kept; an unknown name is refused either
  // way.
  template <class E>
  static E ReadEnum(const JsonValue& v, bool anyNumber) {
    if (v.IsString()) {
      auto e = EnumExtension::TryParse<E>(v.AsString());
      if (!e) v.Fail("\"" + v.AsString() + "\" is not a member of " + std::string(SimpleTypeName<E>()));
      // Relies on Fail not returning: e is empty when the name was not recognised.
      return *e;
    }
    auto e = static_cast<E>(v.AsInt32());
    if (!anyNumber && !EnumExtension::IsDefined(e))
      v.Fail(v.Raw().dump() + " is not a member of " + std::string(SimpleTypeName<E>()));
    return e;
  }

  // The file's list replaces the old one as a whole; nothing is merged, and an empty array leaves
  // no default boosters. Members are written back as numbers, which ReadEnum also accepts.
  static Field Boosters(std::string_view name, std::vector<BoosterType> D::*m) {
    return {name,
            [=](D& d, const JsonValue& v, Reader&) {
              std::vector<BoosterType> out;
              for (const auto& item : v.Items()) out.push_back(ReadEnum<BoosterType>(item, false));
              d.*m = std::move(out);
            },
            [=](const D& d) {
              nlohmann::ordered_json a = nlohmann::ordered_json::array();
              for (BoosterType b : d.*m) a.push_back(static_cast<int32_t>(b));
              return a;
            }};
  }
  // The caller gives the upper bound because the same shape serves both counts and prices. Two
  // entries for one booster are accepted here; Single and CheckPackaged deal with them later.
  static Field Amounts(std::string_view name, std::vector<BoosterAmount> D::*m, int32_t max) {
    return {name,
            [=](D& d, const JsonValue& v, Reader& r) {
              std::vector<BoosterAmount> out;
              for (const auto& item : v.Items()) {
                BoosterAmount a;
                a.BoosterType = ReadEnum<BoosterType>(item["BoosterType"], false);
                // In clamp mode each amount out of range adds its own note, so one list can
                // produce several warnings.
                a.Amount = r.Int(item["Amount"], 0, max);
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
            [=](D& d, const JsonValue& v, Reader& r) {
              std::vector<EndOfLevelPopup> out;
              for (const auto& item : v.Items()) {
                EndOfLevelPopup p;
                // Entries of a type without a rule are allowed: they produce nothing.
                p.Type = ReadEnum<LevelPopupRuleType>(item["Type"], true);
                // "IDs" may be absent or null, which leaves the entry with an empty list; the IDs
                // that are given must be 1 or more.
                if (auto ids = item.Find("IDs"); ids && !ids->IsNull())
                  for (const auto& id : ids->Items()) p.IDs.push_back(r.Int(id, 1, std::numeric_limits<int32_t>::max()));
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

  // Built on the first call and then shared. A record member takes part in loading and saving only
  // through an entry here: without one, Apply reports its key as unknown and ToJson omits it. The
  // order of entries is the order of keys in the written JSON.
  static const std::vector<Field>& All() {
    // Ranges a player can live with: a truck that can be steered, slow motion that ends,
    // counts and prices that fit on a button and leave arithmetic room.
    constexpr int32_t kMaxCount = 1000;
    // The largest price times the largest count is 1000000000, still below the int32 limit of
    // 2147483647.
    constexpr int32_t kMaxPrice = 1000000;
    static const std::vector<Field> fields = {
        Float("_rewardedButtonInterval", &D::_rewardedButtonInterval, 0.5f, 300.0f),
        Bool("_isFirstSubmitBuild", &D::_isFirstSubmitBuild),
        Bool("_hasDebugger", &D::_hasDebugger),
        Bool("_isMultiTouch", &D::_isMultiTouch),
        Bool("_isLocalizationEnabled", &D::_isLocalizationEnabled),
        Bool("_hasRewardedAd", &D::_hasRewardedAd),
        String("_adminModePassword", &D::_adminModePassword),
        Int("_keyTotalCount", &D::_keyTotalCount, 1, 100),
        Float("_slowMotionFactor", &D::_slowMotionFactor, 0.01f, 1.0f),
        Float("_interactionAreaLength", &D::_interactionAreaLength, 0.0f, 1000.0f),
        Int("_barGoldAmount", &D::_barGoldAmount, 0, kMaxPrice),
        Int("_initialStoneCount", &D::_initialStoneCount, 0, kMaxCount),
        Int("_stoneMultiplier", &D::_stoneMultiplier, 1, kMaxCount),
        Int("_incomeMultiplier", &D::_incomeMultiplier, 1, kMaxCount),
        Int("_initialCoin", &D::_initialCoin, 0, kMaxPrice),
        Int("_initialGem", &D::_initialGem, 0, kMaxPrice),
        Int("_tabContentColumns", &D::_tabContentColumns, 1, 12),
        Float("_speed", &D::_speed, D::kMinSpeed, D::kMaxSpeed),
        Boosters("_defaultBoosters", &D::_defaultBoosters),
        Amounts("_initialBoosterAmounts", &D::_initialBoosterAmounts, kMaxCount),
        Amounts("_boosterAmountAfterRewardedAd", &D::_boosterAmountAfterRewardedAd, kMaxCount),
        Amounts("_extraBoosterCost", &D::_extraBoosterCost, kMaxPrice),
        Popups("_endOfLevelPopups", &D::_endOfLevelPopups),
        Int("_customizationVehicleRandomCost", &D::_customizationVehicleRandomCost, 0, kMaxPrice),
        Int("_successTreasureProgress", &D::_successTreasureProgress, 1, 100000),
        Int("_initialStoneCost", &D::_initialStoneCost, 0, kMaxPrice),
        Int("_initialIncomeCost", &D::_initialIncomeCost, 0, kMaxPrice),
        Int("_extraCoin", &D::_extraCoin, 0, kMaxPrice),
    };
    return fields;
  }
};

namespace {
std::string KindName(BoosterType t) { return EnumExtension::ToString(t); }

// Finds the one entry for a type, or null if there is none. The scan goes on after a match so that
// a second entry throws instead of being silently ignored. The result points into the list and is
// good only while the list is unchanged.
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

// Without the empty test, entering nothing would match a record that has no code set.
bool GameConfigurationData::MatchesAdminModePassword(std::string_view entered) const {
  return !_adminModePassword.empty() && entered == _adminModePassword;
}

// Turns the listed members into their booster classes through the attribute on each enum member,
// keeping order and repeats; a member without the attribute is left out.
std::vector<Korvo::Type> GameConfigurationData::GetDefaultBoosters() const {
  std::vector<Korvo::Type> out;
  for (BoosterType t : _defaultBoosters) {
    const auto* mark = EnumExtension::GetCustomAttribute<BoosterTypeAttribute>(t);
    if (mark) out.push_back(mark->Type);
  }
  return out;
}

int32_t GameConfigurationData::GetInitialBoosterCount(BoosterType type) const {
  const BoosterAmount* e = Single(_initialBoosterAmounts, type, "_initialBoosterAmounts");
  // A missing entry means 1, whereas an entry with amount 0 really gives 0.
  return e ? e->Amount : 1;
}

int32_t GameConfigurationData::GetExtraBoosterCount(BoosterType type) const {
  const BoosterAmount* e = Single(_boosterAmountAfterRewardedAd, type, "_boosterAmountAfterRewardedAd");
  return e ? e->Amount : 1;
}

// The reverse of the attribute lookup: it searches the enum's members for the one marked with this
// class, so the type named "FreezeBooster" gives Freeze. A class that marks no member throws
// invalid_argument.
BoosterType GameConfigurationData::BoosterTypeOf(Korvo::Type boosterClass) {
  for (const auto& m : EnumExtension::Members<BoosterType>())
    if (m.attribute && m.attribute->Type == boosterClass) return m.value;
  throw std::invalid_argument(BoosterTypeAttribute::RejectMessage(boosterClass.Name()));
}

int32_t GameConfigurationData::GetExtraBoosterCount(Korvo::Type boosterClass) const {
  return GetExtraBoosterCount(BoosterTypeOf(boosterClass));
}

// Unlike the counts, a price has no fallback, so a type without an entry throws. If a type is
// listed twice, the first entry is used.
int32_t GameConfigurationData::GetExtraBoosterCost(BoosterType type) const {
  for (const auto& e : _extraBoosterCost)
    if (e.BoosterType == type) return e.Amount;
  throw std::logic_error("GameConfigurationData: _extraBoosterCost holds no entry for " + KindName(type) + ".");
}

int32_t GameConfigurationData::GetExtraBoosterCost(Korvo::Type boosterClass) const {
  return GetExtraBoosterCost(BoosterTypeOf(boosterClass));
}

// Merges one file's values into the record, key by key, and returns the problems found. Fields
// that were read well stay applied even when others fail, and keys not mentioned keep their
// present values, which is what lets a second file be laid over the first.
std::vector<PackagingError> GameConfigurationData::Apply(const nlohmann::json& values, std::string_view file, OutOfRange outOfRange) {
  std::vector<PackagingError> errors;
  const std::string fileName(file);
  if (!values.is_object()) {
    // Anything but an object has no keys to look up, so the record is left as it was.
    errors.push_back({fileName, std::nullopt, std::nullopt, "", std::string("expected an object of fields, found ") + Engine::JsonKindName(values)});
    return errors;
  }
  const auto& fields = GameConfigurationFields::All();
  JsonValue root(values, fileName);
  for (auto it = values.begin(); it != values.end(); ++it) {
    auto f = std::find_if(fields.begin(), fields.end(), [&](const auto& field) { return field.name == it.key(); });
    if (f == fields.end()) {
      errors.push_back({fileName, std::nullopt, std::nullopt, it.key(), "is not a configuration field"});
      continue;
    }
    // Null keeps what the record holds at this point, so a null in a file applied second leaves
    // the first file's value in place.
    if (it->is_null()) continue;  // left at the code default
    // A new reader for each key, so its notes belong to this field alone.
    GameConfigurationFields::Reader reader;
    reader.clamp = outOfRange == OutOfRange::Clamp;
    try {
      GameConfigurationData trial = *this;  // a failing list leaves the field untouched
      // If this throws, both the trial copy and any notes gathered so far are dropped: a list with
      // one clamped amount and one unknown booster reports only the unknown booster.
      f->read(trial, root[it.key()], reader);
      *this = std::move(trial);
      for (std::string& note : reader.notes) {
        // For example "_initialCoin: -5 is outside 0 to 1000000; 0 is used" splits at index 12
        // into the field "_initialCoin" and the message starting at "-5". The final true marks the
        // entry as a warning, since a usable value was stored.
        const size_t colon = note.find(": ");
        errors.push_back({fileName, std::nullopt, std::nullopt, note.substr(0, colon), note.substr(colon + 2), true});
      }
    } catch (const Engine::JsonException& ex) {
      errors.push_back({fileName, std::nullopt, std::nullopt, ex.Error().field, ex.Error().message + "; the field keeps its value"});
    }
  }
  return errors;
}

void GameConfigurationData::SetSpeed(float speed) {
  // NaN and the infinities leave the speed unchanged. NaN has to be caught first because clamp
  // compares with < and would let it through.
  _speed = std::isfinite(speed) ? std::clamp(speed, kMinSpeed, kMaxSpeed) : _speed;
}

// Keys come out in table order because ordered_json keeps the order of insertion.
nlohmann::ordered_json GameConfigurationData::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& f : GameConfigurationFields::All()) j[std::string(f.name)] = f.write(*this);
  return j;
}

// Checks the lists for states that the getters answer with an exception, so they show up as a
// report beforehand. It changes nothing, and collects every problem instead of stopping at the
// first.
std::vector<PackagingError> GameConfigurationData::CheckPackaged(std::string_view file) const {
  std::vector<PackagingError> errors;
  const std::string fileName(file);
  auto add = [&](std::string field, std::string message) {
    errors.push_back({fileName, std::nullopt, std::nullopt, std::move(field), std::move(message)});
  };
  for (const auto& m : EnumExtension::Members<BoosterType>()) {
    // Both count lists follow the same rule. No entry is fine, as the getters fall back to 1, but
    // two entries for one booster would make Single throw.
    for (auto [list, field] : {std::pair{&_initialBoosterAmounts, "_initialBoosterAmounts"},
                               std::pair{&_boosterAmountAfterRewardedAd, "_boosterAmountAfterRewardedAd"}}) {
      auto n = std::count_if(list->begin(), list->end(), [&](const BoosterAmount& a) { return a.BoosterType == m.value; });
      if (n > 1) add(field, "holds " + std::to_string(n) + " entries for " + std::string(m.name) + "; one at most");
    }
    // A price must exist for each member of the enum, because GetExtraBoosterCost throws without
    // one. A new booster type therefore needs a price entry too.
    if (std::none_of(_extraBoosterCost.begin(), _extraBoosterCost.end(), [&](const BoosterAmount& a) { return a.BoosterType == m.value; }))
      add("_extraBoosterCost", "holds no price for " + std::string(m.name) + ", which a booster offer may sell");
  }
  if (!_adminModePassword.empty())
    add("_adminModePassword", "the packaged configuration must carry no admin code; set it in " + std::string(kLocalFileName) +
                                  " in the save folder");
  return errors;
}

}  // namespace Korvo::Blockhaul
