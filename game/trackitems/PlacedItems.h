#pragma once
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/level/TrackIDData.h"
#include "platform/core/Ref.h"

namespace Korvo::Blockhaul {

// The items a manager placed on the road, by their place: found by place in constant
// time, listed in the order they were placed.
template <class T>
class PlacedItems {
 public:
  bool Contains(const TrackIDData& id) const { return _index.count(id) != 0; }
  T* Find(const TrackIDData& id) const {
    auto it = _index.find(id);
    return it == _index.end() ? nullptr : _entries[it->second].second.Get();
  }
  // False (and nothing changed) when the place is taken.
  bool Add(const TrackIDData& id, T* item) {
    if (!_index.emplace(id, _entries.size()).second) return false;
    _entries.emplace_back(id, Engine::Ref<T>(item));
    return true;
  }
  bool Remove(const TrackIDData& id) {
    auto it = _index.find(id);
    if (it == _index.end()) return false;
    const size_t at = it->second;
    _index.erase(it);
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t i = at; i < _entries.size(); ++i) _index[_entries[i].first] = i;
    return true;
  }
  // The item at `id` has left play although its object lives on (taken back for reuse):
  // its place stays taken, as a destroyed item's does. Nothing when another item is there.
  void Vacate(const TrackIDData& id, const T* item) {
    auto it = _index.find(id);
    if (it != _index.end() && _entries[it->second].second.Get() == item) _entries[it->second].second.Reset();
  }
  // Forgets the first entry holding `item`.
  bool RemoveItem(const T* item) {
    for (const auto& [id, ref] : _entries)
      if (ref.Get() == item) return Remove(TrackIDData(id));
    return false;
  }
  void Clear() {
    _entries.clear();
    _index.clear();
  }
  void Reserve(size_t n) {
    _entries.reserve(n);
    _index.reserve(n);
  }
  size_t Size() const { return _entries.size(); }
  // Every entry in placement order; items destroyed since test false.
  const std::vector<std::pair<TrackIDData, Engine::Ref<T>>>& Entries() const { return _entries; }
  // The items that still exist, in placement order.
  std::vector<T*> Items() const {
    std::vector<T*> out;
    out.reserve(_entries.size());
    for (const auto& e : _entries)
      if (T* t = e.second.Get()) out.push_back(t);
    return out;
  }

 private:
  std::vector<std::pair<TrackIDData, Engine::Ref<T>>> _entries;
  std::unordered_map<TrackIDData, size_t> _index;
};

}  // namespace Korvo::Blockhaul
