#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "framework/TypeName.h"
#include "game/level/ILevelItemManagers.h"
#include "game/trackitems/PlacedItems.h"
#include "game/shared/SplineTransformUtil.h"
#include "game/world/Track.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/render/InstancedRenderer.h"

namespace Korvo::Blockhaul {

// Places one collectable of kind T per (lane, distance) of a level's layout, copied from
// the template named after T's class and drawn by the instancing manager on this object.
// Items leave the registry when they are destructed (picked up or cleared).
template <class T>
class BasePickupManager : public BaseBehaviour, public IPickupManager {
 public:
  Engine::InstancedRenderer* GPUManager() const { return _manager.Get(); }
  // The placed items that still exist, in placement order.
  std::vector<T*> Items() const { return _pickups.Items(); }
  const DistanceTable& Datas() const { return _datas; }

  void Initialize(DistanceTable datas, Track* track) override {
    _datas = std::move(datas);
    for (const auto& [key, distances] : _datas)
      for (float distance : distances) Add(key, distance, track);
  }

  virtual bool Add(float key, float distance, Track* track) {
    const TrackIDData id(key, distance);
    if (_pickups.Contains(id)) return false;
    T* item = GetItem(key, distance, track);
    if (!item) return false;
    item->GetTransform()->SetParent(GetTransform(), false);
    item->Destructed.Add(this, &BasePickupManager::OnItemDestructed);
    _pickups.Add(id, item);
    return true;
  }

  bool Contains(float key, float distance) const { return _pickups.Contains(TrackIDData(key, distance)); }

  Engine::Transform* FirstPlacedItem() const override {
    for (const auto& entry : _pickups.Entries())
      if (T* item = entry.second.Get()) return item->GetTransform();
    return nullptr;
  }

  bool Remove(float key, float distance) {
    const TrackIDData id(key, distance);
    if (!_pickups.Contains(id)) return false;
    if (T* item = _pickups.Find(id)) {
      item->Destructed.Remove(this, &BasePickupManager::OnItemDestructed);
      item->Destruct();
    }
    if (DistanceList* lane = _datas.Find(key)) {
      auto it = std::find(lane->begin(), lane->end(), distance);
      if (it != lane->end()) lane->erase(it);
    }
    _pickups.Remove(id);
    return true;
  }

  void Clear() override {
    for (T* item : _pickups.Items()) OnItemClear(item);
    _datas.Clear();
    _pickups.Clear();
  }

  // A copy of the template.
  virtual Engine::GameObject* Instantiate() { return Engine::Resources::Instantiate(GetPrefab()); }

  // A copy at that world pose, drawn by this manager.
  virtual T* GetItem(const Engine::Vector3& position, const Engine::Quaternion& rotation) {
    Engine::GameObject* go = Instantiate();
    T* item = go ? go->GetComponent<T>() : nullptr;
    if (!item) {
      if (go) Engine::Object::Destroy(go);
      if (!_reportedMissing) Engine::Log::Error("Pickups: no template \"" + GetPrefab().name + "\"");
      _reportedMissing = true;
      return nullptr;
    }
    go->GetTransform()->SetPositionAndRotation(position, rotation);
    item->Initialize(_manager.Get(), _instancerPrefab);
    return item;
  }

  // A copy at the road's pose `key` to the right of the centre line, `distance` along it.
  virtual T* GetItem(float key, float distance, Track* track) {
    PositionAndRotation pose{Engine::Vector3::Zero(), Engine::Quaternion::Identity()};
    if (Engine::Spline* spline = track ? track->Spline() : nullptr)
      pose = SplineTransformUtil::GetPositionAndRotation(*spline, key, distance);
    return GetItem(pose.position, pose.rotation);
  }

  // The template named after the pickup's class.
  virtual Engine::Template GetPrefab() const { return Engine::Template{std::string(SimpleTypeName<T>())}; }

 protected:
  void Awake() override {
    BaseBehaviour::Awake();
    _manager = GetComponent<Engine::InstancedRenderer>();
    if (!_manager) return;
    if (Engine::GameObject* sample = Instantiate()) {
      _instancerPrefab = _manager->RegisterPrototype(sample);
      Engine::Object::DestroyImmediate(sample);
    }
  }

  void OnDestroy() override {
    for (T* item : _pickups.Items()) item->Destructed.Remove(this, &BasePickupManager::OnItemDestructed);
    BaseBehaviour::OnDestroy();
  }

  virtual void OnItemClear(T* pickup) {
    pickup->Destructed.Remove(this, &BasePickupManager::OnItemDestructed);
    pickup->Destruct();
  }

 private:
  void OnItemDestructed(BaseBehaviour* item) {
    item->Destructed.Remove(this, &BasePickupManager::OnItemDestructed);
    _pickups.RemoveItem(dynamic_cast<T*>(item));
  }

  Engine::Ref<Engine::InstancedRenderer> _manager;
  PlacedItems<T> _pickups;
  Engine::InstancePrototypeHandle _instancerPrefab;
  DistanceTable _datas;
  bool _reportedMissing = false;
};

}  // namespace Korvo::Blockhaul
