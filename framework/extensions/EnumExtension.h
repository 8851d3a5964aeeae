#pragma once
#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/TypeName.h"
#include "framework/attributes/CustomTypeAttribute.h"

namespace Korvo::Extensions {

// Lookups over the member tables of enumerations (see Attributes::EnumInfo): the attribute
// on a member, its factory, its name, and parsing a name or number back to a member.
class EnumExtension {
 public:
  template <Attributes::NamedEnum E>
  static constexpr auto& Members() {
    return Attributes::EnumInfo<E>::Members;
  }

  // The table entry of `value`, or null for a value outside the named members.
  template <Attributes::NamedEnum E>
  static constexpr const auto* FindMember(E value) {
    for (const auto& m : Members<E>())
      if (m.value == value) return &m;
    return static_cast<decltype(&Members<E>()[0])>(nullptr);
  }

  template <Attributes::NamedEnum E>
  static constexpr bool IsDefined(E value) {
    return FindMember(value) != nullptr;
  }

  // The attribute of kind T on the member named by `value`, or null when that member
  // carries none. A value outside the named members throws std::invalid_argument with
  // "<enumeration name> not found.".
  template <class T, Attributes::NamedEnum E>
  static const T* GetCustomAttribute(E value) {
    const auto& m = Require(value);
    using A = typename std::remove_cvref_t<decltype(m)>::AttributeType;
    if constexpr (std::is_base_of_v<T, A>) {
      return m.attribute ? &*m.attribute : nullptr;
    } else {
      return nullptr;
    }
  }
  // Every attribute of kind T on the member (a member carries at most one here).
  template <class T, Attributes::NamedEnum E>
  static std::vector<const T*> GetCustomAttributes(E value) {
    std::vector<const T*> out;
    if (const T* a = GetCustomAttribute<T>(value)) out.push_back(a);
    return out;
  }

  // The member's factory; null when its class has not registered one. Throws like
  // GetCustomAttribute for a value outside the members.
  template <Attributes::NamedEnum E>
  static auto GetFactory(E value) {
    return Require(value).factory;
  }

  // The member's name, or its decimal value when it has none.
  template <Attributes::NamedEnum E>
  static std::string ToString(E value) {
    if (const auto* m = FindMember(value)) return std::string(m->name);
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
  }

  // A member from its name (letter case ignored unless asked) or from the decimal value
  // of a member; nothing when no member matches.
  template <Attributes::NamedEnum E>
  static std::optional<E> TryParse(std::string_view text, bool ignoreCase = true) {
    text = Trim(text);
    for (const auto& m : Members<E>())
      if (ignoreCase ? EqualsIgnoreCase(m.name, text) : m.name == text) return m.value;
    long long number = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (!text.empty() && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, number);
    if (ec == std::errc() && ptr == last && first != last) {
      E candidate = static_cast<E>(static_cast<std::underlying_type_t<E>>(number));
      if (static_cast<long long>(static_cast<std::underlying_type_t<E>>(candidate)) == number && IsDefined(candidate))
        return candidate;
    }
    return std::nullopt;
  }

  // "<enumeration name> not found."
  template <class E>
  static std::string NotFoundMessage() {
    return std::string(SimpleTypeName<E>()) + " not found.";
  }

 private:
  template <Attributes::NamedEnum E>
  static const auto& Require(E value) {
    const auto* m = FindMember(value);
    if (!m) throw std::invalid_argument(NotFoundMessage<E>());
    return *m;
  }
  static constexpr std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
  }
  static bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
  }
};

}  // namespace Korvo::Extensions
