/*
 * Serves configuration texts from a cache filled on demand. The first GetString loads the JSON
 * file into a map, and later calls look only there. Reload just empties the cache, so the next
 * GetString reads the file again; a runtime reset does the same.
 */
#include "platform/services/RemoteConfig.h"

#include <filesystem>
#include <map>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Json.h"

namespace Engine {

namespace {
struct Cache {
  bool loaded = false;
  std::map<std::string, std::string, std::less<>> values;
};

Cache& TheCache() {
  static Cache c;
  return c;
}

const bool kRegistered = [] {
  Runtime::RegisterStaticReset([] { RemoteConfig::Reload(); });
  return true;
}();

void Load(Cache& c) {
  // Set before reading, so a missing or broken file is not read again, or warned about again, on
  // every lookup.
  c.loaded = true;
  c.values.clear();
  std::filesystem::path file = std::filesystem::path(Application::SaveDirectory()) / std::string(RemoteConfig::kFileName);
  AtomicFile::ReadResult read = AtomicFile::Read(file);
  if (read.status == AtomicFile::ReadStatus::Missing) return;
  if (read.status == AtomicFile::ReadStatus::Failed) {
    Log::Warning(std::string(RemoteConfig::kFileName) + ": cannot be read (" + read.error + "); remote configuration is empty");
    return;
  }
  JsonError error;
  auto doc = TryParseJson(read.content, RemoteConfig::kFileName, error);
  if (!doc) {
    Log::Warning(error.ToString() + "; remote configuration is empty");
    return;
  }
  if (!doc->is_object()) {
    Log::Warning(std::string(RemoteConfig::kFileName) + ": expected an object of keys and texts, found " + JsonKindName(*doc) +
               "; remote configuration is empty");
    return;
  }
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    // Skipping nulls makes such a key look absent to GetString.
    if (it->is_null()) continue;
    // Strings are taken as they are, because dump would keep their JSON quotes: "x" is stored as
    // x, and the number 5 as the text 5.
    c.values[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
  }
}
}  // namespace

std::optional<std::string> RemoteConfig::GetString(std::string_view key) {
  (void)kRegistered;
  Cache& c = TheCache();
  if (!c.loaded) Load(c);
  auto it = c.values.find(key);
  if (it == c.values.end()) return std::nullopt;
  return it->second;
}

void RemoteConfig::Reload() {
  Cache& c = TheCache();
  c.loaded = false;
  c.values.clear();
}

}  // namespace Engine
