#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "framework/localization/LocalizationData.h"

namespace Korvo::Localization {

// The process-wide text table and its current language. Made on first use of Terms(),
// which loads the packed "LocalizationData.json"; a missing or broken file is reported
// (naming the file and the field) and leaves an empty table, so the game still runs.
// Every new engine runtime starts over (each test loads its own table).
class LocalizationManager {
 public:
  static LocalizationManager& Terms();

  // The text of `key` in the current language. A term without that language falls back
  // to its English text; a key missing from the table gives the key itself. Both are
  // authoring mistakes and are reported once per key.
  std::string operator[](std::string_view key) const;

  SystemLanguage CurrentLanguage() const { return _data.CurrentLanguage; }
  // Chinese Simplified and Chinese Traditional become Chinese; a language the table does
  // not offer becomes English.
  void SetCurrentLanguage(SystemLanguage language);

  const LocalizationData& Data() const { return _data; }
  // Replaces the loaded table (tools and tests); the language is kept as the table says.
  void SetData(LocalizationData data);

 private:
  LocalizationManager();
  void Report(std::string_view key, std::string_view problem) const;

  LocalizationData _data;
  mutable std::set<std::string, std::less<>> _reported;
};

}  // namespace Korvo::Localization
