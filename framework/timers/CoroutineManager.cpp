/*
 * Forwards routines to one shared host, kept as a Ref in HostRef. Each call that needs the host
 * first checks through HostAlive that it can still be used, so Initialize has to come before the
 * rest. The delayed and frame-based calls wrap their work in small routines that wait and then
 * start a routine or run a callback.
 */
#include "framework/timers/CoroutineManager.h"

#include <limits>
#include <utility>

#include "framework/Logger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace Korvo {

namespace {
Engine::Ref<Engine::Behaviour>& HostRef() {
  static Engine::Ref<Engine::Behaviour> host;
  // Each engine runtime names its own host.
  static const bool registered = [] {
    // The lambda can name host without capturing it because host is static.
    Engine::Runtime::RegisterStaticReset([] { host.Reset(); });
    return true;
  }();
  (void)registered;
  return host;
}
}  // namespace

namespace {
// The host counts as gone from the moment it, its object or an ancestor of its object
// is destroyed, not only once the frame has ended.
bool HostAlive(const Engine::Behaviour* host) {
  // Has to come first, because the loop below dereferences host.
  if (!Engine::IsAlive(host)) return false;
  for (const Engine::Transform* t = host->GetTransform(); t; t = t->Parent())
    if (t->GetGameObject()->IsDestroyPending()) return false;
  return true;
}
}  // namespace

// Through the game's switchable log: silent unless the admin mode turned it on.
void CoroutineManager::LogNotInitialized() { Logger::LogError("Coroutine Manager is not initialized."); }

// A later call replaces the host; StopCoroutine and StopAllCoroutines then address only the new
// one.
void CoroutineManager::Initialize(Engine::Behaviour* host) { HostRef() = Engine::Ref<Engine::Behaviour>(host); }

bool CoroutineManager::IsInitialized() { return HostAlive(HostRef().Get()); }

Engine::Behaviour* CoroutineManager::Host() { return IsInitialized() ? HostRef().Get() : nullptr; }

Engine::RoutineHandle CoroutineManager::StartCoroutine(Engine::Routine routine) {
  if (!IsInitialized()) {
    LogNotInitialized();
    return {};
  }
  return HostRef()->StartCoroutine(std::move(routine));
}

Engine::Routine CoroutineManager::Delayed(Engine::Routine routine, float delay) {
  // Tested when this routine runs, not when it is made, so a host set in between is early enough.
  if (!IsInitialized()) {
    LogNotInitialized();
    co_return;
  }
  // A delay of 0 or less fails this test, so the routine starts without a wait; 0.5 waits first.
  if (delay > std::numeric_limits<float>::denorm_min()) co_await Engine::Wait::Seconds(delay);
  // Checks the host again, since it may have been destroyed during the wait; the routine is then
  // not started.
  StartCoroutine(std::move(routine));
}

Engine::Routine CoroutineManager::StartCoroutine(Engine::Routine routine, float delay) {
  return Delayed(std::move(routine), delay);
}

void CoroutineManager::StopCoroutine(const Engine::RoutineHandle& handle) {
  if (!IsInitialized()) {
    LogNotInitialized();
    return;
  }
  HostRef()->StopCoroutine(handle);
}

void CoroutineManager::StopAllCoroutines() {
  if (!IsInitialized()) {
    LogNotInitialized();
    return;
  }
  HostRef()->StopAllCoroutines();
}

Engine::Routine CoroutineManager::NextUpdate(Callback callback) {
  // Resumes in the following frame, whereas the NextFrame routine below counts ends of frames, the
  // first of which belongs to the current frame.
  co_await Engine::Wait::NextFrame();
  // Calling an empty std::function would throw, so a missing callback is skipped.
  if (callback) callback();
}

Engine::Routine CoroutineManager::NextFrame(Callback callback, int frameToBeWaited) {
  // With 2, the count drops to 1 after the first end of frame and to 0 after the second, and then
  // the callback runs.
  while (frameToBeWaited > 0) {
    co_await Engine::Wait::EndOfFrame();
    --frameToBeWaited;
  }
  if (callback) callback();
}

void CoroutineManager::WaitForNextUpdate(Callback callback) {
  if (!IsInitialized()) return;
  HostRef()->StartCoroutine(NextUpdate(std::move(callback)));
}

void CoroutineManager::WaitForFrame(Callback callback, int frameToBeWaited) {
  if (!IsInitialized()) {
    LogNotInitialized();
    return;
  }
  HostRef()->StartCoroutine(NextFrame(std::move(callback), frameToBeWaited));
}

void CoroutineManager::WaitForNextFrame(Callback callback) { WaitForFrame(std::move(callback), 1); }

}  // namespace Korvo
