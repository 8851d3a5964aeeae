#pragma once
#include <functional>

#include "platform/routine/Routine.h"

namespace Korvo::Utilities {

// Ready-made routines; the caller starts them on a host of its choosing (usually itself).
class CoroutineUtil {
 public:
  CoroutineUtil() = delete;

  // Waits `time` seconds of scaled game time, then calls `callback` (required).
  static Engine::Routine WaitAndDo(float time, std::function<void()> callback);
  // Waits until `predicate` holds (tested once per frame), then calls `callback`; both
  // are required.
  static Engine::Routine WaitUntil(std::function<bool()> predicate, std::function<void()> callback);
  // Waits `delay` seconds of real time, whatever the time scale; ends at once when
  // delay is 0 or less.
  static Engine::Routine WaitForRealTime(float delay);
};

}  // namespace Korvo::Utilities
