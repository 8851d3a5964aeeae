#include "game/data/JsonPrefs.h"

#include <exception>

#include "framework/Logger.h"

namespace Korvo::Serialization {

namespace {
constexpr const char* kReadError = "JsonPrefs Error reading data. ";

// Through the game's switchable log, which the admin mode turns on.
void Warn(const std::string& message) { Korvo::Logger::LogWarning(message); }
void Inform(const std::string& message) { Korvo::Logger::Log(message); }
}  // namespace

std::string JsonPrefs::KeyFromFullName(std::string_view fullName) {
  std::string key;
  key.reserve(fullName.size());
  for (char c : fullName)
    if (c != '.') key += c;
  return key;
}

JsonSerializer& JsonPrefs::Serializer() {
  static JsonSerializer serializer;
  return serializer;
}

IDataStorage& JsonPrefs::Storage() {
  static KeyValueDataStorage storage;
  return storage;
}

std::string JsonPrefs::FetchText(const std::string& key) {
  try {
    return Storage().Read(key);
  } catch (const std::exception& e) {
    Warn(kReadError + key);
    Inform(key + ": " + e.what());
    return {};
  }
}

void JsonPrefs::KeepUnreadable(const std::string& key, const std::string& text, const Engine::JsonError& error) {
  Warn(kReadError + key);
  std::string keep = key + ".corrupt";
  for (int n = 2; Storage().HasKey(keep) && Storage().Read(keep) != text; ++n) keep = key + ".corrupt" + std::to_string(n);
  Storage().Write(keep, text);
  Inform(error.ToString() + "; the stored text is kept under " + keep + " and the record starts from its defaults.");
}

}  // namespace Korvo::Serialization
