/*
 * Answers a road request with a null track once the timed wait is over.
 */
#include "game/core/EmptyTrackBuilder.h"

namespace Korvo::Blockhaul {

void EmptyTrackBuilder::Create(int32_t id, const std::vector<RoadData>& types, Callback callback, int32_t seed) {
  (void)types;
  (void)seed;
  _id = id;
  // Stopping the build still waiting keeps a replaced request's callback from firing.
  StopCoroutine(_building);
  _building = StartCoroutine(Build(std::move(callback)));
}

Engine::Routine EmptyTrackBuilder::Build(Callback callback) {
  co_await Engine::Wait::NextFrame();
  co_await Engine::Wait::Seconds(kBuildSeconds);
  if (callback) callback(nullptr);
}

}  // namespace Korvo::Blockhaul
