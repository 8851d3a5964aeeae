#pragma once
#include "framework/BaseBehaviour.h"
#include "framework/TypeName.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace Korvo {

// Copies of the templates packed with the game, found by the short name of the class they
// stand for ("FamilyVan", "CrashGesture"). Every operation answers null when there is no
// such template or the copy lacks the component asked for; a copy without the component
// is not left behind in the scene.
class InstantiateUtil {
 public:
  // A copy of the template named after `type`, as its BaseBehaviour.
  static BaseBehaviour* Instatiate(Type type);

  template <class T>
  static T* Instatiate() {
    return Instatiate<T>(Type::Of<T>());
  }
  template <class T>
  static T* Instatiate(Type type) {
    return ComponentOf<T>(Copy(type));
  }
  // The same, then the copy takes `rotation` as its world rotation and `parent` as its
  // parent, keeping its world placement.
  template <class T>
  static T* Instatiate(Engine::Transform* parent, const Engine::Quaternion& rotation) {
    return Instatiate<T>(Type::Of<T>(), parent, rotation);
  }
  template <class T>
  static T* Instatiate(Type type, Engine::Transform* parent, const Engine::Quaternion& rotation) {
    Engine::GameObject* copy = Copy(type);
    if (!copy) return nullptr;
    copy->GetTransform()->SetRotation(rotation);
    copy->GetTransform()->SetParent(parent, true);
    return ComponentOf<T>(copy);
  }

 private:
  static Engine::GameObject* Copy(Type type);
  static void Discard(Engine::GameObject* copy);
  template <class T>
  static T* ComponentOf(Engine::GameObject* copy) {
    if (!copy) return nullptr;
    if (T* c = copy->GetComponent<T>()) return c;
    Discard(copy);
    return nullptr;
  }
};

}  // namespace Korvo
