/*
 * Turns the JSON text table into terms in memory and answers lookups on it. Parse builds the
 * document and hands it to FromJson, which fills a fresh object, so a failure part way leaves the
 * caller no half-filled table.
 */
#include "framework/localization/LocalizationData.h"

#include <algorithm>
#include <string>

#include "platform/storage/Json.h"

namespace Korvo::Localization {

namespace {
// A number is turned into decimal text so that names and numbers share one parser: 40 becomes "40"
// and gives ChineseSimplified, while 43 matches nothing and fails. Fail must not return, since no
// value follows it.
SystemLanguage ReadLanguage(const Engine::JsonValue& v) {
  if (v.IsNumber()) {
    int32_t n = v.AsInt32();
    if (auto l = ParseSystemLanguage(std::to_string(n))) return *l;
    v.Fail("no language has the number " + std::to_string(n));
  }
  std::string name = v.AsString();
  if (auto l = ParseSystemLanguage(name)) return *l;
  v.Fail("unknown language \"" + name + "\"");
}
}  // namespace

const TermData* LocalizationData::FindTerm(std::string_view key) const {
  // The result points into Terms, so adding or removing terms can leave it dangling.
  for (const TermData& t : Terms)
    if (t.Key == key) return &t;
  return nullptr;
}

TermData* LocalizationData::FindTerm(std::string_view key) {
  return const_cast<TermData*>(static_cast<const LocalizationData*>(this)->FindTerm(key));
}

bool LocalizationData::Remove(std::string_view key) {
  auto it = std::find_if(Terms.begin(), Terms.end(), [&](const TermData& t) { return t.Key == key; });
  if (it == Terms.end()) return false;
  Terms.erase(it);
  return true;
}

bool LocalizationData::OffersLanguage(SystemLanguage language) const {
  return std::find(Languages.begin(), Languages.end(), language) != Languages.end();
}

LocalizationData LocalizationData::Parse(std::string_view text, std::string_view file) {
  nlohmann::json doc = Engine::ParseJson(text, file);
  return FromJson(Engine::JsonValue(doc, std::string(file)));
}

LocalizationData LocalizationData::FromJson(const Engine::JsonValue& value) {
  if (!value.IsObject()) value.Fail(std::string("expected an object, found ") + Engine::JsonKindName(value.Raw()));
  LocalizationData data;
  // Each top-level field may be absent or null and then keeps its default. The current language is
  // not checked against Languages.
  if (auto languages = value.Find("Languages"); languages && !languages->IsNull())
    for (const Engine::JsonValue& l : languages->Items()) data.Languages.push_back(ReadLanguage(l));
  if (auto current = value.Find("CurrentLanguage"); current && !current->IsNull()) data.CurrentLanguage = ReadLanguage(*current);
  if (auto terms = value.Find("Terms"); terms && !terms->IsNull())
    for (const Engine::JsonValue& t : terms->Items()) {
      TermData term;
      term.Key = t["Key"].AsString();
      if (auto translations = t.Find("Translations"); translations && !translations->IsNull())
        for (const Engine::JsonValue& tr : translations->Items())
          term.Translations.push_back({ReadLanguage(tr["Language"]), tr["Content"].AsString()});
      // Duplicate keys are all kept; lookups see the first until Remove erases it, then the next.
      data.Terms.push_back(std::move(term));
    }
  return data;
}

}  // namespace Korvo::Localization
