#pragma once

namespace Engine {
class Transform;
}

namespace Korvo::Extensions {

class TransformExtension {
 public:
  // Destroys every child object of `transform`. The children are collected before the
  // first is destroyed, so the walk never skips one.
  static void Clear(Engine::Transform* transform);
  // Makes every direct child active or inactive.
  static void SetChildrenActivate(Engine::Transform* transform, bool activated);
};

}  // namespace Korvo::Extensions
