/*
 * Runs the change from one road to the next and places the finish block on the result. Create
 * drops the old road and block, then starts the track's laying routine, which finishes some frames
 * later; only then is a block taken from the pool, posed on the new path and the caller told.
 * CreateDefault builds and wires the objects this needs, so the manager, track and generator work
 * on one spline and one shape.
 */
#include "game/world/TrackManager.h"

#include <stdexcept>

#include "game/world/DefaultGenerator.h"
#include "game/world/FinishBlock.h"
#include "game/world/GeneratorDatas.h"
#include "game/shared/SplineTransformUtil.h"
#include "game/world/Track.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"
#include "platform/render/InstancedRenderer.h"

namespace Korvo::Blockhaul {

void TrackManager::Awake() {
  BaseBehaviour::Awake();
  _poolManager = GetComponent<PoolManager>();
  if (PoolManager* pool = _poolManager.Get()) pool->Initialize();
}

void TrackManager::SetTrack(Track* track) { _track = track; }

// The id is stored before the track is checked, so it changes even when no road can be laid; in
// that case the callback does not run.
void TrackManager::Create(int32_t id, const std::vector<RoadData>& types, Callback callback, int32_t seed) {
  _id = id;
  Track* track = _track.Get();
  if (!track) {
    Engine::Log::Error("TrackManager: no track to lay the road of level " + std::to_string(id) + " on");
    return;
  }
  track->Clear();
  ClearFinishBlock();
  Engine::Ref<Track> trackRef(track);
  track->Initialize(
      _spline.Get(), _shape, types,
      [this, trackRef, callback = std::move(callback)] {
        // The finish block is placed before the caller hears of the road, so a callback can
        // already read GetFinishBlock. The caller is skipped if the track has gone meanwhile.
        TrackInitialized();
        if (callback && trackRef) callback(trackRef.Get());
      },
      seed);
}

void TrackManager::ClearFinishBlock() {
  if (FinishBlock* block = _finishBlock.Get()) block->Destruct();
  _finishBlock.Reset();
}

void TrackManager::TrackInitialized() { CreateScoringArea(); }

void TrackManager::CreateScoringArea() {
  PoolManager* pool = _poolManager.Get();
  Engine::Spline* spline = _spline.Get();
  if (!pool || !spline) {
    Engine::Log::Error("TrackManager: no pool or no road for the finish block");
    return;
  }
  FinishBlock* block = nullptr;
  // A logic_error from the pool is logged and leaves the block null, so it ends in the same early
  // return as an empty answer; the road itself stays usable.
  try {
    block = pool->Get<FinishBlock>(FinishBlock::kPoolID);
  } catch (const std::logic_error& e) {
    Engine::Log::Error(std::string("TrackManager: ") + e.what());
  }
  if (!block) {
    Engine::Log::Error("TrackManager: the pool has no finish block to give");
    return;
  }
  _finishBlock = block;
  const int index = Track::FinishStartIndex(spline->PointCount());
  const PositionAndRotation pose =
      SplineTransformUtil::GetPositionAndRotation(*spline, 0.0f, static_cast<float>(spline->DistanceOfPoint(index)));
  Engine::Transform* t = block->GetTransform();
  // Rotation comes first because Forward and Up are read from it. The block is then moved half its
  // unit along the road, so a unit of 4 puts its origin 2 past the finish start, and lifted 0.11
  // along its own up.
  t->SetRotation(pose.rotation);
  t->SetPosition(pose.position + t->Forward() * (block->Unit() * 0.5f));
  t->SetPosition(t->Position() + t->Up() * 0.11f);
}

TrackManager* TrackManager::CreateDefault(Engine::Transform* parent, std::shared_ptr<GeneratorDatas> datas,
                                          std::shared_ptr<const RoadShape> shape) {
  // Passing null on to SetShape would overwrite the manager's default shape, and
  // TrackGround::Register sets no ground without one.
  if (!shape) shape = std::make_shared<RoadShape>();
  Engine::Runtime& runtime = Engine::Runtime::Current();
  runtime.BeginConstruction();
  Engine::GameObject* root = Engine::GameObject::Create("TrackManager", parent);
  auto* pool = root->AddComponent<PoolManager>();
  // The pool gets its items before the manager is added, since the manager's Awake initializes the
  // pool it finds on the same object.
  pool->SetItems({PooledItemData{FinishBlock::kPoolID, 1, Engine::Template{FinishBlock::kTemplateName}, true, false}});
  auto* manager = root->AddComponent<TrackManager>();
  Engine::GameObject* road = Engine::GameObject::Create("Track", root->GetTransform());
  auto* spline = road->AddComponent<Engine::Spline>();
  auto* renderer = road->AddComponent<Engine::InstancedRenderer>();
  auto* generator = road->AddComponent<DefaultGenerator>();
  auto* track = road->AddComponent<Track>();
  track->SetGenerator(generator);
  track->SetManager(renderer);
  track->SetGeneratorDatas(datas ? std::move(datas) : GeneratorDatas::Load());
  manager->SetTrack(track);
  manager->SetSpline(spline);
  manager->SetShape(std::move(shape));
  runtime.EndConstruction();
  return manager;
}

}  // namespace Korvo::Blockhaul
