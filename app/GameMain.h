#pragma once
#include "app/CommandLine.h"

namespace Blockhaul {

// The render quality for this start: the one given on the command line, which is then
// kept in the player's preferences ("RenderQuality"), else the kept one, else auto. A kept
// value that is not a level is reported and replaced by auto. Needs a running engine.
Engine::QualitySetting ChooseQuality(const std::optional<Engine::QualitySetting>& fromCommandLine);

// Starts the engine on the chosen backend, runs the game and returns the exit code.
int RunGame(const Options& options);

}  // namespace Blockhaul
