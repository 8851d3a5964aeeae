#pragma once
#include <vector>

#include "platform/core/Object.h"

namespace Engine {

class GameObject;
class Transform;

// Something attached to a GameObject. The GameObject owns it.
class Component : public Object {
 public:
  GameObject* GetGameObject() const { return gameObject_; }
  // The owning object's transform (set when the component is attached; an object keeps
  // its transform for life).
  Transform* GetTransform() const { return transform_; }

  // Shorthands for the same lookups on the owning object (defined in GameObject.h).
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 protected:
  Component() : Object("") {}

 private:
  friend class GameObject;
  friend class Runtime;
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;
};

}  // namespace Engine
