// Bodies: integration, contacts with the ground and solid colliders, sleeping.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Engine {

namespace {

constexpr float kPenetrationSlop = 0.005f;   // overlap left alone, so resting contacts persist
constexpr float kBodyCorrection = 0.8f;      // share of body-body overlap removed per step
constexpr float kBounceThreshold = 1.0f;     // slower impacts do not bounce
constexpr float kRollingDamping = 2.0f;      // per second, while touching a surface
constexpr float kSleepLinear = 0.08f;        // world units per second
constexpr float kSleepAngular = 0.15f;       // radians per second
// Seconds of stillness before sleeping: ten steps. Below the speeds above nothing moves
// visibly, and a body in the air is never that slow for more than a step.
constexpr float kSleepDelay = 0.2f;
// A collider keeps the ground it was given while it stays this near to where it asked
// (a body settling on the road moves less than this in a step); farther only when its
// clearance above the ground leaves room for the surface's steepest rise and a step.
constexpr float kGroundRefreshDistance = 0.001f;
constexpr float kGroundStep = 0.05f;
// An island's iterations stop once no contact's speed would change by more than this
// (world units per second), an eighth of what sleeping counts as still.
constexpr float kSolverSpeedTolerance = 1e-2f;
constexpr int kMinSolverIterations = 2;      // one sweep each way

Quaternion Integrate(const Quaternion& q, const Vector3& w, float dt) {
  float speed = w.Magnitude();
  if (speed < 1e-9f) return q;
  return (Quaternion::AngleAxis(speed * dt * Mathf::Rad2Deg, w / speed) * q).Normalized();
}

// +0 exactly: what a body that did not move gets as its velocity (p - p is +0).
bool IsPositiveZero(float f) { return f == 0 && !std::signbit(f); }

void FreezePositionAxes(const Rigidbody& b, Vector3& v) {
  using C = RigidbodyConstraints;
  if (HasFlag(b.Constraints(), C::FreezePositionX)) v.x = 0;
  if (HasFlag(b.Constraints(), C::FreezePositionY)) v.y = 0;
  if (HasFlag(b.Constraints(), C::FreezePositionZ)) v.z = 0;
}

}  // namespace

void PhysicsWorld::IntegrateBodies(float dt) {
  // Only bodies that can have anything to do, in slot order: those moved or changed since
  // the last step, kinematic ones still moving, and the dynamic ones. A kinematic body
  // that stood still has a velocity of zero already.
  integrateWork_.clear();
  for (uint32_t slot : bodyQueue_) {
    bodyStates_[slot].queued = false;
    bodyStates_[slot].inWork = true;
  }
  integrateWork_.swap(bodyQueue_);
  for (uint32_t slot : dynamicBodies_)
    if (!bodyStates_[slot].inWork) {
      bodyStates_[slot].inWork = true;
      integrateWork_.push_back(slot);
    }
  std::sort(integrateWork_.begin(), integrateWork_.end());
  struct Pass {
    PhysicsWorld& world;
    Pass(PhysicsWorld& w) : world(w) { world.integrating_ = true; }
    ~Pass() {
      world.integrating_ = false;
      for (uint32_t slot : world.integrateWork_) world.bodyStates_[slot].inWork = false;
      world.integrateWork_.clear();
    }
  } pass{*this};
  for (integrateCursor_ = 0; integrateCursor_ < integrateWork_.size(); ++integrateCursor_) {
    Rigidbody* b = bodies_[integrateWork_[integrateCursor_]];
    if (!b) continue;
    Transform* t = b->GetTransform();
    if (b->hasMovePosition_ || b->hasMoveRotation_) {
      if (b->hasMovePosition_) t->SetPosition(b->movePosition_);
      if (b->hasMoveRotation_) t->SetRotation(b->moveRotation_);
      b->hasMovePosition_ = b->hasMoveRotation_ = false;
    }
    if (b->isKinematic_) {
      // Kinematic bodies go where code puts them; their speed is what contacts feel.
      Vector3 p = t->Position();
      b->kinematicVelocity_ = b->hasLastPosition_ ? (p - b->lastPosition_) / dt : Vector3::Zero();
      b->lastPosition_ = p;
      b->hasLastPosition_ = true;
      // Until it comes to rest it must be looked at again next step, moved or not.
      const Vector3& v = b->kinematicVelocity_;
      if (!IsPositiveZero(v.x) || !IsPositiveZero(v.y) || !IsPositiveZero(v.z)) QueueBody(b->slot_);
      continue;
    }
    if (b->sleeping_) {
      if (t->Version() == b->writtenVersion_) continue;
      b->WakeUp();  // moved by code: simulate again
    }
    Vector3 gravity = b->useGravity_ ? gravity_ : Vector3::Zero();
    b->velocity_ += b->pendingVelocityChange_ + (gravity + b->pendingAcceleration_) * dt;
    Quaternion rotation = t->Rotation();
    // Turning a zero angular impulse through the inertia gives signed zeros, which add
    // nothing to the rest (never a negative zero, as the pending sums start at +0). The
    // moments are still brought up to date here, so they are worked out in the same pose.
    const Vector3 angularImpulse = b->pendingAngularImpulse_ + b->pendingTorque_ * dt;
    Vector3 spinChange = b->pendingAngularVelocityChange_ + b->pendingAngularAcceleration_ * dt;
    if (angularImpulse.x != 0 || angularImpulse.y != 0 || angularImpulse.z != 0)
      spinChange += b->InverseInertiaWorld(rotation, angularImpulse);
    else
      b->InertiaTensor();
    b->angularVelocity_ += spinChange;
    b->ClearPending();
    b->velocity_ *= 1.0f / (1.0f + b->drag_ * dt);
    b->angularVelocity_ *= 1.0f / (1.0f + b->angularDrag_ * dt);
    b->ApplyConstraints();
    float spin = b->angularVelocity_.Magnitude();
    if (spin > b->maxAngularVelocity_) b->angularVelocity_ *= b->maxAngularVelocity_ / spin;
    t->SetPositionAndRotation(t->Position() + b->velocity_ * dt, Integrate(rotation, b->angularVelocity_, dt));
  }
}

