#pragma once
#include <memory>

#include "platform/backend/Backend.h"

namespace Blockhaul {

// A developer's aid for screenshots and demonstrations without a hand on the mouse: wraps
// the backend, presses the menu's play button as soon as the menu shows, and prints the
// frame at which the run started and the one at which the truck was declared finished.
// With a fixed step every frame is 1/60 s of the game whatever the clock says, so a
// windowed run reaches the same frame in the same state as a headless one.
std::unique_ptr<Engine::IBackend> MakeDeveloperBackend(std::unique_ptr<Engine::IBackend> inner, bool autoplay,
                                                       bool fixedStep);

}  // namespace Blockhaul
