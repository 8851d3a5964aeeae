/*
 * Tests how the configuration record is put together from code defaults, then the packaged JSON,
 * then a developer's file in the save folder, with later sources winning. Most tests create a
 * TestWorld, choose a data folder and read the record through GameConfiguration::Instance() or
 * Load(). The instance is cached, so the files have to be in place before the first Instance()
 * call, and Reset() has to come before a second reading. Lookup and range checks feed JSON
 * straight to Apply and compare the returned problems with the exact messages expected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "game/shared/GameConfiguration.h"
#include "game/level/LevelFixtures.h"
#include "platform/core/Templates.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Engine::LogLevel;

namespace {
// Unrelated to boosters, so the template lookups must reject it. Its name is part of the expected
// messages, so renaming it means changing them too.
struct NotABooster {};

// The path comes from the world's save folder, so the TestWorld has to exist first, and the text
// has to be written before the Instance() or Load() call meant to see it. The text goes in
// unparsed, which lets a test write broken JSON.
void WriteLocal(const Testing::TestWorld& world, const std::string& text) {
  LevelFixtures::WriteFile(std::filesystem::path(world.SaveDir()) / std::string(GameConfigurationData::kLocalFileName), text);
}

// Code defaults plus the given values. A problem marks the test as failed but the record is still
// returned, so the caller's own checks run too.
GameConfigurationData With(const nlohmann::json& values) {
  GameConfigurationData d;
  // Without a third argument Apply refuses numbers out of range, so the values passed here have to
  // be valid ones.
  auto errors = d.Apply(values, "test.json");
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].ToString());
  return d;
}
}  // namespace

TEST(GameConfigurationTest, CodeDefaultsWhenTheFileLeavesFieldsOut) {
  Testing::TestWorld world;
  // An empty object is a valid file, so this half must log no error; the second half leaves the
  // file out and expects one.
  Engine::Resources::SetDataDirectory(LevelFixtures::MakeDataDir(world.SaveDir(), {{"GameConfigurationData.json", "{}"}}));
  // An ordered_json object compares its keys in sequence, so this fixes the order in which ToJson
  // writes the fields as well as their values. The 0.05 is a double: a float merely widened on
  // writing would give about 0.0500000007 and not match.
  const nlohmann::ordered_json expected = {
      {"_rewardedButtonInterval", 5.0}, {"_isFirstSubmitBuild", false}, {"_hasDebugger", true},
      {"_isMultiTouch", false},          {"_isLocalizationEnabled", false}, {"_hasRewardedAd", true},
      {"_adminModePassword", ""},        {"_keyTotalCount", 3},            {"_slowMotionFactor", 0.05},
      {"_interactionAreaLength", 15.0},  {"_barGoldAmount", 250},          {"_initialStoneCount", 0},
      {"_stoneMultiplier", 1},           {"_incomeMultiplier", 1},         {"_initialCoin", 0},
      {"_initialGem", 0},                {"_tabContentColumns", 4},        {"_speed", 10.0},
      {"_defaultBoosters", nlohmann::ordered_json::array()},
      {"_initialBoosterAmounts", nlohmann::ordered_json::array()},
      {"_boosterAmountAfterRewardedAd", nlohmann::ordered_json::array()},
      {"_extraBoosterCost", nlohmann::ordered_json::array()},
      {"_endOfLevelPopups", nlohmann::ordered_json::array()},
      {"_customizationVehicleRandomCost", 500}, {"_successTreasureProgress", 100},
      {"_initialStoneCost", 150},        {"_initialIncomeCost", 150},      {"_extraCoin", 250},
  };
  EXPECT_EQ(GameConfiguration::Instance().ToJson(), expected);
  EXPECT_EQ(GameConfiguration::Instance(), GameConfigurationData{});
  EXPECT_EQ(world.Log()->Count(LogLevel::Error), 0);

  // No file at all: the same defaults, and the missing file is reported.
  GameConfiguration::Reset();
  // The Reset() above dropped the cached record, so the next Instance() reads this folder. Without
  // it the checks below would see the record from the first half again.
  Engine::Resources::SetDataDirectory(LevelFixtures::MakeDataDir(world.SaveDir(), {{"GameConfigurationData.json", std::nullopt}}, "bare"));
  EXPECT_EQ(GameConfiguration::Instance(), GameConfigurationData{});
  EXPECT_TRUE(world.Log()->Contains(LogLevel::Error, "GameConfigurationData.json: missing from the data folder"));
}

TEST(GameConfigurationTest, PackagedValuesAndTheLocalOverride) {
  Testing::TestWorld world;
  LevelFixtures::UseFixtures();
  // A reference to the cached record, so it is read only before the Reset() below; the second half
  // takes a new one.
  const GameConfigurationData& packaged = GameConfiguration::Instance();
  EXPECT_EQ(packaged.KeyTotalCount(), 4);
  // 12.5, 20 and 40 are exact in binary, so exact float comparison works for these speeds.
  EXPECT_EQ(packaged.Speed(), 12.5f);
  EXPECT_EQ(packaged.InitialStoneCount(), 3);
  EXPECT_EQ(packaged.BarGoldAmount(), 250) << "left out, so the code default";
  ASSERT_EQ(packaged.EndOfLevelPopups().size(), 2u);
  EXPECT_EQ(packaged.EndOfLevelPopups()[0], (EndOfLevelPopup{LevelPopupRuleType::Rate, {3, 7}}));
  EXPECT_FALSE(packaged.MatchesAdminModePassword(""));
  EXPECT_FALSE(packaged.MatchesAdminModePassword("anything"));

  // A developer's file in the save folder goes over the packaged values.
  GameConfiguration::Reset();
  WriteLocal(world, R"({"_adminModePassword": "Kiln-42", "_speed": 20, "_hasDebugger": false})");
  const GameConfigurationData& local = GameConfiguration::Instance();
  EXPECT_EQ(local.Speed(), 20.0f);
  EXPECT_FALSE(local.hasDebugger());
  EXPECT_EQ(local.KeyTotalCount(), 4) << "packaged values the local file leaves out stay";
  // The password must match exactly: a different case or a trailing space is refused.
  EXPECT_TRUE(local.MatchesAdminModePassword("Kiln-42"));
  EXPECT_FALSE(local.MatchesAdminModePassword("kiln-42"));
  EXPECT_FALSE(local.MatchesAdminModePassword("Kiln-42 "));
  EXPECT_TRUE(world.Log()->Contains(LogLevel::Info, "GameConfigurationData.local.json: local configuration applied"));
}

TEST(GameConfigurationTest, BadFilesAreReportedAndNeverStopTheGame) {
  Testing::TestWorld world;
  // One field of each kind: a wrong type, a number out of range, a good value, an unknown name, a
  // list with a bad second entry and a list entry without its Amount. Each but the good one gives
  // a line below.
  Engine::Resources::SetDataDirectory(LevelFixtures::MakeDataDir(
      world.SaveDir(), {{"GameConfigurationData.json",
                         R"({"_keyTotalCount": "three", "_speed": -2, "_extraCoin": 300, "_spede": 1,
                             "_defaultBoosters": [0, "Teleport"], "_initialBoosterAmounts": [{"BoosterType": 0}]})"}}));
  // The text is 19 characters long and stops after a comma, so the parser meets the end at column
  // 20 while it wants the next key. The 400 it had already read must not reach the record.
  WriteLocal(world, "{\"_extraCoin\": 400,");
  std::vector<PackagingError> problems;
  // The problems come back through the pointer and also go to the log, which the last checks
  // count.
  GameConfigurationData d = GameConfiguration::Load(&problems);
  EXPECT_EQ(d.KeyTotalCount(), 3);
  EXPECT_EQ(d.Speed(), 10.0f);
  EXPECT_EQ(d.ExtraCoin(), 300) << "good fields still apply, and the broken local file is ignored";
  EXPECT_TRUE(d.DefaultBoosters().empty()) << "a list with a bad entry is left whole at its default";
  EXPECT_TRUE(d.InitialBoosterAmounts().empty());
  std::vector<std::string> lines;
  for (const auto& p : problems) lines.push_back(p.ToString());
  // The packaged file's problems come in alphabetical order of field, not in file order, as
  // nlohmann's default object type sorts its keys. So "_spede" precedes "_speed", because d sorts
  // before e. The local file is applied second, so its line is last.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "GameConfigurationData.json: _defaultBoosters[1]: \"Teleport\" is not a member of BoosterType; the field keeps its value",
                       "GameConfigurationData.json: _initialBoosterAmounts[0].Amount: is missing; the field keeps its value",
                       "GameConfigurationData.json: _keyTotalCount: expected a whole number, found a string; the field keeps its value",
                       "GameConfigurationData.json: _spede: is not a configuration field",
                       "GameConfigurationData.json: _speed: must be 1 to 40, found -2; the field keeps its value",
                       "GameConfigurationData.local.json: line 1, column 20: syntax error while parsing object key - unexpected "
                       "end of input; expected string literal; the file is ignored",
                   }));
  // The packaged file's problems are errors; the developer's local file only warns.
  EXPECT_EQ(world.Log()->Count(LogLevel::Error), static_cast<int>(problems.size()) - 1);
  EXPECT_TRUE(world.Log()->Contains(LogLevel::Warning, "GameConfigurationData.local.json: line 1, column 20"));
}

// Every number has a range a player can live with. The packaged record must be right (the
// start-up check refuses it otherwise); a developer's local override is moved into range.
TEST(GameConfigurationTest, NumbersOutOfRangeAreRefusedWhenPackagedAndClampedWhenLocal) {
  // Each case is one bad value applied twice, first refused and then clamped. The refused text is
  // only searched for within the message, while the clamped text must be everything after the
  // field's name.
  struct Case {
    nlohmann::json values;
    const char* field;
    const char* refused;  // the packaged file's error
    const char* clamped;  // the local file's warning
    // Returns a double so that float and whole-number fields fit the same table.
    std::function<double(const GameConfigurationData&)> read;
    // For a float field this has to be the widened float, hence 0.01f in the table: the double
    // 0.01 is too far from it for EXPECT_DOUBLE_EQ.
    double localValue;
  };
  // 99999999999 does not fit in 32 bits, yet the messages must quote it in full, so a value may
  // not be narrowed before its range is checked. In the last case the clamped amount of 0 can be
  // told from a missing entry, for which GetInitialBoosterCount returns 1.
  const Case cases[] = {
      {{{"_speed", 1e30}}, "_speed", "must be 1 to 40, found 1e+30", "1e+30 is outside 1 to 40; 40 is used",
       [](const auto& d) { return d.Speed(); }, 40.0},
      {{{"_speed", 0}}, "_speed", "must be 1 to 40, found 0", "0 is outside 1 to 40; 1 is used", [](const auto& d) { return d.Speed(); }, 1.0},
      {{{"_slowMotionFactor", 0.0001}}, "_slowMotionFactor", "must be 0.01 to 1", "0.0001 is outside 0.01 to 1; 0.01 is used",
       [](const auto& d) { return d.SlowMotionFactor(); }, 0.01f},
      {{{"_initialStoneCount", 2000000000}}, "_initialStoneCount", "must be 0 to 1000, found 2000000000",
       "2000000000 is outside 0 to 1000; 1000 is used", [](const auto& d) { return d.InitialStoneCount(); }, 1000},
      {{{"_stoneMultiplier", 99999999999}}, "_stoneMultiplier", "must be 1 to 1000, found 99999999999",
       "99999999999 is outside 1 to 1000; 1000 is used", [](const auto& d) { return d.StoneMultiplier(); }, 1000},
      {{{"_initialCoin", -5}}, "_initialCoin", "must be 0 to 1000000, found -5", "-5 is outside 0 to 1000000; 0 is used",
       [](const auto& d) { return d.InitialCoin(); }, 0},
      {{{"_keyTotalCount", 0}}, "_keyTotalCount", "must be 1 to 100", "0 is outside 1 to 100; 1 is used",
       [](const auto& d) { return d.KeyTotalCount(); }, 1},
      {{{"_initialBoosterAmounts", {{{"BoosterType", 0}, {"Amount", -2}}}}}, "_initialBoosterAmounts[0].Amount", "must be 0 to 1000",
       "-2 is outside 0 to 1000; 0 is used", [](const auto& d) { return d.GetInitialBoosterCount(BoosterType::Hint); }, 0},
  };
  for (const auto& c : cases) {
    // A new record for each half of each case, so a value changed by one cannot hide a failure in
    // another.
    GameConfigurationData packaged;
    auto errors = packaged.Apply(c.values, "packaged.json");
    // An ASSERT, because the lines below read errors[0] and an empty list would make that
    // undefined.
    ASSERT_EQ(errors.size(), 1u) << c.values.dump();
    EXPECT_FALSE(errors[0].warning);
    EXPECT_EQ(errors[0].field, c.field);
    EXPECT_NE(errors[0].message.find(c.refused), std::string::npos) << errors[0].message;
    EXPECT_EQ(packaged, GameConfigurationData{}) << "the field keeps its value";

    GameConfigurationData local;
    // With Clamp the same value is stored as the nearest limit, and the entry is marked as a
    // warning instead of an error.
    auto warnings = local.Apply(c.values, "local.json", GameConfigurationData::OutOfRange::Clamp);
    ASSERT_EQ(warnings.size(), 1u) << c.values.dump();
    EXPECT_TRUE(warnings[0].warning);
    EXPECT_EQ(warnings[0].ToString(), "local.json: " + std::string(c.field) + ": " + c.clamped);
    EXPECT_DOUBLE_EQ(c.read(local), c.localValue) << c.values.dump();
  }

  // Through the local file in the save folder: a warning, the nearest value, the game runs.
  Testing::TestWorld world;
  LevelFixtures::UseFixtures();
  // One value is out of range and one is good; both must end up in the record, the first as 40.
  WriteLocal(world, R"({"_speed": 1e30, "_extraCoin": 300})");
  EXPECT_EQ(GameConfiguration::Instance().Speed(), 40.0f);
  EXPECT_EQ(GameConfiguration::Instance().ExtraCoin(), 300);
  EXPECT_TRUE(world.Log()->Contains(LogLevel::Warning, "GameConfigurationData.local.json: _speed: 1e+30 is outside 1 to 40; 40 is used"));
  EXPECT_EQ(world.Log()->Count(LogLevel::Error), 0);
  // The admin panel's speed stays in range too.
  GameConfiguration::Instance().SetSpeed(1e30f);
  // SetSpeed keeps the limits the files are held to: 1e30 becomes 40 and, below, -3 becomes 1.
  EXPECT_EQ(GameConfiguration::Instance().Speed(), 40.0f);
  GameConfiguration::Instance().SetSpeed(-3.0f);
  EXPECT_EQ(GameConfiguration::Instance().Speed(), 1.0f);
}

TEST(GameConfigurationTest, InstanceIsCachedAndSpeedChangesStayInMemory) {
  {
    Testing::TestWorld world;
    LevelFixtures::UseFixtures();
    // Instance() gives access to the cached record itself, so the change shows in the next call.
    GameConfiguration::Instance().SetSpeed(33.0f);
    EXPECT_EQ(GameConfiguration::Instance().Speed(), 33.0f);
    // The packaged file is not written.
    GameConfiguration::Reset();
    EXPECT_EQ(GameConfiguration::Instance().Speed(), 12.5f);
    // Left in place when the block ends and its world is destroyed. The next world must still read
    // 12.5, which fails if the cached record outlives its world.
    GameConfiguration::Instance().SetSpeed(40.0f);
  }
  Testing::TestWorld next;
  LevelFixtures::UseFixtures();
  EXPECT_EQ(GameConfiguration::Instance().Speed(), 12.5f) << "each runtime starts from the files";
  // SetInstance replaces the cached record outright, so the 12.5 from the files gives way to 2.
  GameConfiguration::SetInstance(With({{"_speed", 2}}));
  EXPECT_EQ(GameConfiguration::Instance().Speed(), 2.0f);
}

TEST(GameConfigurationTest, BoosterLookups) {
  GameConfigurationData none;
  // A count with no entry is 1, not 0, for both the initial and the extra amounts.
  EXPECT_EQ(none.GetInitialBoosterCount(BoosterType::Hint), 1);
  EXPECT_EQ(none.GetInitialBoosterCount(BoosterType::Freeze), 1);
  EXPECT_EQ(none.GetExtraBoosterCount(BoosterType::Freeze), 1);
  EXPECT_TRUE(none.GetDefaultBoosters().empty());

  // A booster may be given by number, 0 for Hint and 1 for Freeze, or by name. The two costs for
  // Hint load without a problem, as Apply does not object to duplicates.
  GameConfigurationData d = With({{"_defaultBoosters", {1, 0}},
                                  {"_initialBoosterAmounts", {{{"BoosterType", 1}, {"Amount", 2}}}},
                                  {"_boosterAmountAfterRewardedAd", {{{"BoosterType", "Hint"}, {"Amount", 3}}}},
                                  {"_extraBoosterCost", {{{"BoosterType", 0}, {"Amount", 100}}, {{"BoosterType", 0}, {"Amount", 7}}}}});
  auto defaults = d.GetDefaultBoosters();
  ASSERT_EQ(defaults.size(), 2u);
  // The order of the list is kept: {1, 0} gives Freeze before Hint.
  EXPECT_EQ(defaults[0].Name(), "FreezeBooster");
  EXPECT_EQ(defaults[1].Name(), "HintBooster");
  EXPECT_EQ(d.GetInitialBoosterCount(BoosterType::Freeze), 2);
  EXPECT_EQ(d.GetInitialBoosterCount(BoosterType::Hint), 1);
  EXPECT_EQ(d.GetExtraBoosterCount(Korvo::Type::Named("HintBooster")), 3);
  EXPECT_EQ(d.GetExtraBoosterCount(Korvo::Type::Named("FreezeBooster")), 1);
  // A cost takes the first match, 100 rather than 7, whereas the count lookups below throw when a
  // kind appears twice.
  EXPECT_EQ(d.GetExtraBoosterCost(Korvo::Type::Named("HintBooster")), 100) << "the first entry of the kind";

  // Turns a call into the text of its exception. A call that returns normally gives "no failure",
  // so a missing throw shows up as an ordinary mismatch of strings.
  auto message = [](auto&& call) {
    try {
      call();
    } catch (const std::exception& ex) {
      return std::string(ex.what());
    }
    return std::string("no failure");
  };
  EXPECT_EQ(message([&] { d.GetExtraBoosterCount(Korvo::Type::Named("Sedan")); }), "Sedan must be Booster Type.");
  EXPECT_EQ(message([&] { d.GetExtraBoosterCount<NotABooster>(); }), "NotABooster must be Booster Type.");
  EXPECT_EQ(message([&] { d.GetExtraBoosterCost<NotABooster>(); }), "NotABooster must be Booster Type.");
  EXPECT_THROW(d.GetExtraBoosterCount(Korvo::Type::Named("Sedan")), std::invalid_argument);
  // Costs have no fallback like the counts' 1: a kind without an entry throws.
  EXPECT_EQ(message([&] { d.GetExtraBoosterCost(BoosterType::Freeze); }),
            "GameConfigurationData: _extraBoosterCost holds no entry for Freeze.");

  // Hint is doubled in one list and Freeze in the other, so each lookup must name the right list
  // and kind.
  GameConfigurationData twice = With({{"_initialBoosterAmounts", {{{"BoosterType", 0}, {"Amount", 2}}, {{"BoosterType", 0}, {"Amount", 5}}}},
                                      {"_boosterAmountAfterRewardedAd", {{{"BoosterType", 1}, {"Amount", 2}}, {{"BoosterType", 1}, {"Amount", 5}}}}});
  EXPECT_EQ(message([&] { twice.GetInitialBoosterCount(BoosterType::Hint); }),
            "GameConfigurationData: _initialBoosterAmounts holds more than one entry for Hint.");
  EXPECT_EQ(message([&] { twice.GetExtraBoosterCount(BoosterType::Freeze); }),
            "GameConfigurationData: _boosterAmountAfterRewardedAd holds more than one entry for Freeze.");
  // Only a lookup of the doubled kind fails; Freeze has no entry in this list and still gives 1.
  EXPECT_EQ(twice.GetInitialBoosterCount(BoosterType::Freeze), 1);

  std::vector<std::string> lines;
  // CheckPackaged finds what Apply lets through. The lines go booster by booster, Hint and then
  // Freeze, and both lack a price because this record sets no costs.
  for (const auto& e : twice.CheckPackaged("G.json")) lines.push_back(e.ToString());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "G.json: _initialBoosterAmounts: holds 2 entries for Hint; one at most",
                       "G.json: _extraBoosterCost: holds no price for Hint, which a booster offer may sell",
                       "G.json: _boosterAmountAfterRewardedAd: holds 2 entries for Freeze; one at most",
                       "G.json: _extraBoosterCost: holds no price for Freeze, which a booster offer may sell",
                   }));
}

TEST(GameConfigurationTest, TheShippedTuningReadsCleanly) {
  Testing::TestWorld world;
  std::vector<PackagingError> problems;
  GameConfigurationData shipped = GameConfiguration::Load(&problems);
  // Each problem is a failure of its own, so a single run lists them all.
  for (const auto& p : problems) ADD_FAILURE() << p.ToString();
  // Load judges the fields one at a time; this adds the rules across entries, such as duplicates
  // and missing prices.
  for (const auto& p : shipped.CheckPackaged(GameConfigurationData::kFileName)) ADD_FAILURE() << p.ToString();
  EXPECT_TRUE(shipped.AdminModePassword().empty());
  // An empty password has to match nothing, although a plain string comparison would accept the
  // empty entry.
  EXPECT_FALSE(shipped.MatchesAdminModePassword(""));
}
