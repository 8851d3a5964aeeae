#pragma once

namespace Korvo::Blockhaul {

// Every template the game instantiates by name (vehicles, road pieces, scenery, and the
// road items), registered in this one place at start-up, before any scene is built, so
// that a template asked for by class name exists whoever asks first.
class GameTemplates {
 public:
  GameTemplates() = delete;
  // Safe to call again: a second call leaves the same builders registered.
  static void RegisterAll();
};

}  // namespace Korvo::Blockhaul
