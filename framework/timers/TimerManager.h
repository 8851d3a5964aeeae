#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "framework/timers/ITimer.h"
#include "platform/core/Event.h"

namespace Korvo {

// The pool of timers the level manager ticks first thing in every frame.
//
// Timers join the ticked list when started and leave it when stopped or elapsed, but
// never while the list is being walked: those edits wait in ListModified and are applied
// at the end of a tick. So a timer started during a frame first advances one tick
// later, and one restarted from its own Elapsed handler stays in the list (its removal
// was queued before its re-adding).
class TimerManager {
 public:
  class Timer;

  TimerManager() = delete;

  // A stopped timer with Interval 0 whose starts and stops the manager follows.
  static std::shared_ptr<ITimer> CreateTimer();
  // Interval = interval + delay; a negative delay counts as 0 for Delay but is still
  // added to Interval as passed.
  static std::shared_ptr<ITimer> CreateTimer(float interval, float delay = 0, float timeScale = 1);

  // Act at once; the manager's own handlers only reach them through ListModified.
  // Timers not made by this manager cannot be ticked and are refused.
  static void AddTimer(const std::shared_ptr<ITimer>& timer);
  static void RemoveTimer(const std::shared_ptr<ITimer>& timer);

  // The tick: advances every running timer in the list, then applies queued edits.
  static void Update();

  // While paused nothing is ticked and queued edits wait.
  static bool Paused();
  static void SetPaused(bool paused);

  // Pending edits of the ticked list, run in queue order and cleared after a tick.
  static Engine::Event<>& ListModified();

  // The ticked list, in the order timers joined it; empty before any timer started.
  static std::vector<std::shared_ptr<ITimer>> Timers();
  static bool Contains(const ITimer& timer);

 private:
  struct State {
    std::optional<std::vector<std::shared_ptr<Timer>>> timers;
    Engine::Event<> listModified;
    bool paused = false;
  };
  static State& GetState();
  static void EnsureList();
  static void Add(const std::shared_ptr<Timer>& timer);
  static void Remove(const Timer* timer);
};

// The one ITimer implementation.
class TimerManager::Timer : public ITimer, public std::enable_shared_from_this<TimerManager::Timer> {
 public:
  Timer() = default;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  TimerEvent& Elapsed() override { return _elapsed; }
  TimerEvent& Started() override { return _started; }
  // Raised by Stop only (not by elapsing).
  TimerEvent& Stopped() { return _stopped; }
  TimerEvent& Updated() override { return _updated; }
  TimerEvent& Paused() override { return _paused; }
  TimerEvent& Resumed() override { return _resumed; }

  float Delay() const override { return _delay; }
  // Negative values store 0.
  void SetDelay(float delay) { _delay = delay < 0 ? 0 : delay; }
  float Interval() const override { return _interval; }
  void SetInterval(float interval) override { _interval = interval; }
  float DeltaTime() const override { return _deltaTime; }
  float Time() const override { return _time; }
  float TimeScale() const override { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale; }
  bool IgnoreTimeScale() const override { return _ignoreTimeScale; }
  void SetIgnoreTimeScale(bool ignore) override { _ignoreTimeScale = ignore; }
  bool IsRunning() const override { return _isRunning; }

  // Restarts from zero when already running.
  void Start() override;
  void Stop() override;
  // Keeps Time; a paused timer stays in the list but does not advance.
  void Pause() override;
  void Resume() override;

 protected:
  virtual void OnStarted();
  virtual void OnStopped();
  virtual void OnPaused();

 private:
  friend class TimerManager;
  void Tick();
  void OnElapsed();
  void OnUpdated();

  TimerEvent _elapsed;
  TimerEvent _started;
  TimerEvent _stopped;
  TimerEvent _updated;
  TimerEvent _paused;
  TimerEvent _resumed;
  float _delay = 0;
  float _interval = 0;
  float _deltaTime = 0;
  float _time = 0;
  float _timeScale = 1;
  bool _ignoreTimeScale = false;
  bool _isRunning = false;
};

}  // namespace Korvo
