#pragma once
#include <memory>

#include "framework/SingletonBehaviour.h"

namespace Engine {
class Material;
}

namespace Korvo::Blockhaul {

// The two looks of a gate's panel: "correct" for adding and multiplying gates, "wrong"
// for the others. Both glow, so a gate reads from far down the road.
class GateMaterialManager : public SingletonBehaviour<GateMaterialManager> {
 public:
  const std::shared_ptr<Engine::Material>& Wrong() const { return _wrong; }
  const std::shared_ptr<Engine::Material>& Correct() const { return _correct; }
  void SetMaterials(std::shared_ptr<Engine::Material> wrong, std::shared_ptr<Engine::Material> correct);

  // The game's panels: translucent glowing blue-green and red.
  static std::shared_ptr<Engine::Material> DefaultCorrect();
  static std::shared_ptr<Engine::Material> DefaultWrong();

 protected:
  // A manager made without materials takes the game's.
  void Awake() override;

 private:
  std::shared_ptr<Engine::Material> _wrong;
  std::shared_ptr<Engine::Material> _correct;
};

}  // namespace Korvo::Blockhaul
