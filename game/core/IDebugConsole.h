#pragma once

namespace Engine {
class GameObject;
}

namespace Korvo::Blockhaul {

// The developer console placed in the scene for admin mode: it can be initialised, and
// its root object shown or hidden.
class IDebugConsole {
 public:
  virtual ~IDebugConsole() = default;
  virtual void Initialize() = 0;
  // The console's root object, or null when it has none.
  virtual Engine::GameObject* Root() const = 0;
};

}  // namespace Korvo::Blockhaul
