// Bodies: integration, contacts with the ground and solid colliders, sleeping.
#include <algorithm>
#include <cmath>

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
constexpr float kSleepDelay = 0.5f;          // seconds of stillness before sleeping

Quaternion Integrate(const Quaternion& q, const Vector3& w, float dt) {
  float speed = w.Magnitude();
  if (speed < 1e-9f) return q;
  return (Quaternion::AngleAxis(speed * dt * Mathf::Rad2Deg, w / speed) * q).Normalized();
}

void FreezePositionAxes(const Rigidbody& b, Vector3& v) {
  using C = RigidbodyConstraints;
  if (HasFlag(b.Constraints(), C::FreezePositionX)) v.x = 0;
  if (HasFlag(b.Constraints(), C::FreezePositionY)) v.y = 0;
  if (HasFlag(b.Constraints(), C::FreezePositionZ)) v.z = 0;
}

}  // namespace

void PhysicsWorld::IntegrateBodies(float dt) {
  for (Rigidbody* b : bodies_) {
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
      continue;
    }
    if (b->sleeping_) {
      if (t->Version() == b->writtenVersion_) continue;
      b->WakeUp();  // moved by code: simulate again
    }
    Vector3 gravity = b->useGravity_ ? gravity_ : Vector3::Zero();
    b->velocity_ += b->pendingVelocityChange_ + (gravity + b->pendingAcceleration_) * dt;
    Quaternion rotation = t->Rotation();
    b->angularVelocity_ += b->pendingAngularVelocityChange_ + b->pendingAngularAcceleration_ * dt +
                           b->InverseInertiaWorld(rotation, b->pendingAngularImpulse_ + b->pendingTorque_ * dt);
    b->ClearPending();
    b->velocity_ *= 1.0f / (1.0f + b->drag_ * dt);
    b->angularVelocity_ *= 1.0f / (1.0f + b->angularDrag_ * dt);
    b->ApplyConstraints();
    float spin = b->angularVelocity_.Magnitude();
    if (spin > b->maxAngularVelocity_) b->angularVelocity_ *= b->maxAngularVelocity_ / spin;
    t->SetPositionAndRotation(t->Position() + b->velocity_ * dt, Integrate(rotation, b->angularVelocity_, dt));
  }
}

void PhysicsWorld::AddGroundContacts(const ColliderSlot& s, Rigidbody* body) {
  std::optional<GroundHit> ground = GroundAt(s.shape.center);
  if (!ground) return;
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
  Vector3 corners[8];
  Geometry::BoxCorners(s.shape, corners);
  for (uint8_t i = 0; i < 8; ++i) {
    float d = Vector3::Dot(corners[i] - ground->point, n);
    if (d < 0) add(corners[i], -d);
  }
}

