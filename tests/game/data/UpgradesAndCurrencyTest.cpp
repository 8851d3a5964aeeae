/*
 * Checks how the saved upgrade and currency records start, change, save and announce themselves.
 * The fixture installs a configuration and subscribes a listener before a test body runs, because
 * a record without stored data takes its first values from the configuration. A test then reads a
 * record through JsonPrefs or PlayerData and calls its setters. Two results are compared: the
 * stored JSON, which is up to date as soon as a setter returns, and the messages, which reach the
 * listener's log when Delivered steps a frame. The closing test starts a second runtime to show
 * that the values survive a restart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/shared/GameConfiguration.h"
#include "game/data/CollectedPrefsData.h"
#include "game/data/GamePrefsData.h"
#include "game/data/JsonPrefs.h"
#include "game/data/PlayerData.h"
#include "game/shared/MessageAggregator.h"
#include "game/shared/Messages.h"
#include "platform/core/Templates.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Korvo::Messaging::ISubscriber;
using Korvo::Serialization::JsonPrefs;

namespace {

constexpr const char* kGameKey = "KorvoBlockhaulGamePrefsData";
constexpr const char* kCollectedKey = "KorvoBlockhaulCollectedPrefsData";

// Stands in for the menu and the level controller.
class Listener : public ISubscriber<GameDataMessage>, public ISubscriber<CurrencyMessage> {
 public:
  // Both overloads append to one log, so a test also sees the order in which messages arrived.
  void OnReceiveMessage(const GameDataMessage& m) override {
    log.push_back("game " + std::to_string(m.StoneMultiplier) + "/" + std::to_string(m.CoinMultiplier));
  }
  void OnReceiveMessage(const CurrencyMessage& m) override {
    log.push_back("coin " + std::to_string(m.Coin) + "/" + std::to_string(m.Gem));
  }
  std::vector<std::string> log;
};

class PlayerRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    Configure({{"_initialStoneCount", 10}, {"_stoneMultiplier", 2}, {"_incomeMultiplier", 3}, {"_initialCoin", 150}, {"_initialGem", 5}});
    Korvo::Blockhaul::MessageAggregator::Instance().Subscribe(&listener);
  }
  // Starts from a fresh GameConfigurationData, so a later call drops the values SetUp gave unless
  // they are passed again. The ASSERT leaves just this helper when it fails: the previous
  // configuration then stays in place and the test body goes on.
  void Configure(const nlohmann::json& values) {
    GameConfigurationData config;
    // Numbers beyond the configuration's ranges are moved into them, as a developer's
    // local file is (the packaged file refuses them).
    ASSERT_FALSE(HasErrors(config.Apply(values, "test configuration", GameConfigurationData::OutOfRange::Clamp)));
    GameConfiguration::SetInstance(config);
  }
  // Messages arrive on a later frame, never inside the call that published them.
  std::vector<std::string> Delivered() {
    // The frame has to run before the log is copied, and the copy is taken before clearing, so
    // each call returns what arrived since the last one.
    world.StepFrames(1);
    auto out = listener.log;
    listener.log.clear();
    return out;
  }
  std::string Stored(const char* key) { return Engine::Prefs::GetString(key); }

  Testing::TestWorld world;
  Listener listener;
};

TEST_F(PlayerRecords, ANewPlayerStartsAtTheConfiguredMultipliers) {
  auto game = JsonPrefs::Read<GamePrefsData>();
  EXPECT_EQ(game->StoneMultiplier(), 2);
  EXPECT_EQ(game->CoinMultiplier(), 3);
  EXPECT_EQ(Stored(kGameKey), R"({"StoneMultiplier":2,"CoinMultiplier":3})");
  EXPECT_TRUE(listener.log.empty());
  // The stone value is set before the coin value, and each change publishes the pair as it stands:
  // 2/0 first, then 2/3.
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"game 2/0", "game 2/3"}));
}

TEST_F(PlayerRecords, AnUpgradeSavesAtOnceThenAnnouncesBothValues) {
  auto game = JsonPrefs::Read<GamePrefsData>();
  // Drains the two start messages, so the checks below see those of the setters alone.
  Delivered();

  game->SetStoneMultiplier(2);  // unchanged
  game->SetCoinMultiplier(3);
  EXPECT_TRUE(Delivered().empty());

  // Deleting the key makes a write visible: had the setter saved the unchanged 3, the key would
  // exist again.
  Engine::Prefs::DeleteKey(kGameKey);
  game->SetCoinMultiplier(3);
  EXPECT_FALSE(Engine::Prefs::HasKey(kGameKey)) << "the same value writes nothing";

  game->SetStoneMultiplier(4);
  EXPECT_EQ(Stored(kGameKey), R"({"StoneMultiplier":4,"CoinMultiplier":3})");
  game->SetCoinMultiplier(6);
  EXPECT_EQ(Stored(kGameKey), R"({"StoneMultiplier":4,"CoinMultiplier":6})");
  // Delivery comes after both setters, yet the first line still says 4/3, so a message carries the
  // values of the moment it was published.
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"game 4/3", "game 4/6"}));
}

TEST_F(PlayerRecords, ReadingAStoredUpgradeRecordSavesAndPublishesPerValueThatDiffersFromZero) {
  Engine::Prefs::SetString(kGameKey, R"({"StoneMultiplier":5})");
  auto game = JsonPrefs::Read<GamePrefsData>();
  EXPECT_EQ(game->StoneMultiplier(), 5) << "a stored value wins over the configuration";
  EXPECT_EQ(game->CoinMultiplier(), 0) << "an absent member keeps the constructor's value";
  // Coin stays at 0, equal to what the constructor gave it, so a single message goes out. The
  // configured 3 plays no part once a record is stored.
  EXPECT_EQ(Delivered(), std::vector<std::string>{"game 5/0"});
}

// The count is bounded whatever the configuration and the stored upgrade say: a packaged
// count of two billion must not build two billion stones at the menu.
TEST_F(PlayerRecords, StartingStonesGrowByFourPerStoneUpgradeUpToTheBound) {
  struct Case {
    int initial, multiplier, stones;
  } cases[] = {{10, 3, 18},
               {3, 1, 3},
               {3, 2, 7},
               {0, 1, 0},
               {0, 0, 0},  // a multiplier is at least 1
               {0, 250, 996},
               {0, 251, GamePrefsData::kMaxStartingStones},
               {2000000000, 1, GamePrefsData::kMaxStartingStones},
               {2147483647, 2147483647, GamePrefsData::kMaxStartingStones}};
  for (auto& c : cases) {
    Configure({{"_initialStoneCount", c.initial}});
    // Built directly instead of read through JsonPrefs, so the upgrade saved by an earlier case is
    // not loaded into this one.
    GamePrefsData game;
    game.SetStoneMultiplier(c.multiplier);
    EXPECT_EQ(game.GetNumberOfStones(), c.stones) << c.initial << " + 4 x " << c.multiplier << " - 4";
  }
  // The configuration holds at most 1000 itself; the upgrades can still ask for more.
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Warning, "The truck would start with 400996 stones"));
}

TEST_F(PlayerRecords, ANewPlayerHoldsTheConfiguredCurrencyAndTheBalancesAreAnnounced) {
  auto collected = JsonPrefs::Read<CollectedPrefsData>();
  EXPECT_EQ(collected->Coin(), 150);
  EXPECT_EQ(collected->Gem(), 5);
  EXPECT_EQ(collected->Key(), 0);
  EXPECT_EQ(Stored(kCollectedKey), R"({"Coin":150,"Gem":5,"Key":0})");
  // The reset's two changes, then the announcement after reading.
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"coin 150/0", "coin 150/5", "coin 150/5"}));
}

TEST_F(PlayerRecords, CoinsAndGemsAnnounceTheirChangesKeysOnlySave) {
  Engine::Prefs::SetString(kCollectedKey, R"({"Coin":250,"Gem":0,"Key":2})");
  auto collected = JsonPrefs::Read<CollectedPrefsData>();
  EXPECT_EQ(collected->Coin(), 250);
  EXPECT_EQ(collected->Key(), 2);
  // Loading coin 250 is a change from 0 and publishes; gem 0 is no change. The second, equal line
  // is the announcement that follows each read.
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"coin 250/0", "coin 250/0"}));

  collected->SetKey(3);
  EXPECT_EQ(Stored(kCollectedKey), R"({"Coin":250,"Gem":0,"Key":3})");
  // Resetting through the ICollected interface must reach the same record and save it, again
  // without a message.
  ICollected& screens = *collected;
  screens.ResetKey();
  EXPECT_EQ(screens.Key(), 0);
  EXPECT_EQ(Stored(kCollectedKey), R"({"Coin":250,"Gem":0,"Key":0})");
  EXPECT_TRUE(Delivered().empty());

  // Coin is already 250, so this publishes nothing and the gem change comes first in the log.
  collected->SetCoin(250);
  collected->SetGem(7);
  collected->SetCoin(300);
  EXPECT_EQ(Stored(kCollectedKey), R"({"Coin":300,"Gem":7,"Key":0})");
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"coin 250/7", "coin 300/7"}));
}

TEST_F(PlayerRecords, PlayerDataHandsOutOneRecordOfEachKindUntilTheNextStart) {
  GamePrefsData& game = PlayerData::GameData();
  CollectedPrefsData& collected = PlayerData::Collected();
  SettingsPrefsData& settings = PlayerData::SettingsData();
  // Addresses are compared, not values, since two separately read records could hold equal values.
  EXPECT_EQ(&PlayerData::GameData(), &game);
  EXPECT_EQ(&PlayerData::Collected(), &collected);
  EXPECT_EQ(&PlayerData::SettingsData(), &settings);

  collected.SetCoin(999);
  game.SetStoneMultiplier(7);
  settings.SetVibration(false);
  // Another read is a separate object; the cached one is unaffected by it.
  auto other = JsonPrefs::Read<CollectedPrefsData>();
  // This saves coin 1 over the stored 999 while the cached record keeps 999. Setting the cached
  // one to 998 is a real change, so it writes its whole record back; setting 999 again would write
  // nothing and leave 1 in storage.
  other->SetCoin(1);
  EXPECT_EQ(PlayerData::Collected().Coin(), 999);
  collected.SetCoin(998);
  world.StepFrames(1);
  Engine::Prefs::Store().FinishWrites();  // as a game that ends does

  // Stands for the next start of the game. The references taken above belong to the earlier run,
  // so the checks below ask PlayerData again.
  Engine::Runtime restart;
  // A plain configuration without this fixture's values, so 998 and 7 can come from storage alone.
  GameConfigurationData config;
  GameConfiguration::SetInstance(config);
  EXPECT_EQ(PlayerData::Collected().Coin(), 998);
  EXPECT_EQ(PlayerData::GameData().StoneMultiplier(), 7);
  EXPECT_FALSE(PlayerData::SettingsData().Vibration());
}

}  // namespace
