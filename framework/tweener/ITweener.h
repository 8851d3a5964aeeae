#pragma once
#include <cstdint>

#include "platform/core/Event.h"
#include "platform/tween/Ease.h"

namespace Korvo::Tweener {

// A component that animates one value of its object toward a target and back.
// Ease and LoopType are the tween engine's own choices, passed through unchanged.
class ITweener {
 public:
  virtual ~ITweener() = default;

  // Raised when the animation has finished all its runs.
  virtual Engine::Event<>& Completed() = 0;
  virtual bool IsPlaying() const = 0;
  virtual float Delay() const = 0;
  virtual void SetDelay(float seconds) = 0;
  virtual float Duration() const = 0;
  virtual void SetDuration(float seconds) = 0;
  virtual Engine::Ease Ease() const = 0;
  virtual void SetEase(Engine::Ease ease) = 0;
  // Number of runs; -1 runs endlessly.
  virtual int32_t Loop() const = 0;
  virtual void SetLoop(int32_t loops) = 0;
  virtual Engine::LoopType LoopType() const = 0;
  virtual void SetLoopType(Engine::LoopType type) = 0;
  virtual bool PlayOnAwake() const = 0;
  // From the current value toward the target.
  virtual void Play() = 0;
  // From the current value back to the value the object had when the component was made.
  virtual void Back() = 0;
  virtual void Pause(bool paused) = 0;
};

}  // namespace Korvo::Tweener
