#include "platform/storage/Prefs.h"

#include "platform/core/Application.h"
#include "platform/time/Time.h"

namespace Engine {

PrefsSystem::PrefsSystem()
    : store_(std::make_unique<KeyValueStore>(std::filesystem::path(Application::SaveDirectory()) / KeyValueStore::kFileName)) {
  // A second game on this folder would save over the first one's progress: it reads the
  // records but never writes them. (The game itself refuses to start in that case; this
  // holds for every other program that opens the store.)
  std::string why;
  bool heldElsewhere = false;
  folderLock_ = SaveFolderLock::Acquire(Application::SaveDirectory(), why, &heldElsewhere);
  if (heldElsewhere) store_->RefuseWrites(why);
  // A player who switches away may never come back: write what is pending.
  focusToken_ = Application::FocusChanged().Add([this](bool focused) {
    if (!focused) store_->SaveIfChanged();
  });
}

PrefsSystem::~PrefsSystem() {
  Application::FocusChanged().Remove(focusToken_);
  // The last frame's changes (or changes made while the scene was torn down).
  store_->SaveIfChanged();
}

void PrefsSystem::OnFrameEnd() {
  if (!store_->HasUnsavedChanges()) return;
  double now = Time::RealtimeSinceStartup();
  if (now - lastSave_ < kMinSaveInterval) return;
  lastSave_ = now;
  store_->SaveIfChangedInBackground();
}

KeyValueStore& Prefs::Store() { return Runtime::Current().System<PrefsSystem>().Store(); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) { return Store().GetString(key, defaultValue); }
void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) { return Store().GetInt(key, defaultValue); }
void Prefs::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void Prefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
bool Prefs::Save() { return Store().Save(); }

}  // namespace Engine
