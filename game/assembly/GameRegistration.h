#pragma once

namespace Engine {
class Runtime;
}

namespace Korvo::Blockhaul {

// Registers the game's scenes (in build order), templates and data readers with the
// runtime. Returns 0, or a non-zero exit code after reporting packaging errors.
int RegisterGame(Engine::Runtime& runtime);

}  // namespace Korvo::Blockhaul
