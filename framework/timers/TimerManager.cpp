/*
 * Keeps one static list of timers and advances the running ones on each unpaused Update. A timer's
 * start, stop or elapse only queues an edit of that list, and Update runs the queue after its
 * walk. Handlers are called from inside Start, Stop and Tick, so the order in which those methods
 * change the timer's fields and raise their events decides what a handler sees.
 */
#include "framework/timers/TimerManager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Runtime.h"
#include "platform/time/Time.h"

namespace Korvo {

// --- TimerManager ---

TimerManager::State& TimerManager::GetState() {
  static State state;
  // A new engine runtime is a fresh start of the program: no timers, nothing queued.
  static const bool registered = [] {
    Engine::Runtime::RegisterStaticReset([] { state = State{}; });
    return true;
  }();
  (void)registered;
  return state;
}

void TimerManager::EnsureList() {
  State& s = GetState();
  if (!s.timers) s.timers.emplace();
}

std::shared_ptr<ITimer> TimerManager::CreateTimer() {
  auto timer = std::make_shared<Timer>();
  // The handlers live in the timer's own events, so a strong reference here would form a cycle and
  // the timer would never be freed.
  std::weak_ptr<Timer> weak = timer;
  // The manager hears of a timer's starts and stops before anyone else does, so its
  // edits are queued ahead of whatever the timer's other handlers do.
  timer->Started().Add([weak](ITimer&) {
    EnsureList();
    // The queued edit holds a strong reference, so the timer stays alive until the edit has run.
    if (auto t = weak.lock()) ListModified().Add([t] { Add(t); });
  });
  auto queueRemoval = [weak](ITimer&) {
    if (auto t = weak.lock()) ListModified().Add([t] { Remove(t.get()); });
  };
  timer->Stopped().Add(queueRemoval);
  timer->Elapsed().Add(queueRemoval);
  return timer;
}

std::shared_ptr<ITimer> TimerManager::CreateTimer(float interval, float delay, float timeScale) {
  auto timer = CreateTimer();
  auto& t = static_cast<Timer&>(*timer);
  // With interval 2 and delay 1 the timer runs 3 seconds: Updated is raised from second 1 and
  // Elapsed at second 3.
  t.SetInterval(interval + delay);
  t.SetDelay(delay);
  t.SetTimeScale(timeScale);
  return timer;
}

void TimerManager::Add(const std::shared_ptr<Timer>& timer) {
  EnsureList();
  auto& list = *GetState().timers;
  // A restart queues another Add for a timer already listed; a second entry would tick it twice
  // per frame.
  if (std::find(list.begin(), list.end(), timer) == list.end()) list.push_back(timer);
}

void TimerManager::Remove(const Timer* timer) {
  State& s = GetState();
  if (!s.timers) return;
  auto& list = *s.timers;
  auto it = std::find_if(list.begin(), list.end(), [timer](const std::shared_ptr<Timer>& t) { return t.get() == timer; });
  if (it != list.end()) list.erase(it);
}

void TimerManager::AddTimer(const std::shared_ptr<ITimer>& timer) {
  if (!timer) return;
  auto own = std::dynamic_pointer_cast<Timer>(timer);
  if (!own) throw std::invalid_argument("TimerManager can only tick its own timers.");
  Add(own);
}

void TimerManager::RemoveTimer(const std::shared_ptr<ITimer>& timer) {
  if (auto own = std::dynamic_pointer_cast<Timer>(timer)) Remove(own.get());
}

void TimerManager::Update() {
  State& s = GetState();
  if (!s.timers || s.paused) return;
  auto& list = *s.timers;
  // Handlers may only edit the list through the queue; indexing (with a held reference)
  // still keeps a handler that breaks that rule from invalidating the walk.
  for (size_t i = 0; i < list.size(); ++i) {
    std::shared_ptr<Timer> t = list[i];
    if (t->IsRunning()) t->Tick();
  }
  if (!s.listModified.Empty()) {
    // Edits queued while these run wait for the next tick.
    Engine::Event<> pending = std::move(s.listModified);
    // Cleared before the edits run, since clearing afterwards would drop those they queue.
    s.listModified.Clear();
    pending.Invoke();
  }
}

bool TimerManager::Paused() { return GetState().paused; }
void TimerManager::SetPaused(bool paused) { GetState().paused = paused; }
Engine::Event<>& TimerManager::ListModified() { return GetState().listModified; }

std::vector<std::shared_ptr<ITimer>> TimerManager::Timers() {
  State& s = GetState();
  if (!s.timers) return {};
  return {s.timers->begin(), s.timers->end()};
}

bool TimerManager::Contains(const ITimer& timer) {
  State& s = GetState();
  if (!s.timers) return false;
  return std::any_of(s.timers->begin(), s.timers->end(),
                     [&](const std::shared_ptr<Timer>& t) { return t.get() == &timer; });
}

// --- Timer ---

void TimerManager::Timer::Start() {
  _deltaTime = 0;
  _time = 0;
  // Handlers of Started see Time back at 0, while IsRunning keeps its old value until they return.
  OnStarted();
  _isRunning = true;
}

void TimerManager::Timer::Stop() {
  OnStopped();
  _isRunning = false;
}

void TimerManager::Timer::Pause() {
  _isRunning = false;
  OnPaused();
}

void TimerManager::Timer::Resume() {
  _isRunning = true;
  _resumed.Invoke(*this);
}

void TimerManager::Timer::OnStarted() { _started.Invoke(*this); }
void TimerManager::Timer::OnStopped() { _stopped.Invoke(*this); }
void TimerManager::Timer::OnPaused() { _paused.Invoke(*this); }
void TimerManager::Timer::OnElapsed() { _elapsed.Invoke(*this); }
void TimerManager::Timer::OnUpdated() { _updated.Invoke(*this); }

void TimerManager::Timer::Tick() {
  float d = _ignoreTimeScale ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime() * _timeScale;
  _deltaTime = d;
  _time += d;
  // The clamp makes the equality test below exact: at interval 3, a step from 2.9 to 3.1 stores 3.
  if (_time >= _interval) _time = _interval;
  if (_time < _delay) return;
  if (_time == _interval) {
    // Cleared before Elapsed is raised, so a handler that calls Start leaves the timer running.
    _isRunning = false;
    OnElapsed();
  } else {
    OnUpdated();
  }
}

}  // namespace Korvo
