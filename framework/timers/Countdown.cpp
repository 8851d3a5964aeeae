#include "framework/timers/Countdown.h"

#include "framework/timers/TimerManager.h"

namespace Korvo {

Countdown::Countdown() : _timer(TimerManager::CreateTimer()) {
  _timer->Elapsed().Add(this, &Countdown::OnTimerElapsed);
  _timer->Updated().Add(this, &Countdown::OnTimerUpdated);
}

Countdown::~Countdown() {
  // The timer may outlive this object in the manager's list for a tick; it must not call
  // back into it, and it should leave the list rather than run on unseen.
  _timer->Elapsed().Remove(this, &Countdown::OnTimerElapsed);
  _timer->Updated().Remove(this, &Countdown::OnTimerUpdated);
  if (_timer->IsRunning()) _timer->Stop();
}

float Countdown::Interval() const { return _timer->Interval(); }

void Countdown::SetInterval(float interval) {
  if (_timer->IsRunning()) {
    _value += interval - _timer->Interval();
    Refresh();
  }
  _timer->SetInterval(interval);
}

void Countdown::SetValue(float value) {
  _value = value;
  Refresh();
}

bool Countdown::IsRunning() const { return _timer && _timer->IsRunning(); }

void Countdown::Start() {
  if (!(Interval() > 0) || _timer->IsRunning()) return;
  _value = Interval();
  Refresh();
  _timer->Start();
  Started.Invoke();
}

void Countdown::Stop() {
  _timer->Stop();
  _value = 0;
  Refresh();
  Stopped.Invoke();
}

void Countdown::Pause() {
  _timer->Pause();
  Paused.Invoke();
}

void Countdown::Resume() {
  _timer->Resume();
  Resumed.Invoke();
}

void Countdown::OnTimerUpdated(ITimer& timer) {
  _value -= timer.DeltaTime();
  Refresh();
  Updated.Invoke(_value);
}

void Countdown::OnTimerElapsed(ITimer&) {
  _value = 0;
  Refresh();
  Elapsed.Invoke();
}

void Countdown::Refresh() { _timeSpan = Korvo::TimeSpan::FromSeconds(_value); }

}  // namespace Korvo