void PhysicsWorld::AddGroundContacts(uint32_t slot, Rigidbody* body) {
  const ColliderSlot& s = colliders_[slot];
  if (groundMemos_.size() < colliders_.size()) {
    groundMemos_.resize(colliders_.size());
    // Each collider keeps the provider's hint, so a body moving along asks it the cheap way.
    groundHints_.resize(colliders_.size(), kNoGroundHint);
  }
  GroundMemo& memo = groundMemos_[slot];
  const uint64_t id = s.collider->InstanceId();
  // However the shape turns, no point of it is farther from its centre along the normal
  // than this. Coming down by d, it meets a surface at most d higher (and a step).
  const float extent =
      s.shape.kind == WorldShape::Kind::Sphere ? s.shape.radius : s.shape.half.x + s.shape.half.y + s.shape.half.z;
  const float reach = std::max(kGroundRefreshDistance, (memo.height - extent - kGroundStep) * 0.5f);
  if (memo.version != groundVersion_ || memo.collider != id ||
      (s.shape.center - memo.center).SqrMagnitude() > reach * reach) {
    std::optional<GroundHit> ground = GroundAt(s.shape.center, groundHints_[slot]);
    memo.collider = id;
    memo.version = groundVersion_;
    memo.center = s.shape.center;
    memo.found = ground.has_value();
    memo.height = 0;
    if (ground) {
      memo.hit = *ground;
      memo.height = Vector3::Dot(s.shape.center - ground->point, ground->normal);
    }
  }
  if (!memo.found) return;
  const GroundHit* ground = &memo.hit;
  const Vector3 n = ground->normal;
  auto add = [&](const Vector3& point, float depth) {
    Contact c;
    c.a = body;
    c.keyA = s.collider->InstanceId();
    c.point = point;
    c.normal = n;
    c.depth = depth;
    c.friction = (s.collider->Friction() + groundFriction_) * 0.5f;
    c.bounciness = std::max(s.collider->Bounciness(), groundBounciness_);
    c.solidSupport = true;
    contacts_.push_back(c);
  };
  if (s.shape.kind == WorldShape::Kind::Sphere) {
    float d = Vector3::Dot(s.shape.center - ground->point, n);
    if (d < s.shape.radius) add(s.shape.center - n * s.shape.radius, s.shape.radius - d);
    return;
  }
  // Each corner's height above the surface is the centre's plus or minus those of the
  // three half axes, so only the corners below it are built (as Geometry::BoxCorners
  // builds them, in its order).
  const Vector3 ex = s.shape.axis[0] * s.shape.half.x, ey = s.shape.axis[1] * s.shape.half.y,
                ez = s.shape.axis[2] * s.shape.half.z;
  const float h = Vector3::Dot(s.shape.center - ground->point, n);
  const float hx = Vector3::Dot(ex, n), hy = Vector3::Dot(ey, n), hz = Vector3::Dot(ez, n);
  if (h - std::fabs(hx) - std::fabs(hy) - std::fabs(hz) >= 0) return;  // every corner above
  // The heights ((h ± hx) ± hy) ± hz, the partial sums shared (a - b is a + -b exactly).
  const float byX[2] = {h - hx, h + hx};
  const float byXY[4] = {byX[0] - hy, byX[1] - hy, byX[0] + hy, byX[1] + hy};
  for (uint8_t i = 0; i < 8; ++i) {
    const float d = (i & 4) ? byXY[i & 3] + hz : byXY[i & 3] - hz;
    if (d < 0) add(s.shape.center + ((i & 1) ? ex : -ex) + ((i & 2) ? ey : -ey) + ((i & 4) ? ez : -ez), -d);
  }
}

