#pragma once
#include <cstdint>
#include <functional>

namespace Korvo {

// A popup on the popup stack, as the rest of the game sees it.
class IPopupView {
 public:
  using ClosedHandler = std::function<void(IPopupView*)>;
  using ListenerToken = uint64_t;

  virtual ~IPopupView() = default;
  // Adds a listener for the popup's closing; the token removes exactly that listener.
  virtual ListenerToken AddClosed(ClosedHandler handler) = 0;
  virtual void RemoveClosed(ListenerToken token) = 0;
  virtual void Close() = 0;
};

}  // namespace Korvo
