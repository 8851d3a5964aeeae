/*
 * Looks up player-facing texts by key through one shared manager that Terms() creates on demand.
 * The constructor loads the packed table; if that fails, lookups return their keys until SetData
 * supplies a table. operator[] tries the current language, then English, then the key, and sends
 * anything but a direct hit through Report.
 */
#include "framework/localization/LocalizationManager.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"
#include "platform/storage/Json.h"

namespace Korvo::Localization {

namespace {
std::unique_ptr<LocalizationManager>& Slot() {
  static std::unique_ptr<LocalizationManager> instance;
  static const bool registered = [] {
    // Registered once, on the first call. The hook destroys the manager, so references taken from
    // Terms() earlier must not be used after a reset.
    Engine::Runtime::RegisterStaticReset([] { Slot().reset(); });
    return true;
  }();
  (void)registered;
  return instance;
}

const std::string* ContentIn(const TermData& term, SystemLanguage language) {
  for (const TranslationData& t : term.Translations)
    if (t.Language == language) return &t.Content;
  return nullptr;
}
}  // namespace

LocalizationManager& LocalizationManager::Terms() {
  auto& slot = Slot();
  if (!slot) slot.reset(new LocalizationManager());
  return *slot;
}

LocalizationManager::LocalizationManager() {
  const std::string file(LocalizationData::kFileName);
  std::optional<std::string> text = Engine::Resources::LoadText(file);
  if (!text) {
    Engine::Log::Error("Localization: the packed table " + file + " is missing; texts show their keys.");
    return;
  }
  try {
    _data = LocalizationData::Parse(*text, file);
  } catch (const Engine::JsonException& e) {
    Engine::Log::Error("Localization: " + e.Error().ToString() + "; texts show their keys.");
    _data = LocalizationData{};
  }
}

std::string LocalizationManager::operator[](std::string_view key) const {
  const TermData* term = _data.FindTerm(key);
  if (!term) {
    Report(key, "is not in the table");
    return std::string(key);
  }
  if (const std::string* content = ContentIn(*term, _data.CurrentLanguage)) return *content;
  if (const std::string* english = ContentIn(*term, SystemLanguage::English)) {
    Report(key, "has no text in " + std::string(ToString(_data.CurrentLanguage)) + "; the English one is shown");
    return *english;
  }
  Report(key, "has no text in " + std::string(ToString(_data.CurrentLanguage)) + " nor in English");
  return std::string(key);
}

void LocalizationManager::SetCurrentLanguage(SystemLanguage language) {
  // Both variants are folded before the check, so the table has to list Chinese itself: if it
  // lists only ChineseSimplified, asking for that gives English.
  if (language == SystemLanguage::ChineseSimplified || language == SystemLanguage::ChineseTraditional)
    language = SystemLanguage::Chinese;
  _data.CurrentLanguage = _data.OffersLanguage(language) ? language : SystemLanguage::English;
}

void LocalizationManager::SetData(LocalizationData data) {
  _data = std::move(data);
  // Lets keys that were already warned about be reported again for the new table.
  _reported.clear();
}

void LocalizationManager::Report(std::string_view key, std::string_view problem) const {
  // The second member is false for a key already present, so a key warns once even if the language
  // or the problem changes later.
  if (!_reported.emplace(key).second) return;
  Engine::Log::Warning("Localization: the key \"" + std::string(key) + "\" " + std::string(problem) + ".");
}

}  // namespace Korvo::Localization
