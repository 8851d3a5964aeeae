#pragma once
#include <functional>
#include <vector>

#include "framework/pool/PooledItem.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"

namespace Engine {
class Rigidbody;
}  // namespace Engine

namespace Korvo::Blockhaul {

// The broken form of an obstacle piece: a set of fragment bodies that are blown apart
// along the object's forward direction, shrink or spin as their tweeners say, and one
// second later are put back where they were and returned to the pool. The tidy-up runs on
// the level's routine host, so it ends on time even if the object is pooled away earlier.
class FractureItem : public PooledItem {
 public:
  // A fragment's local pose before the burst.
  struct TransformData {
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    Engine::Vector3 scale;
  };

  static constexpr float kTidyUpDelay = 1.0f;
  static constexpr float kShakeIntensity = 1.0f;
  static constexpr float kShakeTime = 0.4f;
  // Each fragment leaves within this many degrees of the forward direction on every axis.
  static constexpr float kSpreadAngle = 20.0f;

  float BreakForce() const { return _breakForce; }
  void SetBreakForce(float force) { _breakForce = force; }
  bool IsFractured() const { return _isFractured; }
  const std::vector<TransformData>& TransformDatas() const { return _transformDatas; }
  bool IsTidyUpRunning() const { return _coroutine.IsRunning(); }

  // Bursts the fragments; ignored while a burst is still being tidied up. `callback` runs
  // when the fragments have been put back.
  void Execute(std::function<void()> callback = nullptr);
  // Stops the tidy-up if one is running, then returns the object to its pool.
  void Destruct() override;

 protected:
  void OnDestroy() override;
  virtual void OnExecuted(std::function<void()> callback);
  virtual void OnCompleted(std::function<void()> callback);

 private:
  // The fragment bodies of the object and its active children, in hierarchy order.
  std::vector<Engine::Rigidbody*> Fragments() const;
  void RestoreFragments();
  static Engine::Routine TidyUp(Engine::Ref<FractureItem> self, std::function<void()> callback);

  float _breakForce = 10.0f;
  bool _isFractured = false;
  Engine::RoutineHandle _coroutine;
  std::vector<TransformData> _transformDatas;
};

// The fracture objects of the block and cylinder pieces; they differ in their templates.
class CubeFractureItem : public FractureItem {};
class CylinderFractureItem : public FractureItem {};

}  // namespace Korvo::Blockhaul
