#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/attributes/CustomTypeAttribute.h"
#include "platform/storage/Json.h"

// How a persisted record becomes JSON and back. C++ has no reflection, so each record
// class lists what it persists in a static `DescribeMembers(MemberTable<R>&)`:
//   - Property(name, getter, setter): a public property, written under its own name and
//     read back through its setter (so the setter's side effects run while reading);
//   - ReadOnly(name, getter): a public property without a setter, written only;
//   - Member(jsonName, &R::_field): a non-public field marked for JSON, read and written
//     directly;
// anything not listed (plain private fields, members marked as ignored) is never written.
// Values: integers and booleans as numbers and true/false, enumerations as their integer
// value, strings, lists as arrays, std::optional as null when empty, nested records by
// the same rules, maps as objects keyed by the keys' text (an enumeration key by its
// member name when the enumeration names its members through JsonEnumNames).

namespace Korvo::Serialization {

// Records are written with their members in declared order.
using JsonOut = nlohmann::ordered_json;

template <class R>
class MemberTable;

// A class with a member list is a record (top-level or nested).
template <class T>
concept JsonRecord = requires(MemberTable<T>& table) { T::DescribeMembers(table); };

// Specialise with `static constexpr std::pair<E, std::string_view> Names[] = {...}` so a
// map keyed by the enumeration is written with member names. Enumerations that name
// classes (Attributes::EnumInfo) provide their member names already.
template <class E>
struct JsonEnumNames;

template <class E>
concept JsonNamedEnum = std::is_enum_v<E> && (requires { JsonEnumNames<E>::Names; } || Attributes::NamedEnum<E>);

template <JsonNamedEnum E>
std::optional<std::string_view> EnumMemberName(E value) {
  if constexpr (requires { JsonEnumNames<E>::Names; }) {
    for (const auto& [v, name] : JsonEnumNames<E>::Names)
      if (v == value) return name;
  } else {
    for (const auto& m : Attributes::EnumInfo<E>::Members)
      if (m.value == value) return m.name;
  }
  return std::nullopt;
}

template <JsonNamedEnum E>
std::optional<E> EnumMemberByName(std::string_view name) {
  if constexpr (requires { JsonEnumNames<E>::Names; }) {
    for (const auto& [v, n] : JsonEnumNames<E>::Names)
      if (n == name) return v;
  } else {
    for (const auto& m : Attributes::EnumInfo<E>::Members)
      if (m.name == name) return m.value;
  }
  return std::nullopt;
}

// What happened to one member of a stored record that did not read as it stood: the
// member, what was wrong with it, and what it reads as instead.
struct MemberProblem {
  std::string member;   // "Coin", or a path into a nested member ("When.Year")
  std::string message;  // "expected a whole number, found 3.5"
  std::string outcome;  // "takes its default 0", "reads as 1000000000"
};

// A record property may carry attributes; a DefaultValueAttribute replaces the value it
// is shown (as JSON) right after a record was read, and says whether it changed it.
class DefaultValueAttribute {
 public:
  virtual ~DefaultValueAttribute() = default;
  virtual JsonOut GetDefaultValue(const JsonOut& value, bool& isChanged) const = 0;
};

template <class T>
struct JsonCodec;

template <class T>
JsonOut ToJson(const T& value) {
  return JsonCodec<T>::Write(value);
}
template <class T>
T FromJson(const Engine::JsonValue& value) {
  return JsonCodec<T>::Read(value);
}

// --- scalars ---

template <>
struct JsonCodec<bool> {
  static JsonOut Write(bool v) { return v; }
  static bool Read(const Engine::JsonValue& v) { return v.AsBool(); }
};

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct JsonCodec<T> {
  static JsonOut Write(T v) { return v; }
  static T Read(const Engine::JsonValue& v) { return Engine::detail::JsonAs<T>(v); }
};

template <class T>
  requires std::is_floating_point_v<T>
struct JsonCodec<T> {
  static JsonOut Write(T v) { return v; }
  static T Read(const Engine::JsonValue& v) { return static_cast<T>(v.AsDouble()); }
};

template <class E>
  requires std::is_enum_v<E>
struct JsonCodec<E> {
  using U = std::underlying_type_t<E>;
  static JsonOut Write(E v) { return static_cast<U>(v); }
  static E Read(const Engine::JsonValue& v) { return static_cast<E>(Engine::detail::JsonAs<U>(v)); }
};

template <>
struct JsonCodec<std::string> {
  static JsonOut Write(const std::string& v) { return v; }
  static std::string Read(const Engine::JsonValue& v) { return v.AsString(); }
};

// --- containers ---

template <class T>
struct JsonCodec<std::optional<T>> {
  static JsonOut Write(const std::optional<T>& v) { return v ? ToJson(*v) : JsonOut(nullptr); }
  static std::optional<T> Read(const Engine::JsonValue& v) {
    if (v.IsNull()) return std::nullopt;
    return FromJson<T>(v);
  }
};

template <class T>
struct JsonCodec<std::vector<T>> {
  static JsonOut Write(const std::vector<T>& v) {
    JsonOut out = JsonOut::array();
    for (const auto& item : v) out.push_back(ToJson(item));
    return out;
  }
  static std::vector<T> Read(const Engine::JsonValue& v) {
    std::vector<T> out;
    for (const auto& item : v.Items()) out.push_back(FromJson<T>(item));
    return out;
  }
};

// The text form of a map key, and back.
template <class K>
struct JsonKey {
  static std::string Write(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) return key;
    else if constexpr (JsonNamedEnum<K>) {
      if (auto name = EnumMemberName(key)) return std::string(*name);
      return std::to_string(static_cast<std::underlying_type_t<K>>(key));
    } else if constexpr (std::is_enum_v<K>) return std::to_string(static_cast<std::underlying_type_t<K>>(key));
    else {
      static_assert(std::is_integral_v<K>, "map keys are strings, whole numbers or enumerations");
      return std::to_string(key);
    }
  }
  static K Read(const std::string& text, const Engine::JsonValue& map) {
    if constexpr (std::is_same_v<K, std::string>) return text;
    else {
      if constexpr (JsonNamedEnum<K>)
        if (auto value = EnumMemberByName<K>(text)) return *value;
      using N = typename std::conditional_t<std::is_enum_v<K>, std::underlying_type<K>, std::type_identity<K>>::type;
      N n{};
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
      if (ec != std::errc() || end != text.data() + text.size()) map.Fail("the key \"" + text + "\" is not a valid key");
      return static_cast<K>(n);
    }
  }
};

