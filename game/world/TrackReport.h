#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Korvo::Blockhaul {

// What the road of a level is, for designers' tools: the level is laid headless by the
// real road builder in the current runtime (which is stepped until the road is ready),
// then described as JSON:
//   {"ID", "Seed", "ControlPoints": [{"x", "y", "z", "anchor"}], "Length",
//    "FinishBlock": {"position": [x, y, z], "rotation": [x, y, z, w]},
//    "Samples": [{"key", "distance", "position": [...], "rotation": [...]}]}
// with samples on the three lanes (−1.55, 0, 1.55) every 10 units along the road.
class TrackReport {
 public:
  TrackReport() = delete;

  static constexpr float kSampleSpacing = 10.0f;

  // The road the game lays as level `number`; nothing (with `error` set) when it cannot
  // be laid.
  static std::optional<nlohmann::ordered_json> Build(int32_t number, std::string& error);
};

}  // namespace Korvo::Blockhaul
