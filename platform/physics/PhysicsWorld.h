#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SpatialHash.h"

namespace Engine {

class Behaviour;
class Collider;
class Rigidbody;

// The surface under a point: a point on it and its upward normal.
struct GroundHit {
  Vector3 point{};
  Vector3 normal{0, 1, 0};
};

// The physics of one runtime (Runtime::System<PhysicsWorld>()): every enabled collider
// and body, the broad phase, trigger overlaps and the simulation of dynamic bodies.
//
// One fixed step (OnFixedStep): bodies integrate forces and gravity (semi-implicit Euler)
// and move; dynamic bodies are pushed out of solid colliders and the ground with
// restitution and friction; then trigger overlaps are compared with the last step and
// OnTriggerEnter / OnTriggerExit go to every enabled behaviour on both objects (and on
// the object of each side's body). Callbacks may create, disable or destroy objects.
//
// Everything runs in registration order, so the same inputs give the same results.
//
// The world watches the transforms of its colliders and bodies: a step looks only at what
// moved, changed or was added since the last one (and at the dynamic bodies), not at every
// collider and kinematic body waiting still.
class PhysicsWorld : public RuntimeSystem, private TransformWatcher {
 public:
  using GroundProvider = std::function<std::optional<GroundHit>(const Vector3& position)>;
  // A provider that keeps a number per collider between its calls (where it found the
  // surface last time, say), to answer the next call faster. It is kNoGroundHint at a
  // collider's first call and whatever the provider left in it afterwards; the answer
  // must not depend on it.
  using HintedGroundProvider = std::function<std::optional<GroundHit>(const Vector3& position, uint32_t& hint)>;
  static constexpr uint32_t kNoGroundHint = std::numeric_limits<uint32_t>::max();
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  PhysicsWorld();
  ~PhysicsWorld() override;

