#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "framework/TypeName.h"

namespace Engine {
class GameObject;
}

namespace Korvo::Attributes {

// Marks an enumeration member with the class that implements it.
struct CustomTypeAttribute {
  // The implementing class, by its short name.
  Korvo::Type Type;
  // Extra constructor arguments; no member of this system uses any.
  std::span<const std::string_view> Parameters{};

  constexpr CustomTypeAttribute() = default;
  constexpr explicit CustomTypeAttribute(std::string_view className) : Type(Korvo::Type::Named(className)) {}
};

// A factory that adds a component of the implementing class to `host` and returns it as
// the family's base class. Enumerations whose classes are components use this shape for
// their factory slot.
template <class Base>
using ComponentFactory = Base* (*)(Engine::GameObject& host);

// One member of an enumeration's table: its value, its name as written, the attribute
// on it (none for a member that names no class) and, once the class's author registers
// one, a factory for the class. `Factory` is the enumeration's own factory signature;
// enumerations without factories leave it as std::nullptr_t.
template <class E, class Attribute = CustomTypeAttribute, class Factory = std::nullptr_t>
struct EnumMember {
  using EnumType = E;
  using AttributeType = Attribute;
  using FactoryType = Factory;

  E value;
  std::string_view name;
  std::optional<Attribute> attribute{};
  Factory factory{};
};

// Specialised next to each enumeration that names classes, in the namespace
// Korvo::Attributes:
//
//   template <> struct EnumInfo<Korvo::Blockhaul::RoadType> {
//     static constexpr EnumMember<Korvo::Blockhaul::RoadType> Members[] = {...};
//   };
//
// The enumeration's name for messages is its own short type name.
template <class E>
struct EnumInfo;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumInfo<E>::Members; };

}  // namespace Korvo::Attributes
