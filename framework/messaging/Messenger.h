#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "framework/messaging/IMessageAggregator.h"

namespace Engine {
class Object;
}

namespace Korvo::Messaging {

// The bus behind every aggregator. Deliveries are posted to the main thread's dispatch
// queue, so a subscriber never runs inside Publish and a message published from inside
// OnReceiveMessage is received after the current delivery has returned.
class Messenger : public IMessageAggregator {
 public:
  Messenger() = default;
  Messenger(const Messenger&) = delete;
  Messenger& operator=(const Messenger&) = delete;

  void Subscribe(SubscriberBase* subscriber) override;
  void PublishMessage(SubscriberKey key, std::shared_ptr<const void> message) override;

  // Entries currently registered for message type M (dead ones included until the next
  // publish of M prunes them).
  template <class M>
  size_t SubscriberCount() const {
    return SubscriberCount(ISubscriber<M>::Key());
  }
  size_t SubscriberCount(SubscriberKey key) const;
  // Deliveries made while no main-thread queue existed, waiting for one.
  size_t Backlog() const;

 private:
  // One weak reference per Subscribe call, shared by the lists of every message type
  // the object handles.
  struct WeakSubscriber {
    std::weak_ptr<const void> life;
    const Engine::Object* engineObject = nullptr;  // set when the subscriber is one
    bool Alive() const;
  };
  struct Entry {
    std::shared_ptr<WeakSubscriber> ref;
    SubscriberBase::Handler handler;
  };
  using SubscriberList = std::vector<Entry>;

  // Under the lock: the list for a key, made on first request and never removed.
  SubscriberList& ListFor(SubscriberKey key);

  std::unordered_map<SubscriberKey, SubscriberList> eventSubsribers;
  mutable std::mutex lockSubscriberDictionary;
  std::vector<std::function<void()>> backlog_;  // guarded by lockSubscriberDictionary
};

}  // namespace Korvo::Messaging
