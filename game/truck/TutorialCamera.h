#pragma once
#include "framework/BaseBehaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace Korvo::Blockhaul {

// Keeps the tutorial overlay's camera at the main camera's field of view, so that what
// it draws lines up with the scene while the virtual cameras blend.
class TutorialCamera : public BaseBehaviour {
 public:
  Engine::Camera* Main() const { return _main.Get(); }
  void SetMain(Engine::Camera* camera) { _main = camera; }
  Engine::Camera* OwnCamera() const { return _camera.Get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  Engine::Ref<Engine::Camera> _main;
  Engine::Ref<Engine::Camera> _camera;
};

}  // namespace Korvo::Blockhaul
