#pragma once
#include "framework/timers/TimeSpan.h"

namespace Korvo {

// Something that counts down and can say how much time is left.
class ICountdown {
 public:
  virtual ~ICountdown() = default;
  virtual Korvo::TimeSpan TimeSpan() const = 0;
};

}  // namespace Korvo
