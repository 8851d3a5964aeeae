#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Runtime.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/SaveFolderLock.h"

namespace Engine {

// Owns the running engine's key-value store: "prefs.json" in the save folder of the
// moment the store is first used. A change is written at the end of its frame; further
// changes within kMinSaveInterval real seconds of a write are gathered into the next one
// (collecting coins must not mean a synced disk write every frame). Everything pending
// is written when the window loses focus and when the runtime shuts down.
class PrefsSystem : public RuntimeSystem {
 public:
  PrefsSystem();
  ~PrefsSystem() override;

  static constexpr double kMinSaveInterval = 1.0;

  KeyValueStore& Store() { return *store_; }
  void OnFrameEnd() override;
  // After every other end-of-frame system, so that their changes go out this frame.
  int Priority() const override { return 1000; }

 private:
  std::unique_ptr<KeyValueStore> store_;
  std::shared_ptr<SaveFolderLock> folderLock_;
  double lastSave_ = -1e9;
  uint64_t focusToken_ = 0;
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
