#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The publisher's remote configuration: texts by key. On desktop and headless runs it is
// the local JSON file "remote_config.json" in the save folder, an object whose members map
// a key to its text. A member whose value is not a string (an object written inline, a
// number) stands for its JSON text. The file is read once, on first use.
class RemoteConfig {
 public:
  static constexpr std::string_view kFileName = "remote_config.json";

  // The text stored for `key`, or nothing when there is none (no file, no such member,
  // a null member). A file that cannot be read or parsed is logged once, naming the file,
  // and then counts as empty.
  static std::optional<std::string> GetString(std::string_view key);

  // Reads the file again on next use.
  static void Reload();
};

}  // namespace Engine
