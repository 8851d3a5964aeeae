#pragma once
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/routine/Routine.h"

namespace Korvo {

// One long-lived component hosts routines for code that has no component of its own
// (or whose own one may be pooled away before the routine ends). The level manager
// makes itself the host when it is created.
class CoroutineManager {
 public:
  using Callback = std::function<void()>;

  CoroutineManager() = delete;

  static void Initialize(Engine::Behaviour* host);
  // A host is set and has not been destroyed.
  static bool IsInitialized();
  static Engine::Behaviour* Host();

  // Runs the routine on the host at once up to its first wait. Without a host: logs an
  // error and returns an empty handle.
  static Engine::RoutineHandle StartCoroutine(Engine::Routine routine);
  // A routine, not yet started, that (once run) waits `delay` scaled seconds and then
  // starts `routine` on the host as a routine of its own.
  static Engine::Routine StartCoroutine(Engine::Routine routine, float delay);
  static void StopCoroutine(const Engine::RoutineHandle& handle);
  static void StopAllCoroutines();

  // The callback after one frame (silently nothing without a host).
  static void WaitForNextUpdate(Callback callback);
  // The callback after `frameToBeWaited` ends of frames: 1 = the end of this frame,
  // 0 or less = at once, within the call.
  static void WaitForFrame(Callback callback, int frameToBeWaited);
  static void WaitForNextFrame(Callback callback);

  // The routines behind the calls above, not started.
  static Engine::Routine NextUpdate(Callback callback);
  static Engine::Routine NextFrame(Callback callback, int frameToBeWaited);

 private:
  static void LogNotInitialized();
  static Engine::Routine Delayed(Engine::Routine routine, float delay);
};

}  // namespace Korvo
