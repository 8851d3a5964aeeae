#pragma once
#include "app/CommandLine.h"

namespace Blockhaul {

// Starts the engine on the chosen backend, runs the game and returns the exit code.
int RunGame(const Options& options);

}  // namespace Blockhaul
