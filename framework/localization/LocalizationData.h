#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/localization/SystemLanguage.h"

namespace Engine {
class JsonValue;
}

namespace Korvo::Localization {

// One text in one language.
struct TranslationData {
  SystemLanguage Language = SystemLanguage::English;
  std::string Content;
};

// A key and its texts, one per language.
struct TermData {
  std::string Key;
  std::vector<TranslationData> Translations;
};

// The table of player-facing texts packed with the game ("LocalizationData.json"):
//   {"Languages": ["English", "German"], "CurrentLanguage": "English",
//    "Terms": [{"Key": "Level", "Translations": [{"Language": "English", "Content": "Level"}, ...]}]}
// Languages are written by name ("ChineseSimplified") or by number (40).
class LocalizationData {
 public:
  static constexpr std::string_view kFileName = "LocalizationData.json";

  std::vector<SystemLanguage> Languages;
  std::vector<TermData> Terms;
  SystemLanguage CurrentLanguage = SystemLanguage::English;

  // The first term whose key equals `key` exactly, or null.
  const TermData* FindTerm(std::string_view key) const;
  TermData* FindTerm(std::string_view key);
  bool ContainsKey(std::string_view key) const { return FindTerm(key) != nullptr; }
  // Removes the first term of that key; false when there is none.
  bool Remove(std::string_view key);
  bool OffersLanguage(SystemLanguage language) const;

  // Reads a whole table. A syntax error or a bad field throws Engine::JsonException
  // naming `file` and the field ("Terms[2].Translations[0].Language").
  static LocalizationData Parse(std::string_view text, std::string_view file);
  static LocalizationData FromJson(const Engine::JsonValue& value);
};

}  // namespace Korvo::Localization
