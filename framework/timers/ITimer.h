#pragma once
#include "platform/core/Event.h"

namespace Korvo {

// A timer ticked by TimerManager once per frame. Interval is the whole length of a run,
// the delay included; Updated is raised on each tick from the moment Time reaches Delay,
// Elapsed once, on the tick that reaches Interval.
class ITimer {
 public:
  using TimerEvent = Engine::Event<ITimer&>;

  virtual ~ITimer() = default;

  virtual TimerEvent& Elapsed() = 0;
  virtual TimerEvent& Updated() = 0;
  virtual TimerEvent& Started() = 0;
  virtual TimerEvent& Paused() = 0;
  virtual TimerEvent& Resumed() = 0;

  // Seconds the last tick advanced.
  virtual float DeltaTime() const = 0;
  // Seconds since the last start, never above Interval.
  virtual float Time() const = 0;
  virtual float Delay() const = 0;
  // The timer's own factor on scaled frame time.
  virtual float TimeScale() const = 0;
  virtual bool IsRunning() const = 0;

  virtual float Interval() const = 0;
  virtual void SetInterval(float interval) = 0;
  // Advance by unscaled frame time instead of scaled frame time × TimeScale.
  virtual bool IgnoreTimeScale() const = 0;
  virtual void SetIgnoreTimeScale(bool ignore) = 0;

  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
};

}  // namespace Korvo
