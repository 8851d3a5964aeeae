#pragma once
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "game/level/ILevelItemManagers.h"
#include "game/trackitems/PlacedItems.h"
#include "game/level/IBuildingColors.h"
#include "game/trackitems/stones/StonePickup.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"
#include "platform/render/InstancingRegistry.h"

namespace Engine {
class InstancedRenderer;
}

namespace Korvo::Blockhaul {

class Track;

// Places a level's blocks of stones and is the factory of every stone in the game: the
// road's, the starting cargo's and the building's. One template per colour, each drawn by
// the instancing manager on this object. Also keeps many stones picked up together from
// sounding like one long rattle.
//
// Stones that leave play come back here, inactive, and are handed out again (in whatever
// colour is asked for) before any new one is made: a gate adding a hundred stones or a
// building taking the cargo then reuses objects instead of building hierarchies.
class StonePickupManager : public BaseBehaviour, public IStonePickupManager {
 public:
  // The four offsets of a block's stones, across and along the road: a 4 × 4 block with a
  // pitch of 0.24 around the block's centre.
  static constexpr float kBlockOffsets[4] = {-0.36f, -0.12f, 0.12f, 0.36f};
  static constexpr float kAudioInterval = 0.05f;
  // Stones kept for reuse at most; beyond that a stone leaving play is destroyed. Enough
  // for a level's road, a full cargo and a building, without holding on to the peak of
  // a run of multiplying gates for the rest of the session.
  static constexpr size_t kMaxIdle = 1024;
  // Stones made ahead when a level is laid out, waiting for the first gate that adds
  // stones: without them its dozens of new stones are built in the frame the truck
  // passes it (a hitch), before anything has come back from play to be reused.
  static constexpr size_t kReserve = 64;

  struct StoneData {
    Engine::Template prefab;
    Engine::InstancePrototypeHandle gpuPrefab;
    // What tells a stone of this colour from the others: given to a stone handed out again.
    std::shared_ptr<Engine::Material> material;
    std::string objectName;
  };

  // Editor values: one template per stone colour (read when the manager is created).
  void SetStonePrefabs(std::vector<Engine::Template> prefabs) { _stonePrefabs = std::move(prefabs); }
  // The building whose colours the road's stones take; none: the catalogue's choice.
  void SetBuildingColors(IBuildingColors* source) { _buildingColors = source; }

  Engine::InstancedRenderer* GPUManager() const { return _manager.Get(); }
  // Colour (upper-case RRGGBB) → template, from the templates' materials.
  const std::map<std::string, StoneData, std::less<>>& StoneDatas() const { return _stoneDatas; }
  const std::vector<std::string>& Colors() const { return _colors; }
  // The placed stones that still exist, in placement order.
  std::vector<StonePickup*> Items() const { return _pickups.Items(); }
  const DistanceTable& Datas() const { return _datas; }
  bool IsPlaying() const { return _isPlaying; }

  // Takes the current building's colours and places a block of 16 stones around every
  // (lane, distance) of `datas`; then tops the waiting stones up to kReserve.
  void Initialize(DistanceTable datas, Track* track) override;
  void AddItems(const DistanceTable& datas, Track* track);
  // False, and nothing made, when a block is already centred there (or a stone stands
  // exactly there).
  bool Add(float key, float distance, Track* track);
  // A stone on the road, `key` to the right of the centre line and `distance` along it.
  StonePickup* GetItem(float key, float distance, Track* track);
  // A stone at a world pose in colour `hex` (none or empty: a random colour of the palette).
  StonePickup* GetItem(const Engine::Vector3& position, const Engine::Quaternion& rotation, std::string_view hex) override;
  IStonePickup* GetItem(const Engine::Vector3& position, const Engine::Quaternion& rotation) override;
  IStonePickup* GetCargoItem(const Engine::Vector3& position, const Engine::Quaternion& rotation) override;
  IStonePickup* Reissue(IStonePickup* stone, const Engine::Vector3& position, const Engine::Quaternion& rotation,
                        std::string_view hex) override;
  // Takes a stone this manager made back out of play: inactive, under this object, until
  // handed out again. False when it cannot be kept (this manager or the stone is going,
  // or kMaxIdle stones wait already); true, and nothing done, for a stone already back.
  bool Release(StonePickup* stone);
  // Stones waiting to be handed out again.
  size_t IdleCount() const { return _idle.size(); }
  // A copy of the template of colour `hex`, either letter case.
  Engine::GameObject* Instantiate(std::string_view hex);
  bool Contains(float key, float distance) const;
  bool Remove(float key, float distance);
  void Clear() override;

  // The manager the game scene uses: a template for every colour of the packed buildings.
  static StonePickupManager* CreateDefault(Engine::Transform* parent = nullptr);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  virtual void OnItemClear(StonePickup* stone);

 private:
  void OnStoneExecuted(Pickup* pickup);
  const StoneData* DataOf(std::string_view hex);
  // The template for `hex`, or for a colour drawn from the palette when it is empty.
  const StoneData* Pick(std::string_view hex);
  // Ends the stone's part in play, as Release does, but leaves it where it is.
  void Retire(StonePickup* stone);
  void Dress(StonePickup* stone, const StoneData& data, const Engine::Vector3& position,
             const Engine::Quaternion& rotation);
  StonePickup* Make(const Engine::Vector3& position, const Engine::Quaternion& rotation, std::string_view hex,
                    bool inPhysics);
  StonePickup* Reuse(const StoneData& data, const Engine::Vector3& position, const Engine::Quaternion& rotation,
                     bool inPhysics);
  StonePickup* Build(const StoneData& data, bool inPhysics);
  // Makes waiting stones, out of play, until `count` wait.
  void Reserve(size_t count);

  std::vector<std::string> _colors;
  float _audioInterval = kAudioInterval;
  bool _isPlaying = false;
  std::vector<Engine::Template> _stonePrefabs;
  Engine::Ref<Engine::InstancedRenderer> _manager;
  PlacedItems<StonePickup> _pickups;
  // The centres of the blocks placed, which hold no stone themselves: without them a
  // repeated centre would lay a second block over the first.
  std::unordered_set<TrackIDData> _blocks;
  DistanceTable _datas;
  std::map<std::string, StoneData, std::less<>> _stoneDatas;
  Engine::Ref<IBuildingColors> _buildingColors;
  bool _reportedMissingColor = false;
  std::vector<Engine::Ref<StonePickup>> _idle;
};

// RRGGBB in upper case of a colour, each channel clamped to [0, 1] and rounded.
std::string ColorToHex(const Engine::Color& color);

}  // namespace Korvo::Blockhaul
