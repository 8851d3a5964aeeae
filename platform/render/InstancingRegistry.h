#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Engine {

class MeshRenderer;

struct InstancePrototypeHandle {
  uint32_t id = 0;  // 0: none
  explicit operator bool() const { return id != 0; }
  bool operator==(const InstancePrototypeHandle&) const = default;
};

struct InstanceHandle {
  uint32_t prototype = 0;
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0: none
  explicit operator bool() const { return generation != 0; }
  bool operator==(const InstanceHandle&) const = default;
};

struct InstancePrototypeOptions {
  bool castShadows = true;
  // Instances added for an object follow its transform every frame; otherwise the matrix
  // taken when added stays until UpdateInstance.
  bool autoUpdateTransforms = true;
};

// Draws many copies of a mesh: a prototype (mesh + material) is registered at run time
// and copies are added and removed as matrices or as objects to follow. Copies of one
// prototype are drawn in one instanced draw, merged with any mesh renderers that show the
// same mesh and material. An object added as an instance has its own renderers turned off
// (the prototype draws it instead) until it is removed.
class InstancingRegistry final : public RuntimeSystem {
 public:
  InstancePrototypeHandle RegisterPrototype(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                                            InstancePrototypeOptions options = {});
  // From the first mesh renderer on the object or its children; none without one.
  InstancePrototypeHandle RegisterPrototype(const GameObject* prefab, InstancePrototypeOptions options = {});
  // Removes the prototype and all its instances (their objects' renderers come back on).
  bool UnregisterPrototype(InstancePrototypeHandle prototype);
  bool HasPrototype(InstancePrototypeHandle prototype) const;

  InstanceHandle AddInstance(InstancePrototypeHandle prototype, const Matrix4x4& matrix);
  InstanceHandle AddInstance(InstancePrototypeHandle prototype, GameObject* object);
  bool RemoveInstance(InstanceHandle instance);
  // Removes the instance that follows `object`, from whichever prototype holds it.
  bool RemoveInstance(const GameObject* object);
  bool SetInstanceMatrix(InstanceHandle instance, const Matrix4x4& matrix);
  // Takes the followed object's current matrix (for prototypes without auto update).
  bool UpdateInstance(InstanceHandle instance);
  bool Contains(InstanceHandle instance) const;
  InstanceHandle FindInstance(const GameObject* object) const;

  int InstanceCount(InstancePrototypeHandle prototype) const;
  int PrototypeCount() const;

  // --- for the renderer ---
  struct Entry {
    uint32_t slot = 0;
    bool followsObject = false;
    bool hidden = false;  // its object is inactive
    Ref<Transform> followed;
    const Transform* key = nullptr;  // the followed transform, for the object index
    std::vector<Ref<MeshRenderer>> disabled;  // renderers turned off while instanced
  };
  struct Prototype {
    uint32_t id = 0;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    InstancePrototypeOptions options;
    std::vector<Matrix4x4> matrices;  // dense
    std::vector<Entry> entries;       // parallel to matrices
    struct Slot {
      uint32_t dense = 0;
      uint32_t generation = 1;
      bool used = false;
    };
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
  };
  // Refreshes followed matrices and drops instances whose object is gone, then hands
  // every prototype to `visit` (entries marked hidden are not to be drawn).
  template <class F>
  void ForEachPrototype(F&& visit) {
    Refresh();
    for (auto& p : prototypes_) visit(*p);
  }

 private:
  Prototype* Find(uint32_t id);
  const Prototype* Find(uint32_t id) const;
  InstanceHandle Insert(Prototype& p, const Matrix4x4& m, GameObject* object);
  void EraseDense(Prototype& p, uint32_t dense);
  void Refresh();
  void Unindex(const Prototype& p, const Entry& e);

  std::vector<std::unique_ptr<Prototype>> prototypes_;
  // Object → its copy, so that adding and removing copies by object stays cheap when a
  // level places hundreds of them.
  std::unordered_multimap<const Transform*, InstanceHandle> byObject_;
  uint32_t nextId_ = 1;
};

}  // namespace Engine
