/*
 * Lays one level's road in a temporary rig and writes what came out as JSON. Build resolves the
 * level, starts the road through TrackManager, steps the current runtime until the callback
 * reports it ready, then reads the spline and finish block. The rig is destroyed on success and on
 * failure alike, but the steps advance everything else in that runtime too.
 */
#include "game/world/TrackReport.h"

#include "game/level/LevelLayout.h"
#include "game/level/LevelManager.h"
#include "game/world/FinishBlock.h"
#include "game/shared/SplineTransformUtil.h"
#include "game/world/TrackManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace Korvo::Blockhaul {

namespace {
// The JSON library turns a braced list of plain numbers into an array; a list made up of pairs
// that each start with a string becomes an object, as in the entries built below.
nlohmann::ordered_json Array(const Engine::Vector3& v) { return {v.x, v.y, v.z}; }
nlohmann::ordered_json Array(const Engine::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
}  // namespace

std::optional<nlohmann::ordered_json> TrackReport::Build(int32_t number, std::string& error) {
  Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
  if (!runtime) {
    error = "no runtime to lay the road in";
    return std::nullopt;
  }
  // The level as the game reads it, then its road, in the game's order: a level beyond
  // the catalogue is chosen with the shared generator before the road draws from it.
  const LevelData level = LevelManager::GetLevelOrRandom(number);
  const std::vector<RoadData> sections = LevelLayout::GetRoadDatas(level.Length, level.RoadTypes, level.Seed());

  TrackManager* manager = TrackManager::CreateDefault();
  bool ready = false;
  // The callback only raises the flag that ends the stepping. At 1/60 s a step, 600 steps give the
  // road ten seconds of game time before it counts as failed.
  manager->Create(level.ID, sections, [&](Track*) { ready = true; }, level.Seed());
  // One frame plus one second of game time, with room to spare.
  for (int frame = 0; frame < 600 && !ready; ++frame) runtime->Step(1.0f / 60.0f);
  Engine::Spline* spline = manager->Spline();
  FinishBlock* block = manager->GetFinishBlock();
  // The flag alone is not enough: the track's callback also runs when the pool had no finish block
  // to give.
  if (!ready || !spline || !block) {
    error = "the road of level " + std::to_string(number) + " did not get laid";
    Engine::Object::Destroy(manager->GetGameObject());
    return std::nullopt;
  }

  nlohmann::ordered_json out;
  out["ID"] = level.ID;
  out["Seed"] = level.Seed();
  nlohmann::ordered_json points = nlohmann::ordered_json::array();
  for (const Engine::SplinePoint& p : spline->Points())
    points.push_back({{"x", p.position.x}, {"y", p.position.y}, {"z", p.position.z}, {"anchor", p.orientationAnchor}});
  out["ControlPoints"] = std::move(points);
  out["Length"] = spline->Length();
  out["FinishBlock"] = {{"position", Array(block->GetTransform()->Position())},
                        {"rotation", Array(block->GetTransform()->Rotation())}};
  nlohmann::ordered_json samples = nlohmann::ordered_json::array();
  const float keys[] = {-LevelLayout::ROAD_HALF_WIDTH, 0.0f, LevelLayout::ROAD_HALF_WIDTH};
  // Each distance is multiplied out from the index, so rounding does not build up. A road of
  // length 25 is sampled at 0, 10 and 20, three keys each, giving nine samples; the end itself is
  // included only when it falls on a multiple of the spacing.
  for (int i = 0;; ++i) {
    const float d = kSampleSpacing * static_cast<float>(i);
    if (d > spline->Length()) break;
    for (float key : keys) {
      PositionAndRotation pose = SplineTransformUtil::GetPositionAndRotation(*spline, key, d);
      samples.push_back(
          {{"key", key}, {"distance", d}, {"position", Array(pose.position)}, {"rotation", Array(pose.rotation)}});
    }
  }
  out["Samples"] = std::move(samples);
  Engine::Object::Destroy(manager->GetGameObject());
  return out;
}

}  // namespace Korvo::Blockhaul
