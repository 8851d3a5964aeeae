/*
 * Finds its own camera in Awake, then copies the main camera's field of view each Update, writing
 * only on a difference.
 */
#include "game/truck/TutorialCamera.h"

namespace Korvo::Blockhaul {

void TutorialCamera::Awake() {
  BaseBehaviour::Awake();
  _camera = GetComponent<Engine::Camera>();
}

void TutorialCamera::Update() {
  Engine::Camera* own = _camera.Get();
  Engine::Camera* main = _main.Get();
  if (own && main && own->FieldOfView() != main->FieldOfView()) own->SetFieldOfView(main->FieldOfView());
}

}  // namespace Korvo::Blockhaul
