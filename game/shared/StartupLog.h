#pragma once
#include <string_view>

namespace Engine {
class Behaviour;
}

namespace Korvo::Blockhaul {

// The game scene's start-up trace: each of its main components writes one information
// line when it is created, "Start-up: InventorySystem (rank -3000)", so a run's log shows
// the order in which they actually started. The line goes to the engine's log, which is
// on from the start (the game's own switchable log is off until admin mode).
class StartupLog {
 public:
  static void Report(const Engine::Behaviour& component, std::string_view name);
};

}  // namespace Korvo::Blockhaul
