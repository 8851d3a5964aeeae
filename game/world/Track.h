#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "game/level/RoadData.h"
#include "game/world/GeneratorDatas.h"
#include "game/world/RoadShape.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"
#include "platform/spline/Spline.h"

namespace Engine {
class InstancedRenderer;
}

namespace Korvo::Blockhaul {

class BaseGenerator;

// A road mesh object and its registration with the instanced renderer (the prototype's
// id, as in Engine::InstancePrototypeHandle; kept as a number so that this header stays
// free of the renderer's headers and can sit beside physics code).
struct GPUTrackData {
  Engine::Ref<Engine::GameObject> object;
  uint32_t prototype = 0;
};

// The road of one attempt: a chain of control points laid one step at a time along a
// heading that seeded random pitches and yaws turn, so the same sections and seed give
// the same road; then the road mesh along it, drawn through the instanced renderer.
class Track : public BaseBehaviour {
 public:
  // Beyond this height the pitch is forced back toward level.
  static constexpr float POSITION_Y_LIMIT = 15.0f;

  using Callback = std::function<void()>;

  // Lays the road: one frame later the control points, one second of game time after
  // that the mesh; then `callback`. A road being laid is dropped first.
  void Initialize(Engine::Spline* spline, std::shared_ptr<const RoadShape> shape, std::vector<RoadData> datas,
                  Callback callback = {}, int32_t seed = -1);
  // Drops the road: its instanced-renderer registrations, its control points, its mesh
  // and the ground it gave physics.
  void Clear();
  void Destruct() override;

  Engine::Spline* Spline() const { return _spline.Get(); }
  // Points the track at a path laid elsewhere (tools and tests that shape it by hand).
  void SetSpline(Engine::Spline* spline) { _spline = spline; }
  bool IsInit() const { return _isInit; }
  BaseGenerator* Generator() const { return _generator.Get(); }
  void SetGenerator(BaseGenerator* generator);
  Engine::InstancedRenderer* Manager() const { return _manager.Get(); }
  void SetManager(Engine::InstancedRenderer* manager);
  // The road settings; the packed ones are read when none were given.
  const std::shared_ptr<GeneratorDatas>& GetGeneratorDatas();
  void SetGeneratorDatas(std::shared_ptr<GeneratorDatas> datas) { _generatorDatas = std::move(datas); }
  const std::shared_ptr<const RoadShape>& Shape() const { return _shape; }
  const std::vector<RoadData>& Datas() const { return _datas; }
  int32_t Seed() const { return _seed; }
  const std::vector<GPUTrackData>& TrackDatas() const { return _trackDatas; }

  // Distance along the road of the first control point of the finish sections (the last
  // five), where the finish block stands and the scenery ends.
  double FinishStartDistance() const;
  static int FinishStartIndex(int controlPointCount);

  // --- the steps of laying the road, public so that they can be checked one by one ---
  // Appends one control point for a section of `entry`'s type.
  void AddTrackCP(const RoadData& entry);
  // Draws the pitch for a point that would stand at `p` (3 or 4 seeded draws with the yaw).
  void SetRandomX(const Engine::Vector3& p, float curvation);
  void SetRandomY(float curvation);
  Engine::Vector3 Direction() const { return _dir; }
  void SetDirection(const Engine::Vector3& dir) { _dir = dir; }
  float RndX() const { return _rndX; }
  float RndY() const { return _rndY; }
  // Places the first point and every section's points, then refreshes the path.
  void LayControlPoints();
  // The road's points and mesh at once, without the frame and the second the laying
  // routine waits between them (no ground, no callback): for benches and tools that lay
  // a road outside a running frame loop.
  void LayNow();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Engine::Routine Setup();
  // Hands the generator the road it meshes.
  void PrepareGenerator();
  void OnCreated();
  void RegisterGround();
  void ReleaseGround();

  Engine::Vector3 _dir{0, 0, 1};
  float _rndX = 0.0f;
  float _rndY = 0.0f;
  Engine::Ref<Engine::Spline> _spline;
  std::shared_ptr<const RoadShape> _shape;
  std::vector<RoadData> _datas;
  int32_t _seed = -1;
  Callback _callback;
  bool _isInit = false;
  std::vector<GPUTrackData> _trackDatas;
  Engine::Ref<BaseGenerator> _generator;
  Engine::Ref<Engine::InstancedRenderer> _manager;
  std::shared_ptr<GeneratorDatas> _generatorDatas;
  Engine::RoutineHandle _setup;
  bool _groundRegistered = false;
};

}  // namespace Korvo::Blockhaul
