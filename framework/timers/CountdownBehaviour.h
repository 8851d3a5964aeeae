#pragma once
#include "framework/BaseBehaviour.h"
#include "platform/core/Event.h"

namespace Korvo::Blockhaul {

// A count-down that ticks itself on scaled frame time and reports when it reaches 0.
//
// Its Update is left out of the frame while no count-down runs (hundreds of thrown-off
// stones carry one); a class built on it does its own per-frame work only while it runs.
class CountdownBehaviour : public Korvo::BaseBehaviour {
 public:
  CountdownBehaviour() { SetUpdateIdle(true); }

  // Raised once per run that reaches 0 (never by Stop), with the component as sender.
  Engine::Event<CountdownBehaviour*> Completed;

  // Starts from the full duration; restarts a running count-down.
  void Play();
  // Ends the run without raising Completed.
  void Stop();

  bool IsPlaying() const { return _isPlaying; }
  // Seconds left in the current run.
  float Remaining() const { return _temp; }
  float Duration() const { return _duration; }
  void SetDuration(float duration) { _duration = duration; }
  bool PlayOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool play) { _playOnAwake = play; }

 protected:
  // Each time the component is enabled, a count-down that plays on awake starts over.
  void OnEnable() override;
  void Update() override;
  virtual void OnCompleted(CountdownBehaviour* sender);

  float _duration = 4;
  bool _playOnAwake = true;
  float _temp = 0;
  bool _isPlaying = false;

 private:
  void SetPlaying(bool playing) {
    _isPlaying = playing;
    SetUpdateIdle(!playing);
  }
};

}  // namespace Korvo::Blockhaul