template <class K, class V, class C>
struct JsonCodec<std::map<K, V, C>> {
  static JsonOut Write(const std::map<K, V, C>& m) {
    JsonOut out = JsonOut::object();
    for (const auto& [k, v] : m) out[JsonKey<K>::Write(k)] = ToJson(v);
    return out;
  }
  static std::map<K, V, C> Read(const Engine::JsonValue& v) {
    std::map<K, V, C> out;
    for (const auto& key : v.Keys()) out[JsonKey<K>::Read(key, v)] = FromJson<V>(v[key]);
    return out;
  }
};

// --- records ---

template <class R>
class MemberTable {
 public:
  using Assign = std::function<void(R&)>;

  // A public property with a public setter.
  template <class Get, class Set>
  MemberTable& Property(std::string name, Get get, Set set,
                        std::vector<std::shared_ptr<const DefaultValueAttribute>> attributes = {}) {
    using V = std::remove_cvref_t<std::invoke_result_t<Get, const R&>>;
    Entry e;
    e.name = std::move(name);
    e.write = [get](const R& r) { return ToJson<V>(std::invoke(get, r)); };
    e.read = [set](const Engine::JsonValue& v) -> Assign {
      return [set, value = FromJson<V>(v)](R& r) mutable { std::invoke(set, r, std::move(value)); };
    };
    e.attributes = std::move(attributes);
    entries_.push_back(std::move(e));
    return *this;
  }
  // A public property with only a getter: written, never read back.
  template <class Get>
  MemberTable& ReadOnly(std::string name, Get get) {
    using V = std::remove_cvref_t<std::invoke_result_t<Get, const R&>>;
    Entry e;
    e.name = std::move(name);
    e.write = [get](const R& r) { return ToJson<V>(std::invoke(get, r)); };
    entries_.push_back(std::move(e));
    return *this;
  }
  // A non-public field marked as a JSON member under `jsonName`.
  template <class V>
  MemberTable& Member(std::string jsonName, V R::*field) {
    Entry e;
    e.name = std::move(jsonName);
    e.write = [field](const R& r) { return ToJson<V>(r.*field); };
    e.read = [field](const Engine::JsonValue& v) -> Assign {
      return [field, value = FromJson<V>(v)](R& r) mutable { r.*field = std::move(value); };
    };
    entries_.push_back(std::move(e));
    return *this;
  }

