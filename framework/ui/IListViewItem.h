#pragma once
#include <cstdint>
#include <functional>

namespace Engine {
class Object;
}

namespace Korvo::UI {

// A clickable entry of a list.
class IListViewItem {
 public:
  using ClickHandler = std::function<void(Engine::Object*)>;
  using ListenerToken = uint64_t;

  virtual ~IListViewItem() = default;
  virtual ListenerToken AddClick(ClickHandler handler) = 0;
  virtual void RemoveClick(ListenerToken token) = 0;
};

}  // namespace Korvo::UI
