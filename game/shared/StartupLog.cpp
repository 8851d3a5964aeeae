/*
 * Writes one information line to the engine log, giving a component's name and its execution order
 * as the rank.
 */
#include "game/shared/StartupLog.h"

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"

namespace Korvo::Blockhaul {

void StartupLog::Report(const Engine::Behaviour& component, std::string_view name) {
  Engine::Log::Info("Start-up: " + std::string(name) + " (rank " + std::to_string(component.ExecutionOrder()) + ")");
}

}  // namespace Korvo::Blockhaul