  // --- settings ---
  Vector3 Gravity() const { return gravity_; }
  void SetGravity(const Vector3& gravity) { gravity_ = gravity; }
  // The surface dynamic bodies rest on; an empty function removes it. Sleeping bodies
  // wake, since the ground under them may have changed.
  //
  // A body keeps the surface it was given while it stays near where it asked: within a
  // millimetre (a body settling on the road), or, high above the surface, within half
  // its clearance. The surface is taken to be smooth for that: nowhere steeper than 45°
  // and with steps of at most 5 cm. A provider whose surface changes by itself calls
  // SetGroundProvider again.
  void SetGroundProvider(GroundProvider provider);
  void SetGroundProvider(HintedGroundProvider provider);
  void ClearGroundProvider() { SetGroundProvider(HintedGroundProvider{}); }
  bool HasGroundProvider() const { return static_cast<bool>(ground_); }
  // An infinite plane at y = 0, used while no provider is set. Off by default.
  void SetGroundPlaneEnabled(bool enabled);
  bool GroundPlaneEnabled() const { return groundPlane_; }
  void SetGroundMaterial(float friction, float bounciness);
  // What a body at `position` would rest on, if anything.
  std::optional<GroundHit> GroundAt(const Vector3& position) const {
    uint32_t hint = kNoGroundHint;
    return GroundAt(position, hint);
  }
  float CellSize() const { return grid_.CellSize(); }
  void SetCellSize(float size) {
    grid_.SetCellSize(size);
    triggerGrid_.SetCellSize(size);
  }
  int SolverIterations() const { return solverIterations_; }
  void SetSolverIterations(int iterations) { solverIterations_ = iterations < 1 ? 1 : iterations; }
  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  // --- queries (they see the transforms as they are now) ---
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
               LayerMask mask = LayerMask::Everything(),
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                     LayerMask mask = LayerMask::Everything(),
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders overlapping the sphere / oriented box, in creation order. The span forms
  // fill at most results.size() entries and return how many they wrote.
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask = LayerMask::Everything(),
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results,
                    LayerMask mask = LayerMask::Everything(),
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                    const Quaternion& orientation = Quaternion::Identity(),
                                    LayerMask mask = LayerMask::Everything(),
                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  int OverlapBox(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                 const Quaternion& orientation = Quaternion::Identity(), LayerMask mask = LayerMask::Everything(),
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Reads every moved transform into the collider shapes now (queries do this).
  void SyncTransforms();

  // --- stepping ---
  void OnFixedStep(float fixedDelta) override { Simulate(fixedDelta); }
  // One step of `dt` seconds. Not allowed from inside a trigger callback.
  void Simulate(float dt);

  // --- state ---
  size_t ColliderCount() const { return colliderCount_; }
  size_t BodyCount() const { return bodyCount_; }
  // Trigger pairs overlapping now.
  size_t TriggerPairCount() const { return pairs_.size() - freePairs_.size(); }

  // --- used by Collider and Rigidbody ---
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void MarkShapeChanged(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  // The body switched between kinematic and dynamic.
  void BodyKindChanged(Rigidbody& body);
  // The body has a MovePosition/MoveRotation for the next step.
  void BodyMoveQueued(Rigidbody& body);
  // The enabled colliders that move with `body`, as the world sees them now; valid until
  // the next call. Null when the world cannot say (the body is on its way out).
  const std::vector<Collider*>* CollidersOf(const Rigidbody& body);

 private:
  struct ColliderSlot {
    // What every step looks at comes first, so an untouched collider costs one line.
    Collider* collider = nullptr;  // null when the slot is free
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* body = nullptr;
    uint64_t transformVersion = 0;
    uint64_t attachedAt = 0;  // Transform::HierarchyVersion() when `body` was last checked
    int layer = 0;
    bool trigger = false;
    bool shapeDirty = true;
    bool needsPairCheck = false;  // listed in pairChecks_
    bool needsAttach = true;      // `body` must be looked up again
    bool pending = false;         // listed in pendingSlots_
    uint32_t watch = 0;           // its transform's entry in watched_
    WorldShape shape;
    std::vector<uint32_t> pairs;  // trigger pairs this collider is in
  };
  struct TriggerPair {
    uint32_t a = 0, b = 0;  // collider slots, a < b
    uint32_t serial = 0;
    bool alive = false;
    bool announced = false;  // OnTriggerEnter went out
  };
  struct TriggerEvent {
    bool enter = true;
    uint32_t pair = 0;
    uint32_t pairSerial = 0;
    Ref<Collider> a, b;
  };
  struct Contact {
    Rigidbody* a = nullptr;  // dynamic
    Rigidbody* b = nullptr;  // dynamic, or null for static, kinematic and ground
    Vector3 otherVelocity{};  // velocity of a kinematic surface
    Vector3 point{}, normal{};
    float depth = 0;
    float friction = 0, bounciness = 0;
    bool solidSupport = false;  // ground, static or kinematic
    // Identity across steps: the two colliders (0 for the ground); points of one pair
    // are matched to last step's by nearness.
    uint64_t keyA = 0, keyB = 0;
  };
  // The velocities of one body in contacts_ while the solver runs: read from the body
  // once, written back once. Vectors are padded to four floats (the last one zero), so
  // the solver works on them four lanes at a time.
  struct alignas(16) SolverBody {
    float velocity[4] = {};
    float angularVelocity[4] = {};
  };
  // What the solver needs of a body besides its velocities, taken once per step; padded
  // to four floats like SolverBody.
  struct alignas(16) SolverBodyInfo {
    float position[4] = {};
    // The columns of the inverse inertia in world axes, the rows of frozen rotation axes
    // zeroed: the spin of an angular impulse v is their sum weighted by v's components.
    float inverseInertia[3][4] = {};
    Rigidbody* body = nullptr;
    float inverseMass = 1;
  };
  // One contact as the solver iterates it: everything that does not change between
  // iterations is worked out beforehand, so an iteration reads only this and the two
  // bodies' velocities. For each direction d (the normal, then two tangents): the
  // turning lever r × d of both bodies and the spin one unit of impulse along d gives.
  struct alignas(16) SolverContact {
    static constexpr uint32_t kNoBody = std::numeric_limits<uint32_t>::max();
    float dir[3][4] = {};
    float leverA[3][4] = {}, leverB[3][4] = {};
    float spinA[3][4] = {}, spinB[3][4] = {};
    uint32_t a = 0;        // solver body
    uint32_t b = kNoBody;  // solver body, or kNoBody for a surface that is not pushed back
    float inverseMassA = 0, inverseMassB = 0;
    float surface[3] = {};  // the surface's own velocity along each direction
    float normalMass = 0;
    float target = 0;  // normal speed to reach (bounce)
    float friction = 0;
    float tangentMass[4] = {};  // inverse of the 2×2 tangent effective mass, row-major
    float coupling[2] = {};     // speed along each tangent that one unit of normal impulse makes
    float normalImpulse = 0;
    float tangentImpulse[2] = {};
    // Impulse changes below these leave the contact's speeds all but unchanged: an
    // iteration in which no contact of an island changes more has nothing left to do.
    float normalTolerance = 0, tangentTolerance = 0;
  };
  // Impulses of last step's contacts, in contact order: the solver starts from them, so
  // a resting stack converges in a few iterations instead of creeping into a spin.
  struct WarmImpulse {
    Vector3 point{};
    float normalImpulse = 0;
    Vector3 tangentImpulse{};
    bool used = false;
  };
  // The contacts of one pair of colliders in warm_ (they come one after another), sorted
  // by the pair's keys so a pair is found by bisection.
  struct WarmPair {
    uint64_t keyA = 0, keyB = 0;
    uint32_t begin = 0, end = 0;
    bool operator<(const WarmPair& o) const { return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB; }
  };

  // A transform the world watches, and what sits on it.
  struct Watched {
    Transform* transform = nullptr;
    std::vector<uint32_t> colliders;  // collider slots
    std::vector<uint32_t> bodies;     // body slots
  };
  // What the world keeps per body slot besides the body.
  struct BodyState {
    std::vector<uint32_t> colliders;  // collider slots whose `body` is this one
    uint32_t watch = 0;               // its transform's entry in watched_
    bool queued = false;              // listed in bodyQueue_
    bool inWork = false;              // listed in integrateWork_ (this step)
  };

  // registry and shapes (PhysicsWorld.cpp)
  void TransformChanged(uint32_t tag) override;
  uint32_t Watch(Transform& transform);
  void Unwatch(uint32_t tag);
  void MarkPending(uint32_t slot);
  void QueueBody(uint32_t bodySlot);
  void SetSlotBody(uint32_t slot, Rigidbody* body);
  // Looks up again which body moves the collider, where something may have changed that.
  void ResolveAttachment(uint32_t slot, uint64_t version);
  // Everything SyncColliders does for one slot, in slot order.
  void SyncSlot(uint32_t slot, bool matrixChanged, bool layersChanged, uint64_t hierarchy);
  // Every collider (the start of a step, queries) or only those of simulated bodies
  // (after the world moved them).
  void SyncColliders();
  void SyncSimulatedColliders();
  // Queries see moved transforms, except from inside a step (a ground provider that
  // asks the world): the step's own state is current then.
  void SyncForQuery() {
    if (!simulating_) SyncColliders();
  }
  bool RefreshSlot(uint32_t slot);
  void MarkPairCheck(uint32_t slot);
  // The slot freed last, or a new one at the end of `items`.
  template <class T>
  static uint32_t TakeSlot(std::vector<T>& items, std::vector<uint32_t>& freeSlots) {
    if (freeSlots.empty()) {
      items.emplace_back();
      return static_cast<uint32_t>(items.size() - 1);
    }
    uint32_t slot = freeSlots.back();
    freeSlots.pop_back();
    return slot;
  }
  void WakeBodiesNear(const Bounds& bounds, const Rigidbody* except);
  bool IsDynamicBody(const Rigidbody* b) const;
  // bodies and contacts (PhysicsWorldSolver.cpp)
  void IntegrateBodies(float dt);
  void GatherContacts();
  std::optional<GroundHit> GroundAt(const Vector3& position, uint32_t& hint) const;
  void AddGroundContacts(uint32_t slot, Rigidbody* body);
  void SolveVelocities();
  void CorrectPositions(float dt);
  void UpdateSleep(float dt);
  // triggers (PhysicsWorldTriggers.cpp)
  bool TriggerEligible(const ColliderSlot& a, const ColliderSlot& b) const;
  void AddPair(uint32_t a, uint32_t b);
  void RemovePair(uint32_t pairId);
  void UpdateTriggerPairs();
  void DispatchTriggerEvents();
  void Deliver(Collider& self, const Ref<Collider>& other, bool enter, int pairId, uint32_t serial);
  // queries (PhysicsWorldQueries.cpp)
  bool QueryAccepts(const ColliderSlot& s, LayerMask mask, QueryTriggerInteraction triggers) const;
  void CollectOverlaps(const WorldShape& query, LayerMask mask, QueryTriggerInteraction triggers);

  Vector3 gravity_{0, -9.81f, 0};
  HintedGroundProvider ground_;
  bool groundPlane_ = false;
  float groundFriction_ = 0.6f;
  float groundBounciness_ = 0.0f;
  int solverIterations_ = 10;
  bool queriesHitTriggers_ = true;

  std::vector<ColliderSlot> colliders_;
  std::vector<uint32_t> freeColliders_;
  size_t colliderCount_ = 0;
  std::vector<Rigidbody*> bodies_;
  std::vector<uint32_t> freeBodies_;
  size_t bodyCount_ = 0;
  size_t sleepingCount_ = 0;
  uint64_t matrixVersion_ = 0;
  uint64_t layerVersion_ = 0;  // GameObject::LayerVersion() at the last sync
  SpatialHash grid_;
  // The trigger slots alone, as in grid_: a solid collider can only overlap-report with a
  // trigger, and triggers are few among the stones.
  SpatialHash triggerGrid_;

  std::vector<TriggerPair> pairs_;
  std::vector<uint32_t> freePairs_;
  uint32_t pairSerial_ = 0;
  std::vector<TriggerEvent> events_;
  std::vector<std::vector<Ref<Behaviour>>> receivers_;  // one list per nesting depth
  int dispatchDepth_ = 0;
  bool simulating_ = false;

  std::vector<uint32_t> pairChecks_;      // slots whose trigger pairs need a look
  std::vector<uint32_t> partnerStamps_;   // per slot: marked while a neighbour is checked
  uint32_t partnerStamp_ = 0;
  std::vector<uint32_t> simulatedSlots_;  // solid and trigger slots of awake dynamic bodies
  std::vector<Contact> contacts_;
  std::vector<SolverBody> solverBodies_;      // the bodies in contacts_, first seen first
  std::vector<SolverBodyInfo> solverInfo_;   // alongside solverBodies_
  std::vector<SolverContact> solverContacts_;  // alongside contacts_
  std::vector<uint32_t> solverIndex_;        // per body slot: its solver body this step
  std::vector<uint32_t> solverIndexStamp_;   // per body slot: the step solverIndex_ is from
  // Islands: bodies linked by contacts that push both. Each island is iterated on its
  // own, until its impulses stop changing; islands share no body, so the order in which
  // they are solved changes nothing.
  std::vector<uint32_t> islandParent_;    // per solver body: union-find link
  std::vector<uint32_t> islandStart_;     // per solver body (root): first entry in islandOrder_
  std::vector<uint32_t> islandOrder_;     // contact indices, island by island, in contact order
  std::vector<uint32_t> islandEnds_;      // end of each island's run in islandOrder_
  uint32_t solverStamp_ = 0;
  std::vector<WarmImpulse> warm_;
  std::vector<WarmPair> warmPairs_;
  std::vector<uint32_t> groundHints_;  // per collider slot, for the ground provider
  // The last answer of the ground provider for a collider, where it asked and how high
  // above the surface its centre was then (0 without a surface).
  struct GroundMemo {
    uint64_t collider = 0;  // instance id; the slot may have been reused since
    uint32_t version = std::numeric_limits<uint32_t>::max();  // groundVersion_ of the answer
    bool found = false;
    float height = 0;
    Vector3 center{};
    GroundHit hit{};
  };
  std::vector<GroundMemo> groundMemos_;  // per collider slot
  uint32_t groundVersion_ = 0;           // changes with the provider
  std::vector<Vector3> corrections_;  // per solver body (sized for every body slot)
  std::vector<uint8_t> supported_;    // per solver body (sized for every body slot)
  std::vector<uint64_t> correctionOrder_;  // body slot << 32 | solver body, of bodies pushed out
  std::vector<uint32_t> hits_;        // query scratch
  std::vector<Collider*> bodyColliders_;  // CollidersOf's answer

  std::vector<Watched> watched_;
  std::vector<uint32_t> freeWatched_;
  std::vector<BodyState> bodyStates_;     // alongside bodies_
  std::vector<uint32_t> pendingSlots_;    // collider slots that may have changed since the last sync
  std::vector<uint32_t> syncOrder_;       // scratch: the slots a sync looks at
  std::vector<uint32_t> dynamicBodies_;   // registered non-kinematic body slots, any order
  std::vector<uint32_t> bodyQueue_;       // body slots the next IntegrateBodies must look at
  std::vector<uint32_t> integrateWork_;   // the body slots of this step's IntegrateBodies, in order
  size_t integrateCursor_ = 0;            // index in integrateWork_ while integrating
  bool integrating_ = false;
};

}  // namespace Engine
