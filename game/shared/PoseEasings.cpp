#include "game/shared/PoseEasings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace Korvo::Blockhaul {

namespace {
// Every owner alive, for StopEverywhere (a handful: the truck's grid, the building site).
std::vector<PoseEasings*>& Owners() {
  static std::vector<PoseEasings*> owners;
  return owners;
}

// Where a run of `length` seconds stands at time `t` of it, as a tween plays its one
// run: the fraction done, and whether the run is over. (Before its end a run is in its
// first loop, so the time is its own position.)
inline float RunProgress(float length, double t, bool& end) {
  end = false;
  if (length <= 0.0f) {
    end = t >= 0;
    return 1.0f;
  }
  if (!(t > 0)) return 0.0f;
  if (t >= static_cast<double>(length)) {
    end = true;
    return 1.0f;
  }
  return Engine::Mathf::Clamp01(std::min(length, static_cast<float>(t)) / length);
}

float Mix(float from, float to, float u) { return from + (to - from) * u; }
Engine::Vector3 Mix(const Engine::Vector3& from, const Engine::Vector3& to, float u) {
  return {Mix(from.x, to.x, u), Mix(from.y, to.y, u), Mix(from.z, to.z, u)};
}
}  // namespace

PoseEasings::PoseEasings() : _state(std::make_shared<State>()) { Owners().push_back(this); }

PoseEasings::~PoseEasings() {
  std::erase(Owners(), this);
  _state->entries.clear();
  Engine::Tween driver = _state->driver;
  _state->driver = Engine::Tween();
  driver.Kill(false);
}

void PoseEasings::Start(Engine::Transform* t, const Goal& goal) {
  if (!t) return;
  State& s = *_state;
  for (Entry& e : s.entries)
    if (e.transform == t) e.transform = nullptr;
  std::erase_if(s.entries, [&](const Entry& e) { return !e.transform && !s.advancing; });

  Entry e;
  e.transform = t;
  e.life = t->Life();
  e.goal = goal;
  // Each part eases as a tween made now would: with the engine's default curve.
  e.partEase = Engine::Tweens::System().DefaultEase();
  const float lengths[3] = {goal.moveSeconds, goal.rotateSeconds, goal.scaleSeconds};
  for (int i = 0; i < 3; ++i) {
    e.parts[i].length = std::max(0.0f, lengths[i]);
    e.duration = std::max(e.duration, e.parts[i].length);
  }
  e.uniform = e.parts[0].length == e.parts[1].length && e.parts[1].length == e.parts[2].length;
  s.entries.push_back(e);

  if (!s.driver.IsActive()) {
    std::weak_ptr<State> weak = _state;
    s.driver = Engine::Tweens::DelayedCall(1.0f, nullptr);
    s.driver.SetLoops(-1);
    s.driver.OnUpdate([weak] {
      if (std::shared_ptr<State> state = weak.lock()) Advance(*state);
    });
    // Killed from outside (all tweens at once): the easings end with it, as theirs did.
    s.driver.OnKill([weak] {
      if (std::shared_ptr<State> state = weak.lock()) {
        if (state->advancing) {
          for (Entry& entry : state->entries) entry.transform = nullptr;
        } else {
          state->entries.clear();
        }
        state->driver = Engine::Tween();
      }
    });
  }
}

bool PoseEasings::Stop(const Engine::Transform* t) {
  if (!t) return false;
  State& s = *_state;
  bool found = false;
  for (Entry& e : s.entries) {
    if (e.transform != t) continue;
    e.transform = nullptr;
    found = true;
  }
  if (found && !s.advancing) std::erase_if(s.entries, [](const Entry& e) { return !e.transform; });
  return found;
}

void PoseEasings::StopAll() {
  State& s = *_state;
  if (s.advancing) {
    for (Entry& e : s.entries) e.transform = nullptr;
  } else {
    s.entries.clear();
  }
}

int PoseEasings::Count() const {
  int n = 0;
  for (const Entry& e : _state->entries)
    if (e.transform) ++n;
  return n;
}

bool PoseEasings::IsEasing(const Engine::Transform* t) const {
  if (!t) return false;
  for (const Entry& e : _state->entries)
    if (e.transform == t) return true;
  return false;
}

