#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/routine/Coroutine.h"

namespace Engine {

class Behaviour;
struct RoutineState;

// What a suspended routine waits for.
struct WaitSpec {
  enum class Kind { None, NextFrame, EndOfFrame, FixedUpdate, Seconds, RealSeconds, Until, Routine };
  Kind kind = Kind::None;
  double seconds = 0;  // length of a Seconds / RealSeconds wait
  double until = 0;    // clock reading at which it ends (set when the wait begins)
  std::function<bool()> predicate;
  std::weak_ptr<RoutineState> child;
};

// A frame-stepped routine: a C++20 coroutine that suspends by awaiting a Wait.
//   Routine Blink() { co_await Wait::Seconds(0.5f); ... }
// It does nothing until a Behaviour starts it (StartCoroutine); then it runs at once up
// to its first wait and is resumed by the frame loop.
class Routine {
 public:
  struct promise_type {
    WaitSpec wait;
    std::exception_ptr error;
    RoutineState* state = nullptr;

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  bool Valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

  // A routine made from any callable that returns a Routine, keeping the callable (and
  // what it captured) alive as long as the routine runs.
  template <class F>
  static Routine From(F f) {
    return [](F fn) -> Routine { co_await fn(); }(std::move(f));
  }

  // Awaiting a Routine inside another runs it on the same host to its end.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

// A started routine. Empty when the routine could not be started.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const;
  explicit operator bool() const { return !state_.expired(); }
  bool operator==(const RoutineHandle& o) const { return state_.lock() == o.state_.lock(); }
  const std::weak_ptr<RoutineState>& State() const { return state_; }

  // Awaiting a handle waits until that routine has ended.
  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<RoutineState> state_;
};

namespace Wait {

struct Awaiter {
  WaitSpec what;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(what); }
  void await_resume() const noexcept {}
};

// Resume at the next frame's routine pass (after Update).
Awaiter NextFrame();
// Resume after this frame has been drawn.
Awaiter EndOfFrame();
// Resume after the next physics step.
Awaiter FixedUpdate();
// Scaled game seconds: never ends while the time scale is 0.
Awaiter Seconds(float seconds);
// Real seconds, whatever the time scale.
Awaiter RealSeconds(float seconds);
// Tested once per frame in the routine pass.
Awaiter Until(std::function<bool()> predicate);
Awaiter While(std::function<bool()> predicate);

}  // namespace Wait

// `co_await Run(child)`: run child on the same host and wait for its end.
inline Routine Run(Routine child) { return child; }

}  // namespace Engine
