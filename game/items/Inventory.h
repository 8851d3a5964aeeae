#pragma once
#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "game/items/IInventoryNotify.h"
#include "platform/core/Object.h"

namespace Korvo::Blockhaul {

template <class T = void>
class Inventory;

// The untyped face of every inventory, as the registry keeps them.
template <>
class Inventory<void> : public BaseBehaviour {
 public:
  virtual void Clear() = 0;
};

// A first-in-first-out queue of small records whose observers hear about every change:
// one OnUpdatedInventory per observer, in attach order, for each change.
//
// Observers that are engine objects are held weakly: one destroyed without detaching is
// skipped (and forgotten) rather than called. Notifications walk a snapshot of the
// observer list, so an observer that attaches or detaches while being told about a change
// does not disturb that pass; the edit applies from the next change on.
template <class T>
class Inventory : public Inventory<> {
 public:
  using Observer = IInventoryNotify<T>;

  const std::deque<T>& Items() const { return _items; }
  int Count() const { return static_cast<int>(_items.size()); }

  // Empties the queue and the observer list without telling anyone, then removes the
  // inventory's object.
  void Destruct() override {
    _items.clear();
    _notifies.clear();
    Inventory<>::Destruct();
  }

  // Takes every record out (one update with count 0 when there were any), then forgets
  // the observers without telling them.
  void Clear() override {
    DequeueAll();
    _notifies.clear();
  }

  virtual void Enqueue(const T& item) {
    _items.push_back(item);
    Notify(std::vector<T>{item});
  }
  // One update for the whole batch, also for an empty one.
  virtual void Enqueue(const std::vector<T>& items) {
    _items.insert(_items.end(), items.begin(), items.end());
    Notify(items);
  }
  // The oldest record; the default record, and no update, when empty.
  virtual T Dequeue() {
    if (_items.empty()) return T{};
    T item = _items.front();
    _items.pop_front();
    Notify({});
    return item;
  }
  // Every record, oldest first; nothing, and no update, when empty.
  virtual std::optional<std::vector<T>> DequeueAll() {
    if (_items.empty()) return std::nullopt;
    std::vector<T> all(_items.begin(), _items.end());
    _items.clear();
    Notify({});
    return all;
  }
  virtual T Peek() const { return _items.empty() ? T{} : _items.front(); }

  virtual void Notify(const std::vector<T>& items) {
    for (Observer* o : LiveObservers()) o->OnUpdatedInventory(Count(), items);
  }
  // Adds the observer unless it is already attached; tells it the contents either way.
  virtual void Attach(Observer* observer) {
    if (!observer) return;
    if (Find(observer) == _notifies.end()) _notifies.push_back(Entry::For(observer));
    observer->OnAttachedInventory(Count(), std::vector<T>(_items.begin(), _items.end()));
  }
  // Removes the observer if attached; tells it it is detached either way.
  virtual void Detach(Observer* observer) {
    if (!observer) return;
    if (auto it = Find(observer); it != _notifies.end()) _notifies.erase(it);
    observer->OnDetachedInventory();
  }

  bool IsAttached(const Observer* observer) const {
    return std::any_of(_notifies.begin(), _notifies.end(), [&](const Entry& e) { return e.observer == observer && e.Alive(); });
  }

 private:
  struct Entry {
    Observer* observer = nullptr;
    std::weak_ptr<Engine::LifeToken> life;
    bool tracked = false;

    static Entry For(Observer* o) {
      Entry e{o, {}, false};
      if (auto* object = dynamic_cast<Engine::Object*>(o)) {
        e.life = object->Life();
        e.tracked = true;
      }
      return e;
    }
    bool Alive() const {
      if (!tracked) return true;
      auto token = life.lock();
      return token && token->object && !token->object->IsDestroyPending();
    }
  };

  typename std::vector<Entry>::iterator Find(const Observer* o) {
    return std::find_if(_notifies.begin(), _notifies.end(), [&](const Entry& e) { return e.observer == o; });
  }
  std::vector<Observer*> LiveObservers() {
    std::erase_if(_notifies, [](const Entry& e) { return !e.Alive(); });
    std::vector<Observer*> out;
    out.reserve(_notifies.size());
    for (const Entry& e : _notifies) out.push_back(e.observer);
    return out;
  }

  std::deque<T> _items;
  std::vector<Entry> _notifies;
};

}  // namespace Korvo::Blockhaul
