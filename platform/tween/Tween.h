#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/tween/Ease.h"

namespace Engine {

class Object;
class TweenSystem;
namespace detail {
struct TweenCore;
}

// A handle to one tween (or sequence). Copies refer to the same tween. A handle stays safe
// to use after its tween has ended, been killed or been recycled, and after the engine has
// shut down: it then reports IsActive() == false and every call on it does nothing.
//
// Setters return the handle so they chain: Tweens::Move(t, to, 1).SetEase(Ease::OutBack).
// Delay, relative and From only matter before the tween starts; set a tween up before
// adding it to a sequence, which then controls it (its own Pause, Play, Kill do nothing).
class Tween {
 public:
  Tween() = default;

  // The tween exists: not killed, and not finished (unless SetAutoKill(false) keeps it).
  bool IsActive() const;
  // Active, not paused and not finished (a delay counts as playing).
  bool IsPlaying() const;
  // Finished all its runs (seen only on tweens kept with SetAutoKill(false)).
  bool IsComplete() const;
  bool IsPaused() const;
  explicit operator bool() const { return IsActive(); }

  // Seconds played since creation or restart, delay included.
  float Elapsed() const;
  // Length of one run.
  float Duration() const;
  float Delay() const;
  int Loops() const;
  int CompletedLoops() const;

  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // `overshootOrAmplitude`: the Back overshoot or the Elastic amplitude; `period`: Elastic.
  Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
  // Number of runs (-1 endless, 0 counts as 1) and how the later runs play. Shakes,
  // punches and sequences have no change to add up, so Incremental plays them as Restart.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is a change added to the start value.
  Tween& SetRelative(bool relative = true);
  // Plays from the given value (or the current one plus it) to the current value, and
  // moves the target to the start at once.
  Tween& From(bool relative = false);
  // True: advance by real time, unaffected by the time scale.
  Tween& SetUpdate(bool unscaledTime);
  // Bulk operations find the tween through this; an engine object also ends the tween
  // (with OnKill) once it is destroyed.
  Tween& SetTarget(const Object* target);
  Tween& SetId(std::string_view id);
  // False keeps the tween after its last run (IsComplete, Restart); kill it yourself.
  Tween& SetAutoKill(bool autoKill);

  Tween& OnStart(std::function<void()> fn);         // once, when the delay is over
  Tween& OnUpdate(std::function<void()> fn);        // after every advance
  Tween& OnStepComplete(std::function<void()> fn);  // at the end of every run
  Tween& OnComplete(std::function<void()> fn);      // after the last run
  Tween& OnKill(std::function<void()> fn);          // when the tween goes away, however

  void Pause();
  void Play();
  void TogglePause();
  // Back to the start (values and runs) and playing; keeps the captured start values.
  void Restart(bool includeDelay = true);
  // Stops the tween; with complete = true it first jumps to the end with its callbacks.
  void Kill(bool complete = false);
  // Jumps to the end (an endless tween: the end of its current run), then ends.
  void Complete();

  bool operator==(const Tween& o) const { return core_ == o.core_ && generation_ == o.generation_; }

 protected:
  explicit Tween(std::shared_ptr<detail::TweenCore> core);
  // The tween's record when the handle still refers to a live tween, else null.
  detail::TweenCore* Live() const;
  detail::TweenCore* Top() const;  // live and not inside a sequence

  friend class Tweens;
  friend class Sequence;

 private:
  std::shared_ptr<detail::TweenCore> core_;
  uint32_t generation_ = 0;
};

// A timeline of tweens, intervals and callbacks, itself a tween (delay, loops, ease,
// callbacks). It can be changed only before it starts.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // After everything added so far.
  Sequence& Append(const Tween& tween);
  // At the same time as the last appended, joined or inserted item.
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

 private:
  friend class Tweens;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
  void Place(float atSeconds, const Tween& tween, const char* operation);
  detail::TweenCore* Editable(const char* operation) const;
};

}  // namespace Engine
