/*
 * Keeps the handlers in one shared vector that is copied only when a change finds it in use
 * elsewhere. Invoke takes a second reference before calling out, so an Add or Remove from inside a
 * handler sees the vector shared and edits a fresh copy, while the running raise walks the old
 * one. Object handlers carry token 0 and are found by object address plus method bytes; function
 * handlers carry a token from 1 up and are found by that.
 */
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// A multicast callback list raised synchronously in subscription order.
// Handlers registered as (object, method) are compared by that pair, so subscribing the
// same pair twice raises it twice and Remove takes away exactly one (the last) of them.
// Lambdas get a token. Adding or removing during Invoke never changes the running raise.
template <class... Args>
class Event {
 public:
  using Token = uint64_t;
  using Function = std::function<void(Args...)>;

  template <class T, class M>
  void Add(T* obj, void (M::*method)(Args...)) {
    static_assert(std::is_base_of_v<M, T>, "method must belong to the object's class");
    // The stored address is that of the M part of the object, which can differ from obj under
    // multiple inheritance; Remove makes the same conversion, so the two compare equal.
    M* target = obj;
    Append(Handler{target, KeyOf(method), 0, [target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); }});
  }
  template <class T, class M>
  void Add(T* obj, void (M::*method)(Args...) const) {
    static_assert(std::is_base_of_v<M, T>, "method must belong to the object's class");
    const M* target = obj;
    Append(Handler{target, KeyOf(method), 0, [target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); }});
  }
  Token Add(Function fn) {
    Token t = ++nextToken_;
    Append(Handler{nullptr, {}, t, std::move(fn)});
    return t;
  }

  template <class T, class M>
  bool Remove(T* obj, void (M::*method)(Args...)) {
    return RemoveKey(static_cast<const M*>(obj), KeyOf(method));
  }
  template <class T, class M>
  bool Remove(T* obj, void (M::*method)(Args...) const) {
    return RemoveKey(static_cast<const M*>(obj), KeyOf(method));
  }
  bool Remove(Token token) {
    // Token 0 marks object handlers, so it must not match here.
    if (!list_ || token == 0) return false;
    auto& v = Mutable();
    for (auto it = v.rbegin(); it != v.rend(); ++it)
      if (it->token == token) {
        // A reverse iterator's base() points one past its element: for a match at index 1,
        // it.base() is index 2 and next(it).base() is index 1.
        v.erase(std::next(it).base());
        return true;
      }
    return false;
  }
  // Removes every handler bound to this object.
  void RemoveAll(const void* obj) {
    if (!list_) return;
    std::erase_if(Mutable(), [obj](const Handler& h) { return h.object == obj; });
  }

  void Invoke(Args... args) const {
    if (!list_ || list_->empty()) return;
    auto snapshot = list_;
    // Arguments go out as lvalues, so one passed by value is copied for each handler and cannot be
    // moved away from the next.
    for (const Handler& h : *snapshot) h.fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  bool Empty() const { return !list_ || list_->empty(); }
  size_t Count() const { return list_ ? list_->size() : 0; }
  void Clear() { list_.reset(); }

 private:
  using Key = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Handler {
    const void* object;
    Key method;
    Token token;
    Function fn;
  };

  template <class P>
  static Key KeyOf(P method) {
    static_assert(sizeof(P) <= sizeof(Key));
    // Zeroed first, so the bytes beyond a shorter method pointer compare equal.
    Key k{};
    std::memcpy(k.data(), &method, sizeof(P));
    return k;
  }
  std::vector<Handler>& Mutable() {
    if (!list_) list_ = std::make_shared<std::vector<Handler>>();
    else if (list_.use_count() > 1) list_ = std::make_shared<std::vector<Handler>>(*list_);
    return *list_;
  }
  void Append(Handler h) { Mutable().push_back(std::move(h)); }
  bool RemoveKey(const void* obj, const Key& key) {
    if (!list_) return false;
    auto& v = Mutable();
    for (auto it = v.rbegin(); it != v.rend(); ++it)
      if (it->token == 0 && it->object == obj && it->method == key) {
        v.erase(std::next(it).base());
        return true;
      }
    return false;
  }

  std::shared_ptr<std::vector<Handler>> list_;
  Token nextToken_ = 0;
};

}  // namespace Engine
