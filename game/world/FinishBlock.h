#pragma once
#include "framework/pool/PooledItem.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace Engine {
class Collider;
class Component;
class GameObject;
}  // namespace Engine

namespace Korvo::Blockhaul {

class IVehicle;

// The gate across the road where the finish stretch begins. The first vehicle to drive
// into it turns the view to the success camera, loses the player's steering, brakes to a
// halt and, two seconds later, is declared victorious. It triggers once per time it is
// taken from its pool.
class FinishBlock : public PooledItem {
 public:
  static constexpr const char* kPoolID = "FinishBlock";
  static constexpr const char* kTemplateName = "FinishBlock";
  static constexpr float kVictoryDelay = 2.0f;
  static constexpr float kFinishSmooth = 2.0f;

  // The block's length along the road.
  float Unit() const { return _unit; }
  void SetUnit(float unit) { _unit = unit; }
  bool IsTriggered() const { return _isTriggered; }
  bool IsVictoryRunning() const { return _victory.IsRunning(); }

  // The template: a trigger volume across the road and a gate of two posts with a
  // checkered banner, for a road whose curbs end `roadHalfWidth` from the centre.
  static Engine::GameObject* BuildTemplate(float roadHalfWidth);
  static void RegisterTemplate(float roadHalfWidth);

 protected:
  void OnEnable() override;
  void OnTriggerEnter(Engine::Collider& other) override;
  void OnDestroy() override;

 private:
  Engine::Routine Victory(Engine::Ref<Engine::Component> vehicleComponent, IVehicle* vehicle);

  float _unit = 3.0f;
  Engine::RoutineHandle _victory;
  bool _isTriggered = false;
};

}  // namespace Korvo::Blockhaul
