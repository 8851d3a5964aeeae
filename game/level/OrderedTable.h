#pragma once
#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Korvo::Blockhaul {

// A small map that keeps its keys in insertion order. The placement tables hold three
// lanes and a handful of item kinds, so a linear search beats hashing, and consumers
// iterate lanes in the order they were made (left, centre, right).
template <class K, class V>
class OrderedTable {
 public:
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedTable() = default;
  OrderedTable(std::initializer_list<value_type> items) {
    for (const auto& it : items) (*this)[it.first] = it.second;
  }

  // The value for `key`, made with V{} at the end when the key is new.
  V& operator[](const K& key) {
    if (V* v = Find(key)) return *v;
    _items.emplace_back(key, V{});
    return _items.back().second;
  }
  V* Find(const K& key) {
    auto it = std::find_if(_items.begin(), _items.end(), [&](const value_type& e) { return e.first == key; });
    return it == _items.end() ? nullptr : &it->second;
  }
  const V* Find(const K& key) const { return const_cast<OrderedTable*>(this)->Find(key); }
  bool Contains(const K& key) const { return Find(key) != nullptr; }
  // The value for `key`; throws std::out_of_range when there is none.
  const V& At(const K& key) const {
    if (const V* v = Find(key)) return *v;
    throw std::out_of_range("OrderedTable: no such key");
  }
  bool Remove(const K& key) {
    auto it = std::find_if(_items.begin(), _items.end(), [&](const value_type& e) { return e.first == key; });
    if (it == _items.end()) return false;
    _items.erase(it);
    return true;
  }
  void Clear() { _items.clear(); }
  size_t Size() const { return _items.size(); }
  size_t size() const { return _items.size(); }
  bool Empty() const { return _items.empty(); }
  std::vector<K> Keys() const {
    std::vector<K> keys;
    keys.reserve(_items.size());
    for (const auto& e : _items) keys.push_back(e.first);
    return keys;
  }

  iterator begin() { return _items.begin(); }
  iterator end() { return _items.end(); }
  const_iterator begin() const { return _items.begin(); }
  const_iterator end() const { return _items.end(); }

  bool operator==(const OrderedTable&) const = default;

 private:
  std::vector<value_type> _items;
};

}  // namespace Korvo::Blockhaul
