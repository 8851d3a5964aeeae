#pragma once
#include <string>
#include <string_view>

namespace Korvo {

namespace Detail {
template <class T>
constexpr std::string_view RawTypeName() {
  // "... RawTypeName() [with T = Korvo::Blockhaul::Sedan; ...]" (g++) or
  // "... RawTypeName() [T = Korvo::Blockhaul::Sedan]" (clang).
  std::string_view f = __PRETTY_FUNCTION__;
  std::string_view key = "T = ";
  size_t start = f.find(key);
  if (start == std::string_view::npos) return f;
  start += key.size();
  size_t end = f.find_first_of(";]", start);
  return f.substr(start, end - start);
}
}  // namespace Detail

// The namespace-qualified name of a class as written in code: "Korvo::UI::Alert".
template <class T>
constexpr std::string_view QualifiedTypeName() {
  return Detail::RawTypeName<T>();
}

// The short name of a class, without its namespaces: "Alert". Template arguments stay
// as written ("SingletonBehaviour<Korvo::Foo>" keeps its argument's qualification).
constexpr std::string_view SimpleName(std::string_view qualified) {
  size_t cut = qualified.find('<');
  std::string_view head = qualified.substr(0, cut);
  size_t colon = head.rfind("::");
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 2);
}

template <class T>
constexpr std::string_view SimpleTypeName() {
  return SimpleName(QualifiedTypeName<T>());
}

// A class named at run time: the factories and loaders that pick a class by enumeration
// member or by template name pass one of these around. `Name` is the short class name
// (which templates and pooled objects are registered under); `FullName` adds the
// namespaces when they are known.
struct Type {
  std::string_view FullName;

  constexpr std::string_view Name() const { return SimpleName(FullName); }
  constexpr bool IsSet() const { return !FullName.empty(); }
  constexpr explicit operator bool() const { return IsSet(); }
  constexpr bool operator==(const Type& o) const { return Name() == o.Name(); }

  template <class T>
  static constexpr Type Of() {
    return Type{QualifiedTypeName<T>()};
  }
  // A class known only by name (the enumeration tables name classes this way).
  static constexpr Type Named(std::string_view name) { return Type{name}; }
};

}  // namespace Korvo
