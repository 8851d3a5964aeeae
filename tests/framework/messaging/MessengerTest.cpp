/*
 * Checks a message bus that delivers by message type, through the frame loop's queue rather than
 * inside Publish. Subscribers append a line to one shared list, so a single comparison covers who
 * received what and in which order. The bus drops subscribers that have been destroyed or
 * released, without being told to unsubscribe them. Tests publish first, then step a frame, then
 * compare the list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/messaging/Messenger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "support/TestWorld.h"

using Korvo::Messaging::ISubscriber;
using Korvo::Messaging::Messenger;

namespace {

struct Alpha {
  int value = 0;
};
struct Beta {
  std::string text;
};
struct Gamma {};
// Adds nothing to its base; it exists to show that delivery goes by the exact published type.
struct DerivedAlpha : Alpha {};

// Shared by all the handlers here and not tied to a test, so each test must start by clearing it.
std::vector<std::string> g_received;

class AlphaBeta : public ISubscriber<Alpha>, public ISubscriber<Beta> {
 public:
  explicit AlphaBeta(std::string tag) : tag(std::move(tag)) {}
  void OnReceiveMessage(const Alpha& m) override { g_received.push_back(tag + ":A" + std::to_string(m.value)); }
  void OnReceiveMessage(const Beta& m) override { g_received.push_back(tag + ":B" + m.text); }
  std::string tag;
};

// Receives its base's message types as well as its own.
class AlphaBetaGamma : public AlphaBeta, public ISubscriber<Gamma> {
 public:
  using AlphaBeta::AlphaBeta;
  using AlphaBeta::OnReceiveMessage;
  void OnReceiveMessage(const Gamma&) override { g_received.push_back(tag + ":G"); }
};

// A subscriber whose life is managed by the engine, so the bus has to notice Destroy and not just
// a C++ destructor.
class AlphaComponent : public Engine::Behaviour, public ISubscriber<Alpha>, public ISubscriber<Beta> {
 public:
  void OnReceiveMessage(const Alpha& m) override { g_received.push_back("comp:A" + std::to_string(m.value)); }
  void OnReceiveMessage(const Beta& m) override { g_received.push_back("comp:B" + m.text); }
};

class MessengerTest : public ::testing::Test {
 protected:
  void SetUp() override { g_received.clear(); }
  // Declared before the bus, so the world is built first and outlives it, and a queue exists
  // whenever these tests publish.
  Testing::TestWorld world;
  Messenger bus;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(MessengerTest, DeliversEachHandledTypeOncePerSubscriptionAndNothingElse) {
  AlphaBeta ab("ab");
  AlphaBetaGamma abg("abg");
  bus.Subscribe(&ab);
  bus.Subscribe(&abg);
  // A null subscriber is ignored: it adds no line and does not disturb the other two.
  bus.Subscribe(nullptr);

  bus.Publish(Alpha{1});
  bus.Publish(Gamma{});
  bus.Publish(Beta{"x"});
  // A message of a type derived from a handled one is a different key.
  bus.Publish(DerivedAlpha{});
  world.StepFrames(1);

  // Messages come in publish order and, within one message, in subscription order. Gamma reaches
  // abg alone, and DerivedAlpha leaves no line although it derives from Alpha.
  EXPECT_EQ(g_received, (Lines{"ab:A1", "abg:A1", "abg:G", "ab:Bx", "abg:Bx"}));
}

TEST_F(MessengerTest, SubscribingTwiceReceivesTwiceInSubscriptionOrder) {
  AlphaBeta first("first"), second("second");
  bus.Subscribe(&first);
  bus.Subscribe(&second);
  bus.Subscribe(&first);
  // Subscriptions are counted, not distinct objects: first is entered twice and second once, which
  // makes three.
  EXPECT_EQ(bus.SubscriberCount<Alpha>(), 3u);
  EXPECT_EQ(bus.SubscriberCount<Gamma>(), 0u);

  bus.Publish(Alpha{7});
  world.StepFrames(1);
  EXPECT_EQ(g_received, (Lines{"first:A7", "second:A7", "first:A7"}));
}

TEST_F(MessengerTest, DeliveryHappensAfterPublishReturnsInPublishOrder) {
  AlphaBeta a("a"), b("b");
  bus.Subscribe(&a);
  bus.Subscribe(&b);

  Alpha message{1};
  bus.Publish(message);
  // The published message is a snapshot: later changes to the sender's copy do not travel.
  message.value = 99;
  bus.Publish(Beta{"mid"});
  bus.Publish(Alpha{2});
  EXPECT_TRUE(g_received.empty());

  world.StepFrames(1);
  // Each message is finished for both subscribers before the next one begins, so "mid" arrives
  // between the two Alphas. The first line shows 1 and not 99.
  EXPECT_EQ(g_received, (Lines{"a:A1", "b:A1", "a:Bmid", "b:Bmid", "a:A2", "b:A2"}));
}

namespace {
// Publishes a Beta while handling an Alpha and records when each handler starts and ends.
class Relay : public ISubscriber<Alpha>, public ISubscriber<Beta> {
 public:
  explicit Relay(Messenger& bus) : bus_(bus) {}
  void OnReceiveMessage(const Alpha&) override {
    g_received.push_back("A begin");
    bus_.Publish(Beta{"relayed"});
    g_received.push_back("A end");
  }
  void OnReceiveMessage(const Beta& m) override { g_received.push_back("B " + m.text); }

 private:
  // Held by reference, so the bus must outlive the relay.
  Messenger& bus_;
};
}  // namespace

TEST_F(MessengerTest, MessagePublishedFromAHandlerIsDeliveredLaterNeverNested) {
  Relay relay(bus);
  bus.Subscribe(&relay);
  bus.Publish(Alpha{});
  world.StepFrames(1);
  // A nested delivery would have put the Beta between begin and end. It is not even run later in
  // the same frame, but waits for the next one.
  EXPECT_EQ(g_received, (Lines{"A begin", "A end"}));
  world.StepFrames(1);
  EXPECT_EQ(g_received, (Lines{"A begin", "A end", "B relayed"}));
}

TEST_F(MessengerTest, DestroyedComponentIsSkippedAndPrunedPerMessageType) {
  // Three ways to destroy a component: its object, an ancestor of its object, itself.
  auto* own = Engine::GameObject::Create("Own")->AddComponent<AlphaComponent>();
  auto* parent = Engine::GameObject::Create("Parent");
  auto* child = Engine::GameObject::Create("Child");
  child->GetTransform()->SetParent(parent->GetTransform(), false);
  auto* inChild = child->AddComponent<AlphaComponent>();
  auto* self = Engine::GameObject::Create("Self")->AddComponent<AlphaComponent>();
  AlphaBeta plain("plain");
  bus.Subscribe(own);
  bus.Subscribe(inChild);
  bus.Subscribe(self);
  bus.Subscribe(&plain);

  Engine::Object::Destroy(own->GetGameObject());
  Engine::Object::Destroy(parent);
  Engine::Object::Destroy(self);
  // Destroyed counts from the call, before the objects are actually gone.
  bus.Publish(Alpha{1});
  // Publishing Alpha removed the three destroyed components from Alpha's list, which leaves plain.
  EXPECT_EQ(bus.SubscriberCount<Alpha>(), 1u);
  EXPECT_EQ(bus.SubscriberCount<Beta>(), 4u);  // pruned only when Beta is next published
  world.StepFrames(1);
  EXPECT_EQ(g_received, (Lines{"plain:A1"}));

  bus.Publish(Beta{"b"});
  EXPECT_EQ(bus.SubscriberCount<Beta>(), 1u);
  world.StepFrames(1);
  EXPECT_EQ(g_received, (Lines{"plain:A1", "plain:Bb"}));
}

TEST_F(MessengerTest, ReleasedPlainObjectIsNeverCalled) {
  auto gone = std::make_unique<AlphaBeta>("gone");
  auto late = std::make_unique<AlphaBeta>("late");
  AlphaBeta stays("stays");
  bus.Subscribe(gone.get());
  bus.Subscribe(late.get());
  bus.Subscribe(&stays);

  gone.reset();
  bus.Publish(Alpha{1});
  // The publish pruned gone, which had already been released, and kept late, which is still alive
  // here.
  EXPECT_EQ(bus.SubscriberCount<Alpha>(), 2u);
  // Released after the publish but before the queue runs: the delivery is dropped.
  late.reset();
  world.StepFrames(1);
  EXPECT_EQ(g_received, (Lines{"stays:A1"}));
}

TEST_F(MessengerTest, CopyOfASubscriberIsASeparateSubscriber) {
  auto original = std::make_unique<AlphaBeta>("orig");
  AlphaBeta copy(*original);
  copy.tag = "copy";
  bus.Subscribe(&copy);
  // The copy has a lifetime of its own: if it shared the original's, releasing the original here
  // would make the bus treat the copy as gone.
  original.reset();

  bus.Publish(Alpha{3});
  world.StepFrames(1);
  EXPECT_EQ(g_received, (Lines{"copy:A3"}));
}

namespace {
class Throwing : public ISubscriber<Alpha> {
 public:
  void OnReceiveMessage(const Alpha&) override { throw std::runtime_error("handler broke"); }
};
}  // namespace

TEST_F(MessengerTest, FailingSubscriberSurfacesInTheQueueRunAndOthersStillReceive) {
  Throwing bad;
  AlphaBeta good("good");
  bus.Subscribe(&bad);
  bus.Subscribe(&good);
  // The handler runs later from the queue, so its exception cannot reach the publisher. It ends up
  // in the log, and the next subscriber is still served.
  EXPECT_NO_THROW(bus.Publish(Alpha{5}));
  world.StepFrames(1);
  EXPECT_EQ(g_received, (Lines{"good:A5"}));
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Error, "handler broke"));
}

TEST(MessengerWithoutLoop, DeliveriesWaitForTheFirstPublishThatFindsAQueue) {
  g_received.clear();
  Messenger bus;
  AlphaBeta sub("s");
  bus.Subscribe(&sub);
  bus.Publish(Alpha{1});
  bus.Publish(Alpha{2});
  // No world exists yet, so there is no queue to post to and the bus holds both deliveries itself.
  EXPECT_EQ(bus.Backlog(), 2u);
  EXPECT_TRUE(g_received.empty());

  Testing::TestWorld world;
  // This publish finds a queue and first hands over the two waiting Alphas, then its own Beta.
  // That empties the backlog, but the handlers still wait for the next frame.
  bus.Publish(Beta{"now"});
  EXPECT_EQ(bus.Backlog(), 0u);
  EXPECT_TRUE(g_received.empty());
  world.StepFrames(1);
  EXPECT_EQ(g_received, (Lines{"s:A1", "s:A2", "s:Bnow"}));
}