void PhysicsWorld::GatherContacts() {
  contacts_.clear();
  for (uint32_t i : simulatedSlots_) {
    const ColliderSlot& s = colliders_[i];
    if (!s.collider || s.trigger || !IsDynamicBody(s.body) || s.body->sleeping_) continue;
    Rigidbody* body = s.body;
    AddGroundContacts(s, body);
    grid_.Query(s.shape.bounds, [&](uint32_t id) {
      if (id == i) return;
      const ColliderSlot& o = colliders_[id];
      if (!o.collider || o.trigger || o.body == body) return;
      bool otherDynamic = IsDynamicBody(o.body);
      // A pair of awake bodies is handled once, from the lower slot.
      if (otherDynamic && !o.body->sleeping_ && id < i) return;
      if (!o.shape.bounds.Intersects(s.shape.bounds) || !PhysicsLayers::Collides(s.layer, o.layer)) return;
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

Vector3 PhysicsWorld::SolverBody::InverseInertiaWorld(const Vector3& v) const {
  return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
          m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

void PhysicsWorld::SolveVelocities() {
  // Rotations, inertia and masses do not change while velocities are solved: each body's
  // are read once, not at every one of the thousands of impulses.
  if (solverBodies_.size() < bodies_.size()) solverBodies_.resize(bodies_.size());
  if (++solverStamp_ == 0) {
    for (SolverBody& sb : solverBodies_) sb.stamp = 0;
    solverStamp_ = 1;
  }
  auto prepare = [this](const Rigidbody* b) {
    using C = RigidbodyConstraints;
    SolverBody& sb = solverBodies_[b->slot_];
    if (sb.stamp == solverStamp_) return;  // a body has several contacts
    sb.stamp = solverStamp_;
    // The inverse inertia in world axes, R · diag(1 / I) · Rᵀ, with the rows of frozen
    // rotation axes zeroed: one matrix product per impulse instead of two rotations.
    const Quaternion q = b->Rotation();
    const Vector3 inertia = b->InertiaTensor();
    const Vector3 axes[3] = {q * Vector3::Right(), q * Vector3::Up(), q * Vector3::Forward()};
    const float inverse[3] = {1.0f / inertia.x, 1.0f / inertia.y, 1.0f / inertia.z};
    const bool frozen[3] = {HasFlag(b->constraints_, C::FreezeRotationX), HasFlag(b->constraints_, C::FreezeRotationY),
                            HasFlag(b->constraints_, C::FreezeRotationZ)};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        float sum = 0;
        for (int k = 0; k < 3; ++k) sum += axes[k][i] * inverse[k] * axes[k][j];
        sb.m[i * 3 + j] = frozen[i] ? 0.0f : sum;
      }
    sb.inverseMass = 1.0f / b->mass_;
  };
  for (const Contact& c : contacts_) {
    prepare(c.a);
    if (c.b) prepare(c.b);
  }
  const SolverBody* solver = solverBodies_.data();
  auto invMass = [solver](const Rigidbody* b) { return b ? solver[b->slot_].inverseMass : 0.0f; };
  // The turning share of the effective mass along dir: (r × dir) · I⁻¹ (r × dir).
  auto angular = [solver](const Rigidbody* b, const Vector3& r, const Vector3& dir) {
    if (!b) return 0.0f;
    Vector3 rn = Vector3::Cross(r, dir);
    return Vector3::Dot(solver[b->slot_].InverseInertiaWorld(rn), rn);
  };
  auto pointVelocity = [](const Rigidbody* b, const Vector3& r) {
    return b->velocity_ + Vector3::Cross(b->angularVelocity_, r);
  };
  auto relative = [&](const Contact& c) {
    Vector3 v = pointVelocity(c.a, c.ra);
    return c.b ? v - pointVelocity(c.b, c.rb) : v - c.otherVelocity;
  };
  auto apply = [solver](Contact& c, const Vector3& impulse) {
    const SolverBody& a = solver[c.a->slot_];
    c.a->velocity_ += impulse * a.inverseMass;
    c.a->angularVelocity_ += a.InverseInertiaWorld(Vector3::Cross(c.ra, impulse));
    if (c.b) {
      const SolverBody& b = solver[c.b->slot_];
      c.b->velocity_ -= impulse * b.inverseMass;
      c.b->angularVelocity_ -= b.InverseInertiaWorld(Vector3::Cross(c.rb, impulse));
    }
  };

  for (Contact& c : contacts_) {
    c.ra = c.point - c.a->Position();
    c.rb = c.b ? c.point - c.b->Position() : Vector3::Zero();
    float k = invMass(c.a) + invMass(c.b) + angular(c.a, c.ra, c.normal) + angular(c.b, c.rb, c.normal);
    c.normalMass = k > 0 ? 1.0f / k : 0.0f;
    float vn = Vector3::Dot(relative(c), c.normal);
    c.target = vn < -kBounceThreshold ? -c.bounciness * vn : 0.0f;
  }
  // Warm start: each contact takes the impulse of last step's nearest contact of the
  // same pair, if one was close.
  constexpr float kMatchDistance = 0.05f;
  for (Contact& c : contacts_) {
    WarmImpulse key;
    key.keyA = c.keyA;
    key.keyB = c.keyB;
    key.point = {-1e30f, -1e30f, -1e30f};
    WarmImpulse* best = nullptr;
    float bestDistance = kMatchDistance * kMatchDistance;
    for (auto it = std::lower_bound(warm_.begin(), warm_.end(), key);
         it != warm_.end() && it->keyA == c.keyA && it->keyB == c.keyB; ++it) {
      float d = (it->point - c.point).SqrMagnitude();
      if (!it->used && d < bestDistance) {
        bestDistance = d;
        best = &*it;
      }
    }
    if (!best) continue;
    best->used = true;
    c.normalImpulse = best->normalImpulse;
    c.tangentImpulse = best->tangentImpulse - c.normal * Vector3::Dot(best->tangentImpulse, c.normal);
    apply(c, c.normal * c.normalImpulse + c.tangentImpulse);
  }
  for (int iteration = 0; iteration < solverIterations_; ++iteration) {
    // Alternating sweeps keep the order of the contacts from biasing the result (a box
    // on four corners would otherwise drift into a spin).
    const bool forward = iteration % 2 == 0;
    for (size_t n = 0; n < contacts_.size(); ++n) {
      Contact& c = contacts_[forward ? n : contacts_.size() - 1 - n];
      float vn = Vector3::Dot(relative(c), c.normal);
      float total = std::max(c.normalImpulse + (c.target - vn) * c.normalMass, 0.0f);
      float dj = total - c.normalImpulse;
      c.normalImpulse = total;
      if (dj != 0) apply(c, c.normal * dj);

      // Friction opposes sliding, up to friction × the normal impulse (Coulomb); a
      // contact that pushes nothing and holds no friction impulse has none to give.
      if (c.normalImpulse == 0 && c.tangentImpulse == Vector3::Zero()) continue;
      Vector3 v = relative(c);
      Vector3 vt = v - c.normal * Vector3::Dot(v, c.normal);
      float speed = vt.Magnitude();
      if (speed < 1e-6f) continue;
      Vector3 t = vt * (1.0f / speed);
      float kt = invMass(c.a) + invMass(c.b) + angular(c.a, c.ra, t) + angular(c.b, c.rb, t);
      if (kt <= 0) continue;
      Vector3 accumulated = c.tangentImpulse - t * (speed / kt);
      float limit = c.friction * c.normalImpulse;
      float m = accumulated.Magnitude();
      if (m > limit) accumulated *= m > 0 ? limit / m : 0.0f;
      apply(c, accumulated - c.tangentImpulse);
      c.tangentImpulse = accumulated;
    }
  }
  for (Contact& c : contacts_) {
    c.a->ApplyConstraints();
    if (c.b) c.b->ApplyConstraints();
  }
  warm_.clear();
  for (const Contact& c : contacts_) warm_.push_back({c.keyA, c.keyB, c.point, c.normalImpulse, c.tangentImpulse, false});
  std::sort(warm_.begin(), warm_.end());
}

void PhysicsWorld::CorrectPositions(float dt) {
  std::fill(corrections_.begin(), corrections_.end(), Vector3::Zero());
  // Each pass removes what the previous passes left, so several contacts of one body
  // (the corners of a box on the ground) do not add up to an over-correction.
  for (int pass = 0; pass < 4; ++pass) {
    for (Contact& c : contacts_) {
      Vector3& da = corrections_[c.a->slot_];
      Vector3 db = c.b ? corrections_[c.b->slot_] : Vector3::Zero();
      float depth = c.depth - Vector3::Dot(da - db, c.normal);
      if (depth <= kPenetrationSlop) continue;
      float push = (depth - kPenetrationSlop) * (c.solidSupport ? 1.0f : kBodyCorrection);
      float wa = 1.0f / c.a->mass_, wb = c.b ? 1.0f / c.b->mass_ : 0.0f;
      float share = wa / (wa + wb);
      da += c.normal * (push * share);
      if (c.b) corrections_[c.b->slot_] -= c.normal * (push * (1.0f - share));
    }
  }
  // Touching a surface also slows spinning, so rolling things come to rest.
  std::fill(supported_.begin(), supported_.end(), uint8_t{0});
  for (const Contact& c : contacts_)
    if (c.solidSupport && !supported_[c.a->slot_]) {
      supported_[c.a->slot_] = 1;
      c.a->angularVelocity_ *= 1.0f / (1.0f + kRollingDamping * dt);
    }
  for (Rigidbody* b : bodies_) {
    if (!b) continue;
    Vector3& d = corrections_[b->slot_];
    if (d == Vector3::Zero()) continue;
    FreezePositionAxes(*b, d);
    Transform* t = b->GetTransform();
    t->SetPosition(t->Position() + d);
  }
}

void PhysicsWorld::UpdateSleep(float dt) {
  sleepingCount_ = 0;
  for (Rigidbody* b : bodies_) {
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
