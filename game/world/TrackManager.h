#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "framework/pool/PoolManager.h"
#include "game/level/ITrackBuilder.h"
#include "game/level/RoadData.h"
#include "game/world/RoadShape.h"
#include "platform/core/Ref.h"
#include "platform/spline/Spline.h"

namespace Korvo::Blockhaul {

class FinishBlock;
class GeneratorDatas;
class Track;

// Lays the road for every attempt and puts the finish block at the start of the finish
// stretch. The finish block comes from the pool on the manager's object.
class TrackManager : public BaseBehaviour, public ITrackBuilder {
 public:
  using Callback = ITrackBuilder::Callback;

  // Clears the last road and its finish block, then lays a new road from `types` and
  // `seed`; once it is ready the finish block is placed and `callback` runs. A road
  // still being laid is dropped, and its callback never runs.
  void Create(int32_t id, const std::vector<RoadData>& types, Callback callback = nullptr, int32_t seed = -1) override;
  void ClearFinishBlock();

  Track* GetTrack() const { return _track.Get(); }
  Engine::Spline* Spline() const { return _spline.Get(); }
  const std::shared_ptr<const RoadShape>& Shape() const { return _shape; }
  FinishBlock* GetFinishBlock() const { return _finishBlock.Get(); }
  int32_t ID() const { return _id; }
  PoolManager* Pool() const { return _poolManager.Get(); }

  // Scene references.
  void SetTrack(Track* track);
  void SetSpline(Engine::Spline* spline) { _spline = spline; }
  void SetShape(std::shared_ptr<const RoadShape> shape) { _shape = std::move(shape); }

  // The whole road rig as the game scene uses it: a manager with its finish-block pool,
  // the road object with the path, the mesh generator and the instanced renderer, road
  // settings from the packed data (or `datas` when given). The finish block's template is
  // registered at start-up with the others.
  static TrackManager* CreateDefault(Engine::Transform* parent = nullptr,
                                     std::shared_ptr<GeneratorDatas> datas = nullptr,
                                     std::shared_ptr<const RoadShape> shape = nullptr);

 protected:
  void Awake() override;

 private:
  void TrackInitialized();
  void CreateScoringArea();

  Engine::Ref<Track> _track;
  Engine::Ref<Engine::Spline> _spline;
  std::shared_ptr<const RoadShape> _shape = std::make_shared<RoadShape>();
  int32_t _id = -1;
  Engine::Ref<FinishBlock> _finishBlock;
  Engine::Ref<PoolManager> _poolManager;
};

}  // namespace Korvo::Blockhaul
