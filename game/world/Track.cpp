/*
 * Lays a level's road as control points on a spline, drawing each turn and slope from the level's
 * seed, then has a generator mesh it and an instanced renderer draw it. Initialize stores the
 * inputs and starts the Setup coroutine, which lays the points, hands the spline to the generator,
 * registers the ground, refreshes the generator and ends in OnCreated. LayNow does only the laying
 * and the refresh, within the call. Clear takes back the registrations, points and meshes.
 */
#include "game/world/Track.h"

#include <algorithm>

#include "game/level/LevelLayout.h"
#include "game/level/RandomGenerator.h"
#include "game/world/BaseGenerator.h"
#include "game/world/TrackGround.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/InstancedRenderer.h"

namespace Korvo::Blockhaul {

void Track::Awake() {
  BaseBehaviour::Awake();
  // A renderer set beforehand is kept; if none is found here either, OnCreated adds one.
  if (!_manager) _manager = GetComponent<Engine::InstancedRenderer>();
}

void Track::SetGenerator(BaseGenerator* generator) { _generator = generator; }

void Track::SetManager(Engine::InstancedRenderer* manager) { _manager = manager; }

const std::shared_ptr<GeneratorDatas>& Track::GetGeneratorDatas() {
  if (!_generatorDatas) _generatorDatas = GeneratorDatas::Load();
  return _generatorDatas;
}

int Track::FinishStartIndex(int controlPointCount) {
  return std::max(0, controlPointCount - LevelLayout::FINISH_ROAD_COUNT);
}

double Track::FinishStartDistance() const {
  const Engine::Spline* spline = _spline.Get();
  if (!spline) return 0.0;
  // Reads the distance from the spline, so the points must be laid and refreshed first.
  return spline->DistanceOfPoint(FinishStartIndex(spline->PointCount()));
}

void Track::Initialize(Engine::Spline* spline, std::shared_ptr<const RoadShape> shape, std::vector<RoadData> datas,
                       Callback callback, int32_t seed) {
  // A road still being laid, or one laid without a Clear, gives way to the new one.
  StopCoroutine(_setup);
  // The old prototypes must go while `_trackDatas` still lists them; the list is cleared below.
  Engine::InstancedRenderer* manager = _manager.Get();
  for (const GPUTrackData& d : _trackDatas)
    if (manager) manager->UnregisterPrototype(Engine::InstancePrototypeHandle{d.prototype});

  _seed = seed;
  _callback = std::move(callback);
  _datas = std::move(datas);
  _spline = spline;
  _shape = std::move(shape);
  _isInit = false;
  _trackDatas.clear();
  _setup = StartCoroutine(Setup());
}

Engine::Routine Track::Setup() {
  co_await Engine::Wait::NextFrame();
  LayControlPoints();
  PrepareGenerator();
  RegisterGround();
  co_await Engine::Wait::Seconds(1.0f);
  if (BaseGenerator* g = _generator.Get()) g->Refresh(0.0f);
  OnCreated();
}

void Track::PrepareGenerator() {
  if (BaseGenerator* g = _generator.Get()) {
    g->SetSpline(_spline.Get());
    g->SetShape(_shape);
    g->SetFinishFrom(FinishStartDistance());
  }
}

// Stops a pending Setup, so that run will not register the meshes or call the callback.
void Track::LayNow() {
  StopCoroutine(_setup);
  LayControlPoints();
  PrepareGenerator();
  if (BaseGenerator* g = _generator.Get()) g->Refresh(0.0f);
}

void Track::LayControlPoints() {
  Engine::Spline* spline = _spline.Get();
  if (!spline) return;
  GetGeneratorDatas();
  // Every attempt, retry and restart of a level lays the same road: its draws start from
  // the beginning of the seed's sequence whatever was drawn before (a level picked beyond
  // the catalogue has already drawn from this very seed).
  RandomGenerator::Reseed(_seed);
  // One starting point plus one per count: entries of 3 and 4 give 8 points.
  spline->Clear();
  spline->AddPoint(Engine::Vector3::Zero());
  _dir = Engine::Vector3::Forward();
  for (const RoadData& entry : _datas)
    for (int32_t i = 0; i < entry.count; ++i) AddTrackCP(entry);
  spline->Refresh();
}

void Track::AddTrackCP(const RoadData& entry) {
  Engine::Spline* spline = _spline.Get();
  if (!spline || entry.count <= 0) return;
  const GeneratorData& g = GetGeneratorDatas()->GetData(entry.generatorType);
  const Engine::Vector3 last = spline->PointCount() > 0 ? spline->Points().back().position : Engine::Vector3::Zero();
  // Uses the heading from before this call's draws, so the turn drawn here first bends the step to
  // the next point.
  const Engine::Vector3 p = spline->GetTransform()->TransformPoint(last + _dir * g.cPStepSize);
  SetRandomX(p, g.curvationX);
  SetRandomY(g.curvationY);
  // Pitch about the x axis first (positive turns the heading down), then yaw about y
  // (positive turns it to the right).
  _dir = Engine::Quaternion::Euler(0.0f, _rndY, 0.0f) * (Engine::Quaternion::Euler(_rndX, 0.0f, 0.0f) * _dir);
  // The new point's height is the pitch just drawn, which keeps the road near level
  // however the heading wanders.
  spline->AddPointWorld({p.x, _rndX, p.z});
  const int index = spline->PointCount() - 1;
  // Any run of `count` consecutive indices holds exactly one multiple of it, so each entry anchors
  // one point: a first entry of 4 adds points 1 to 4 and anchors 4, then an entry of 3 adds 5 to 7
  // and anchors 6.
  if (index % entry.count == 0) spline->SetOrientationAnchor(index, true);
}

// Steers by the world height of the projected point: with a draw of 0.5 and a curvation of 4 the
// pitch is -2 below the band, which turns the heading up, +2 above it, and 2 with a random sign
// inside it.
void Track::SetRandomX(const Engine::Vector3& p, float curvation) {
  if (p.y < -POSITION_Y_LIMIT) {
    _rndX = -(RandomGenerator::Value(_seed) * curvation);
  } else if (p.y > POSITION_Y_LIMIT) {
    _rndX = RandomGenerator::Value(_seed) * curvation;
  } else {
    // Drawn in its own statement because C++ leaves the order of calls within one product open,
    // and a seed has to give the same road each time.
    const float v = RandomGenerator::Value(_seed);
    _rndX = v * curvation * static_cast<float>(RandomGenerator::GetRandomSign(_seed));
  }
}

void Track::SetRandomY(float curvation) {
  const float v = RandomGenerator::Value(_seed);
  _rndY = v * curvation * static_cast<float>(RandomGenerator::GetRandomSign(_seed));
}

void Track::OnCreated() {
  Engine::InstancedRenderer* manager = _manager.Get();
  if (!manager) {
    manager = GetGameObject()->AddComponent<Engine::InstancedRenderer>();
    _manager = manager;
  }
  if (BaseGenerator* g = _generator.Get()) {
    Engine::InstancePrototypeOptions options;
    options.castShadows = false;  // flat ground only receives
    options.autoUpdateTransforms = true;
    for (Engine::GameObject* go : g->Meshes())
      if (auto proto = manager->RegisterPrototype(go, options)) _trackDatas.push_back({go, proto.id});
  }
  for (const GPUTrackData& d : _trackDatas)
    if (Engine::GameObject* go = d.object.Get()) manager->AddInstance(Engine::InstancePrototypeHandle{d.prototype}, go);
  _isInit = true;
  if (_callback) {
    // Moved out first, so a callback that calls Initialize can store a new one without it being
    // wiped afterwards.
    Callback callback = std::move(_callback);
    _callback = {};
    callback();
  }
}

void Track::Clear() {
  // Stopped first, or a pending Setup would fill the cleared spline again.
  StopCoroutine(_setup);
  _setup = {};
  if (Engine::InstancedRenderer* manager = _manager.Get())
    for (const GPUTrackData& d : _trackDatas) manager->UnregisterPrototype(Engine::InstancePrototypeHandle{d.prototype});
  _trackDatas.clear();
  if (Engine::Spline* spline = _spline.Get()) spline->Clear();
  // Without its registrations the mesh objects would draw themselves again.
  if (BaseGenerator* g = _generator.Get()) g->ClearMeshes();
  ReleaseGround();
  _isInit = false;
}

void Track::Destruct() {
  Clear();
  BaseBehaviour::Destruct();
}

// Covers an object destroyed without Destruct; after a Destruct the flag makes this release do
// nothing.
void Track::OnDestroy() {
  ReleaseGround();
  BaseBehaviour::OnDestroy();
}

void Track::RegisterGround() {
  if (!_spline || !_shape) return;
  TrackGround::Register(_spline, _shape);
  _groundRegistered = true;
}

void Track::ReleaseGround() {
  if (!_groundRegistered) return;
  _groundRegistered = false;
  TrackGround::Release();
}

}  // namespace Korvo::Blockhaul
