#pragma once
#include "platform/core/Behaviour.h"

namespace Engine::UI {

// Clips everything below this widget to its rectangle (the draw commands' scissor
// rectangle, and pointer presses outside it miss the widgets below). The widget's own
// graphic, if any, draws as usual. A rotated rectangle clips to its bounding box.
class Mask : public Behaviour {
 public:
  Mask() : Behaviour(false) {}
};

}  // namespace Engine::UI
