#pragma once
#include <vector>

#include "framework/BaseBehaviour.h"
#include "game/level/ILevelItemManagers.h"
#include "game/trackitems/PlacedItems.h"
#include "game/trackitems/gates/Gate.h"
#include "platform/core/Ref.h"

namespace Korvo {
class PoolManager;
}

namespace Korvo::Blockhaul {

// Places a level's gates from its layout, taking them from the pool on its own object
// (one entry per gate type, under the type's name), and takes them all back at level end.
class GateManager : public BaseBehaviour, public IGateManager {
 public:
  // Every gate placed since the last Clear (passed ones included), in placement order.
  std::vector<Gate*> Gates() const { return _gates.Items(); }
  const GateTable& GetData() const { return _datas; }

  // `seed` is not used: gates are placed exactly where the layout says.
  void Initialize(GateTable datas, Track* track, GameMode* mode) override;
  void Initialize(GateTable datas, Track* track, GameMode* mode, int32_t seed);
  // False when a gate is already there or the type is not a gate type.
  bool Add(const GateData& data, float key, float distance, Track* track);
  Gate* GetGate(const GateData& data, float key, float distance, Track* track);
  bool Remove(float key, float distance);
  bool Contains(float key, float distance) const { return _gates.Contains(TrackIDData(key, distance)); }
  void Clear() override;

  // The manager the game scene uses, with its pool of the three gate templates.
  static GateManager* CreateDefault(Engine::Transform* parent = nullptr);

 protected:
  void Awake() override;

 private:
  Engine::Ref<PoolManager> _poolManager;
  PlacedItems<Gate> _gates;
  Engine::Ref<GameMode> _mode;
  GateTable _datas;
};

}  // namespace Korvo::Blockhaul
