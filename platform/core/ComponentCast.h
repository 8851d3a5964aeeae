#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Component.h"

namespace Engine {

namespace detail {

// What a dynamic_cast from Component to one target type gave for each concrete class seen:
// where the target sits inside an object of that class, or that it is not there. Within a
// complete object of one class the place of every base is fixed, so the answer for a class
// holds for every object of it. A lookup costs one load of the object's type and, mostly, one
// probe of a small open-addressing table, where a dynamic_cast walks the class hierarchy.
class CastTable {
 public:
  static constexpr std::ptrdiff_t kAbsent = PTRDIFF_MIN;

  // The offset for `type`, or nullptr if the class was not seen yet.
  const std::ptrdiff_t* Find(const std::type_info* type) const {
    if (!slots_) return nullptr;
    for (size_t i = Hash(type) & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.type == type) return &s.offset;
      if (!s.type) return nullptr;
    }
  }
  void Insert(const std::type_info* type, std::ptrdiff_t offset) {
    if ((count_ + 1) * 2 > mask_ + 1 || !slots_) Grow();
    Place(type, offset);
    ++count_;
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
  };
  static size_t Hash(const std::type_info* type) {
    auto v = reinterpret_cast<std::uintptr_t>(type);
    return static_cast<size_t>((v >> 4) * 0x9E3779B97F4A7C15ull >> 32);
  }
  void Place(const std::type_info* type, std::ptrdiff_t offset) {
    size_t i = Hash(type) & mask_;
    while (slots_[i].type) i = (i + 1) & mask_;
    slots_[i] = {type, offset};
  }
  void Grow() {
    size_t capacity = slots_ ? (mask_ + 1) * 2 : 16;
    std::unique_ptr<Slot[]> old = std::move(slots_);
    size_t oldCapacity = old ? mask_ + 1 : 0;
    slots_ = std::make_unique<Slot[]>(capacity);
    mask_ = capacity - 1;
    for (size_t i = 0; i < oldCapacity; ++i)
      if (old[i].type) Place(old[i].type, old[i].offset);
  }

  std::unique_ptr<Slot[]> slots_;
  size_t mask_ = 0;
  size_t count_ = 0;
};

}  // namespace detail

// dynamic_cast<T*>(component), remembered per concrete class: the component lookups of the
// scene graph run it for every component they pass, many thousands of times a frame.
// One table per target type and thread, so start-up threads building objects need no lock.
template <class T>
T* ComponentCast(Component* component) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return component;
  } else {
    if (!component) return nullptr;
    static thread_local detail::CastTable table;
    const std::type_info* type = &typeid(*component);
    if (const std::ptrdiff_t* offset = table.Find(type))
      return *offset == detail::CastTable::kAbsent
                 ? nullptr
                 : reinterpret_cast<T*>(reinterpret_cast<char*>(component) + *offset);
    T* cast = dynamic_cast<T*>(component);
    table.Insert(type, cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component)
                            : detail::CastTable::kAbsent);
    return cast;
  }
}

}  // namespace Engine
