/*
 * Keeps a process-wide table of named builder functions and runs them to make object hierarchies,
 * and reads data files from beneath one configurable folder. Building happens inside the runtime's
 * construction bracket, so the new objects awake together. File lookups go through one path check
 * before touching the disk.
 */
#include "platform/core/Templates.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace Engine {

namespace {
// Built on first call, so registrations made during static initialisation work in whatever order
// they run. The transparent comparator allows lookup by string_view without making a string.
std::map<std::string, Templates::Builder, std::less<>>& Registry() {
  static std::map<std::string, Templates::Builder, std::less<>> r;
  return r;
}
std::string& DataDir() {
  static std::string d = "data";
  return d;
}
bool SafeRelative(std::string_view p) {
  std::filesystem::path path{std::string(p)};
  if (path.empty() || path.is_absolute()) return false;
  // Whole path parts are compared, so "a..b/c" passes while "a/../b" is refused.
  for (auto& part : path)
    if (part == "..") return false;
  return true;
}
}  // namespace

void Templates::Register(std::string name, Builder builder) { Registry()[std::move(name)] = std::move(builder); }

bool Templates::Has(std::string_view name) { return Registry().find(name) != Registry().end(); }

void Templates::Unregister(std::string_view name) {
  auto it = Registry().find(name);
  if (it != Registry().end()) Registry().erase(it);
}

std::vector<std::string> Templates::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Registry()) out.push_back(k);
  return out;
}

GameObject* Resources::Instantiate(std::string_view name, Transform* parent, bool worldPositionStays) {
  auto it = Registry().find(name);
  if (it == Registry().end() || !it->second) return nullptr;
  Runtime& rt = Runtime::Current();
  rt.BeginConstruction();
  GameObject* go = nullptr;
  // Parenting happens before EndConstruction, so the parent is already set when the objects awake.
  // EndConstruction must run on the throwing path too, or the construction depth would stay
  // raised.
  try {
    go = it->second();
    if (go && parent) go->GetTransform()->SetParent(parent, worldPositionStays);
  } catch (...) {
    rt.EndConstruction();
    throw;
  }
  rt.EndConstruction();
  return go;
}

void Resources::SetDataDirectory(std::string dir) { DataDir() = std::move(dir); }
const std::string& Resources::DataDirectory() { return DataDir(); }

std::optional<std::string> Resources::PathOf(std::string_view relativePath) {
  if (!SafeRelative(relativePath)) return std::nullopt;
  std::filesystem::path full = std::filesystem::path(DataDir()) / std::string(relativePath);
  // With an error code, a file system failure counts as a missing file instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
  return full.string();
}

bool Resources::Exists(std::string_view relativePath) { return PathOf(relativePath).has_value(); }

std::optional<std::string> Resources::LoadText(std::string_view relativePath) {
  auto path = PathOf(relativePath);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  // An empty file still gives an empty string, not nullopt.
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace Engine
