/*
 * Backs the records' storage with the engine's key-value preferences; each key is handed on
 * unchanged, so the names JsonPrefs builds are the ones found there.
 */
#include "game/data/IDataStorage.h"
#include "platform/storage/Prefs.h"

namespace Korvo::Serialization {

std::string KeyValueDataStorage::Read(const std::string& key) { return Engine::Prefs::GetString(key); }
void KeyValueDataStorage::Write(const std::string& key, const std::string& value) { Engine::Prefs::SetString(key, value); }
void KeyValueDataStorage::Delete(const std::string& key) { Engine::Prefs::DeleteKey(key); }
bool KeyValueDataStorage::HasKey(const std::string& key) { return Engine::Prefs::HasKey(key); }

}  // namespace Korvo::Serialization
