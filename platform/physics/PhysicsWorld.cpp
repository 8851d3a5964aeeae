#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Engine {

namespace {

bool SameShape(const WorldShape& a, const WorldShape& b) {
  if (a.kind != b.kind || a.center != b.center) return false;
  if (a.kind == WorldShape::Kind::Sphere) return a.radius == b.radius;
  return a.half == b.half && a.axis[0] == b.axis[0] && a.axis[1] == b.axis[1] && a.axis[2] == b.axis[2];
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
  receivers_.resize(4);
  matrixVersion_ = PhysicsLayers::MatrixVersion();
}

PhysicsWorld::~PhysicsWorld() {
  // Components outliving the world (never in a normal teardown) must not call back.
  for (auto& w : watched_)
    if (w.transform && w.transform->Watcher() == this) w.transform->SetWatcher(nullptr, 0);
  for (auto& s : colliders_)
    if (s.collider) {
      s.collider->world_ = nullptr;
      s.collider->slot_ = Collider::kNoSlot;
    }
  for (Rigidbody* b : bodies_)
    if (b) {
      b->world_ = nullptr;
      b->slot_ = Rigidbody::kNoSlot;
    }
}

// ---------------------------------------------------------------- settings

void PhysicsWorld::SetGroundProvider(GroundProvider provider) {
  if (!provider) return SetGroundProvider(HintedGroundProvider{});
  SetGroundProvider([plain = std::move(provider)](const Vector3& p, uint32_t&) { return plain(p); });
}

void PhysicsWorld::SetGroundProvider(HintedGroundProvider provider) {
  ground_ = std::move(provider);
  ++groundVersion_;
  for (Rigidbody* b : bodies_)
    if (b && b->sleeping_) b->WakeUp();
}

void PhysicsWorld::SetGroundPlaneEnabled(bool enabled) {
  groundPlane_ = enabled;
  ++groundVersion_;
  for (Rigidbody* b : bodies_)
    if (b && b->sleeping_) b->WakeUp();
}

void PhysicsWorld::SetGroundMaterial(float friction, float bounciness) {
  groundFriction_ = std::max(0.0f, friction);
  groundBounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
}

std::optional<GroundHit> PhysicsWorld::GroundAt(const Vector3& position, uint32_t& hint) const {
  if (ground_) {
    std::optional<GroundHit> hit = ground_(position, hint);
    if (hit) {
      hit->normal = hit->normal.Normalized();
      if (hit->normal == Vector3::Zero()) hit->normal = Vector3::Up();
    }
    return hit;
  }
  if (groundPlane_) return GroundHit{{position.x, 0, position.z}, Vector3::Up()};
  return std::nullopt;
}

// ---------------------------------------------------------------- registry

void PhysicsWorld::Register(Collider& c) {
  if (c.slot_ != Collider::kNoSlot) return;
  const uint32_t slot = TakeSlot(colliders_, freeColliders_);
  ColliderSlot& s = colliders_[slot];
  s.collider = &c;
  s.transform = c.GetTransform();
  s.gameObject = c.GetGameObject();
  s.body = nullptr;
  s.watch = Watch(*s.transform);
  watched_[s.watch].colliders.push_back(slot);
  s.transformVersion = 0;
  s.needsAttach = true;
  s.shapeDirty = true;
  s.pairs.clear();
  MarkPairCheck(slot);
  c.world_ = this;
  c.slot_ = slot;
  ++colliderCount_;
  // Placed in the broad phase at once, so a query right after creation finds it.
  RefreshSlot(slot);
}

void PhysicsWorld::Unregister(Collider& c) {
  if (c.slot_ == Collider::kNoSlot || c.world_ != this) return;
  uint32_t slot = c.slot_;
  ColliderSlot& s = colliders_[slot];
  // Overlaps end with the collider; the partners that heard the enter hear the exit.
  std::vector<Ref<Collider>> partners;
  while (!s.pairs.empty()) {
    uint32_t pid = s.pairs.back();
    const TriggerPair& p = pairs_[pid];
    if (p.announced) partners.emplace_back(colliders_[p.a == slot ? p.b : p.a].collider);
    RemovePair(pid);
  }
  bool solid = !s.trigger;
  Bounds bounds = s.shape.bounds;
  grid_.Remove(slot);
  triggerGrid_.Remove(slot);
  if (s.body) s.body->InvalidateInertia();
  SetSlotBody(slot, nullptr);
  std::erase(watched_[s.watch].colliders, slot);
  Unwatch(s.watch);
  s.collider = nullptr;
  s.transform = nullptr;
  s.gameObject = nullptr;
  s.body = nullptr;
  freeColliders_.push_back(slot);
  c.slot_ = Collider::kNoSlot;
  --colliderCount_;
  // Whatever rested on a solid collider has lost its support.
  if (solid && sleepingCount_ > 0) WakeBodiesNear(bounds, nullptr);

  if (partners.empty()) return;
  // The side that stays hears first, then whatever is still enabled on the leaving side.
  Ref<Collider> self(&c);
  for (auto& other : partners) {
    if (Collider* o = other.Get(); o && self) Deliver(*o, self, false, -1, 0);
    if (other && self) Deliver(c, other, false, -1, 0);
  }
}

void PhysicsWorld::MarkShapeChanged(Collider& c) {
  if (c.slot_ == Collider::kNoSlot || c.world_ != this) return;
  ColliderSlot& s = colliders_[c.slot_];
  s.shapeDirty = true;
  MarkPending(c.slot_);
  if (s.body) s.body->InvalidateInertia();  // computed inertia depends on the shapes
}

void PhysicsWorld::Register(Rigidbody& b) {
  if (b.slot_ != Rigidbody::kNoSlot) return;
  uint32_t slot;
  if (!freeBodies_.empty()) {
    slot = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    slot = static_cast<uint32_t>(bodies_.size());
    bodies_.push_back(nullptr);
    bodyStates_.emplace_back();
    corrections_.emplace_back();
    supported_.push_back(0);
  }
  bodies_[slot] = &b;
  b.world_ = this;
  b.slot_ = slot;
  b.hasLastPosition_ = false;
  b.writtenVersion_ = 0;
  ++bodyCount_;
  b.InvalidateInertia();
  BodyState& state = bodyStates_[slot];
  state.watch = Watch(*b.GetTransform());
  watched_[state.watch].bodies.push_back(slot);
  if (!b.isKinematic_) dynamicBodies_.push_back(slot);
  QueueBody(slot);
  // Only the colliders on the body's object and below it may now belong to it.
  for (Collider* c : b.GetComponentsInChildren<Collider>(true))
    if (c->world_ == this && c->slot_ != Collider::kNoSlot) {
      colliders_[c->slot_].needsAttach = true;
      MarkPending(c->slot_);
    }
}

void PhysicsWorld::Unregister(Rigidbody& b) {
  if (b.slot_ == Rigidbody::kNoSlot || b.world_ != this) return;
  const uint32_t slot = b.slot_;
  BodyState& state = bodyStates_[slot];
  // No slot may keep pointing at a body that is going away; the next sync re-attaches.
  std::vector<uint32_t> attached;
  attached.swap(state.colliders);
  for (uint32_t i : attached) {
    colliders_[i].body = nullptr;
    colliders_[i].needsAttach = true;
    MarkPairCheck(i);
    MarkPending(i);
  }
  attached.clear();
  state.colliders.swap(attached);  // keeps its capacity for the next body
  std::erase(watched_[state.watch].bodies, slot);
  Unwatch(state.watch);
  std::erase(dynamicBodies_, slot);
  bodies_[slot] = nullptr;
  freeBodies_.push_back(slot);
  b.slot_ = Rigidbody::kNoSlot;
  --bodyCount_;
}

void PhysicsWorld::BodyKindChanged(Rigidbody& b) {
  if (b.slot_ == Rigidbody::kNoSlot || b.world_ != this) return;
  std::erase(dynamicBodies_, b.slot_);
  if (!b.isKinematic_) dynamicBodies_.push_back(b.slot_);
  QueueBody(b.slot_);
}

void PhysicsWorld::BodyMoveQueued(Rigidbody& b) {
  if (b.slot_ != Rigidbody::kNoSlot && b.world_ == this) QueueBody(b.slot_);
}

const std::vector<Collider*>* PhysicsWorld::CollidersOf(const Rigidbody& b) {
  if (b.slot_ == Rigidbody::kNoSlot || b.world_ != this || b.IsDestroyPending()) return nullptr;
  // Which colliders belong to a body is worked out lazily; bring that up to date first
  // where it may have changed (ResolveAttachment would find nothing to do elsewhere).
  const uint64_t hierarchy = Transform::HierarchyVersion();
  for (uint32_t i : pendingSlots_) {
    ColliderSlot& s = colliders_[i];
    if (s.collider && s.pending &&
        (s.needsAttach || s.attachedAt != hierarchy || (s.body && s.body->IsDestroyPending())))
      ResolveAttachment(i, s.transform->Version());
  }
  bodyColliders_.clear();
  for (uint32_t i : bodyStates_[b.slot_].colliders) {
    Collider* c = colliders_[i].collider;
    if (!c->IsDestroyPending()) bodyColliders_.push_back(c);
  }
  return &bodyColliders_;
}

bool PhysicsWorld::IsDynamicBody(const Rigidbody* b) const { return b && b->Simulated(); }

// ---------------------------------------------------------------- watching

uint32_t PhysicsWorld::Watch(Transform& t) {
  if (t.Watcher() == this) return t.WatchTag();
  const uint32_t tag = TakeSlot(watched_, freeWatched_);
  watched_[tag].transform = &t;
  t.SetWatcher(this, tag);
  return tag;
}

void PhysicsWorld::Unwatch(uint32_t tag) {
  Watched& w = watched_[tag];
  if (!w.colliders.empty() || !w.bodies.empty()) return;
  if (w.transform->Watcher() == this) w.transform->SetWatcher(nullptr, 0);
  w.transform = nullptr;
  freeWatched_.push_back(tag);
}

void PhysicsWorld::TransformChanged(uint32_t tag) {
  const Watched& w = watched_[tag];
  for (uint32_t slot : w.colliders) MarkPending(slot);
  for (uint32_t body : w.bodies) QueueBody(body);
}

void PhysicsWorld::MarkPending(uint32_t slot) {
  ColliderSlot& s = colliders_[slot];
  if (s.pending) return;
  s.pending = true;
  pendingSlots_.push_back(slot);
}

void PhysicsWorld::QueueBody(uint32_t slot) {
  BodyState& state = bodyStates_[slot];
  // Moved by an earlier body of this step's integration (a parent's MovePosition): it is
  // looked at later in the same pass, as when every body was visited in slot order.
  if (integrating_ && slot > integrateWork_[integrateCursor_]) {
    if (state.inWork) return;
    state.inWork = true;
    auto at = std::lower_bound(integrateWork_.begin() + static_cast<std::ptrdiff_t>(integrateCursor_) + 1,
                               integrateWork_.end(), slot);
    integrateWork_.insert(at, slot);
    return;
  }
  if (state.queued) return;
  state.queued = true;
  bodyQueue_.push_back(slot);
}

void PhysicsWorld::SetSlotBody(uint32_t slot, Rigidbody* body) {
  ColliderSlot& s = colliders_[slot];
  if (s.body == body) return;
  if (s.body) std::erase(bodyStates_[s.body->slot_].colliders, slot);
  s.body = body;
  if (body) bodyStates_[body->slot_].colliders.push_back(slot);
}

// ---------------------------------------------------------------- shapes

void PhysicsWorld::MarkPairCheck(uint32_t slot) {
  ColliderSlot& s = colliders_[slot];
  if (s.needsPairCheck) return;
  s.needsPairCheck = true;
  pairChecks_.push_back(slot);
}

void PhysicsWorld::ResolveAttachment(uint32_t slot, uint64_t version) {
  ColliderSlot& s = colliders_[slot];
  // The body that moves a collider changes only when a body comes or goes near it
  // (needsAttach) or its part of the hierarchy gets a new parent; a moved collider also
  // lets go of a body on its way out.
  bool attachment = s.needsAttach || (version != s.transformVersion && s.body && s.body->IsDestroyPending());
  if (const uint64_t hierarchy = Transform::HierarchyVersion(); s.attachedAt != hierarchy) {
    attachment = attachment || s.transform->ReparentedAt() > s.attachedAt;
    s.attachedAt = hierarchy;
  }
  if (!attachment) return;
  Rigidbody* body = s.collider->AttachedRigidbody();
  if (body && body->slot_ == Rigidbody::kNoSlot) body = nullptr;
  if (body != s.body) {
    // Both bodies' computed moments depend on which colliders they have.
    if (s.body) s.body->InvalidateInertia();
    if (body) body->InvalidateInertia();
    SetSlotBody(slot, body);
    MarkPairCheck(slot);
  }
  s.needsAttach = false;
}

bool PhysicsWorld::RefreshSlot(uint32_t slot) {
  ColliderSlot& s = colliders_[slot];
  Collider& c = *s.collider;
  bool changed = false;
  uint64_t version = s.transform->Version();
  ResolveAttachment(slot, version);
  if (version != s.transformVersion || s.shapeDirty) {
    WorldShape shape = c.BuildShape();
    const bool trigger = c.IsTrigger();
    s.transformVersion = version;
    s.shapeDirty = false;
    // A sphere turning about its centre (a spinning coin) or a parent that moved and came
    // back leaves the shape as it was: nothing for the broad phase or the overlaps.
    if (!grid_.Contains(slot) || trigger != s.trigger || !SameShape(shape, s.shape)) {
      s.shape = shape;
      s.trigger = trigger;
      grid_.Update(slot, s.shape.bounds);
      if (trigger) triggerGrid_.Update(slot, s.shape.bounds);
      else if (triggerGrid_.Contains(slot)) triggerGrid_.Remove(slot);
      MarkPairCheck(slot);
      changed = true;
    }
  }
  if (int layer = s.gameObject->Layer(); layer != s.layer) {
    s.layer = layer;
    MarkPairCheck(slot);
  }
  return changed;
}

void PhysicsWorld::SyncSlot(uint32_t i, bool matrixChanged, bool layersChanged, uint64_t hierarchy) {
  ColliderSlot& s = colliders_[i];
  const bool untouched = !s.needsAttach && !s.shapeDirty && s.attachedAt == hierarchy &&
                         s.transform->Version() == s.transformVersion &&
                         (!layersChanged || s.gameObject->Layer() == s.layer);
  bool moved = !untouched && RefreshSlot(i);
  if (matrixChanged) MarkPairCheck(i);
  bool simulated = IsDynamicBody(s.body);
  if (simulated && !s.body->sleeping_) simulatedSlots_.push_back(i);
  // A solid static or kinematic collider that moves may push a sleeping body.
  if (moved && sleepingCount_ > 0 && !s.trigger && !simulated) WakeBodiesNear(s.shape.bounds, nullptr);
}

void PhysicsWorld::SyncColliders() {
  bool matrixChanged = matrixVersion_ != PhysicsLayers::MatrixVersion();
  matrixVersion_ = PhysicsLayers::MatrixVersion();
  const bool layersChanged = layerVersion_ != GameObject::LayerVersion();
  layerVersion_ = GameObject::LayerVersion();
  const uint64_t hierarchy = Transform::HierarchyVersion();
  simulatedSlots_.clear();
  for (uint32_t i : pendingSlots_) colliders_[i].pending = false;
  if (matrixChanged || layersChanged) {
    // Every slot may have to look again.
    pendingSlots_.clear();
    for (uint32_t i = 0; i < colliders_.size(); ++i)
      if (colliders_[i].collider) SyncSlot(i, matrixChanged, layersChanged, hierarchy);
    return;
  }
  // Most colliders (the items waiting on the road) have not changed at all: only those
  // that may have, and those of dynamic bodies, are looked at, in slot order.
  syncOrder_.swap(pendingSlots_);
  pendingSlots_.clear();
  for (uint32_t b : dynamicBodies_) {
    const auto& attached = bodyStates_[b].colliders;
    syncOrder_.insert(syncOrder_.end(), attached.begin(), attached.end());
  }
  std::sort(syncOrder_.begin(), syncOrder_.end());
  syncOrder_.erase(std::unique(syncOrder_.begin(), syncOrder_.end()), syncOrder_.end());
  for (uint32_t i : syncOrder_)
    if (colliders_[i].collider) SyncSlot(i, false, false, hierarchy);
  syncOrder_.clear();
}

void PhysicsWorld::SyncSimulatedColliders() {
  for (uint32_t i : simulatedSlots_)
    if (colliders_[i].collider) RefreshSlot(i);
}

void PhysicsWorld::SyncTransforms() { SyncColliders(); }

void PhysicsWorld::WakeBodiesNear(const Bounds& bounds, const Rigidbody* except) {
  Bounds b = bounds;
  b.Expand(0.1f);
  grid_.Query(b, [&](uint32_t id) {
    ColliderSlot& o = colliders_[id];
    if (!o.collider || o.trigger || o.body == except || !IsDynamicBody(o.body) || !o.body->sleeping_) return;
    if (o.shape.bounds.Intersects(b)) o.body->WakeUp();
  });
}

// ---------------------------------------------------------------- step

void PhysicsWorld::Simulate(float dt) {
  if (simulating_ || dispatchDepth_ > 0)
    throw std::logic_error("PhysicsWorld::Simulate cannot run inside a physics step or trigger callback.");
  // A throwing ground provider must not leave the world locked.
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{simulating_};
  simulating_ = true;
  if (dt > 0) {
    IntegrateBodies(dt);  // wakes bodies moved by code, before the list below is made
    SyncColliders();
    GatherContacts();
    if (contacts_.empty()) {
      warm_.clear();
    } else {
      SolveVelocities();
      CorrectPositions(dt);
      SyncSimulatedColliders();
    }
    UpdateSleep(dt);
  } else {
    SyncColliders();
  }
  UpdateTriggerPairs();
  simulating_ = false;
  DispatchTriggerEvents();
}

}  // namespace Engine