void PhysicsWorld::GatherContacts() {
  contacts_.clear();
  for (uint32_t i : simulatedSlots_) {
    const ColliderSlot& s = colliders_[i];
    if (!s.collider || s.trigger || !IsDynamicBody(s.body) || s.body->sleeping_) continue;
    Rigidbody* body = s.body;
    AddGroundContacts(i, body);
    // Only colliders whose boxes meet this one's come here (the grid tests the boxes).
    grid_.QueryOverlapping(s.shape.bounds, [&](uint32_t id) {
      if (id == i) return;
      const ColliderSlot& o = colliders_[id];
      if (!o.collider || o.trigger || o.body == body) return;
      bool otherDynamic = IsDynamicBody(o.body);
      // A pair of awake bodies is handled once, from the lower slot.
      if (otherDynamic && !o.body->sleeping_ && id < i) return;
      if (!PhysicsLayers::Collides(s.layer, o.layer)) return;
      ContactPoint points[8];
      int count = Geometry::ContactManifold(s.shape, o.shape, points);
      if (count == 0) return;
      // A sleeping body is woken by a moving one; one that is settling against it leans
      // on it as on a static surface, so a resting pile can fall asleep as a whole.
      bool leaning = false;
      if (otherDynamic && o.body->sleeping_) {
        if (body->sleepTimer_ > 0) leaning = true;
        else o.body->WakeUp();
      }
      bool pushes = otherDynamic && !leaning;
      Contact c;
      c.a = body;
      c.b = pushes ? o.body : nullptr;
      c.otherVelocity = o.body && !otherDynamic ? o.body->kinematicVelocity_ : Vector3::Zero();
      c.friction = (s.collider->Friction() + o.collider->Friction()) * 0.5f;
      c.bounciness = std::max(s.collider->Bounciness(), o.collider->Bounciness());
      c.solidSupport = !pushes;
      c.keyA = s.collider->InstanceId();
      c.keyB = o.collider->InstanceId();
      for (int k = 0; k < count; ++k) {
        c.point = points[k].point;
        c.normal = points[k].normal;
        c.depth = points[k].depth;
        contacts_.push_back(c);
      }
    });
  }
}