  // The valid range of the member just listed (a whole number or an enumeration's
  // integer value). A stored number outside it reads as the nearest end of the range.
  template <class N>
    requires std::is_arithmetic_v<N>
  MemberTable& Range(N lowest, N highest) {
    Entry& e = entries_.back();
    e.range = "from " + std::to_string(lowest) + " to " + std::to_string(highest);
    e.clamp = [lowest, highest](const nlohmann::json& v) -> std::optional<nlohmann::json> {
      if (!v.is_number()) return std::nullopt;
      if (v.is_number_float()) {
        double d = v.get<double>();
        // Fractions are not whole numbers at all: the member's reader refuses them.
        if (!std::isfinite(d) || std::floor(d) != d) return std::nullopt;
        if (d < static_cast<double>(lowest)) return nlohmann::json(lowest);
        if (d > static_cast<double>(highest)) return nlohmann::json(highest);
        return std::nullopt;
      }
      if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return nlohmann::json(highest);
      int64_t n = v.get<int64_t>();
      if (n < static_cast<int64_t>(lowest)) return nlohmann::json(lowest);
      if (n > static_cast<int64_t>(highest)) return nlohmann::json(highest);
      return std::nullopt;
    };
    return *this;
  }
  // The value the member just listed takes when its stored value does not read (the
  // default a new player has); without one it keeps the value the record was built with.
  template <class F>
  MemberTable& Default(F value) {
    entries_.back().fallback = [value] { return nlohmann::json(ToJson(value())); };
    return *this;
  }

  JsonOut Write(const R& record) const {
    JsonOut out = JsonOut::object();
    for (const auto& e : entries_) out[e.name] = e.write(record);
    return out;
  }

  // Every member present is converted first, then they are assigned in member order, so
  // no setter runs for a text that is not an object. Members the record does not have
  // are ignored; absent ones keep their value. A number outside its member's range reads
  // as the nearest end of it.
  // With `problems`, one member that does not read (wrong kind, a fraction for a whole
  // number) takes its default and is listed there; the others are kept. Without it (a
  // record nested in another one's member) the first such member throws, and the whole
  // nested value counts as the member that did not read.
  void Read(const Engine::JsonValue& object, R& record, std::vector<MemberProblem>* problems = nullptr) const {
    if (!object.IsObject()) object.Fail(std::string("expected an object, found ") + Engine::JsonKindName(object.Raw()));
    std::vector<Assign> assignments;
    for (const auto& e : entries_) {
      if (!e.read) continue;
      auto member = object.Find(e.name);
      if (!member) continue;
      try {
        std::optional<nlohmann::json> clamped = e.clamp ? e.clamp(member->Raw()) : std::nullopt;
        if (!clamped) {
          assignments.push_back(e.read(*member));
          continue;
        }
        assignments.push_back(e.read(Engine::JsonValue(*clamped, object.File())));
        if (problems)
          problems->push_back({e.name, member->Raw().dump() + " is outside its range, " + e.range, "reads as " + clamped->dump()});
      } catch (const Engine::JsonException& failure) {
        if (!problems) throw;
        const Engine::JsonError& error = failure.Error();
        std::string outcome;
        if (e.fallback) {
          const nlohmann::json fallback = e.fallback();
          assignments.push_back(e.read(Engine::JsonValue(fallback, object.File())));
          outcome = "takes its default " + fallback.dump();
        } else {
          outcome = "keeps " + e.write(record).dump();
        }
        problems->push_back({error.field.empty() ? e.name : error.field, error.message, outcome});
      }
    }
    for (auto& a : assignments) a(record);
  }

  // The default-fill step: every attribute of every property sees the current value and
  // returns the value to store back (assigned through the setter even when unchanged).
  bool ApplyDefaults(R& record) const {
    bool changed = false;
    for (const auto& e : entries_) {
      if (!e.read) continue;
      for (const auto& attribute : e.attributes) {
        bool isChanged = false;
        const nlohmann::json value(attribute->GetDefaultValue(e.write(record), isChanged));
        e.read(Engine::JsonValue(value, e.name))(record);
        changed = changed || isChanged;
      }
    }
    return changed;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.name);
    return out;
  }

 private:
  struct Entry {
    std::string name;
    std::function<JsonOut(const R&)> write;
    std::function<Assign(const Engine::JsonValue&)> read;  // empty for read-only properties
    std::vector<std::shared_ptr<const DefaultValueAttribute>> attributes;
    // The nearest valid value for a number outside the range, nothing when it is inside.
    std::function<std::optional<nlohmann::json>(const nlohmann::json&)> clamp;
    std::string range;
    std::function<nlohmann::json()> fallback;
  };
  std::vector<Entry> entries_;
};

// The member list of a record class, built once.
template <JsonRecord R>
const MemberTable<R>& MembersOf() {
  static const MemberTable<R> table = [] {
    MemberTable<R> t;
    R::DescribeMembers(t);
    return t;
  }();
  return table;
}

template <JsonRecord R>
struct JsonCodec<R> {
  static JsonOut Write(const R& r) { return MembersOf<R>().Write(r); }
  static R Read(const Engine::JsonValue& v) {
    R r{};
    MembersOf<R>().Read(v, r);
    return r;
  }
};

}  // namespace Korvo::Serialization
