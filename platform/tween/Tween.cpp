/*
 * Implements the tween handles and the building of sequences on top of shared TweenCore records. A
 * handle resolves its record through Live, or through Top for playback control, and does nothing
 * when that yields null. Setters write straight into the record, while killing and completing go
 * to the system that the record points to. Sequence edits pass through Editable, and Place ties a
 * child to its sequence, after which Top no longer yields the child.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenSystem.h"

namespace Engine {

using detail::TweenCore;
using detail::TweenKind;

// Reads core_ and not the parameter, which has been moved from by then; this relies on core_ being
// declared before generation_.
Tween::Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)), generation_(core_ ? core_->generation : 0) {}

TweenCore* Tween::Live() const {
  // A handle made at generation 3 is dead once the record counts 4, even if the record is alive
  // again for another tween.
  if (!core_ || core_->generation != generation_ || !core_->Alive()) return nullptr;
  return core_.get();
}

TweenCore* Tween::Top() const {
  TweenCore* c = Live();
  return c && !c->parent ? c : nullptr;
}

bool Tween::IsActive() const { return Live() != nullptr; }
bool Tween::IsPlaying() const {
  TweenCore* c = Live();
  return c && c->IsPlaying();
}
bool Tween::IsComplete() const {
  TweenCore* c = Live();
  return c && c->complete;
}
bool Tween::IsPaused() const {
  TweenCore* c = Live();
  return c && c->paused;
}
float Tween::Elapsed() const {
  // Inside a sequence the position comes from the child's own `at`, whose negative values read as
  // 0.
  TweenCore* c = Live();
  return c ? static_cast<float>(c->parent ? std::max(0.0, c->at) : c->elapsed) : 0.0f;
}
float Tween::Duration() const {
  TweenCore* c = Live();
  return c ? c->duration : 0.0f;
}
float Tween::Delay() const {
  TweenCore* c = Live();
  return c ? c->delay : 0.0f;
}
int Tween::Loops() const {
  TweenCore* c = Live();
  return c ? c->loops : 0;
}
int Tween::CompletedLoops() const {
  TweenCore* c = Live();
  if (!c) return 0;
  // The lower bound covers an endless tween, whose loops value of -1 would otherwise be reported
  // once it is complete.
  return c->complete ? std::max(1, c->loops) : c->loop;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenCore* c = Live(); c && !c->started) c->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetEase(Ease ease) {
  if (TweenCore* c = Live()) {
    c->ease = ease;
    // Drops any earlier shape: after SetEase(Ease::OutBack, 3), a plain SetEase(Ease::OutBack)
    // swings by the default overshoot again.
    c->easeParams = {};
  }
  return *this;
}
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (TweenCore* c = Live()) {
    c->ease = ease;
    // One argument fills both fields, as Back curves read only the overshoot and Elastic curves
    // only the amplitude and period.
    c->easeParams.overshoot = overshootOrAmplitude;
    c->easeParams.amplitude = overshootOrAmplitude;
    c->easeParams.period = period;
  }
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenCore* c = Live()) {
    // 0 becomes 1, and anything below -1 becomes -1, so the stored count is either -1 or positive.
    c->loops = loops == 0 ? 1 : std::max(-1, loops);
    c->loopType = type;
  }
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  if (TweenCore* c = Live(); c && !c->captured) c->relative = relative;
  return *this;
}
Tween& Tween::From(bool relative) {
  if (TweenCore* c = Live()) c->SetFrom(relative);
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
  if (TweenCore* c = Live()) c->unscaled = unscaledTime;
  return *this;
}
Tween& Tween::SetTarget(const Object* target) {
  if (TweenCore* c = Live()) {
    c->targetKey = target;
    // A tween of a transform keeps watching that transform; others watch the target.
    if (!c->transform) c->targetLife = target ? target->Life() : nullptr;
  }
  return *this;
}
Tween& Tween::SetId(std::string_view id) {
  if (TweenCore* c = Live()) c->id.assign(id.data(), id.size());
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  if (TweenCore* c = Live()) c->autoKill = autoKill;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  // There is one slot per event, so a second call replaces the earlier callback; the other four
  // setters work the same way.
  if (TweenCore* c = Live()) c->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (TweenCore* c = Live()) c->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (TweenCore* c = Live()) c->onStepComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (TweenCore* c = Live()) c->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  if (TweenCore* c = Live()) c->onKill = std::move(fn);
  return *this;
}

void Tween::Pause() {
  if (TweenCore* c = Top()) c->paused = true;
}
void Tween::Play() {
  if (TweenCore* c = Top()) c->paused = false;
}
void Tween::TogglePause() {
  if (TweenCore* c = Top()) c->paused = !c->paused;
}
void Tween::Restart(bool includeDelay) {
  TweenCore* c = Top();
  if (!c) return;
  c->Rewind();
  // Set after Rewind so that this start time stands. Elapsed time includes the delay, so starting
  // at a delay of 2 s skips the wait.
  c->elapsed = includeDelay ? 0.0 : c->delay;
  c->paused = false;
}
void Tween::Kill(bool complete) {
  if (TweenCore* c = Top()) c->system->KillCore(*c, complete);
}
void Tween::Complete() {
  if (TweenCore* c = Top()) c->system->CompleteCore(*c, true);
}

// ---------------------------------------------------------------- sequences

TweenCore* Sequence::Editable(const char* operation) const {
  TweenCore* s = Live();
  if (!s) return nullptr;
  // A dead handle was ignored above, but a late edit throws. The elapsed test also refuses a
  // sequence that is still waiting out its delay.
  if (s->started || s->elapsed > 0)
    throw std::logic_error(std::string("Sequence::") + operation + ": the sequence has already started");
  return s;
}

void Sequence::Place(float atSeconds, const Tween& tween, const char* operation) {
  TweenCore* s = Editable(operation);
  if (!s) return;
  TweenCore* c = tween.Live();
  const std::string where = std::string("Sequence::") + operation + ": ";
  // These checks come before the first change, so a rejected tween and the sequence both stay as
  // they were.
  if (!c) throw std::invalid_argument(where + "the tween is not active");
  if (c == s) throw std::invalid_argument(where + "a sequence cannot contain itself");
  if (c->parent) throw std::invalid_argument(where + "the tween is already in a sequence");
  if (c->started || c->elapsed > 0) throw std::invalid_argument(where + "the tween has already started");
  // An endless tween has no finite length to place, so the count must be corrected before
  // FullDuration is read below.
  if (c->loops < 0) {
    Log::Warning("Sequence: an endless tween inside a sequence plays once");
    c->loops = 1;
  }
  c->parent = s;
  // From here on the child's own Play does nothing, so a pause left set could not be lifted
  // through its handle.
  c->paused = false;
  atSeconds = std::max(0.0f, atSeconds);
  // Measured once and copied into the item; a later SetLoops or SetDelay on the child updates
  // neither the item nor the sequence's duration.
  const float length = static_cast<float>(c->FullDuration());
  s->items.push_back({c, 0, atSeconds, length});
  s->lastStart = atSeconds;
  // Inserting 0.5 s at 1 s into a 2 s sequence keeps the duration at 2: a following Join starts at
  // 1, a following Append at 2.
  s->duration = std::max(s->duration, atSeconds + length);
  s->system->MarkDirty();
}

Sequence& Sequence::Append(const Tween& tween) {
  TweenCore* s = Live();
  Place(s ? s->duration : 0.0f, tween, "Append");
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  TweenCore* s = Live();
  Place(s ? s->lastStart : 0.0f, tween, "Join");
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  Place(atSeconds, tween, "Insert");
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // Adds no item and leaves lastStart alone, so a Join after an interval still lines up with the
  // last placed tween.
  if (TweenCore* s = Editable("AppendInterval")) s->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  TweenCore* s = Live();
  return InsertCallback(s ? s->duration : 0.0f, std::move(fn));
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  TweenCore* s = Editable("InsertCallback");
  if (!s) return *this;
  atSeconds = std::max(0.0f, atSeconds);
  // An item without a tween names its callback by index. The size is read before the push below,
  // so it is the index the new callback will get.
  s->items.push_back({nullptr, s->callbacks.size(), atSeconds, 0});
  s->callbacks.push_back(std::move(fn));
  // A callback past the end lengthens the sequence. lastStart stays unchanged, so a following Join
  // ignores the callback.
  s->duration = std::max(s->duration, atSeconds);
  return *this;
}

}  // namespace Engine
