#pragma once
#include <cstdint>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/routine/RoutineHost.h"

namespace Engine {

class Collider;
class Routine;
class RoutineHandle;

// A component with an enabled flag and the frame callbacks. A class declares its
// execution rank as `static constexpr int kExecutionOrder = N;` (default 0): components
// awake, start and tick in ascending rank, equal ranks in creation order.
class Behaviour : public Component, public RoutineHost {
 public:
  static constexpr int kExecutionOrder = 0;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  int ExecutionOrder() const { return executionOrder_; }

  // Routines hosted by this behaviour; they end when it is destroyed or its object is
  // deactivated. The routine runs at once up to its first wait.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();
  std::string RoutineStartRefusal() const override;

  // The frame passes a behaviour takes part in: only those whose callback its class
  // overrides, so the hundreds of components with none of them cost the passes nothing.
  static constexpr uint8_t kFixedUpdatePass = 1, kUpdatePass = 2, kLateUpdatePass = 4;
  static constexpr uint8_t kEveryPass = kFixedUpdatePass | kUpdatePass | kLateUpdatePass;
  template <class T>
  static constexpr uint8_t TickPassesOf();
  uint8_t TickPasses() const { return tickPasses_; }

 protected:
  // Engine components that need no per-frame callbacks pass false to stay out of the tick lists.
  explicit Behaviour(bool ticks = true) : tickPasses_(ticks ? kEveryPass : 0) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }

  // A behaviour whose Update has nothing to do for a while (a timer that is not running)
  // says so, and the frame leaves the call out until it is busy again. Only for an Update
  // that would return at once: leaving it out changes nothing, and the order of the
  // others stays as it was.
  void SetUpdateIdle(bool idle);

 private:
  friend class Runtime;
  friend class GameObject;
  friend class PhysicsDispatch;
  bool enabled_ = true;
  uint8_t tickPasses_ = kEveryPass;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool inTickList_ = false;
  bool startQueued_ = false;
  bool updateIdle_ = false;
  bool inUpdateList_ = false;  // has a live entry in the Update pass's list (idle ones leave it)
  int executionOrder_ = 0;
};

// A callback counts as overridden unless `&T::Callback` names Behaviour's own: a class
// between declares it (also where that declaration is protected or private, which makes
// the name inaccessible here).
template <class T>
constexpr uint8_t Behaviour::TickPassesOf() {
  using Callback = void (Behaviour::*)();
  uint8_t passes = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Callback>; })
    passes |= kFixedUpdatePass;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Callback>; }) passes |= kUpdatePass;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Callback>; })
    passes |= kLateUpdatePass;
  return passes;
}

}  // namespace Engine
