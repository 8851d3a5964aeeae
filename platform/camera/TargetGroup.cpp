/*
 * Keeps a weighted list of transforms and moves its own object to their weighted mean, so that
 * cameras can treat them as one target. While enabled, the group is listed in the camera system,
 * and a brain refreshes its centre before updating the cameras that may follow it.
 */
#include "platform/camera/TargetGroup.h"

#include <algorithm>

#include "platform/camera/CameraBrain.h"
#include "platform/core/GameObject.h"

namespace Engine {

void TargetGroup::AddMember(Transform* t, float weight, float radius) {
  if (!t) return;
  // A transform is listed once; adding it again only replaces its weight and radius.
  for (auto& m : members_)
    if (m.target.Get() == t) {
      m.weight = weight;
      m.radius = radius;
      return;
    }
  members_.push_back({Ref<Transform>(t), weight, radius});
}

void TargetGroup::RemoveMember(Transform* t) {
  std::erase_if(members_, [t](const Member& m) { return m.target.Get() == t; });
}

bool TargetGroup::UpdateCentre() {
  Vector3 sum;
  float w = 0;
  for (auto& m : members_)
    if (Transform* t = m.target.Get(); t && m.weight > 0) {
      sum += t->Position() * m.weight;
      w += m.weight;
    }
  // Without a living member of positive weight the object stays where it was, and the division is
  // skipped.
  if (w <= 0) return false;
  GetTransform()->SetPosition(sum / w);
  return true;
}

void TargetGroup::OnEnable() { CameraSystem::Register(Runtime::Current().System<CameraSystem>().groups, this); }
void TargetGroup::OnDisable() { CameraSystem::Unregister(Runtime::Current().System<CameraSystem>().groups, this); }

// Measured from the object's current position, so UpdateCentre must run first for a current
// result.
float TargetGroup::BoundingRadius() const {
  Vector3 c = GetTransform()->Position();
  float r = 0;
  for (auto& m : members_)
    if (Transform* t = m.target.Get(); t && m.weight > 0) r = std::max(r, Vector3::Distance(c, t->Position()) + m.radius);
  return r;
}

}  // namespace Engine
