#pragma once
#include <algorithm>
#include <cstdint>

#include "platform/core/Event.h"

namespace Korvo::Blockhaul {

// The stones counted in the stone inventory whose icons are still flying to the play
// screen's stone counter. The screen counts them as their icons land; the truck's floating
// counter holds them back as well, so the two always read the same number. The play screen
// sets it whenever it shows a new figure (0 while it is away).
class StonesOnTheirWay {
 public:
  static int32_t Count() { return _count; }
  // Raises Changed every time, also with the same count: each new figure on the screen
  // restarts its count, and the truck's counter restarts with it.
  static void Set(int32_t count) {
    _count = std::max(count, 0);
    Changed().Invoke(_count);
  }
  static Engine::Event<int32_t>& Changed() {
    static Engine::Event<int32_t> event;
    return event;
  }

 private:
  static inline int32_t _count = 0;
};

}  // namespace Korvo::Blockhaul
