/*
 * Checks how texts are chosen by language and key, how the table is edited and parsed, and how
 * loading faults are reported. Most tests replace the manager's table with a small one made in
 * code, then set a language and read terms. The last three let the manager load its table from the
 * data directory: first the packed one, then a broken one, then none. Lookups fall back from the
 * current language to English and then to the key itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/localization/LocalizationManager.h"
#include "platform/core/Templates.h"
#include "support/TestWorld.h"

using namespace Korvo::Localization;

namespace {

// Builds a fixed set of terms with gaps on purpose, while the caller picks which languages are
// offered. "Free" has no German, "Orphan" has no English, and " Level " carries spaces that would
// reveal any trimming.
LocalizationData Table(std::vector<SystemLanguage> languages) {
  LocalizationData data;
  data.Languages = std::move(languages);
  data.Terms = {
      {"Level", {{SystemLanguage::English, " Level "}, {SystemLanguage::German, "Stufe"}, {SystemLanguage::Chinese, "关卡"}}},
      {"Free", {{SystemLanguage::English, "Free"}}},
      {"Orphan", {{SystemLanguage::German, "Waise"}}},
  };
  return data;
}

void WriteFile(const std::string& dir, const std::string& name, const std::string& text) {
  // The temporary stream is closed at the end of this statement, so the text is fully written
  // before the caller goes on to load it.
  std::ofstream(std::filesystem::path(dir) / name) << text;
}

}  // namespace

TEST(Localization, LanguageChoiceFollowsTheOfferedLanguages) {
  ::Testing::TestWorld world;
  LocalizationManager& terms = LocalizationManager::Terms();
  terms.SetData(Table({SystemLanguage::English, SystemLanguage::German, SystemLanguage::Chinese}));
  struct Case {
    SystemLanguage asked, expected;
  };
  // With English, German and Chinese offered, both Chinese variants become Chinese, German stays
  // as asked, and French and Unknown fall back to English.
  const Case cases[] = {
      {SystemLanguage::ChineseTraditional, SystemLanguage::Chinese},
      {SystemLanguage::ChineseSimplified, SystemLanguage::Chinese},
      {SystemLanguage::German, SystemLanguage::German},
      {SystemLanguage::French, SystemLanguage::English},
      {SystemLanguage::Unknown, SystemLanguage::English},
  };
  for (const Case& c : cases) {
    terms.SetCurrentLanguage(c.asked);
    EXPECT_EQ(terms.CurrentLanguage(), c.expected) << ToString(c.asked);
  }
  // Chinese Traditional is folded into Chinese only when the table offers Chinese.
  terms.SetData(Table({SystemLanguage::English, SystemLanguage::German}));
  terms.SetCurrentLanguage(SystemLanguage::ChineseTraditional);
  EXPECT_EQ(terms.CurrentLanguage(), SystemLanguage::English);
}

TEST(Localization, LookupUsesTheCurrentLanguageThenEnglishThenTheKey) {
  ::Testing::TestWorld world;
  LocalizationManager& terms = LocalizationManager::Terms();
  terms.SetData(Table({SystemLanguage::English, SystemLanguage::German}));

  terms.SetCurrentLanguage(SystemLanguage::German);
  EXPECT_EQ(terms["Level"], "Stufe");
  EXPECT_EQ(terms["Free"], "Free") << "no German text: English";
  EXPECT_EQ(terms["Orphan"], "Waise");
  terms.SetCurrentLanguage(SystemLanguage::English);
  EXPECT_EQ(terms["Level"], " Level ") << "content comes back unchanged";
  EXPECT_EQ(terms["Orphan"], "Orphan") << "neither the language nor English: the key";
  EXPECT_EQ(terms["Missing"], "Missing");
  EXPECT_EQ(terms["Missing"], "Missing");
  // The three are "Free" read in German, "Orphan" read in English, and "Missing", whose second
  // read adds no further warning.
  EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Warning), 3) << "each faulty key reported once";
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Warning, "\"Missing\""));
}

TEST(Localization, TableEditing) {
  LocalizationData data = Table({SystemLanguage::English});
  EXPECT_TRUE(data.ContainsKey("Free"));
  EXPECT_FALSE(data.ContainsKey("free")) << "keys compare exactly";
  ASSERT_NE(data.FindTerm("Level"), nullptr);
  // All three translations are kept although this table offers English alone: the offered
  // languages do not filter the stored terms.
  EXPECT_EQ(data.FindTerm("Level")->Translations.size(), 3u);
  EXPECT_TRUE(data.Remove("Free"));
  EXPECT_FALSE(data.Remove("Free"));
  EXPECT_EQ(data.FindTerm("Free"), nullptr);
}

TEST(Localization, LanguageNamesAndNumbers) {
  EXPECT_EQ(ParseSystemLanguage("Chinese Simplified"), SystemLanguage::ChineseSimplified);
  // Parsing ignores case and, as the line above shows, accepts a space inside a name, while
  // ToString below writes the name without one.
  EXPECT_EQ(ParseSystemLanguage("german"), SystemLanguage::German);
  EXPECT_EQ(ParseSystemLanguage("10"), SystemLanguage::English);
  EXPECT_EQ(ParseSystemLanguage("Klingon"), std::nullopt);
  // Digits are read as the enum's number, so "10" gives English, but a number is not cast blindly:
  // "43" is refused.
  EXPECT_EQ(ParseSystemLanguage("43"), std::nullopt);
  // These numbers must stay fixed, because text may name a language by its number and renumbering
  // would change what such text means.
  EXPECT_EQ(static_cast<int>(SystemLanguage::Chinese), 6);
  EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseTraditional), 41);
  EXPECT_EQ(ToString(SystemLanguage::ChineseTraditional), "ChineseTraditional");
}

TEST(Localization, PackedTableOffersEveryTermInEveryLanguage) {
  ::Testing::TestWorld world;
  const LocalizationData& data = LocalizationManager::Terms().Data();
  ASSERT_TRUE(data.OffersLanguage(SystemLanguage::English));
  ASSERT_GE(data.Languages.size(), 2u);
  for (const char* key : {"Level", "Random Unlock", "EnoughCurrencyMessage", "Free", "No Videos",
                          "No Internet connection", "Rate Title", "Rate Thanks", "Rate Later", "Rate Submit"})
    EXPECT_TRUE(data.ContainsKey(key)) << key;
  for (const TermData& term : data.Terms)
    for (SystemLanguage l : data.Languages) {
      bool found = false;
      // A translation with empty content counts as missing, so each term needs real text in each
      // offered language.
      for (const TranslationData& t : term.Translations) found = found || (t.Language == l && !t.Content.empty());
      EXPECT_TRUE(found) << term.Key << " in " << ToString(l);
    }
  EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Error), 0);
}

TEST(Localization, BrokenTableIsReportedWithFileAndFieldAndLeavesKeys) {
  ::Testing::TestWorld world;
  WriteFile(world.SaveDir(), "LocalizationData.json",
            R"({"Languages": ["English"], "Terms": [{"Key": "Level", "Translations": [{"Language": "Elvish", "Content": "x"}]}]})");
  // The directory must be set before Terms() is first called in this world, because the table has
  // been loaded, and its errors logged, by the time that call returns.
  Engine::Resources::SetDataDirectory(world.SaveDir());
  LocalizationManager& terms = LocalizationManager::Terms();
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Error, "LocalizationData.json"));
  // The path uses zero-based positions, so it points at the first translation of the first term,
  // where "Elvish" is not a known language.
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Error, "Terms[0].Translations[0].Language"));
  EXPECT_EQ(terms["Level"], "Level");
  // A failed load still leaves a usable manager: it answers in English and returns keys as text.
  EXPECT_EQ(terms.CurrentLanguage(), SystemLanguage::English);
}

TEST(Localization, MissingTableIsReported) {
  ::Testing::TestWorld world;
  Engine::Resources::SetDataDirectory(world.SaveDir());
  EXPECT_TRUE(LocalizationManager::Terms().Data().Terms.empty());
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Error, "LocalizationData.json is missing"));
}
