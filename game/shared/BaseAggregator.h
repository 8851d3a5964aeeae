#pragma once
#include <memory>
#include <mutex>

#include "framework/messaging/IMessageAggregator.h"
#include "framework/messaging/Messenger.h"
#include "platform/core/Runtime.h"

namespace Korvo::Blockhaul {

// A process-wide bus of type T, made on first use with T's parameterless constructor.
// Every new engine runtime starts it afresh, so each test (and each run) begins with no
// subscribers; hold the result of Instance() only for the call that needs it.
template <class T>
class BaseAggregator : public Messaging::IMessageAggregator {
 public:
  static T& Instance() {
    std::lock_guard lock(Mutex());
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<T>();
    return *slot;
  }

  void Subscribe(Messaging::SubscriberBase* subscriber) override { _messenger->Subscribe(subscriber); }
  void PublishMessage(Messaging::SubscriberKey key, std::shared_ptr<const void> message) override {
    _messenger->PublishMessage(key, std::move(message));
  }

  const Messaging::Messenger& GetMessenger() const { return *_messenger; }

 protected:
  BaseAggregator() : _messenger(std::make_unique<Messaging::Messenger>()) {}

 private:
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
  static std::unique_ptr<T>& Slot() {
    static std::unique_ptr<T> instance;
    static const bool registered = [] {
      Engine::Runtime::RegisterStaticReset([] {
        std::lock_guard lock(Mutex());
        Slot().reset();
      });
      return true;
    }();
    (void)registered;
    return instance;
  }

  std::unique_ptr<Messaging::Messenger> _messenger;
};

}  // namespace Korvo::Blockhaul
