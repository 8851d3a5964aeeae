/*
 * Writes damaged JSON texts into the preference store, reads them back as typed records and checks
 * what the game makes of them. Most tests are tables of cases run through one shared check, which
 * compares the numbers, the warnings in the log and the copy kept under the ".corrupt" key, then
 * reads again to see that the repair was stored. A lambda per record type turns the record into a
 * list of numbers, so that one check serves them all. The last two tests cover texts that are no
 * record at all and arithmetic at the limits. The store and the log are emptied before each case,
 * as leftovers would be counted as its own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/shared/GameConfiguration.h"
#include "game/data/CollectedPrefsData.h"
#include "game/data/GamePrefsData.h"
#include "game/data/JsonPrefs.h"
#include "game/data/LevelPrefsData.h"
#include "game/data/PlayerData.h"
#include "game/data/SettingsPrefsData.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Korvo::Serialization::JsonPrefs;

// What a player (or anyone with a text editor) may leave in a saved record, record by
// record: each member that does not read takes a new player's value with one warning
// naming the record and the member, a number out of its range reads as the nearest valid
// one, and every member that does read is kept.

namespace {

// One row of a table. The numbers must stand in the same order as in the lambda passed with the
// table, with booleans as 1 and 0, and the complaints in the order in which the warnings are
// logged.
struct Case {
  const char* stored;
  std::vector<int64_t> expected;         // the record's numbers after reading, in member order
  std::vector<std::string> complaints;  // "<member>: <part of the warning>", one per warning
};

class DamagedRecords : public ::testing::Test {
 protected:
  // The defaults 2, 3, 150 and 5 all differ, so a number in a result tells which default it came
  // from. They must be set before any record is read. If the configuration is refused, the fatal
  // assertion keeps the test body from running.
  void SetUp() override {
    GameConfigurationData config;
    ASSERT_TRUE(config.Apply({{"_stoneMultiplier", 2}, {"_incomeMultiplier", 3}, {"_initialCoin", 150}, {"_initialGem", 5}}, "test")
                    .empty());
    GameConfiguration::SetInstance(config);
  }

  // Reads T from `c.stored` in a fresh store and checks numbers, warnings and what is kept.
  template <class T, class Numbers>
  void Check(const Case& c, Numbers numbers) {
    // Every row fails at the same source lines, so the stored text is added to each failure
    // message to tell which row it was.
    SCOPED_TRACE(c.stored);
    const std::string key = JsonPrefs::GetKey<T>();
    // Deleting everything also removes the ".corrupt" copy left by an earlier row. Without that, a
    // row with no complaints would fail its check that no such copy exists.
    Engine::Prefs::DeleteAll();
    world.Log()->Clear();
    Engine::Prefs::SetString(key, c.stored);

    auto record = JsonPrefs::Read<T>();
    EXPECT_EQ(numbers(*record), c.expected);
    std::vector<std::string> warnings;
    for (const auto& line : world.Log()->Lines())
      if (line.level == Engine::LogLevel::Warning) warnings.push_back(line.text);
    // The counts must agree before the loop indexes both lists with the same number. A failure
    // here leaves only this call, and the table goes on with its next row.
    ASSERT_EQ(warnings.size(), c.complaints.size()) << ::testing::PrintToString(warnings);
    for (size_t i = 0; i < warnings.size(); ++i) {
      // The search is for a part of the warning, so a row may give just the start of a complaint,
      // such as "Key: -2147483648 is outside". The key and the word "field" in front tie it to the
      // right record and member.
      EXPECT_NE(warnings[i].find("JsonPrefs Error reading data. " + key + ": field " + c.complaints[i]), std::string::npos)
          << warnings[i];
      // Each warning must also name the key under which the old text is kept, so that whoever
      // reads the log can find it.
      EXPECT_NE(warnings[i].find(key + ".corrupt"), std::string::npos) << warnings[i];
    }
    if (c.complaints.empty()) {
      EXPECT_FALSE(Engine::Prefs::HasKey(key + ".corrupt"));
    } else {
      EXPECT_EQ(Engine::Prefs::GetString(key + ".corrupt"), c.stored) << "the text as it was is kept";
      // The store holds the repaired record: reading it again gives the same, silently.
      world.Log()->Clear();
      EXPECT_EQ(numbers(*JsonPrefs::Read<T>()), c.expected);
      EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Warning), 0);
    }
  }

  // The test framework builds a new fixture for each test, so each one has its own world. As a
  // member it exists before SetUp runs.
  Testing::TestWorld world;
};

TEST_F(DamagedRecords, CoinsGemsAndKeys) {
  constexpr int64_t kMaxCoin = CollectedPrefsData::kMaxCoin;
  // Two kinds of damage have different results. A value of the wrong kind takes the default, so
  // 3.5 gives 150 and is not rounded, while 2.0 counts as the whole number 2 without a warning. A
  // number out of range goes to the nearer bound: -5 gives 0 and 1e300 gives the maximum. The key
  // value 18446744073709551615 fits only an unsigned 64-bit integer; taken as signed it would turn
  // into -1 and end at 0, whereas the row expects the upper bound.
  const Case cases[] = {
      {R"({"Coin":120,"Gem":42,"Key":2})", {120, 42, 2}, {}},
      {R"({"Coin":3.5,"Gem":42,"Key":2})", {150, 42, 2}, {"Coin: expected a whole number, found 3.5; it takes its default 150"}},
      {R"({"Coin":"abc","Gem":42,"Key":2})", {150, 42, 2}, {"Coin: expected a whole number, found a string"}},
      {R"({"Coin":null,"Gem":42,"Key":2})", {150, 42, 2}, {"Coin: expected a whole number, found null"}},
      {R"({"Coin":[],"Gem":42,"Key":2})", {150, 42, 2}, {"Coin: expected a whole number, found an array"}},
      {R"({"Coin":120,"Gem":{"x":5},"Key":2})", {120, 5, 2}, {"Gem: expected a whole number, found an object; it takes its default 5"}},
      {R"({"Coin":1e300,"Gem":42,"Key":2})", {kMaxCoin, 42, 2}, {"Coin: 1e+300 is outside its range, from 0 to 1000000000; it reads as 1000000000"}},
      {R"({"Coin":99999999999,"Gem":42,"Key":2})", {kMaxCoin, 42, 2}, {"Coin: 99999999999 is outside its range"}},
      {R"({"Coin":120,"Gem":42,"Key":18446744073709551615})", {120, 42, CollectedPrefsData::kMaxKey}, {"Key: 18446744073709551615 is outside"}},
      {R"({"Coin":-5,"Gem":-1e300,"Key":-2147483648})", {0, 0, 0},
       {"Coin: -5 is outside its range, from 0 to 1000000000; it reads as 0", "Gem: -1e+300 is outside", "Key: -2147483648 is outside"}},
      {R"({"Coin":2.0,"Gem":42,"Key":true})", {2, 42, 0}, {"Key: expected a whole number, found a boolean; it takes its default 0"}},
  };
  for (const Case& c : cases)
    Check<CollectedPrefsData>(c, [](const CollectedPrefsData& r) { return std::vector<int64_t>{r.Coin(), r.Gem(), r.Key()}; });
}

TEST_F(DamagedRecords, Upgrades) {
  constexpr int64_t kMax = GamePrefsData::kMaxMultiplier;
  // The lowest valid multiplier is 1, so a stored 0 reads as 1 and not as the default 2, which is
  // kept for values that are no whole number. The last row damages both members and expects two
  // warnings, one for each, with neither repair touching the other.
  const Case cases[] = {
      {R"({"StoneMultiplier":4,"CoinMultiplier":6})", {4, 6}, {}},
      {R"({"StoneMultiplier":"4","CoinMultiplier":6})", {2, 6}, {"StoneMultiplier: expected a whole number, found a string; it takes its default 2"}},
      {R"({"StoneMultiplier":4,"CoinMultiplier":null})", {4, 3}, {"CoinMultiplier: expected a whole number, found null; it takes its default 3"}},
      {R"({"StoneMultiplier":0,"CoinMultiplier":6})", {1, 6}, {"StoneMultiplier: 0 is outside its range, from 1 to 100000; it reads as 1"}},
      {R"({"StoneMultiplier":2147483647,"CoinMultiplier":6})", {kMax, 6}, {"StoneMultiplier: 2147483647 is outside"}},
      {R"({"StoneMultiplier":100000000,"CoinMultiplier":-3})", {kMax, 1}, {"StoneMultiplier: 100000000 is outside", "CoinMultiplier: -3 is outside"}},
  };
  for (const Case& c : cases)
    Check<GamePrefsData>(c, [](const GamePrefsData& r) { return std::vector<int64_t>{r.StoneMultiplier(), r.CoinMultiplier()}; });

  // The worst stored upgrade still starts the truck with a bounded load.
  Engine::Prefs::SetString(JsonPrefs::GetKey<GamePrefsData>(), R"({"StoneMultiplier":2147483647})");
  // The stored multiplier is first brought down to its own maximum, and the number of stones has a
  // separate upper bound on top of that. The test expects exactly this second bound.
  EXPECT_EQ(JsonPrefs::Read<GamePrefsData>()->GetNumberOfStones(), GamePrefsData::kMaxStartingStones);
}

TEST_F(DamagedRecords, LevelProgress) {
  constexpr int64_t kMax = LevelPrefsData::kMaxLevelNumber;
  // Level numbers start at 1, so 0 and -3 both read as 1. The fraction 7.5 also gives 1, but by
  // the other way, as the default, which only the warning text shows. A status of 9 goes to the
  // highest valid value 2, while the word "won" is no number and gives the default 0.
  const Case cases[] = {
      {R"({"CurrentID":7,"Status":2})", {7, 2}, {}},
      {R"({"CurrentID":-3,"Status":2})", {1, 2}, {"CurrentID: -3 is outside its range, from 1 to 10000000; it reads as 1"}},
      {R"({"CurrentID":0,"Status":0})", {1, 0}, {"CurrentID: 0 is outside"}},
      {R"({"CurrentID":2147483647,"Status":0})", {kMax, 0}, {"CurrentID: 2147483647 is outside"}},
      {R"({"CurrentID":7.5,"Status":1})", {1, 1}, {"CurrentID: expected a whole number, found 7.5; it takes its default 1"}},
      {R"({"CurrentID":7,"Status":9})", {7, 2}, {"Status: 9 is outside its range, from 0 to 2; it reads as 2"}},
      {R"({"CurrentID":7,"Status":"won"})", {7, 0}, {"Status: expected a whole number, found a string; it takes its default 0"}},
  };
  for (const Case& c : cases)
    Check<LevelPrefsData>(c, [](const LevelPrefsData& r) {
      // The status is turned into its number so that it can stand in the same list as the level
      // number.
      return std::vector<int64_t>{r.NumberOf(), static_cast<int64_t>(r.Status())};
    });
}

TEST_F(DamagedRecords, Settings) {
  // Only a real JSON boolean is accepted. The number 1 for Vibration ends as 1 in the result
  // merely because its default is true, so the complaint is what shows that it was refused.
  const Case cases[] = {
      {R"({"MuteSfx":true,"MuteMaster":false,"Vibration":false,"AdminMode":false})", {1, 0, 0, 0}, {}},
      {R"({"MuteSfx":"yes","MuteMaster":true,"Vibration":false,"AdminMode":false})", {0, 1, 0, 0},
       {"MuteSfx: expected true or false, found a string; it takes its default false"}},
      {R"({"MuteSfx":true,"MuteMaster":true,"Vibration":1,"AdminMode":false})", {1, 1, 1, 0},
       {"Vibration: expected true or false, found a number; it takes its default true"}},
      {R"({"MuteSfx":true,"MuteMaster":null,"Vibration":false,"AdminMode":[]})", {1, 0, 0, 0},
       {"MuteMaster: expected true or false, found null", "AdminMode: expected true or false, found an array"}},
  };
  for (const Case& c : cases)
    Check<SettingsPrefsData>(c, [](const SettingsPrefsData& r) {
      // Each flag becomes 1 or 0 here, which is the form the table's expected numbers use.
      return std::vector<int64_t>{r.MuteSfx(), r.MuteMaster(), r.Vibration(), r.AdminMode()};
    });
}

// Whole texts that are not a record at all: the record starts as a new player's, the
// text is kept aside, and one warning says so.
TEST_F(DamagedRecords, ATextThatIsNoRecordStartsFromDefaults) {
  const std::string key = JsonPrefs::GetKey<CollectedPrefsData>();
  // The first text is cut off in the middle, and three others are valid JSON but not objects. The
  // number 1e400 is too large for a double, so the text as a whole fails to parse and the readable
  // 42 is lost with it. In the coin table 1e300 still fits a double and costs only its own member.
  for (const char* text : {R"({"Coin":120,"Gem":42,"Ke)", "5", "[]", R"({"Coin":1e400,"Gem":42})", R"("abc")"}) {
    SCOPED_TRACE(text);
    Engine::Prefs::DeleteAll();
    world.Log()->Clear();
    Engine::Prefs::SetString(key, text);
    auto record = JsonPrefs::Read<CollectedPrefsData>();
    EXPECT_EQ(record->Coin(), 150);
    EXPECT_EQ(record->Gem(), 5);
    EXPECT_EQ(Engine::Prefs::GetString(key + ".corrupt"), text);
    // One warning stands for the whole text, in contrast to the tables, where each damaged member
    // has its own.
    EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Warning), 1);
    EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Warning, "JsonPrefs Error reading data. " + key));
  }
}

// Arithmetic on the stored numbers saturates instead of overflowing.
TEST_F(DamagedRecords, AdvancingAndEarningStopAtTheirBounds) {
  // Both texts are stored before PlayerData is first asked for a record in this test, so the
  // checks start from these numbers and not from a new player's.
  Engine::Prefs::SetString(JsonPrefs::GetKey<LevelPrefsData>(), R"({"CurrentID":2147483647,"Status":1})");
  Engine::Prefs::SetString(JsonPrefs::GetKey<CollectedPrefsData>(), R"({"Coin":999999990,"Gem":0,"Key":0})");
  // A stored win advances at the start: from the highest number it stays there.
  EXPECT_EQ(PlayerData::Level().NumberOf(), LevelPrefsData::kMaxLevelNumber);
  PlayerData::NextLevel();
  EXPECT_EQ(PlayerData::Level().NumberOf(), LevelPrefsData::kMaxLevelNumber);
  // The saved text is checked as well as the record in memory, because a number above the bound
  // could otherwise still reach the store.
  EXPECT_EQ(nlohmann::json::parse(Engine::Prefs::GetString(JsonPrefs::GetKey<LevelPrefsData>()))["CurrentID"],
            LevelPrefsData::kMaxLevelNumber);

  CollectedPrefsData& collected = PlayerData::Collected();
  // From 999999990 the sum would be 1000000015, so the result is held at 1000000000.
  collected.AddCoin(25);
  EXPECT_EQ(collected.Coin(), CollectedPrefsData::kMaxCoin);
  // The balance is already at 1000000000, so a plain 64-bit addition would overflow, which is
  // undefined for signed integers. The limit has to be applied without forming that sum first.
  collected.AddCoin(INT64_MAX);
  EXPECT_EQ(collected.Coin(), CollectedPrefsData::kMaxCoin);
  // A negative amount takes coins away: 1000000000 less 5000000000 would be -4000000000, and the
  // lower bound makes it 0. The amount does not fit in 32 bits, so it must not be narrowed on the
  // way.
  collected.AddCoin(-5'000'000'000LL);
  EXPECT_EQ(collected.Coin(), 0);
  // Setting a value directly keeps to the same lower bound as adding to one.
  collected.SetGem(-7);
  EXPECT_EQ(collected.Gem(), 0);
}

}  // namespace
