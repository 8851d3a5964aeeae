#pragma once
#include <memory>

#include "framework/timers/ICountdown.h"
#include "framework/timers/ITimer.h"
#include "platform/core/Event.h"

namespace Korvo {

// A remaining-time value driven by one TimerManager timer: it starts at Interval, loses
// each tick's advance and reads 0 once the timer has elapsed.
class Countdown : public ICountdown {
 public:
  Countdown();
  ~Countdown() override;
  Countdown(const Countdown&) = delete;
  Countdown& operator=(const Countdown&) = delete;

  // The remaining seconds after each tick.
  Engine::Event<float> Updated;
  Engine::Event<> Paused;
  Engine::Event<> Resumed;
  Engine::Event<> Elapsed;
  Engine::Event<> Started;
  Engine::Event<> Stopped;

  Korvo::TimeSpan TimeSpan() const override { return _timeSpan; }

  float Interval() const;
  // While running, the remaining value moves by the change, so the end stays in step
  // with the new length.
  void SetInterval(float interval);
  float Value() const { return _value; }
  void SetValue(float value);
  bool IsRunning() const;

  // Ignored when Interval is not above 0 or the count-down already runs.
  void Start();
  void Stop();
  void Pause();
  void Resume();

 private:
  void OnTimerUpdated(ITimer& timer);
  void OnTimerElapsed(ITimer& timer);
  void Refresh();

  std::shared_ptr<ITimer> _timer;
  Korvo::TimeSpan _timeSpan;
  float _value = 0;
};

}  // namespace Korvo
