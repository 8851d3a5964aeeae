#pragma once
#include "framework/BaseBehaviour.h"
#include "game/core/ITrackBuilder.h"
#include "platform/routine/Routine.h"

namespace Korvo::Blockhaul {

// A track builder that lays no road: it keeps the road builder's timing (ready one frame
// plus 1.0 s of game time after the request) and then hands over no track. The game
// scene uses it until a road builder is placed there.
class EmptyTrackBuilder : public BaseBehaviour, public ITrackBuilder {
 public:
  static constexpr float kBuildSeconds = 1.0f;

  void Create(int32_t id, const std::vector<RoadData>& types, Callback callback = nullptr, int32_t seed = -1) override;

  // The level number of the road asked for last; −1 before the first request.
  int32_t ID() const { return _id; }
  bool IsBuilding() const { return _building.IsRunning(); }

 private:
  Engine::Routine Build(Callback callback);

  int32_t _id = -1;
  Engine::RoutineHandle _building;
};

}  // namespace Korvo::Blockhaul
