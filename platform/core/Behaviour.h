#pragma once
#include <cstdint>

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

 protected:
  // Engine components that need no per-frame callbacks pass false to stay out of the tick lists.
  explicit Behaviour(bool ticks = true) : ticks_(ticks) {}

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

 private:
  friend class Runtime;
  friend class GameObject;
  friend class PhysicsDispatch;
  bool enabled_ = true;
  bool ticks_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool inTickList_ = false;
  bool startQueued_ = false;
  int executionOrder_ = 0;
};

}  // namespace Engine
