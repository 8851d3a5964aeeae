#pragma once

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Korvo::Blockhaul {

// The look of the finish gate: two striped posts with golden knobs and a checkered banner
// between them, across a road whose curbs end `roadHalfWidth` from the centre.
class FinishGateModel {
 public:
  FinishGateModel() = delete;
  // A child object of `parent` drawing the gate; every gate shares one mesh.
  static Engine::GameObject* Create(Engine::Transform* parent, float roadHalfWidth);
};

}  // namespace Korvo::Blockhaul
