/*
 * Places gates from a level's table and keeps track of them by key and distance. Initialize stores
 * the table and calls Add for each distance; Add rejects taken places, and GetGate draws a gate
 * from the pool, poses it on the road and initializes it. Remove frees one place, while Clear
 * returns everything to the pool and empties both the table and the index.
 */
#include "game/trackitems/gates/GateManager.h"

#include <algorithm>

#include "framework/pool/PoolManager.h"
#include "game/core/GameMode.h"
#include "game/trackitems/gates/GateModels.h"
#include "game/shared/SplineTransformUtil.h"
#include "game/world/Track.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace Korvo::Blockhaul {

namespace {
// The pool id is the enumerator's name in EnumInfo; a value without a row gives null, which Add
// and GetGate treat as a refusal.
const char* PoolIdOf(GateType type) {
  for (const auto& m : Attributes::EnumInfo<GateType>::Members)
    if (m.value == type) return m.name.data();
  return nullptr;
}
}  // namespace

void GateManager::Awake() {
  BaseBehaviour::Awake();
  _poolManager = GetComponent<PoolManager>();
}

void GateManager::Initialize(GateTable datas, Track* track, GameMode* mode) { Initialize(std::move(datas), track, mode, -1); }

void GateManager::Initialize(GateTable datas, Track* track, GameMode* mode, int32_t seed) {
  (void)seed;
  _mode = mode;
  _datas = std::move(datas);
  // Add leaves _datas alone, so iterating it here is sound. A place listed twice gets one gate, as
  // the second Add returns false.
  for (const auto& [key, gates] : _datas)
    for (const auto& [data, distances] : gates)
      for (float distance : distances) Add(data, key, distance, track);
}

bool GateManager::Add(const GateData& data, float key, float distance, Track* track) {
  if (_gates.Contains(TrackIDData(key, distance))) return false;
  if (!PoolIdOf(data.type)) return false;
  Gate* gate = GetGate(data, key, distance, track);
  if (!gate) return false;
  _gates.Add(TrackIDData(key, distance), gate);
  return true;
}

Gate* GateManager::GetGate(const GateData& data, float key, float distance, Track* track) {
  PoolManager* pool = _poolManager.Get();
  const char* id = PoolIdOf(data.type);
  if (!pool || !id) return nullptr;
  Gate* gate = pool->Get<Gate>(id);
  if (!gate) {
    Engine::Log::Error(std::string("GateManager: the pool has no gate \"") + id + "\" to give");
    return nullptr;
  }
  Engine::Transform* t = gate->GetTransform();
  t->SetParent(GetTransform(), false);
  // The pose is set before Gate::Initialize because a sliding gate takes its target from where it
  // stands. Without a track or spline the gate keeps the pose it has.
  if (Engine::Spline* spline = track ? track->Spline() : nullptr) {
    const PositionAndRotation pose = SplineTransformUtil::GetPositionAndRotation(*spline, key, distance);
    t->SetPositionAndRotation(pose.position, pose.rotation);
  }
  gate->Initialize(data, track, _mode.Get(), -1);
  return gate;
}

bool GateManager::Remove(float key, float distance) {
  const TrackIDData id(key, distance);
  Gate* gate = _gates.Find(id);
  if (!_gates.Contains(id)) return false;
  if (gate) {
    // Copied before Destruct, because Data returns a reference into the gate and the value is
    // still needed for the table lookup.
    const GateData data = gate->Data();
    gate->Destruct();
    if (auto* lane = _datas.Find(key))
      if (DistanceList* list = lane->Find(data)) {
        // Drops one matching distance: removing 20 from 10, 20, 20 leaves 10, 20. Gates placed by
        // calling Add directly are not in the table, so finding no match is normal.
        auto it = std::find(list->begin(), list->end(), distance);
        if (it != list->end()) list->erase(it);
      }
  }
  _gates.Remove(id);
  return true;
}

void GateManager::Clear() {
  if (PoolManager* pool = _poolManager.Get()) pool->AllRelease();
  _datas.Clear();
  _gates.Clear();
}

GateManager* GateManager::CreateDefault(Engine::Transform* parent) {
  Engine::Runtime& runtime = Engine::Runtime::Current();
  runtime.BeginConstruction();
  Engine::GameObject* go = Engine::GameObject::Create("GateManager", parent);
  // The pool is added before the manager, whose Awake looks it up on the same object.
  auto* pool = go->AddComponent<PoolManager>();
  pool->SetItems(GateModels::PoolEntries());
  auto* manager = go->AddComponent<GateManager>();
  runtime.EndConstruction();
  return manager;
}

}  // namespace Korvo::Blockhaul
