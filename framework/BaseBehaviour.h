#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Korvo {

// Something that can take itself out of play. Plain components destroy their object;
// pooled items go back to their pool instead.
class IDestructible {
 public:
  virtual ~IDestructible() = default;
  virtual void Destruct() = 0;
};

// The base of every game component: readiness, an activation switch that mirrors the
// object's active flag, and self-destruction with a notification.
//
// Subclasses that define their own creation, start or destroy step override the engine
// callback and call this class's version first, for example:
//
//   void Awake() override { BaseBehaviour::Awake(); /* own set-up */ }
//   void Start() override { BaseBehaviour::Start(); /* runs after Ready was raised */ }
//   void OnDestroy() override { /* own clean-up */ BaseBehaviour::OnDestroy(); }
//
// The same goes for the hooks: `void OnActivated(bool a) override { BaseBehaviour::OnActivated(a); ... }`
// keeps the `Activated` event firing. A subclass that deliberately replaces the creation
// step (does not call BaseBehaviour::Awake) keeps `_isActive` at its constructed value, true.
class BaseBehaviour : public Engine::Behaviour, public IDestructible {
 public:
  // Raised by OnReady(), after IsReady was set.
  Engine::Event<> Ready;
  // Raised by OnActivated(activated).
  Engine::Event<bool> Activated;
  // Raised by Destruct() after the object was scheduled for destruction; the argument is
  // the component that destructed itself.
  Engine::Event<BaseBehaviour*> Destructed;

  ~BaseBehaviour() override = default;

  bool IsActive() const { return _isActive; }
  // Switches the object on or off and reports the change through OnActivated. Writing the
  // current value does nothing (no event).
  void SetIsActive(bool value);

  bool IsReady() const { return _isReady; }
  void SetIsReady(bool value) { _isReady = value; }

  // Destroys the component's object (deferred to the end of the frame) and raises
  // Destructed(this). When the object is already gone or going, nothing happens.
  void Destruct() override;

  // Marks the component ready and raises Ready.
  virtual void OnReady();
  // Raises Activated(activated).
  virtual void OnActivated(bool activated);

 protected:
  BaseBehaviour() = default;

  // Creation step: take the object's own active flag.
  void Awake() override;
  // Start step: OnActivated(own active flag), then OnReady().
  void Start() override;
  // Destroy step: nothing here; kept so that every subclass can chain to it.
  void OnDestroy() override {}

  bool _isActive = true;

 private:
  bool _isReady = false;
};

}  // namespace Korvo
