#pragma once
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Korvo::Messaging {

// Identifies one subscriber interface, ISubscriber<M> for one message type M.
using SubscriberKey = std::type_index;

// The shared virtual base of every ISubscriber<M>. Each ISubscriber<M> base of an object
// records here, while the object is being built, which message type it handles and how
// to hand such a message to it; Subscribe walks that list, so an object is registered
// for exactly the message types its class and its bases handle.
//
// It also carries a life token that the bus holds weakly: the token dies with the
// object, so a subscriber owned elsewhere (a plain screen state, a component) is never
// kept alive and never called after it is gone.
class SubscriberBase {
 public:
  using DeliverFn = void (*)(void* target, const void* message);
  struct Handler {
    SubscriberKey key;
    void* target;  // the ISubscriber<M> sub-object
    DeliverFn deliver;
  };

  virtual ~SubscriberBase() { life_.reset(); }

  const std::vector<Handler>& HandledMessages() const { return handled_; }
  std::weak_ptr<const void> SubscriberLife() const { return life_; }

 protected:
  SubscriberBase() : life_(std::make_shared<char>(0)) {}
  // A copy is a new subscriber: its own token, and handlers that point into the copy
  // (its ISubscriber<M> bases register themselves again).
  SubscriberBase(const SubscriberBase&) : SubscriberBase() {}
  SubscriberBase& operator=(const SubscriberBase&) { return *this; }

 private:
  template <class TMessage>
  friend class ISubscriber;
  void AddHandler(Handler h) { handled_.push_back(h); }

  std::vector<Handler> handled_;
  std::shared_ptr<const void> life_;
};

// Implemented once per message type a class wants to receive. Messages arrive on the
// main thread, after the Publish that sent them has returned.
template <class TMessage>
class ISubscriber : public virtual SubscriberBase {
 public:
  using MessageType = TMessage;
  static SubscriberKey Key() { return SubscriberKey(typeid(ISubscriber<TMessage>)); }

  virtual void OnReceiveMessage(const TMessage& message) = 0;

 protected:
  ISubscriber() { Register(); }
  ISubscriber(const ISubscriber&) : SubscriberBase() { Register(); }
  ISubscriber& operator=(const ISubscriber&) { return *this; }
  ~ISubscriber() override = default;

 private:
  void Register() { AddHandler(Handler{Key(), static_cast<void*>(static_cast<ISubscriber*>(this)), &Deliver}); }
  static void Deliver(void* target, const void* message) {
    static_cast<ISubscriber*>(target)->OnReceiveMessage(*static_cast<const TMessage*>(message));
  }
};

}  // namespace Korvo::Messaging
