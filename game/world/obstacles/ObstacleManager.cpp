/*
 * Turns a level layout into pooled obstacles standing on the road, and keeps them findable by
 * their (key, distance) pair. Initialize feeds the layout through Add, which gets a posed object
 * from GetObstacle and records it in the map, the placement list and _last. The map and the
 * placement list must change together, since FirstPlacedItem walks the list but looks each entry
 * up in the map. Awake has to run first, because it finds and fills the pool the rest draws from.
 */
#include "game/world/obstacles/ObstacleManager.h"

#include <algorithm>

#include "framework/extensions/EnumExtension.h"
#include "game/world/obstacles/Obstacle.h"
#include "game/world/obstacles/ObstacleItem.h"
#include "game/world/obstacles/ObstacleModels.h"
#include "game/shared/SplineTransformUtil.h"
#include "game/world/Track.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/spline/Spline.h"

namespace Korvo::Blockhaul {

namespace {
// The member name doubles as the pool key. A value outside the enum gives nullopt, which makes Add
// and GetObstacle refuse it.
std::optional<std::string_view> MemberName(ObstacleType type) {
  for (const auto& m : Attributes::EnumInfo<ObstacleType>::Members)
    if (m.value == type) return m.name;
  return std::nullopt;
}
}  // namespace

void ObstacleManager::Awake() {
  BaseBehaviour::Awake();
  _poolManager = GetGameObject()->GetComponent<PoolManager>();
  if (PoolManager* pool = _poolManager.Get()) pool->Initialize();
}

void ObstacleManager::Initialize(ObstacleTable datas, Track* track, int32_t seed) {
  _datas = std::move(datas);
  _last.Reset();
  // Walk a copy: Remove edits the stored layout.
  const ObstacleTable layout = _datas;
  for (const auto& [key, types] : layout)
    for (const auto& [type, distances] : types)
      for (float distance : distances) {
        // When Add refuses an entry, _last still holds the obstacle before it, whose pieces just
        // receive the same pool and seed again.
        Add(type, key, distance, track);
        if (Obstacle* last = _last.Get())
          for (ObstacleItem* item : last->Items()) item->Initialize(_poolManager.Get(), seed);
      }
}

bool ObstacleManager::Add(ObstacleType type, float key, float distance, Track* track) {
  const TrackIDData id(key, distance);
  // The id leaves out the type, so two different kinds cannot share one spot.
  if (_obstacles.contains(id) || !MemberName(type)) return false;
  Obstacle* obstacle = GetObstacle(type, key, distance, track);
  if (!obstacle) return false;
  _obstacles.emplace(id, Engine::Ref<Obstacle>(obstacle));
  _placed.push_back(id);
  _last = obstacle;
  return true;
}

Obstacle* ObstacleManager::GetObstacle(ObstacleType type, float key, float distance, Track* track) {
  PoolManager* pool = _poolManager.Get();
  const std::optional<std::string_view> name = MemberName(type);
  if (!pool || !name) return nullptr;
  auto* obstacle = pool->Get<Obstacle>(*name);
  if (!obstacle) return nullptr;
  Engine::Transform* t = obstacle->GetTransform();
  t->SetParent(GetTransform(), false);
  if (Engine::Spline* spline = track ? track->Spline() : nullptr) {
    const PositionAndRotation pose = SplineTransformUtil::GetPositionAndRotation(*spline, key, distance);
    t->SetPositionAndRotation(pose.position, pose.rotation);
  }
  // These come after the pose because OnInitialized may read the obstacle's position, as
  // RampObstacle does to place its approach trigger.
  obstacle->SetType(type);
  obstacle->SetSeed(-1);
  obstacle->OnInitialized(track);
  return obstacle;
}

bool ObstacleManager::Remove(float key, float distance) {
  auto it = _obstacles.find(TrackIDData(key, distance));
  if (it == _obstacles.end()) return false;
  if (Obstacle* obstacle = it->second.Get()) {
    // Read before Destruct, since the type picks the list to edit below. The distance is matched
    // exactly, so callers must pass the very float the layout holds.
    const ObstacleType type = obstacle->Type();
    obstacle->Destruct();
    if (auto* lane = _datas.Find(key))
      if (auto* list = lane->Find(type))
        if (auto d = std::find(list->begin(), list->end(), distance); d != list->end()) list->erase(d);
  }
  _obstacles.erase(it);
  std::erase(_placed, TrackIDData(key, distance));
  return true;
}

bool ObstacleManager::Contains(float key, float distance) const { return _obstacles.contains(TrackIDData(key, distance)); }

Engine::Transform* ObstacleManager::FirstPlacedItem() const {
  for (const TrackIDData& id : _placed)
    if (auto it = _obstacles.find(id); it != _obstacles.end())
      if (Obstacle* o = it->second.Get()) return o->GetTransform();
  return nullptr;
}

std::vector<Obstacle*> ObstacleManager::Obstacles() const {
  std::vector<Obstacle*> out;
  out.reserve(_obstacles.size());
  for (const auto& [id, ref] : _obstacles)
    if (Obstacle* o = ref.Get()) out.push_back(o);
  return out;
}

void ObstacleManager::Clear() {
  if (PoolManager* pool = _poolManager.Get()) pool->AllRelease();
  _datas.Clear();
  _obstacles.clear();
  _placed.clear();
  _last.Reset();
}

ObstacleManager* ObstacleManager::CreateDefault(Engine::Transform* parent) {
  Engine::GameObject* go = Engine::GameObject::Create("ObstacleManager", parent);
  auto* pool = go->AddComponent<PoolManager>();
  // The items are set before the manager is added, because its Awake initializes the pool.
  pool->SetItems(ObstacleModels::PoolEntries(kObstaclesPerType, kFracturesPerKind));
  return go->AddComponent<ObstacleManager>();
}

}  // namespace Korvo::Blockhaul
