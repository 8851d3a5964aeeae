#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Engine {

// Several transforms seen as one target: the group's object sits at their weighted
// centre each frame, so cameras can follow or aim at it.
class TargetGroup : public Behaviour {
 public:
  TargetGroup() : Behaviour(false) {}
  struct Member {
    Ref<Transform> target;
    float weight = 1.0f;
    float radius = 0.5f;
  };
  void AddMember(Transform* t, float weight = 1.0f, float radius = 0.5f);
  void RemoveMember(Transform* t);
  void Clear() { members_.clear(); }
  const std::vector<Member>& Members() const { return members_; }
  // Moves the group's object to the centre; false when no member is alive.
  bool UpdateCentre();
  // Radius of a sphere around the centre holding every member.
  float BoundingRadius() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Member> members_;
};

}  // namespace Engine
