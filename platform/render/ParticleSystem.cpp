/*
 * Simulates particles on the CPU and evaluates keyed colour and value ramps. Each frame Update
 * passes its delta time to Advance, which cuts it into short steps; Step ages and moves the live
 * particles, then works out how many are due and calls Spawn. Play, Stop, Clear, Simulate and
 * IsAlive cover child systems too unless told otherwise. Two flags carry the state: emitting_
 * while new particles are due, playing_ until the last one has died as well.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderLists.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {
constexpr float kMaxStep = 1.0f / 30.0f;
constexpr float kGravity = 9.81f;

// One instance serves every system that sets no material of its own, so editing it changes them
// all.
std::shared_ptr<Material> DefaultMaterial() {
  static std::shared_ptr<Material> m = [] {
    auto mat = Material::Unlit(Color::White());
    mat->SetBlend(BlendMode::Alpha);
    mat->SetTexture(ParticleSystem::SoftDotTexture());
    mat->SetName("Particle");
    return mat;
  }();
  return m;
}

}  // namespace

// Keys must be in ascending time order; t outside their range takes the nearest end colour.
Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      // Keys closer than 1e-6 act as a hard step to the later one, which avoids dividing by a tiny
      // span.
      float f = span > 1e-6f ? (t - keys[i - 1].time) / span : 1.0f;
      return Color::Lerp(keys[i - 1].color, keys[i].color, f);
    }
  return keys.back().color;
}

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 1.0f;
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      float f = span > 1e-6f ? (t - keys[i - 1].time) / span : 1.0f;
      // f already lies in 0 to 1 here, so no clamp is needed: keys (0, 1) and (1, 0) at t = 0.25
      // give 0.75.
      return Mathf::LerpUnclamped(keys[i - 1].value, keys[i].value, f);
    }
  return keys.back().value;
}

std::shared_ptr<Image> ParticleSystem::SoftDotTexture() {
  static std::shared_ptr<Image> img = [] {
    constexpr int n = 64;
    auto im = std::make_shared<Image>(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Sampling at pixel centres keeps the dot symmetric: x = 0 gives -0.984 and x = 63 gives
        // +0.984.
        float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
        float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = Mathf::Clamp01(1.0f - d);
        // Smoothstep flattens the falloff at centre and rim: 0.25 becomes 0.156, while 0.5 stays
        // 0.5.
        a = a * a * (3.0f - 2.0f * a);
        im->SetPixel(x, y, 255, 255, 255, static_cast<uint8_t>(std::lround(a * 255.0f)));
      }
    return im;
  }();
  return img;
}

ParticleSystem::ParticleSystem() : material_(DefaultMaterial()) {}

// The seed is read once, at the first draw; Play and Clear do not rewind the sequence.
float ParticleSystem::Random01() {
  if (!seeded_) {
    uint64_t s = settings_.randomSeed ? settings_.randomSeed : InstanceId() * 2654435761u + 0x9E3779B9u;
    rng_ = static_cast<uint32_t>(s ^ (s >> 32));
    // Xorshift can never leave a zero state, so zero is replaced.
    if (rng_ == 0) rng_ = 0x6D2B79F5u;
    seeded_ = true;
  }
  // xorshift32: small, fast, and the same sequence on every platform.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
  if (!withChildren) return {const_cast<ParticleSystem*>(this)};
  std::vector<ParticleSystem*> all = GetGameObject()->GetComponentsInChildren<ParticleSystem>(true);
  if (std::find(all.begin(), all.end(), this) == all.end()) all.insert(all.begin(), const_cast<ParticleSystem*>(this));
  return all;
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren)) {
    // A system already emitting is left alone, so callers that want a restart clear emitting_
    // first.
    if (ps->IsEmitting()) continue;
    ps->playing_ = true;
    ps->emitting_ = true;
    // A negative clock counts the delay down; Step emits nothing until it reaches zero.
    ps->time_ = -ps->settings_.startDelay;
    ps->emitAccumulator_ = 0;
    ps->burstFired_.assign(ps->settings_.bursts.size(), false);
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  for (ParticleSystem* ps : Family(withChildren)) {
    ps->emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps->particles_.clear();
    // With particles still alive, playing_ stays set and Step clears it when the last one dies.
    if (ps->particles_.empty()) ps->playing_ = false;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren)) ps->particles_.clear();
}

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  for (ParticleSystem* ps : Family(withChildren)) {
    if (restart) {
      ps->particles_.clear();
      ps->emitting_ = false;
      // Passes false because this loop already visits the children.
      ps->Play(false);
    }
    ps->Advance(seconds);
  }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (ParticleSystem* ps : Family(withChildren))
    if (!ps->particles_.empty() || ps->IsEmitting()) return true;
  return false;
}

void ParticleSystem::OnEnable() {
  RenderLists::EnsureRenderSystem();
  RenderLists::ParticleSystems().push_back(this);
  if (settings_.playOnAwake) {
    particles_.clear();
    emitting_ = false;
    Play(false);
  }
}

void ParticleSystem::OnDisable() {
  std::erase(RenderLists::ParticleSystems(), this);
  particles_.clear();
  playing_ = emitting_ = false;
}

void ParticleSystem::Update() { Advance(settings_.unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

// A delta of 0.05 becomes steps of 0.0333 and 0.0167. The small threshold drops rounding residue,
// and a zero or negative delta does nothing.
void ParticleSystem::Advance(float dt) {
  while (dt > 1e-7f) {
    float step = std::min(dt, kMaxStep);
    Step(step);
    dt -= step;
  }
}

void ParticleSystem::Step(float dt) {
  // Age and move what is alive, then emit, so a new particle starts at age zero.
  Vector3 gravity = Vector3::Down() * (kGravity * settings_.gravityModifier);
  if (settings_.space == ParticleSpace::Local)
    gravity = Quaternion::Inverse(GetTransform()->Rotation()) * gravity;
  // Drag 2 over 1/30 s keeps 0.933 of the velocity; the floor at zero stops strong drag from
  // reversing it.
  float keep = std::max(0.0f, 1.0f - settings_.drag * dt);
  // In place: a particle moves down only once one before it has died.
  const size_t n = particles_.size();
  size_t w = 0;
  for (size_t r = 0; r < n; ++r) {
    Particle& p = particles_[r];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    if (w != r) particles_[w] = p;
    ++w;
  }
  if (w != n) particles_.resize(w);

  // Movement comes before this test, so particles from Emit still age and die in a system that is
  // not playing.
  if (!playing_) return;
  if (emitting_) {
    float before = time_;
    time_ += dt;
    // Only the part of the step inside the cycle counts: with duration 1, going from 0.98 to 1.01
    // gives 0.02.
    float active = std::max(0.0f, std::min(time_, settings_.duration) - std::max(before, 0.0f));
    if (time_ >= 0) {
      // Bursts may have been edited after Play.
      if (burstFired_.size() != settings_.bursts.size()) burstFired_.resize(settings_.bursts.size(), false);
      for (size_t i = 0; i < settings_.bursts.size(); ++i)
        if (!burstFired_[i] && time_ >= settings_.bursts[i].time) {
          burstFired_[i] = true;
          Spawn(settings_.bursts[i].count);
        }
      emitAccumulator_ += settings_.rateOverTime * active;
      // The tolerance keeps sums like 60 × (20 / 60) from falling one short of 20.
      int n = static_cast<int>(emitAccumulator_ + 1e-4f);
      if (n > 0) {
        // The fraction carries over: at rate 10 and steps of 1/30, each adds 0.333 and every third
        // spawns one.
        emitAccumulator_ -= static_cast<float>(n);
        Spawn(n);
      }
    }
    if (time_ >= settings_.duration) {
      if (settings_.looping && settings_.duration > 0) {
        // Keeps the overshoot, so 1.01 wraps to 0.01 when duration is 1, and rearms the bursts for
        // the new cycle.
        time_ = std::fmod(time_, settings_.duration);
        std::fill(burstFired_.begin(), burstFired_.end(), false);
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Spawn(int count) {
  const Transform* t = GetTransform();
  bool world = settings_.space == ParticleSpace::World;
  Vector3 ls = t->LossyScale();
  // World particles do not follow the transform after birth, so the largest axis scale is baked
  // into their speed and size here.
  float scale = world ? std::max({std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)}) : 1.0f;
  // Particles beyond maxParticles are dropped, not queued.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings_.maxParticles; ++i) {
    Vector3 pos, dir{0, 0, 1};
    // Redraws points in a cube until one falls inside the ball, which keeps the density even.
    // Points near the centre are refused because they give no usable direction.
    auto inUnitSphere = [&] {
      for (;;) {
        Vector3 v{Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1};
        if (v.SqrMagnitude() <= 1.0f && v.SqrMagnitude() > 1e-8f) return v;
      }
    };
    auto inUnitDisc = [&] {
      // The square root spreads points evenly by area: a draw of 0.25 gives radius 0.5, which
      // encloses a quarter of the disc.
      float a = Random01() * 2.0f * Mathf::PI, r = std::sqrt(Random01());
      return Vector3{std::cos(a) * r, std::sin(a) * r, 0};
    };
    switch (settings_.shape) {
      case ParticleShape::Point:
        break;
      case ParticleShape::Sphere:
      case ParticleShape::Hemisphere: {
        Vector3 v = inUnitSphere();
        if (settings_.shape == ParticleShape::Hemisphere) v.z = std::fabs(v.z);
        pos = v * settings_.shapeRadius;
        dir = v.Normalized();
        break;
      }
      case ParticleShape::Cone: {
        Vector3 d = inUnitDisc();
        // Clamping below 90 degrees keeps the tangent finite. Tilt grows from none at the centre
        // to the full angle at the rim.
        float spread = std::tan(Mathf::Clamp(settings_.shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        pos = d * settings_.shapeRadius;
        dir = Vector3{d.x * spread, d.y * spread, 1.0f}.Normalized();
        break;
      }
      case ParticleShape::Box:
        pos = Vector3{(Random01() - 0.5f) * settings_.shapeBox.x, (Random01() - 0.5f) * settings_.shapeBox.y,
                      (Random01() - 0.5f) * settings_.shapeBox.z};
        break;
      case ParticleShape::Circle: {
        Vector3 d = inUnitDisc();
        pos = d * settings_.shapeRadius;
        dir = d.SqrMagnitude() > 1e-8f ? d.Normalized() : Vector3{1, 0, 0};
        break;
      }
    }
    Particle p;
    // Pick draws a number even for a constant range, so reordering these calls changes what a
    // fixed seed produces.
    float speed = Pick(settings_.startSpeed);
    if (world) {
      p.position = t->TransformPoint(pos);
      p.velocity = t->TransformDirection(dir) * (speed * scale);
    } else {
      p.position = pos;
      p.velocity = dir * speed;
    }
    p.lifetime = std::max(1e-3f, Pick(settings_.startLifetime));
    p.size = Pick(settings_.startSize) * scale;
    p.rotation = Pick(settings_.startRotation);
    p.angularVelocity = Pick(settings_.angularVelocity);
    if (!settings_.startColors.empty()) {
      // With 4 colours a draw of 0.8 picks index 3; the min guards against the product rounding up
      // to the size.
      size_t k = std::min(settings_.startColors.size() - 1,
                          static_cast<size_t>(Random01() * static_cast<float>(settings_.startColors.size())));
      p.color = settings_.startColors[k];
    } else {
      p.color = settings_.startColor;
    }
    particles_.push_back(p);
  }
}

}  // namespace Engine
