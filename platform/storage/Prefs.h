#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Runtime.h"
#include "platform/storage/KeyValueStore.h"

namespace Engine {

// Owns the running engine's key-value store: "prefs.json" in the save folder of the
// moment the store is first used. Changes are written at the end of the frame in which
// they were made, and once more when the runtime shuts down.
class PrefsSystem : public RuntimeSystem {
 public:
  PrefsSystem();
  ~PrefsSystem() override;

  KeyValueStore& Store() { return *store_; }
  void OnFrameEnd() override;
  // After every other end-of-frame system, so that their changes go out this frame.
  int Priority() const override { return 1000; }

 private:
  std::unique_ptr<KeyValueStore> store_;
};

// The player's preferences: a static front over the current runtime's store.
class Prefs {
 public:
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static void SetInt(std::string_view key, int32_t value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes now instead of at the end of the frame; true when the file holds the values.
  static bool Save();

  static KeyValueStore& Store();
};

}  // namespace Engine
