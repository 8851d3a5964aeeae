#pragma once
#include <memory>
#include <type_traits>
#include <utility>

#include "framework/messaging/ISubscriber.h"

namespace Korvo::Messaging {

// A message bus: subscribers are held weakly and receive later, on the main thread.
class IMessageAggregator {
 public:
  virtual ~IMessageAggregator() = default;

  // Registers the object for every message type its class (bases included) handles
  // through ISubscriber<M>. Subscribing twice means receiving twice. A null pointer is
  // ignored. There is no unsubscribe: an object drops out when it is gone or destroyed.
  virtual void Subscribe(SubscriberBase* subscriber) = 0;

  // Delivers a snapshot of the message to every live subscriber of exactly TEventType
  // (not of its bases). Returns before any subscriber has run.
  template <class TEventType>
  void Publish(TEventType eventToPublish) {
    using M = std::decay_t<TEventType>;
    PublishMessage(ISubscriber<M>::Key(), std::make_shared<const M>(std::move(eventToPublish)));
  }

  // The type-erased step behind Publish: `message` points to an object of the type the
  // key was made for.
  virtual void PublishMessage(SubscriberKey key, std::shared_ptr<const void> message) = 0;
};

}  // namespace Korvo::Messaging
