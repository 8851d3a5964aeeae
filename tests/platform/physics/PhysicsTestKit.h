/*
 * Builds small physics scenes for tests and records what the trigger callbacks do in them. The
 * Make functions create a named object, place it, add an optional body, then a collider and an
 * optional TriggerLog. Each log counts its own callbacks and also appends to the one list behind
 * Events(), so the order across objects can be checked. That list outlives the objects, and
 * entries stay until a caller clears it through the returned reference.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace PhysicsTestKit {

using namespace Engine;

enum class Body { None, Kinematic, Dynamic };

// Every trigger callback of every TriggerLog, in order: "self>enter>other".
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Records its object's trigger callbacks and runs optional reactions.
class TriggerLog : public Behaviour {
 public:
  std::function<void(Collider&)> onEnter, onExit;
  int enters = 0, exits = 0;

 protected:
  void OnTriggerEnter(Collider& other) override {
    ++enters;
    Events().push_back(GetGameObject()->Name() + ">enter>" + other.GetGameObject()->Name());
    // Runs after the count and the entry are written, so whatever the reaction logs comes later in
    // Events().
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override {
    ++exits;
    Events().push_back(GetGameObject()->Name() + ">exit>" + other.GetGameObject()->Name());
    if (onExit) onExit(other);
  }
};

inline Rigidbody* AddBody(GameObject* go, Body body) {
  // With no body the object keeps a bare collider, and callers get null.
  if (body == Body::None) return nullptr;
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetIsKinematic(body == Body::Kinematic);
  // Gravity starts off so that only a test's own forces move the body; falling tests turn it on.
  rb->SetUseGravity(false);
  return rb;
}

// An object at `position` with a box collider of `size` (and optionally a body and a log).
inline GameObject* MakeBox(const std::string& name, const Vector3& position, const Vector3& size, bool trigger,
                           Body body = Body::None, bool log = true) {
  auto* go = GameObject::Create(name);
  go->GetTransform()->SetPosition(position);
  AddBody(go, body);
  go->AddComponent<BoxCollider>(size)->SetIsTrigger(trigger);
  if (log) go->AddComponent<TriggerLog>();
  return go;
}

inline GameObject* MakeSphere(const std::string& name, const Vector3& position, float radius, bool trigger,
                              Body body = Body::None, bool log = true) {
  auto* go = GameObject::Create(name);
  go->GetTransform()->SetPosition(position);
  AddBody(go, body);
  go->AddComponent<SphereCollider>(radius)->SetIsTrigger(trigger);
  if (log) go->AddComponent<TriggerLog>();
  return go;
}

// Keeps order and repeats: two colliders on one object give its name twice. Pointers must not be
// null.
inline std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> out;
  for (Collider* c : colliders) out.push_back(c->GetGameObject()->Name());
  return out;
}

// The lowest point of a box collider's corners.
inline float LowestY(const Collider& c) {
  WorldShape s = c.ComputeWorldShape();
  // A sphere has no corners: centre height 1.25 with radius 0.25 gives 1.0.
  if (s.kind == WorldShape::Kind::Sphere) return s.center.y - s.radius;
  Vector3 corners[8];
  Geometry::BoxCorners(s, corners);
  // Starts from a real corner, so boxes wholly below zero also work.
  float lo = corners[0].y;
  for (auto& p : corners) lo = std::min(lo, p.y);
  return lo;
}

}  // namespace PhysicsTestKit
