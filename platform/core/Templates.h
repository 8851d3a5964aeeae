#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

// Template objects ("prefabs"): named builder functions that make a fresh object
// hierarchy. Instantiating a template calls its builder, which is how a copy is made.
class Templates {
 public:
  using Builder = std::function<GameObject*()>;
  static void Register(std::string name, Builder builder);
  static bool Has(std::string_view name);
  static void Unregister(std::string_view name);
  static std::vector<std::string> Names();
};

// A reference to a template by name, as set on pools and factories.
struct Template {
  std::string name;
  bool IsSet() const { return !name.empty(); }
  explicit operator bool() const { return IsSet(); }
};

// Packed resources: templates by name and the packed data files.
class Resources {
 public:
  // A new copy of the named template, or null when no template has that name. With a
  // parent the copy becomes its child; worldPositionStays keeps the built world pose.
  static GameObject* Instantiate(std::string_view name, Transform* parent = nullptr, bool worldPositionStays = false);
  static GameObject* Instantiate(const Template& t, Transform* parent = nullptr, bool worldPositionStays = false) {
    return Instantiate(t.name, parent, worldPositionStays);
  }

  // The folder holding the packed data (levels, buildings, configuration, fonts).
  static void SetDataDirectory(std::string dir);
  static const std::string& DataDirectory();
  // The text of a packed file, relative to the data folder; nothing when it is missing.
  // Paths that climb out of the folder ("..") or are absolute are refused.
  static std::optional<std::string> LoadText(std::string_view relativePath);
  static bool Exists(std::string_view relativePath);
  // The full path of a packed file (for readers that want one, e.g. fonts).
  static std::optional<std::string> PathOf(std::string_view relativePath);
};

}  // namespace Engine
