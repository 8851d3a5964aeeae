/*
 * Fills both roadsides with copies of tree and rock templates and removes them again. Initialize
 * clears the old scenery, opens a new list and starts a coroutine, which walks the road in steps
 * of _interval and places a pair of trees and a pair of rocks at each. The copies hang under this
 * object and are remembered in _items, through which Clear destroys them. Templates and spread are
 * read during placement, so they must be set before Initialize.
 */
#include "game/world/EnvironmentManager.h"

#include "game/level/Random.h"
#include "game/level/RandomGenerator.h"
#include "game/world/SceneryModels.h"
#include "game/shared/SplineTransformUtil.h"
#include "game/world/Track.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/InstancedRenderer.h"

namespace Korvo::Blockhaul {

void EnvironmentManager::SetRange(float min, float max, float interval) {
  // The negated tests also refuse NaN, which a plain <= 0 test would let through. A zero interval
  // would keep the loop in PlaceAll at distance 0 forever.
  if (!(min > 0.0f) || !(max > 0.0f) || !(interval > 0.0f)) {
    Engine::Log::Warning("EnvironmentManager: the scenery spread must be positive; it stays as it was");
    return;
  }
  _min = min;
  _max = max;
  _interval = interval;
}

void EnvironmentManager::SetManager(Engine::InstancedRenderer* manager) { _manager = manager; }

void EnvironmentManager::Initialize(Track* track) { Initialize(track, Random::ClockSeed()); }

void EnvironmentManager::Initialize(Track* track, int32_t seed) {
  // A second Initialize without a Clear would leave the first scenery standing forever.
  Clear();
  // The list must exist before the coroutine starts, because PlaceAll gives up without one.
  _items.emplace();
  StartCoroutine(AddItems(Engine::Ref<Track>(track), seed));
}

Engine::Routine EnvironmentManager::AddItems(Engine::Ref<Track> track, int32_t seed) {
  // Its own generator: the shared one keeps its seed and its sequence.
  Random rnd(seed);
  if (Track* t = track.Get()) PlaceAll(*t, rnd);
  co_await Engine::Wait::NextFrame();
}

void EnvironmentManager::PlaceAll(Track& track, Random& rnd) {
  Engine::Spline* spline = track.Spline();
  if (!spline || !_items) return;
  const double end = spline->DistanceOfPoint(Track::FinishStartIndex(spline->PointCount()));
  // Each step places up to four copies, so 200 units at interval 1 reserve room for 800. The max
  // keeps a negative length from turning into a huge size.
  _items->reserve(static_cast<size_t>(std::max(0.0, end / _interval)) * 4);
  for (int step = 1;; ++step) {
    // Multiplying instead of adding up keeps rounding errors from growing along the road. With
    // interval 1 and end 5 the steps stand at 1, 2, 3 and 4; the finish start itself gets none.
    const float s = _interval * static_cast<float>(step);
    if (!(s < end)) break;
    PlacePair(_trees, track, rnd, s);
    PlacePair(_rocks, track, rnd, s);
  }
}

void EnvironmentManager::PlacePair(const std::vector<Engine::Template>& kind, Track& track, Random& rnd, float s) {
  // The draws are made even without templates, so that one missing kind does not change
  // where the other kind stands.
  const int32_t index = RandomGenerator::Next(rnd, 0, static_cast<int32_t>(kind.size()));
  // The sign of the key picks the side: with a spread of 4 to 12 one item stands between 4 and 12,
  // the other between -4 and -12. The order of the draws is part of what a seed means, so changing
  // it changes every seeded layout.
  const float rightKey = RandomGenerator::Next(rnd, _min, _max);
  const float rightDistance = s + RandomGenerator::Next(rnd, -_interval, _interval);
  const float leftKey = RandomGenerator::Next(rnd, -_min, -_max);
  const float leftDistance = s + RandomGenerator::Next(rnd, -_interval, _interval);
  if (kind.empty()) {
    if (!_reportedMissing) Engine::Log::Error("EnvironmentManager: no tree or no rock templates to place");
    _reportedMissing = true;
    return;
  }
  const Engine::Template& t = kind[static_cast<size_t>(index)];
  for (auto [key, distance] : {std::pair{rightKey, rightDistance}, std::pair{leftKey, leftDistance}})
    if (Engine::GameObject* copy = GetItem(t, track, key, distance)) _items->emplace_back(copy);
}

Engine::GameObject* EnvironmentManager::GetItem(const Engine::Template& item, Track& track, float key, float distance) {
  Engine::GameObject* copy = Engine::Resources::Instantiate(item);
  if (!copy) {
    if (!_reportedMissing) Engine::Log::Error("EnvironmentManager: template \"" + item.name + "\" is not registered");
    _reportedMissing = true;
    return nullptr;
  }
  copy->GetTransform()->SetParent(GetTransform(), false);
  if (Engine::Spline* spline = track.Spline()) {
    const PositionAndRotation pose = SplineTransformUtil::GetPositionAndRotation(*spline, key, distance);
    copy->GetTransform()->SetPositionAndRotation(pose.position, pose.rotation);
  }
  return copy;
}

void EnvironmentManager::Clear() {
  if (!_items) return;
  // A copy may have been destroyed elsewhere, so each reference is checked first.
  for (const auto& ref : *_items)
    if (Engine::GameObject* go = ref.Get()) Engine::Object::Destroy(go);
  _items->clear();
  _items.reset();
}

void EnvironmentManager::OnDestroy() {
  Clear();
  BaseBehaviour::OnDestroy();
}

EnvironmentManager* EnvironmentManager::CreateDefault(Engine::Transform* parent) {
  Engine::GameObject* go = Engine::GameObject::Create("EnvironmentManager", parent);
  auto* manager = go->AddComponent<EnvironmentManager>();
  manager->SetTrees(SceneryModels::Trees());
  manager->SetRocks(SceneryModels::Rocks());
  // Clear of the curbs and of the truck at its widest slide, whose side reaches about
  // 3 units from the centre line.
  manager->SetRange(kSceneMin, kSceneMax, 1.0f);
  return manager;
}

}  // namespace Korvo::Blockhaul
