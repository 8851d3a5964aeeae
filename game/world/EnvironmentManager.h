#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "game/level/ILevelItemManagers.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"
#include "platform/routine/Routine.h"

namespace Engine {
class InstancedRenderer;
}

namespace Korvo::Blockhaul {

class Random;
class Track;

// Scatters trees and rocks on both sides of the road, from near the start up to the
// finish stretch, once per attempt. The scenery is cosmetic: nothing collides with it.
// (The header is free of renderer headers, so physics code may include it.)
class EnvironmentManager : public BaseBehaviour, public IEnvironmentManager {
 public:
  float Min() const { return _min; }
  float Max() const { return _max; }
  float Interval() const { return _interval; }
  // The smallest and largest distance from the centre line and the step along the road
  // (also the largest shift of an item along it). All must be positive.
  void SetRange(float min, float max, float interval);
  const std::vector<Engine::Template>& Trees() const { return _trees; }
  const std::vector<Engine::Template>& Rocks() const { return _rocks; }
  void SetTrees(std::vector<Engine::Template> trees) { _trees = std::move(trees); }
  void SetRocks(std::vector<Engine::Template> rocks) { _rocks = std::move(rocks); }
  // Not consulted: the renderer batches the copies of each model on its own.
  void SetManager(Engine::InstancedRenderer* manager);

  // Places the scenery along `track`, drawn from a generator seeded with the clock, so
  // each attempt looks a little different. All of it is placed within this call.
  void Initialize(Track* track) override;
  // The same with a seed of the caller's choosing (the same seed, the same scenery).
  void Initialize(Track* track, int32_t seed);
  // Removes all placed scenery; without any, nothing happens.
  void Clear() override;
  // One copy of `item` at `key` units beside the centre line and `distance` along the
  // road, facing along it, under this manager's object; null when the template is unknown.
  Engine::GameObject* GetItem(const Engine::Template& item, Track& track, float key, float distance);

  // The placed copies, or nothing before the first Initialize and after Clear.
  const std::optional<std::vector<Engine::Ref<Engine::GameObject>>>& Items() const { return _items; }

  // The spread the game scene uses.
  static constexpr float kSceneMin = 4.0f;
  static constexpr float kSceneMax = 12.0f;
  // The manager the game scene uses: that spread and the procedural trees and rocks
  // (whose templates are registered at start-up with the others).
  static EnvironmentManager* CreateDefault(Engine::Transform* parent = nullptr);

 protected:
  void OnDestroy() override;

 private:
  Engine::Routine AddItems(Engine::Ref<Track> track, int32_t seed);
  void PlaceAll(Track& track, Random& rnd);
  void PlacePair(const std::vector<Engine::Template>& kind, Track& track, Random& rnd, float s);

  float _min = 3.0f;
  float _max = 10.0f;
  float _interval = 1.0f;
  std::vector<Engine::Template> _trees;
  std::vector<Engine::Template> _rocks;
  Engine::Ref<Engine::InstancedRenderer> _manager;
  std::optional<std::vector<Engine::Ref<Engine::GameObject>>> _items;
  bool _reportedMissing = false;
};

}  // namespace Korvo::Blockhaul
