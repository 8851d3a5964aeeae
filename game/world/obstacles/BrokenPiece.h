#pragma once
#include "framework/BaseBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace Korvo::Blockhaul {

// Marks one fragment of a fracture object and keeps its renderer at hand.
class BrokenPiece : public BaseBehaviour {
 public:
  Engine::MeshRenderer* Renderer() const { return _renderer.Get(); }

 protected:
  void Awake() override {
    BaseBehaviour::Awake();
    _renderer = GetGameObject()->GetComponent<Engine::MeshRenderer>();
  }

 private:
  Engine::Ref<Engine::MeshRenderer> _renderer;
};

}  // namespace Korvo::Blockhaul
