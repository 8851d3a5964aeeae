/*
 * Owns the tween records and drives the top-level ones each frame. Acquire takes a record from the
 * free list or makes one, and lists it in `active_`; Advance steps the listed ones through Goto. A
 * kill only marks a record and its children, and Compact recycles them after the pass, because
 * callbacks may kill or create tweens while the list is being walked. A nested tween is moved,
 * killed and recycled through its sequence.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/time/Time.h"

namespace Engine {

using detail::CoreState;
using detail::TweenCore;
using detail::TweenKind;

TweenSystem::TweenSystem() {
  pool_.reserve(64);
  free_.reserve(64);
  active_.reserve(64);
}

TweenSystem::~TweenSystem() {
  // Handles may outlive the system: they see their tween as gone. No callbacks run here,
  // the objects they would touch are already destroyed.
  for (auto& core : pool_) {
    core->Clear();
    // Clear leaves the generation and `system` alone, so both are dealt with here.
    ++core->generation;
    core->system = nullptr;
  }
}

void TweenSystem::OnLateFrame() { Advance(Time::DeltaTime(), Time::UnscaledDeltaTime()); }

// A call from inside a tween callback returns at once. The loop uses an index because Acquire may
// grow `active_` and move its storage during a step.
void TweenSystem::Advance(float scaledDelta, float unscaledDelta) {
  if (updating_) return;
  updating_ = true;
  // Tweens made during this pass wait for the next frame.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenCore* c = active_[i];
    if (!c->Alive() || c->parent || c->paused || c->complete) continue;
    if (!c->TargetAlive()) {
      KillCore(*c, false);
      continue;
    }
    const float dt = c->unscaled ? unscaledDelta : scaledDelta;
    // With no time passing, started tweens rest, but a new one without delay still starts and
    // shows its first value.
    if (dt <= 0.0f && c->started) continue;
    c->elapsed += dt;
    const uint32_t epoch = c->epoch;
    c->Goto(c->elapsed);
    // A callback may have restarted the tween, and the changed epoch then keeps it alive.
    if (c->Alive() && c->epoch == epoch && c->complete && c->autoKill) KillCore(*c, false);
  }
  updating_ = false;
  if (dirty_) Compact();
}

// An xorshift generator; a state of 0 would stay 0 for good, which is why SetRandomSeed replaces
// it. The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1.
float TweenSystem::NextRandom() {
  uint32_t x = random_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  random_ = x;
  return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

// `poolIndex` is set once and stays the record's slot in `pool_`. A future child is listed in
// `active_` too, until Compact finds that it has a parent.
std::shared_ptr<TweenCore> TweenSystem::Acquire(TweenKind kind) {
  std::shared_ptr<TweenCore> core;
  if (!free_.empty()) {
    core = std::move(free_.back());
    free_.pop_back();
  } else {
    core = std::make_shared<TweenCore>();
    core->poolIndex = static_cast<uint32_t>(pool_.size());
    pool_.push_back(core);
  }
  core->system = this;
  core->state = CoreState::Alive;
  core->kind = kind;
  core->ease = kind == TweenKind::Sequence || kind == TweenKind::Callback || kind >= TweenKind::ShakePosition
                   ? Ease::Linear
                   : defaultEase_;
  active_.push_back(core.get());
  return core;
}

void TweenSystem::KillCore(TweenCore& core, bool complete) {
  if (!core.Alive() || core.parent) return;
  if (complete) {
    // Auto-kill is off here so that the kill happens once, below, unless a callback has already
    // done it.
    CompleteCore(core, false);
    if (!core.Alive()) return;
  }
  MarkKilled(core);
}

// The state changes before onKill runs, so a kill from inside that callback does nothing. Children
// report their kill before their sequence does.
void TweenSystem::MarkKilled(TweenCore& core) {
  core.state = CoreState::Killed;
  ++core.epoch;
  dirty_ = true;
  for (auto& item : core.items)
    if (item.tween && item.tween->Alive()) MarkKilled(*item.tween);
  if (core.onKill) core.onKill();
}

void TweenSystem::CompleteCore(TweenCore& core, bool allowAutoKill) {
  if (!core.Alive() || core.parent || core.complete) return;
  // An endless tween has no finite length to jump to. In its third run, `loop` is 2, so it becomes
  // a tween of 3 runs and ends there.
  if (core.loops < 0) core.loops = core.loop + 1;
  const uint32_t epoch = core.epoch;
  core.elapsed = core.FullDuration();
  core.Goto(core.elapsed);
  if (allowAutoKill && core.Alive() && core.epoch == epoch && core.complete && core.autoKill) MarkKilled(core);
}

// The count is taken first, so tweens created by the callbacks are not killed as well.
int TweenSystem::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  int count = 0;
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenCore* c = active_[i];
    if (c->Alive() && !c->parent && c->targetKey == target) {
      KillCore(*c, complete);
      ++count;
    }
  }
  return count;
}

int TweenSystem::KillById(std::string_view id, bool complete) {
  int count = 0;
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenCore* c = active_[i];
    if (c->Alive() && !c->parent && !c->id.empty() && c->id == id) {
      KillCore(*c, complete);
      ++count;
    }
  }
  return count;
}

int TweenSystem::KillAll(bool complete) {
  int count = 0;
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenCore* c = active_[i];
    if (c->Alive() && !c->parent) {
      KillCore(*c, complete);
      ++count;
    }
  }
  return count;
}

int TweenSystem::Complete(const Object* target) {
  if (!target) return 0;
  int count = 0;
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenCore* c = active_[i];
    if (c->Alive() && !c->parent && !c->complete && c->targetKey == target) {
      CompleteCore(*c, true);
      ++count;
    }
  }
  return count;
}

int TweenSystem::Pause(const Object* target) {
  if (!target) return 0;
  int count = 0;
  // No callback runs here, so the list cannot change under the loop.
  for (TweenCore* c : active_)
    if (c->Alive() && !c->parent && c->targetKey == target && !c->paused) {
      c->paused = true;
      ++count;
    }
  return count;
}

int TweenSystem::Play(const Object* target) {
  if (!target) return 0;
  int count = 0;
  for (TweenCore* c : active_)
    if (c->Alive() && !c->parent && c->targetKey == target && c->paused) {
      c->paused = false;
      ++count;
    }
  return count;
}

// A paused tween still counts.
bool TweenSystem::IsTweening(const Object* target) const {
  if (!target) return false;
  for (const TweenCore* c : active_)
    if (c->Alive() && !c->parent && !c->complete && c->targetKey == target) return true;
  return false;
}

int TweenSystem::ActiveCount() const {
  int count = 0;
  for (const TweenCore* c : active_)
    if (c->Alive() && !c->parent) ++count;
  return count;
}

// Closes the gaps in place and keeps the order; `keep` never passes `i`, so only entries already
// read are overwritten.
void TweenSystem::Compact() {
  dirty_ = false;
  size_t keep = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    TweenCore* c = active_[i];
    if (c->state == CoreState::Alive && !c->parent) {
      active_[keep++] = c;
    } else if (c->state == CoreState::Killed && !c->parent) {
      Recycle(*c);
    }
    // Free records were recycled with their sequence; nested ones belong to theirs.
  }
  active_.resize(keep);
}

// Children go first because Clear empties `items`. The Free test stops a record from entering the
// free list twice.
void TweenSystem::Recycle(TweenCore& core) {
  for (auto& item : core.items)
    if (item.tween && item.tween->state != CoreState::Free) Recycle(*item.tween);
  core.Clear();
  ++core.generation;
  free_.push_back(pool_[core.poolIndex]);
}

}  // namespace Engine
