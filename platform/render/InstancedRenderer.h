#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/InstancingRegistry.h"

namespace Engine {

// The scene's handle on the instancing registry (the "manager" that item factories and
// the road hold): prototypes registered through it belong to it and are unregistered,
// with all their copies, when it is destroyed.
class InstancedRenderer : public Behaviour {
 public:
  InstancedRenderer() : Behaviour(false) {}

  InstancePrototypeHandle RegisterPrototype(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                                            InstancePrototypeOptions options = {});
  InstancePrototypeHandle RegisterPrototype(const GameObject* prefab, InstancePrototypeOptions options = {});
  bool UnregisterPrototype(InstancePrototypeHandle prototype);
  InstanceHandle AddInstance(InstancePrototypeHandle prototype, const Matrix4x4& matrix) {
    return Registry().AddInstance(prototype, matrix);
  }
  InstanceHandle AddInstance(InstancePrototypeHandle prototype, GameObject* object) {
    return Registry().AddInstance(prototype, object);
  }
  bool RemoveInstance(InstanceHandle instance) { return Registry().RemoveInstance(instance); }
  bool RemoveInstance(const GameObject* object) { return Registry().RemoveInstance(object); }
  bool SetInstanceMatrix(InstanceHandle instance, const Matrix4x4& m) { return Registry().SetInstanceMatrix(instance, m); }
  int InstanceCount(InstancePrototypeHandle prototype) const { return Registry().InstanceCount(prototype); }
  const std::vector<InstancePrototypeHandle>& Prototypes() const { return owned_; }

  static InstancingRegistry& Registry();

 protected:
  void OnDestroy() override;

 private:
  std::vector<InstancePrototypeHandle> owned_;
};

}  // namespace Engine