int PoseEasings::StopEverywhere(const Engine::Transform* t) {
  int n = 0;
  for (PoseEasings* owner : Owners())
    if (owner->Stop(t)) ++n;
  return n;
}

void PoseEasings::Advance(State& s) {
  // The driver plays on scaled time like the tweens it stands for; a pause holds them.
  const float dt = Engine::Time::DeltaTime();
  s.advancing = true;
  // Easings started during this pass wait for the next one.
  const size_t n = s.entries.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = s.entries[i];
    if (e.transform && !Step(e, dt)) e.transform = nullptr;
  }
  s.advancing = false;
  std::erase_if(s.entries, [](const Entry& e) { return !e.transform; });
  if (s.entries.empty() && s.driver.IsActive()) {
    Engine::Tween driver = s.driver;
    s.driver = Engine::Tween();
    driver.Kill(false);
  }
}

bool PoseEasings::Step(Entry& e, float dt) {
  if (!e.life || !e.life->object) return false;
  if (dt <= 0.0f && e.started) return true;
  e.elapsed += dt;
  e.started = true;
  const double t = std::max(0.0, e.elapsed);

  // The whole run, eased in and out, gives the time every part is at.
  bool end = false;
  const float p = RunProgress(e.duration, t, end);
  float local = Engine::Easing::Evaluate(Engine::Ease::InOutQuad, p) * e.duration;
  local = Engine::Mathf::Clamp(local, 0.0f, e.duration);

  Engine::Transform* tr = e.transform;
  const Goal& g = e.goal;
  if (e.uniform && g.local) {
    // The grid's case: the three parts run alike, one point of one curve for all.
    const double at = std::min(static_cast<double>(local), static_cast<double>(e.duration));
    if (e.parts[0].at == at) return !end;
    if (!e.parts[0].started) {
      e.fromPosition = tr->LocalPosition();
      e.fromRotation = tr->LocalRotation();
      e.fromScale = tr->LocalScale();
    }
    for (Part& part : e.parts) {
      part.at = at;
      part.started = true;
    }
    bool partEnd = false;
    const float eased = Engine::Easing::Evaluate(e.partEase, RunProgress(e.duration, at, partEnd));
    const float u = 0.0f + eased;
    tr->SetLocalPosition(Mix(e.fromPosition, g.position, u));
    tr->SetLocalRotation(Engine::Quaternion::SlerpUnclamped(e.fromRotation, g.rotation, eased));
    tr->SetLocalScale(Mix(e.fromScale, g.scale, u));
    return !end;
  }
  float eased = 0;
  double easedAt = -1;
  float easedLength = -1;
  for (int i = 0; i < 3; ++i) {
    Part& part = e.parts[i];
    const double at = std::min(static_cast<double>(local), static_cast<double>(part.length));
    if (part.at == at) continue;
    part.at = at;
    if (!part.started) {
      part.started = true;
      if (i == 0) e.fromPosition = g.local ? tr->LocalPosition() : tr->Position();
      else if (i == 1) e.fromRotation = g.local ? tr->LocalRotation() : tr->Rotation();
      else e.fromScale = tr->LocalScale();
    }
    // Parts of the same length stand at the same point of their curve.
    if (at != easedAt || part.length != easedLength) {
      bool partEnd = false;
      eased = Engine::Easing::Evaluate(e.partEase, RunProgress(part.length, at, partEnd));
      easedAt = at;
      easedLength = part.length;
    }
    const float u = 0.0f + eased;
    if (i == 0) {
      const Engine::Vector3 v = Mix(e.fromPosition, g.position, u);
      if (g.local) tr->SetLocalPosition(v);
      else tr->SetPosition(v);
    } else if (i == 1) {
      const Engine::Quaternion q = Engine::Quaternion::SlerpUnclamped(e.fromRotation, g.rotation, eased);
      if (g.local) tr->SetLocalRotation(q);
      else tr->SetRotation(q);
    } else {
      tr->SetLocalScale(Mix(e.fromScale, g.scale, u));
    }
  }
  return !end;
}

}  // namespace Korvo::Blockhaul