namespace {

// Two unit tangents that make a right-handed frame with the unit normal n; the same n
// always gives the same pair.
void TangentsOf(const Vector3& n, Vector3& t1, Vector3& t2) {
  if (std::fabs(n.x) >= 0.57735f) t1 = Vector3(n.y, -n.x, 0).Normalized();
  else t1 = Vector3(0, n.z, -n.y).Normalized();
  t2 = Vector3::Cross(n, t1);
}

// Four floats worked on at once (x, y, z and a zero), by the compiler's vector types,
// which become SIMD instructions where the target has them and plain ones elsewhere.
using Lanes = float __attribute__((vector_size(16)));

inline Lanes Load(const float* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(float* p, Lanes v) { std::memcpy(p, &v, sizeof v); }
inline Lanes Splat(float s) { return Lanes{s, s, s, s}; }
inline float Sum(Lanes v) { return v[0] + v[1] + v[2]; }  // the fourth lane is zero
inline void Put(float* p, const Vector3& v) {
  p[0] = v.x;
  p[1] = v.y;
  p[2] = v.z;
  p[3] = 0;
}
inline Vector3 Get(const float* p) { return {p[0], p[1], p[2]}; }
inline Lanes LanesOf(const Vector3& v) { return Lanes{v.x, v.y, v.z, 0}; }
// Each component as Vector3::Cross works it out (the fourth lane stays zero).
inline Lanes Cross(Lanes a, Lanes b) {
  const Lanes a1 = Lanes{a[1], a[2], a[0], 0}, b2 = Lanes{b[2], b[0], b[1], 0};
  const Lanes a2 = Lanes{a[2], a[0], a[1], 0}, b1 = Lanes{b[1], b[2], b[0], 0};
  return a1 * b2 - a2 * b1;
}

}  // namespace

void PhysicsWorld::SolveVelocities() {
  // Each body in a contact becomes one solver body: its velocities are copied into a
  // compact array, its mass and inverse inertia in world axes are worked out once (the
  // rotation does not change while velocities are solved), and contacts refer to it by
  // index. Bodies keep the order in which contacts first name them.
  if (solverIndex_.size() < bodies_.size()) {
    solverIndex_.resize(bodies_.size(), 0);
    solverIndexStamp_.resize(bodies_.size(), 0);
  }
  if (++solverStamp_ == 0) {
    std::fill(solverIndexStamp_.begin(), solverIndexStamp_.end(), 0u);
    solverStamp_ = 1;
  }
  solverBodies_.clear();
  solverInfo_.clear();
  auto addSolverBody = [this](Rigidbody* b) __attribute__((noinline)) -> uint32_t {
    using C = RigidbodyConstraints;
    const uint32_t index = static_cast<uint32_t>(solverBodies_.size());
    solverIndexStamp_[b->slot_] = solverStamp_;
    solverIndex_[b->slot_] = index;
    SolverBody& sb = solverBodies_.emplace_back();
    Put(sb.velocity, b->velocity_);
    Put(sb.angularVelocity, b->angularVelocity_);
    SolverBodyInfo& info = solverInfo_.emplace_back();
    info.body = b;
    Put(info.position, b->Position());
    // The inverse inertia in world axes, R · diag(1 / I) · Rᵀ (symmetric), with the rows
    // of frozen rotation axes zeroed. R comes straight from the rotation's quaternion.
    const Quaternion q = b->Rotation();
    const Vector3 inertia = b->InertiaTensor();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z,
                wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const float r[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                           {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                           {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
    const float inv[3] = {1.0f / inertia.x, 1.0f / inertia.y, 1.0f / inertia.z};
    auto entry = [&](int i, int j) {
      return r[i][0] * r[j][0] * inv[0] + r[i][1] * r[j][1] * inv[1] + r[i][2] * r[j][2] * inv[2];
    };
    const float m00 = entry(0, 0), m01 = entry(0, 1), m02 = entry(0, 2), m11 = entry(1, 1), m12 = entry(1, 2),
                m22 = entry(2, 2);
    const float m[3][3] = {{m00, m01, m02}, {m01, m11, m12}, {m02, m12, m22}};
    if ((static_cast<uint32_t>(b->constraints_) & static_cast<uint32_t>(C::FreezeRotation)) == 0) {
      for (int j = 0; j < 3; ++j) Store(info.inverseInertia[j], Lanes{m[0][j], m[1][j], m[2][j], 0});
    } else {
      const bool frozen[3] = {HasFlag(b->constraints_, C::FreezeRotationX),
                              HasFlag(b->constraints_, C::FreezeRotationY),
                              HasFlag(b->constraints_, C::FreezeRotationZ)};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) info.inverseInertia[j][i] = frozen[i] ? 0.0f : m[i][j];
    }
    info.inverseMass = 1.0f / b->mass_;
    return index;
  };
  auto solverBodyOf = [&](Rigidbody* b) {
    return solverIndexStamp_[b->slot_] == solverStamp_ ? solverIndex_[b->slot_] : addSolverBody(b);
  };
  // The spin that the angular impulse v gives the body: each component is the dot
  // product of a row of the inverse inertia with v, summed in x, y, z order.
  auto spinOf = [](const SolverBodyInfo& info, Lanes v) {
    return Load(info.inverseInertia[0]) * Splat(v[0]) + Load(info.inverseInertia[1]) * Splat(v[1]) +
           Load(info.inverseInertia[2]) * Splat(v[2]);
  };

  // Contacts: levers, effective masses and the bounce target, all fixed for the step.
  // The points of one pair (a box's corners on the ground) share their normal, and so
  // their tangents.
  solverContacts_.resize(contacts_.size());
  Lanes dirs[3] = {};
  for (size_t n = 0; n < contacts_.size(); ++n) {
    const Contact& c = contacts_[n];
    SolverContact& sc = solverContacts_[n];  // every field is written below
    sc.a = solverBodyOf(c.a);
    sc.b = c.b ? solverBodyOf(c.b) : SolverContact::kNoBody;
    if (n == 0 || !(c.normal == contacts_[n - 1].normal)) {
      Vector3 t1, t2;
      TangentsOf(c.normal, t1, t2);
      dirs[0] = LanesOf(c.normal);
      dirs[1] = LanesOf(t1);
      dirs[2] = LanesOf(t2);
    }
    const bool pushesB = sc.b != SolverContact::kNoBody;
    const SolverBodyInfo& ia = solverInfo_[sc.a];
    const Lanes point = LanesOf(c.point), otherVelocity = LanesOf(c.otherVelocity);
    const Lanes ra = point - Load(ia.position);
    Lanes leverA[3], spinA[3], leverB[3], spinB[3];
    sc.inverseMassA = ia.inverseMass;
    sc.inverseMassB = 0;
    for (int d = 0; d < 3; ++d) {
      leverA[d] = Cross(ra, dirs[d]);
      spinA[d] = spinOf(ia, leverA[d]);
      Store(sc.dir[d], dirs[d]);
      Store(sc.leverA[d], leverA[d]);
      Store(sc.spinA[d], spinA[d]);
      sc.surface[d] = Sum(otherVelocity * dirs[d]);
    }
    if (pushesB) {  // leverB and spinB are never read otherwise
      const SolverBodyInfo& ib = solverInfo_[sc.b];
      const Lanes rb = point - Load(ib.position);
      sc.inverseMassB = ib.inverseMass;
      for (int d = 0; d < 3; ++d) {
        leverB[d] = Cross(rb, dirs[d]);
        spinB[d] = spinOf(ib, leverB[d]);
        Store(sc.leverB[d], leverB[d]);
        Store(sc.spinB[d], spinB[d]);
      }
    }
    // k(i, j): the speed along direction i that one unit of impulse along j makes; the
    // inverse inertia is symmetric, and so is k.
    const float linear = sc.inverseMassA + sc.inverseMassB;
    auto k = [&](int i, int j) {
      const float ka = (i == j ? linear : 0.0f) + Sum(leverA[i] * spinA[j]);
      return pushesB ? ka + Sum(leverB[i] * spinB[j]) : ka;
    };
    const float kn = k(0, 0);
    sc.normalMass = kn > 0 ? 1.0f / kn : 0.0f;
    // The two tangents are solved together, so one step stops the sliding in whatever
    // direction it goes (friction is the same in every direction).
    const float k11 = k(1, 1), k12 = k(1, 2), k22 = k(2, 2);
    const float det = k11 * k22 - k12 * k12;
    if (det > 1e-6f * k11 * k22) {
      const float inv = 1.0f / det;
      sc.tangentMass[0] = k22 * inv;
      sc.tangentMass[1] = sc.tangentMass[2] = -k12 * inv;
      sc.tangentMass[3] = k11 * inv;
    } else {
      sc.tangentMass[0] = k11 > 0 ? 1.0f / k11 : 0.0f;
      sc.tangentMass[1] = sc.tangentMass[2] = 0;
      sc.tangentMass[3] = k22 > 0 ? 1.0f / k22 : 0.0f;
    }
    sc.normalTolerance = kSolverSpeedTolerance * sc.normalMass;
    const float kt = std::max(k11, k22);
    sc.tangentTolerance = kt > 0 ? kSolverSpeedTolerance / kt : 0.0f;
    sc.coupling[0] = k(1, 0);
    sc.coupling[1] = k(2, 0);
    sc.friction = c.friction;
    sc.normalImpulse = 0;
    sc.tangentImpulse[0] = sc.tangentImpulse[1] = 0;
    // Impacts faster than the threshold bounce back by the bounciness.
    const SolverBody& va = solverBodies_[sc.a];
    float vn = Sum(Load(va.velocity) * dirs[0]) + Sum(Load(va.angularVelocity) * leverA[0]);
    if (pushesB) {
      const SolverBody& vb = solverBodies_[sc.b];
      vn -= Sum(Load(vb.velocity) * dirs[0]) + Sum(Load(vb.angularVelocity) * leverB[0]);
    }
    vn -= sc.surface[0];
    sc.target = vn < -kBounceThreshold ? -c.bounciness * vn : 0.0f;
  }

  SolverBody* bodies = solverBodies_.data();
  // Impulse j along direction d.
  auto push = [bodies](const SolverContact& c, int d, float j) {
    SolverBody& a = bodies[c.a];
    Store(a.velocity, Load(a.velocity) + Load(c.dir[d]) * Splat(j * c.inverseMassA));
    Store(a.angularVelocity, Load(a.angularVelocity) + Load(c.spinA[d]) * Splat(j));
    if (c.b != SolverContact::kNoBody) {
      SolverBody& b = bodies[c.b];
      Store(b.velocity, Load(b.velocity) - Load(c.dir[d]) * Splat(j * c.inverseMassB));
      Store(b.angularVelocity, Load(b.angularVelocity) - Load(c.spinB[d]) * Splat(j));
    }
  };
  // Impulses j1, j2 along the two tangents.
  auto pushTangents = [bodies](const SolverContact& c, float j1, float j2) {
    const Lanes s1 = Splat(j1), s2 = Splat(j2);
    const Lanes impulse = Load(c.dir[1]) * s1 + Load(c.dir[2]) * s2;
    SolverBody& a = bodies[c.a];
    Store(a.velocity, Load(a.velocity) + impulse * Splat(c.inverseMassA));
    Store(a.angularVelocity, Load(a.angularVelocity) + Load(c.spinA[1]) * s1 + Load(c.spinA[2]) * s2);
    if (c.b != SolverContact::kNoBody) {
      SolverBody& b = bodies[c.b];
      Store(b.velocity, Load(b.velocity) - impulse * Splat(c.inverseMassB));
      Store(b.angularVelocity, Load(b.angularVelocity) - Load(c.spinB[1]) * s1 - Load(c.spinB[2]) * s2);
    }
  };

  // Warm start: each contact takes the impulse of last step's nearest contact of the
  // same pair, if one was close.
  constexpr float kMatchDistance = 0.05f;
  if (!warm_.empty()) {
    // The contacts of one pair come one after another: last step's of that pair are
    // looked up once for all of them.
    WarmImpulse* pairBegin = nullptr;
    WarmImpulse* pairEnd = nullptr;
    for (size_t n = 0; n < contacts_.size(); ++n) {
      const Contact& c = contacts_[n];
      if (n == 0 || c.keyA != contacts_[n - 1].keyA || c.keyB != contacts_[n - 1].keyB) {
        WarmPair key;
        key.keyA = c.keyA;
        key.keyB = c.keyB;
        auto it = std::lower_bound(warmPairs_.begin(), warmPairs_.end(), key);
        if (it != warmPairs_.end() && it->keyA == c.keyA && it->keyB == c.keyB) {
          pairBegin = warm_.data() + it->begin;
          pairEnd = warm_.data() + it->end;
        } else {
          pairBegin = pairEnd = nullptr;
        }
      }
      WarmImpulse* best = nullptr;
      float bestDistance = kMatchDistance * kMatchDistance;
      for (WarmImpulse* w = pairBegin; w != pairEnd; ++w) {
        const float d = (w->point - c.point).SqrMagnitude();
        if (!w->used && d < bestDistance) {
          bestDistance = d;
          best = w;
        }
      }
      if (!best) continue;
      best->used = true;
      SolverContact& sc = solverContacts_[n];
      sc.normalImpulse = best->normalImpulse;
      // Last step's friction, in this step's tangents (what lay along the normal is gone).
      sc.tangentImpulse[0] = Vector3::Dot(best->tangentImpulse, Get(sc.dir[1]));
      sc.tangentImpulse[1] = Vector3::Dot(best->tangentImpulse, Get(sc.dir[2]));
      push(sc, 0, sc.normalImpulse);
      pushTangents(sc, sc.tangentImpulse[0], sc.tangentImpulse[1]);
    }
  }

  // Islands: union-find over the solver bodies (the lower index becomes the root, so
  // every link points down and one pass upward finds every body's root), then the
  // contacts grouped by island, keeping their order within it.
  const uint32_t bodyCount = static_cast<uint32_t>(solverBodies_.size());
  islandParent_.resize(bodyCount);
  uint32_t* const parent = islandParent_.data();
  for (uint32_t i = 0; i < bodyCount; ++i) parent[i] = i;
  auto root = [parent](uint32_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  for (const SolverContact& sc : solverContacts_) {
    if (sc.b == SolverContact::kNoBody) continue;
    const uint32_t ra = root(sc.a), rb = root(sc.b);
    if (ra < rb) parent[rb] = ra;
    else if (rb < ra) parent[ra] = rb;
  }
  for (uint32_t i = 0; i < bodyCount; ++i) parent[i] = parent[parent[i]];
  islandStart_.assign(bodyCount, 0);
  for (const SolverContact& sc : solverContacts_) ++islandStart_[parent[sc.a]];
  islandEnds_.clear();
  for (uint32_t i = 0, offset = 0; i < bodyCount; ++i) {
    if (parent[i] != i) continue;
    const uint32_t count = islandStart_[i];
    islandStart_[i] = offset;
    offset += count;
    islandEnds_.push_back(offset);
  }
  islandOrder_.resize(solverContacts_.size());
  for (uint32_t n = 0; n < solverContacts_.size(); ++n) islandOrder_[islandStart_[parent[solverContacts_[n].a]]++] = n;

  // One contact: the normal impulse, then friction. The three speeds are read at once;
  // the tangent speeds then take in what the normal impulse changed (through the
  // coupling), and both impulses go to the bodies together.
  // Tells whether an impulse changed by more than the contact's tolerance.
  auto solve = [bodies](SolverContact& c) __attribute__((always_inline)) -> bool {
    SolverBody& a = bodies[c.a];
    const Lanes va = Load(a.velocity), wa = Load(a.angularVelocity);
    const Lanes n = Load(c.dir[0]), t1 = Load(c.dir[1]), t2 = Load(c.dir[2]);
    Lanes r0 = va * n + wa * Load(c.leverA[0]);
    Lanes r1 = va * t1 + wa * Load(c.leverA[1]);
    Lanes r2 = va * t2 + wa * Load(c.leverA[2]);
    SolverBody* b = c.b != SolverContact::kNoBody ? &bodies[c.b] : nullptr;
    Lanes vb{}, wb{};
    if (b) {
      vb = Load(b->velocity);
      wb = Load(b->angularVelocity);
      r0 -= vb * n + wb * Load(c.leverB[0]);
      r1 -= vb * t1 + wb * Load(c.leverB[1]);
      r2 -= vb * t2 + wb * Load(c.leverB[2]);
    }
    const float vn = Sum(r0) - c.surface[0];
    const float total = std::max(c.normalImpulse + (c.target - vn) * c.normalMass, 0.0f);
    const float dj = total - c.normalImpulse;
    c.normalImpulse = total;

    // Friction opposes sliding, up to friction × the normal impulse (Coulomb); a contact
    // that pushes nothing and holds no friction impulse has none to give.
    float d1 = 0, d2 = 0;
    if (c.normalImpulse != 0 || c.tangentImpulse[0] != 0 || c.tangentImpulse[1] != 0) {
      const float v1 = Sum(r1) - c.surface[1] + c.coupling[0] * dj;
      const float v2 = Sum(r2) - c.surface[2] + c.coupling[1] * dj;
      float j1 = c.tangentImpulse[0] - (c.tangentMass[0] * v1 + c.tangentMass[1] * v2);
      float j2 = c.tangentImpulse[1] - (c.tangentMass[2] * v1 + c.tangentMass[3] * v2);
      const float limit = c.friction * c.normalImpulse;
      const float m2 = j1 * j1 + j2 * j2;
      if (m2 > limit * limit) {
        const float scale = m2 > 0 ? limit / std::sqrt(m2) : 0.0f;
        j1 *= scale;
        j2 *= scale;
      }
      d1 = j1 - c.tangentImpulse[0];
      d2 = j2 - c.tangentImpulse[1];
      c.tangentImpulse[0] = j1;
      c.tangentImpulse[1] = j2;
    }
    if (dj == 0 && d1 == 0 && d2 == 0) return false;
    const bool moving = std::fabs(dj) > c.normalTolerance || std::fabs(d1) + std::fabs(d2) > c.tangentTolerance;
    const Lanes sn = Splat(dj), s1 = Splat(d1), s2 = Splat(d2);
    const Lanes impulse = n * sn + t1 * s1 + t2 * s2;
    Store(a.velocity, va + impulse * Splat(c.inverseMassA));
    Store(a.angularVelocity, wa + Load(c.spinA[0]) * sn + Load(c.spinA[1]) * s1 + Load(c.spinA[2]) * s2);
    if (b) {
      Store(b->velocity, vb - impulse * Splat(c.inverseMassB));
      Store(b->angularVelocity, wb - Load(c.spinB[0]) * sn - Load(c.spinB[1]) * s1 - Load(c.spinB[2]) * s2);
    }
    return moving;
  };
  SolverContact* const contacts = solverContacts_.data();
  uint32_t begin = 0;
  for (const uint32_t end : islandEnds_) {
    const uint32_t* const first = islandOrder_.data() + begin;
    const uint32_t* const last = islandOrder_.data() + end;
    begin = end;
    for (int iteration = 0; iteration < solverIterations_; ++iteration) {
      // Alternating sweeps keep the order of the contacts from biasing the result (a box
      // on four corners would otherwise drift into a spin).
      bool moving = false;
      if (iteration % 2 == 0)
        for (const uint32_t* c = first; c != last; ++c) moving |= solve(contacts[*c]);
      else
        for (const uint32_t* c = last; c != first;) moving |= solve(contacts[*--c]);
      if (!moving && iteration + 1 >= kMinSolverIterations) break;
    }
  }
  for (size_t i = 0; i < solverBodies_.size(); ++i) {
    Rigidbody* b = solverInfo_[i].body;
    b->velocity_ = Get(solverBodies_[i].velocity);
    b->angularVelocity_ = Get(solverBodies_[i].angularVelocity);
    b->ApplyConstraints();
  }
  warm_.resize(contacts_.size());
  warmPairs_.clear();
  for (size_t n = 0; n < contacts_.size(); ++n) {
    const Contact& c = contacts_[n];
    const SolverContact& sc = solverContacts_[n];
    warm_[n] = {c.point, sc.normalImpulse, Get(sc.dir[1]) * sc.tangentImpulse[0] + Get(sc.dir[2]) * sc.tangentImpulse[1],
                false};
    if (n == 0 || c.keyA != contacts_[n - 1].keyA || c.keyB != contacts_[n - 1].keyB)
      warmPairs_.push_back({c.keyA, c.keyB, static_cast<uint32_t>(n), 0});
    warmPairs_.back().end = static_cast<uint32_t>(n + 1);
  }
  std::sort(warmPairs_.begin(), warmPairs_.end());
}

void PhysicsWorld::CorrectPositions(float dt) {
  // Per solver body (the bodies in contacts_, as SolveVelocities left them).
  const size_t bodyCount = solverBodies_.size();
  std::fill_n(corrections_.begin(), bodyCount, Vector3::Zero());
  // Each pass removes what the previous passes left, so several contacts of one body
  // (the corners of a box on the ground) do not add up to an over-correction.
  // Islands share no body, so each is corrected on its own (its contacts in their
  // order), and a pass that finds nothing to push in it leaves nothing for the next.
  uint32_t begin = 0;
  for (const uint32_t end : islandEnds_) {
    const uint32_t* const first = islandOrder_.data() + begin;
    const uint32_t* const last = islandOrder_.data() + end;
    begin = end;
    bool pushed = true;
    for (int pass = 0; pass < 4 && pushed; ++pass) {
      pushed = false;
      for (const uint32_t* it = first; it != last; ++it) {
        const uint32_t n = *it;
        const Contact& c = contacts_[n];
        const SolverContact& sc = solverContacts_[n];
        const bool hasB = sc.b != SolverContact::kNoBody;
        Vector3& da = corrections_[sc.a];
        Vector3 db = hasB ? corrections_[sc.b] : Vector3::Zero();
        float depth = c.depth - Vector3::Dot(da - db, c.normal);
        if (depth <= kPenetrationSlop) continue;
        pushed = true;
        float push = (depth - kPenetrationSlop) * (c.solidSupport ? 1.0f : kBodyCorrection);
        float wa = sc.inverseMassA, wb = sc.inverseMassB;
        float share = wa / (wa + wb);
        da += c.normal * (push * share);
        if (hasB) corrections_[sc.b] -= c.normal * (push * (1.0f - share));
      }
    }
  }
  // Touching a surface also slows spinning, so rolling things come to rest.
  std::fill_n(supported_.begin(), bodyCount, uint8_t{0});
  for (size_t n = 0; n < contacts_.size(); ++n) {
    const uint32_t a = solverContacts_[n].a;
    if (contacts_[n].solidSupport && !supported_[a]) {
      supported_[a] = 1;
      contacts_[n].a->angularVelocity_ *= 1.0f / (1.0f + kRollingDamping * dt);
    }
  }
  // Moved in body order (slot order), as a body's move also moves the bodies below it.
  correctionOrder_.clear();
  for (uint32_t i = 0; i < bodyCount; ++i)
    if (!(corrections_[i] == Vector3::Zero()))
      correctionOrder_.push_back(uint64_t{solverInfo_[i].body->slot_} << 32 | i);
  std::sort(correctionOrder_.begin(), correctionOrder_.end());
  for (const uint64_t entry : correctionOrder_) {
    Vector3& d = corrections_[static_cast<uint32_t>(entry)];
    Rigidbody* b = solverInfo_[static_cast<uint32_t>(entry)].body;
    FreezePositionAxes(*b, d);
    Transform* t = b->GetTransform();
    t->SetPosition(t->Position() + d);
  }
}

void PhysicsWorld::UpdateSleep(float dt) {
  sleepingCount_ = 0;
  // Each body's count-down is its own, so the order of the dynamic list does not matter.
  for (uint32_t slot : dynamicBodies_) {
    Rigidbody* b = bodies_[slot];
    if (!b || b->isKinematic_) continue;
    if (!b->sleeping_) {
      bool still = b->velocity_.SqrMagnitude() < kSleepLinear * kSleepLinear &&
                   b->angularVelocity_.SqrMagnitude() < kSleepAngular * kSleepAngular;
      b->sleepTimer_ = still ? b->sleepTimer_ + dt : 0.0f;
      if (b->sleepTimer_ >= kSleepDelay) b->Sleep();
    }
    if (b->sleeping_) ++sleepingCount_;
    b->writtenVersion_ = b->GetTransform()->Version();
  }
}

}  // namespace Engine
