/*
 * Builds routines that wait for a time, a condition or real time. The public methods are plain
 * functions that check their arguments and then hand them to the coroutines in the unnamed
 * namespace. Turning a public method into a coroutine itself would put off its checks until the
 * routine runs.
 */
#include "framework/timers/CoroutineUtil.h"

#include <stdexcept>
#include <utility>

#include "platform/time/Time.h"

namespace Korvo::Utilities {

namespace {
Engine::Routine AfterSeconds(float time, std::function<void()> callback) {
  co_await Engine::Wait::Seconds(time);
  callback();
}

Engine::Routine AfterPredicate(std::function<bool()> predicate, std::function<void()> callback) {
  co_await Engine::Wait::Until(std::move(predicate));
  callback();
}

Engine::Routine RealTimeWait(float delay) {
  // Taken when the routine starts running, not when it is made. Started at 100 with a delay of
  // 2.5, it ends in the first frame at or past 102.5.
  const double end = Engine::Time::RealtimeSinceStartup() + delay;
  while (Engine::Time::RealtimeSinceStartup() < end) co_await Engine::Wait::NextFrame();
}
}  // namespace

// A missing callback is refused when the routine is made, where the mistake is, rather
// than when it would have run seconds later.
Engine::Routine CoroutineUtil::WaitAndDo(float time, std::function<void()> callback) {
  if (!callback) throw std::invalid_argument("CoroutineUtil.WaitAndDo needs a callback.");
  return AfterSeconds(time, std::move(callback));
}

Engine::Routine CoroutineUtil::WaitUntil(std::function<bool()> predicate, std::function<void()> callback) {
  if (!predicate) throw std::invalid_argument("CoroutineUtil.WaitUntil needs a predicate.");
  if (!callback) throw std::invalid_argument("CoroutineUtil.WaitUntil needs a callback.");
  return AfterPredicate(std::move(predicate), std::move(callback));
}

Engine::Routine CoroutineUtil::WaitForRealTime(float delay) { return RealTimeWait(delay); }

}  // namespace Korvo::Utilities
