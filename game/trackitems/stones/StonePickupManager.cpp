#include "game/trackitems/stones/StonePickupManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "framework/audio/AudioService.h"
#include "game/shared/AudioType.h"
#include "game/trackitems/stones/CatalogueBuildingColors.h"
#include "game/trackitems/stones/StoneModels.h"
#include "game/level/RandomGenerator.h"
#include "game/shared/PoseEasings.h"
#include "game/shared/SplineTransformUtil.h"
#include "game/world/Track.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/InstancedRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace Korvo::Blockhaul {

namespace {
std::string Upper(std::string_view hex) {
  std::string out(hex);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

Engine::Component* IStonePickup::StoneComponent() { return dynamic_cast<Engine::Component*>(this); }

std::string ColorToHex(const Engine::Color& color) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
  return text;
}

void StonePickupManager::Awake() {
  BaseBehaviour::Awake();
  _manager = GetComponent<Engine::InstancedRenderer>();
  // The colour table comes from what the templates look like, so a template always makes
  // the colour it is filed under.
  for (const Engine::Template& prefab : _stonePrefabs) {
    Engine::GameObject* sample = Engine::Resources::Instantiate(prefab);
    if (!sample) {
      Engine::Log::Error("StonePickupManager: stone template \"" + prefab.name + "\" is not registered");
      continue;
    }
    auto* renderer = sample->GetComponentInChildren<Engine::MeshRenderer>(true);
    if (renderer && renderer->SharedMaterial()) {
      std::string hex = ColorToHex(renderer->SharedMaterial()->GetColor());
      if (!_stoneDatas.count(hex)) {
        Engine::InstancePrototypeHandle gpu = _manager ? _manager->RegisterPrototype(sample) : Engine::InstancePrototypeHandle{};
        _stoneDatas.emplace(std::move(hex), StoneData{prefab, gpu, renderer->SharedMaterial(), sample->Name()});
      }
    }
    Engine::Object::DestroyImmediate(sample);
  }
}

void StonePickupManager::Update() {
  BaseBehaviour::Update();
  if (!_isPlaying) return;
  _audioInterval -= Engine::Time::DeltaTime();
  if (_audioInterval <= 0.0f) {
    _audioInterval = kAudioInterval;
    _isPlaying = false;
  }
}

void StonePickupManager::Initialize(DistanceTable datas, Track* track) {
  _colors = _buildingColors ? _buildingColors->GetBuildingColors() : CatalogueBuildingColors::Current();
  _datas = std::move(datas);
  AddItems(_datas, track);
  Reserve(kReserve);
}

void StonePickupManager::Reserve(size_t count) {
  if (_stoneDatas.empty()) return;
  const StoneData& data = _stoneDatas.begin()->second;
  while (_idle.size() < count) {
    // Made outside the physics and sent straight back: handed out, it is dressed, placed
    // and switched on like any stone back from play.
    StonePickup* stone = Build(data, false);
    if (!stone) return;
    stone->_factory = this;
    if (!Release(stone)) {
      Engine::Object::Destroy(stone->GetGameObject());
      return;
    }
  }
}

void StonePickupManager::AddItems(const DistanceTable& datas, Track* track) {
  size_t blocks = 0;
  for (const auto& [key, distances] : datas) blocks += distances.size();
  _pickups.Reserve(_pickups.Size() + blocks * 16);
  for (const auto& [key, distances] : datas)
    for (float distance : distances) Add(key, distance, track);
}

bool StonePickupManager::Add(float key, float distance, Track* track) {
  const TrackIDData centre(key, distance);
  if (_pickups.Contains(centre) || !_blocks.insert(centre).second) return false;
  for (float a : kBlockOffsets) {
    for (float b : kBlockOffsets) {
      const float k = key + a;
      const float d = distance + b;
      if (StonePickup* stone = GetItem(k, d, track); stone && _pickups.Add(TrackIDData(k, d), stone)) {
        stone->_placed = true;
        stone->_place = TrackIDData(k, d);
      }
    }
  }
  return true;
}

StonePickup* StonePickupManager::GetItem(float key, float distance, Track* track) {
  PositionAndRotation pose{};
  pose.rotation = Engine::Quaternion::Identity();
  if (Engine::Spline* spline = track ? track->Spline() : nullptr)
    pose = SplineTransformUtil::GetPositionAndRotation(*spline, key, distance);
  pose.position = pose.position + pose.rotation * (Engine::Vector3::Up() * StonePickup::kHalfHeight);
  return GetItem(pose.position, pose.rotation, std::string_view());
}

IStonePickup* StonePickupManager::GetItem(const Engine::Vector3& position, const Engine::Quaternion& rotation) {
  return Make(position, rotation, std::string_view(), true);
}

IStonePickup* StonePickupManager::GetCargoItem(const Engine::Vector3& position, const Engine::Quaternion& rotation) {
  // The grid takes its stones out of the physics at once; made outside it, the stone
  // spares the world a body and a collider that would come and go in the same breath.
  return Make(position, rotation, std::string_view(), false);
}

StonePickup* StonePickupManager::GetItem(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                         std::string_view hex) {
  return Make(position, rotation, hex, true);
}

const StonePickupManager::StoneData* StonePickupManager::Pick(std::string_view hex) {
  std::string color(hex);
  if (color.empty() && !_colors.empty()) {
    // Unseeded on purpose: the colours are cosmetic and need not repeat between attempts.
    color = _colors[static_cast<size_t>(RandomGenerator::Next(0, static_cast<int32_t>(_colors.size())))];
  }
  return DataOf(color);
}

StonePickup* StonePickupManager::Make(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                      std::string_view hex, bool inPhysics) {
  const StoneData* data = Pick(hex);
  if (!data) return nullptr;
  StonePickup* stone = Reuse(*data, position, rotation, inPhysics);
  if (!stone) {
    stone = Build(*data, inPhysics);
    if (!stone) return nullptr;
    Engine::Transform* t = stone->GetTransform();
    t->SetPositionAndRotation(position, rotation);
    stone->Initialize(_manager.Get(), data->gpuPrefab);
    t->SetParent(GetTransform(), false);
  } else {
    stone->Initialize(_manager.Get(), data->gpuPrefab);
  }
  stone->_factory = this;
  stone->Executed.Add(this, &StonePickupManager::OnStoneExecuted);
  return stone;
}

IStonePickup* StonePickupManager::Reissue(IStonePickup* item, const Engine::Vector3& position,
                                          const Engine::Quaternion& rotation, std::string_view hex) {
  auto* stone = dynamic_cast<StonePickup*>(item);
  if (!stone || stone->_factory.Get() != this || stone->_idle) return nullptr;
  Engine::GameObject* go = stone->GetGameObject();
  if (IsDestroyPending() || GetGameObject()->IsDestroyPending() || !Engine::IsAlive(go) || go->IsDestroyPending() ||
      stone->IsDestroyPending() || !go->ActiveInHierarchy())
    return nullptr;
  const StoneData* data = Pick(hex);
  if (!data) return nullptr;
  Retire(stone);
  // The old stone has left play; what follows is a new one that happens to be the same
  // object, so it neither leaves nor re-enters the frame. It stays out of the physics: a
  // stone set on the building is never picked up and nothing on the road reaches it, and
  // dozens of bodies flying to their cells would be re-placed in the broad phase and
  // checked for overlaps every step for nothing.
  stone->ResetAsNew(false);
  Dress(stone, *data, position, rotation);
  stone->Initialize(_manager.Get(), data->gpuPrefab);
  stone->_factory = this;
  stone->Executed.Add(this, &StonePickupManager::OnStoneExecuted);
  return stone;
}

void StonePickupManager::Retire(StonePickup* stone) {
  stone->LeavePlay();
  // A flight into the grid or onto the building must not carry on with the stone's next life.
  Engine::Tweens::System().Kill(stone->GetTransform());
  PoseEasings::StopEverywhere(stone->GetTransform());
  if (stone->_placed) _pickups.Vacate(stone->_place, stone);
  stone->_placed = false;
  stone->Executed.Remove(this, &StonePickupManager::OnStoneExecuted);
  stone->Destructed.Invoke(stone);
}

void StonePickupManager::Dress(StonePickup* stone, const StoneData& data, const Engine::Vector3& position,
                               const Engine::Quaternion& rotation) {
  Engine::GameObject* go = stone->GetGameObject();
  if (go->Name() != data.objectName) go->SetName(data.objectName);
  if (Engine::MeshRenderer* renderer = stone->_renderer.Get()) renderer->SetSharedMaterial(data.material);
  Engine::Transform* t = go->GetTransform();
  if (t->Parent() != GetTransform()) t->SetParent(GetTransform(), false);
  t->SetLocalPosition(position);
  t->SetLocalRotation(rotation);
  t->SetLocalScale(Engine::Vector3::One());
}

StonePickup* StonePickupManager::Build(const StoneData& data, bool inPhysics) {
  // One construction around the copy, so that a stone meant to stay out of the physics
  // never enters it.
  struct Construction {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    Construction() { runtime.BeginConstruction(); }
    ~Construction() { runtime.EndConstruction(); }
  };
  Engine::GameObject* go = nullptr;
  StonePickup* stone = nullptr;
  {
    Construction construction;
    go = Engine::Resources::Instantiate(data.prefab);
    stone = go ? go->GetComponent<StonePickup>() : nullptr;
    if (stone && !inPhysics) {
      if (auto* body = go->GetComponent<Engine::Rigidbody>()) body->SetEnabled(false);
      if (auto* collider = go->GetComponent<Engine::Collider>()) collider->SetEnabled(false);
    }
  }
  if (!stone && go) Engine::Object::Destroy(go);
  return stone;
}

StonePickup* StonePickupManager::Reuse(const StoneData& data, const Engine::Vector3& position,
                                       const Engine::Quaternion& rotation, bool inPhysics) {
  while (!_idle.empty()) {
    StonePickup* stone = _idle.back().Get();
    _idle.pop_back();
    Engine::GameObject* go = stone ? stone->GetGameObject() : nullptr;
    if (!Engine::IsAlive(go) || go->IsDestroyPending() || stone->IsDestroyPending()) continue;
    stone->_idle = false;
    // Everything as the template makes it, while still inactive: switched on, the stone
    // enters the physics (or not) and the frame in one step, at its new place.
    stone->ResetAsNew(inPhysics);
    Dress(stone, data, position, rotation);
    go->SetActive(true);
    return stone;
  }
  return nullptr;
}

bool StonePickupManager::Release(StonePickup* stone) {
  if (!stone) return false;
  if (stone->_idle) return true;
  Engine::GameObject* go = stone->GetGameObject();
  if (IsDestroyPending() || GetGameObject()->IsDestroyPending() || !Engine::IsAlive(go) || go->IsDestroyPending() ||
      stone->IsDestroyPending() || _idle.size() >= kMaxIdle)
    return false;
  Retire(stone);
  Engine::Transform* t = go->GetTransform();
  t->SetParent(GetTransform(), false);
  go->SetActive(false);
  stone->_idle = true;
  _idle.emplace_back(stone);
  return true;
}

Engine::GameObject* StonePickupManager::Instantiate(std::string_view hex) {
  const StoneData* data = DataOf(hex);
  return data ? Engine::Resources::Instantiate(data->prefab) : nullptr;
}

const StonePickupManager::StoneData* StonePickupManager::DataOf(std::string_view hex) {
  auto it = _stoneDatas.find(Upper(hex));
  if (it != _stoneDatas.end()) return &it->second;
  // The palettes and the templates are made from the same data; a colour without a
  // template is a packaging fault, and a stone of another colour beats a hole in a block.
  if (_stoneDatas.empty()) {
    if (!_reportedMissingColor) Engine::Log::Error("StonePickupManager: no stone templates");
    _reportedMissingColor = true;
    return nullptr;
  }
  if (!_reportedMissingColor)
    Engine::Log::Error("StonePickupManager: no stone template of colour \"" + std::string(hex) + "\"; using " +
                       _stoneDatas.begin()->first);
  _reportedMissingColor = true;
  return &_stoneDatas.begin()->second;
}

void StonePickupManager::OnStoneExecuted(Pickup* pickup) {
  if (!_isPlaying) {
    _isPlaying = true;
    Media::AudioService::PlayOneShot(AudioType::Stone, 1.0f);
  }
  pickup->Executed.Remove(this, &StonePickupManager::OnStoneExecuted);
}

bool StonePickupManager::Contains(float key, float distance) const { return _pickups.Contains(TrackIDData(key, distance)); }

bool StonePickupManager::Remove(float key, float distance) {
  const TrackIDData id(key, distance);
  if (!_pickups.Contains(id)) return false;
  if (StonePickup* stone = _pickups.Find(id)) stone->Destruct();
  if (DistanceList* lane = _datas.Find(key)) {
    auto it = std::find(lane->begin(), lane->end(), distance);
    if (it != lane->end()) lane->erase(it);
  }
  _pickups.Remove(id);
  return true;
}

void StonePickupManager::OnItemClear(StonePickup* stone) {
  stone->Executed.Remove(this, &StonePickupManager::OnStoneExecuted);
  stone->Destruct();
}

void StonePickupManager::Clear() {
  for (StonePickup* stone : _pickups.Items()) OnItemClear(stone);
  _datas.Clear();
  _pickups.Clear();
  _blocks.clear();
}

void StonePickupManager::OnDestroy() {
  for (StonePickup* stone : _pickups.Items()) stone->Executed.Remove(this, &StonePickupManager::OnStoneExecuted);
  BaseBehaviour::OnDestroy();
}

StonePickupManager* StonePickupManager::CreateDefault(Engine::Transform* parent) {
  std::vector<Engine::Template> prefabs = StoneModels::RegisterTemplates();
  Engine::Runtime& runtime = Engine::Runtime::Current();
  runtime.BeginConstruction();
  Engine::GameObject* go = Engine::GameObject::Create("StonePickupManager", parent);
  go->AddComponent<Engine::InstancedRenderer>();
  auto* manager = go->AddComponent<StonePickupManager>();
  manager->SetStonePrefabs(std::move(prefabs));
  runtime.EndConstruction();
  return manager;
}

}  // namespace Korvo::Blockhaul
