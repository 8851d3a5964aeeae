#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCore.h"

namespace Engine {

// Advances every running tween once per frame, after LateUpdate (so tweens see the frame's
// final game state and the renderer sees the tweens). Scaled tweens move by the scaled
// frame time, unscaled ones by the real frame time, so a time scale of 0 freezes only the
// scaled ones. Tween state lives in a pool that only grows while more tweens run at once
// than ever before, so steady play allocates nothing here.
//
// Bulk operations act on top-level tweens only; a tween inside a sequence belongs to it.
class TweenSystem : public RuntimeSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;

  void OnLateFrame() override;
  // Before other late systems (cameras follow tweened objects).
  int Priority() const override { return -100; }

  // One advance by the given times; the frame loop passes the frame's deltas.
  void Advance(float scaledDelta, float unscaledDelta);

  // Each returns how many tweens it affected. A null target matches nothing.
  int Kill(const Object* target, bool complete = false);
  int KillById(std::string_view id, bool complete = false);
  int KillAll(bool complete = false);
  int Complete(const Object* target);
  int Pause(const Object* target);
  int Play(const Object* target);
  // True while some live tween with this target has not finished.
  bool IsTweening(const Object* target) const;

  // Live top-level tweens and sequences.
  int ActiveCount() const;
  // Tween records made so far (free and in use).
  size_t PoolSize() const { return pool_.size(); }

  // The easing of new value tweens (sequences, shakes and punches start linear).
  Ease DefaultEase() const { return defaultEase_; }
  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

  // Shake directions come from this generator, so a run is reproducible.
  void SetRandomSeed(uint32_t seed) { random_ = seed ? seed : 0x9E3779B9u; }
  // Uniform in [0, 1).
  float NextRandom();

  // --- used by Tween, Sequence and Tweens ---
  std::shared_ptr<detail::TweenCore> Acquire(detail::TweenKind kind);
  void KillCore(detail::TweenCore& core, bool complete);
  // Jumps to the end (an endless tween: the end of its current run), raising callbacks.
  void CompleteCore(detail::TweenCore& core, bool allowAutoKill);
  void MarkDirty() { dirty_ = true; }

 private:
  void MarkKilled(detail::TweenCore& core);
  void Compact();
  void Recycle(detail::TweenCore& core);

  std::vector<std::shared_ptr<detail::TweenCore>> pool_;
  std::vector<std::shared_ptr<detail::TweenCore>> free_;
  std::vector<detail::TweenCore*> active_;
  Ease defaultEase_ = Ease::OutQuad;
  uint32_t random_ = 0x9E3779B9u;
  bool updating_ = false;
  bool dirty_ = false;
};

}  // namespace Engine
