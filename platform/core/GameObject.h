#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Engine {

class Runtime;

template <class T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::kExecutionOrder; }) return T::kExecutionOrder;
  else return 0;
}

// A node of the scene graph: a Transform plus components. The runtime owns every
// GameObject; a GameObject owns its components.
class GameObject final : public Object {
 public:
  // Creates an object in the active scene (under `parent` when given, keeping local values).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // The same with a transform of a derived kind (RectTransform for screen widgets).
  template <class TTransform>
  static GameObject* CreateWith(std::string name = "GameObject", Transform* parent = nullptr) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    return CreateWithTransform(std::move(name), parent, std::make_unique<TTransform>());
  }
  ~GameObject() override;

  Transform* GetTransform() const { return transform_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      auto* b = static_cast<Behaviour*>(raw);
      b->executionOrder_ = ExecutionOrderOf<T>();
      b->tickPasses_ &= Behaviour::TickPassesOf<T>();
    }
    Attach(std::move(c));
    return raw;
  }
  // Attaches a component made elsewhere (factories that pick the class at run time).
  Component* AddComponent(std::unique_ptr<Component> component, int executionOrder = 0);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->IsDestroyPending())
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->IsDestroyPending())
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->Children())
      if (auto* t = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->Parent())
      if (auto* c = t->GetGameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  void SetActive(bool active);
  bool ActiveSelf() const { return activeSelf_; }
  // Incremented by every SetActive that changes an object's own flag: with
  // Transform::HierarchyVersion(), what may have switched an object on in the hierarchy.
  static uint64_t ActivationVersion() { return activationVersion_; }
  // Incremented whenever a component is added or removed, a behaviour is switched on or
  // off, or something is marked for destruction.
  static uint64_t ComponentsVersion() { return componentsVersion_; }
  // Changes whenever anything above changes or an object gets a new parent: what decides
  // which objects are switched on, which components they have and which are enabled.
  static uint64_t StructureVersion() { return ActivationVersion() + ComponentsVersion() + Transform::HierarchyVersion(); }
  // Incremented by every change of this object's component list.
  uint64_t ComponentsStamp() const { return componentsStamp_; }
  // Remembered until an object is switched on or off or re-parented anywhere.
  bool ActiveInHierarchy() const {
    const uint64_t stamp = ActivationVersion() + Transform::HierarchyVersion();
    if (activeStamp_ != stamp) {
      activeInHierarchy_ = WalkActiveInHierarchy();
      activeStamp_ = stamp;
    }
    return activeInHierarchy_;
  }

  int Layer() const { return layer_; }
  void SetLayer(int layer);
  // Incremented whenever any object's layer changes, so what caches layers (the physics
  // world) looks at them again only then.
  static uint64_t LayerVersion();
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int SceneHandle() const { return scene_; }

 private:
  friend class Runtime;
  friend class Transform;
  explicit GameObject(std::string name);
  static GameObject* CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> t);
  void Attach(std::unique_ptr<Component> c);
  bool WalkActiveInHierarchy() const;
  static void NoteComponentsChanged();
  void NoteOwnComponentsChanged();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_)
      if (!c->IsDestroyPending())
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (Transform* child : transform_->Children()) child->GetGameObject()->CollectInChildren(out, includeInactive);
  }

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  bool activeSelf_ = true;
  static inline uint64_t activationVersion_ = 1;
  static inline uint64_t componentsVersion_ = 1;
  mutable bool activeInHierarchy_ = true;
  mutable uint64_t activeStamp_ = 0;
  uint64_t componentsStamp_ = 0;
  int layer_ = 0;
  std::string tag_;
  int scene_ = 0;
  size_t registryIndex_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace Engine
