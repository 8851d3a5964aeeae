#include "framework/messaging/Messenger.h"

#include <algorithm>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/routine/DispatchQueue.h"

namespace Korvo::Messaging {

namespace {
// A destroyed engine object stays in memory until the end of its frame; it counts as gone
// from the moment Destroy was called on it, on its object or on one of that object's
// ancestors.
bool IsDestroyed(const Engine::Object& o) {
  if (o.IsDestroyPending()) return true;
  const auto* c = dynamic_cast<const Engine::Component*>(&o);
  if (!c || !c->GetGameObject()) return false;
  for (const Engine::Transform* t = c->GetGameObject()->GetTransform(); t; t = t->Parent())
    if (t->GetGameObject() && t->GetGameObject()->IsDestroyPending()) return true;
  return false;
}
}  // namespace

bool Messenger::WeakSubscriber::Alive() const {
  if (life.expired()) return false;
  return !(engineObject && IsDestroyed(*engineObject));
}

Messenger::SubscriberList& Messenger::ListFor(SubscriberKey key) {
  auto it = eventSubsribers.find(key);
  if (it == eventSubsribers.end()) it = eventSubsribers.emplace(key, SubscriberList{}).first;
  return it->second;
}

void Messenger::Subscribe(SubscriberBase* subscriber) {
  if (!subscriber) return;
  std::lock_guard lock(lockSubscriberDictionary);
  auto ref = std::make_shared<WeakSubscriber>();
  ref->life = subscriber->SubscriberLife();
  ref->engineObject = dynamic_cast<const Engine::Object*>(subscriber);

  const auto& handled = subscriber->HandledMessages();
  for (size_t i = 0; i < handled.size(); ++i) {
    const auto& h = handled[i];
    // A class that reaches ISubscriber<M> along two paths still handles M once.
    bool seen = std::any_of(handled.begin(), handled.begin() + static_cast<std::ptrdiff_t>(i),
                            [&](const SubscriberBase::Handler& o) { return o.key == h.key; });
    if (!seen) ListFor(h.key).push_back(Entry{ref, h});
  }
}

void Messenger::PublishMessage(SubscriberKey key, std::shared_ptr<const void> message) {
  // The walk runs on a copy so that a Subscribe from another thread cannot move the
  // list under it; the copy is a few shared pointers.
  SubscriberList entries;
  {
    std::lock_guard lock(lockSubscriberDictionary);
    entries = ListFor(key);
  }

  std::vector<std::shared_ptr<WeakSubscriber>> dead;
  std::vector<std::function<void()>> deliveries;
  deliveries.reserve(entries.size());
  for (const Entry& e : entries) {
    if (!e.ref->Alive()) {
      dead.push_back(e.ref);
      continue;
    }
    // Checked again when the queue runs it: the subscriber may be released or destroyed
    // between the publish and the delivery, and must then receive nothing.
    deliveries.push_back([ref = e.ref, h = e.handler, message] {
      if (ref->Alive()) h.deliver(h.target, message.get());
    });
  }

  std::vector<std::function<void()>> waiting;
  Engine::DispatchQueue* queue = Engine::DispatchQueue::Main();
  {
    std::lock_guard lock(lockSubscriberDictionary);
    if (!dead.empty()) {
      SubscriberList& list = ListFor(key);
      for (const auto& d : dead) {
        auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.ref == d; });
        if (it != list.end()) list.erase(it);
      }
    }
    if (!queue) {
      // No frame loop to deliver on: keep the deliveries, in order, for the first
      // publish that finds one, rather than calling subscribers from a foreign thread.
      for (auto& d : deliveries) backlog_.push_back(std::move(d));
      return;
    }
    waiting.swap(backlog_);
  }
  for (auto& d : waiting) queue->Post(std::move(d));
  for (auto& d : deliveries) queue->Post(std::move(d));
}

size_t Messenger::SubscriberCount(SubscriberKey key) const {
  std::lock_guard lock(lockSubscriberDictionary);
  auto it = eventSubsribers.find(key);
  return it == eventSubsribers.end() ? 0 : it->second.size();
}

size_t Messenger::Backlog() const {
  std::lock_guard lock(lockSubscriberDictionary);
  return backlog_.size();
}

}  // namespace Korvo::Messaging
