#pragma once
#include "framework/ui/UIBaseBehaviour.h"
#include "platform/tween/Tween.h"

namespace Korvo::Blockhaul {

// The rays behind a reward: they pulse (scale 0.6 to 1 and back, 1.5 s each way) and turn
// slowly while playing. Stop ends the turning; the pulse goes on until the rays go.
class StarBurst : public UI::UIBaseBehaviour {
 public:
  static constexpr float kPulseSeconds = 1.5f;
  static constexpr float kDegreesPerSecond = -5.0f;

  void Play();
  void Stop() { _isPlaying = false; }
  bool IsPlaying() const { return _isPlaying; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  Engine::Tween _pulse;
  bool _isPlaying = false;
};

}  // namespace Korvo::Blockhaul
