#pragma once
#include "framework/timers/CountdownBehaviour.h"

namespace Korvo::Blockhaul {

// A count-down that also drifts its object along its own up axis while it plays (a
// floating label rising away). The count-down always runs on scaled time; the drift may
// run on unscaled time.
class RisingBehaviour : public CountdownBehaviour {
 public:
  float Speed() const { return _speed; }
  void SetSpeed(float unitsPerSecond) { _speed = unitsPerSecond; }
  bool IgnoreTimeScale() const { return _ignoreTimeScale; }
  void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }

 protected:
  void Update() override;

  float _speed = 1.5f;
  bool _ignoreTimeScale = false;
};

}  // namespace Korvo::Blockhaul
