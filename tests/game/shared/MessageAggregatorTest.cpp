/*
 * Checks that the game-wide bus copies each message when it is published, delivers it when a frame
 * is stepped and keeps the order of publishing, and that no subscription outlives its TestWorld.
 * Screen records what reaches it, so its log stays empty until world.StepFrames runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/shared/MessageAggregator.h"
#include "game/shared/Messages.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Korvo::Messaging::ISubscriber;

namespace {

// Stands in for a screen that shows the balance and the multipliers.
class Screen : public ISubscriber<CurrencyMessage>,
               public ISubscriber<GameDataMessage>,
               public ISubscriber<CustomizationRandomEnabledMessage>,
               public ISubscriber<KeyMessage> {
 public:
  void OnReceiveMessage(const CurrencyMessage& m) override { log.push_back("coin " + std::to_string(m.Coin)); }
  void OnReceiveMessage(const GameDataMessage& m) override {
    log.push_back("mult " + std::to_string(m.StoneMultiplier) + "/" + std::to_string(m.CoinMultiplier));
  }
  // Keeps just the latest value, so delivering true and false in the wrong order would leave it
  // true.
  void OnReceiveMessage(const CustomizationRandomEnabledMessage& m) override { inputLocked = m.Enabled(); }
  void OnReceiveMessage(const KeyMessage&) override { log.push_back("key"); }

  std::vector<std::string> log;
  bool inputLocked = false;
};

}  // namespace

TEST(MessageAggregatorTest, GameMessagesCarryTheValuesOfTheMomentOfPublishing) {
  Testing::TestWorld world;
  Screen screen;
  // One call subscribes the screen to several message types, as the mixed log below shows.
  MessageAggregator::Instance().Subscribe(&screen);

  GameDataMessage data;
  data.StoneMultiplier = 2;
  data.CoinMultiplier = 3;
  MessageAggregator::Instance().Publish(data);
  data.StoneMultiplier = 9;  // the record changes again before delivery
  MessageAggregator::Instance().Publish(CurrencyMessage{150, 0});
  MessageAggregator::Instance().Publish(KeyMessage{});
  MessageAggregator::Instance().Publish(CustomizationRandomEnabledMessage(true));
  MessageAggregator::Instance().Publish(CustomizationRandomEnabledMessage(false));
  MessageAggregator::Instance().Publish(BoosterUpdatedMessage{});  // nobody listens
  EXPECT_TRUE(screen.log.empty());

  world.StepFrames(1);
  // The counts are 2/3 and not 9/3, because the message was copied before the record changed.
  EXPECT_EQ(screen.log, (std::vector<std::string>{"mult 2/3", "coin 150", "key"}));
  EXPECT_FALSE(screen.inputLocked);
}

TEST(MessageAggregatorTest, EveryRuntimeStartsWithAFreshBus) {
  // Declared outside the block so that it is still alive when the second world publishes. If the
  // first bus survived, the key message would reach it and fill the log.
  Screen screen;
  {
    Testing::TestWorld world;
    MessageAggregator::Instance().Subscribe(&screen);
    EXPECT_EQ(&MessageAggregator::Instance(), &MessageAggregator::Instance());
    EXPECT_EQ(MessageAggregator::Instance().GetMessenger().SubscriberCount<KeyMessage>(), 1u);
  }
  Testing::TestWorld world;
  EXPECT_EQ(MessageAggregator::Instance().GetMessenger().SubscriberCount<KeyMessage>(), 0u);
  MessageAggregator::Instance().Publish(KeyMessage{});
  world.StepFrames(1);
  EXPECT_TRUE(screen.log.empty());
}
