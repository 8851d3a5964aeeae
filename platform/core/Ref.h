#pragma once
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "platform/core/Object.h"

namespace Engine {

// A weak handle to an engine object. It tests false once the object has been destroyed,
// so holders never touch a dead object. T may be an interface implemented by an Object.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) {
      const Object* o = ObjectOf(p);
      if (!o) throw std::logic_error("Ref target is not an engine object");
      life_ = o->Life();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

  T* Get() const { return life_ && life_->object ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() {
    life_.reset();
    ptr_ = nullptr;
  }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  template <class U>
  friend class Ref;
  static const Object* ObjectOf(T* p) {
    if constexpr (std::is_base_of_v<Object, T>) return static_cast<const Object*>(p);
    else return dynamic_cast<const Object*>(p);
  }
  std::shared_ptr<LifeToken> life_;
  T* ptr_ = nullptr;
};

}  // namespace Engine
