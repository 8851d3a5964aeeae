/*
 * Gives the record store its keys, its shared serializer and storage, and its handling of damaged
 * data. A failed fetch yields an empty text, while a text that is unreadable or only partly
 * readable is first copied under a side key and then reported in the log.
 */
#include "game/data/JsonPrefs.h"

#include <exception>

#include "platform/core/Log.h"

namespace Korvo::Serialization {

namespace {
constexpr const char* kReadError = "JsonPrefs Error reading data. ";

// Damaged player data is always reported, whatever the admin mode's log switch says: the
// player (or whoever helps them) must be able to find out what happened to a record.
void Warn(const std::string& message) { Engine::Log::Warning(message); }
}  // namespace

// "Korvo.Blockhaul.GamePrefsData" becomes "KorvoBlockhaulGamePrefsData". Changing this rule or a
// record's full name would leave already saved records under keys that are no longer looked up.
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
    Warn(kReadError + key + " (" + e.what() + "); the record starts from its defaults.");
    return {};
  }
}

std::string JsonPrefs::KeepText(const std::string& key, const std::string& text) {
  std::string keep = key + ".corrupt";
  // Stops at the first key that is free or already holds this same text, so repeated loads of one
  // damaged record add no copies. If ".corrupt" holds a different text, ".corrupt2" is tried next.
  for (int n = 2; Storage().HasKey(keep) && Storage().Read(keep) != text; ++n) keep = key + ".corrupt" + std::to_string(n);
  Storage().Write(keep, text);
  return keep;
}

void JsonPrefs::KeepUnreadable(const std::string& key, const std::string& text, const Engine::JsonError& error) {
  std::string keep = KeepText(key, text);
  Warn(kReadError + error.ToString() + "; the stored text is kept under " + keep + " and the record starts from its defaults.");
}

void JsonPrefs::KeepRepaired(const std::string& key, const std::string& text, const std::vector<MemberProblem>& problems) {
  // One copy serves all the problems, since they come from the same text.
  std::string keep = KeepText(key, text);
  for (const MemberProblem& p : problems)
    Warn(kReadError + key + ": field " + p.member + ": " + p.message + "; it " + p.outcome +
         ", the other fields are kept (the stored text is kept under " + keep + ").");
}

}  // namespace Korvo::Serialization
