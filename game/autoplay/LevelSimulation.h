#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/autoplay/BuildingProgress.h"

namespace Korvo::Blockhaul {

// One level played headless through the real game scene by the scripted player: from the
// boot scene through the menu's play button to the attempt's completion, on fixed 1/60 s
// frames. The caller sets the data and save folders first (a fresh save folder plays the
// level as a new player would).
struct SimulationOptions {
  int32_t level = 1;
  float skill = 1.0f;
  uint32_t seed = 1;
  // Frames after which a run that has not completed is given up (20 minutes of play).
  long maxFrames = 20L * 60 * 60;
  // When set, every pointer event of the run is written there, replayable by the game.
  std::string recordPath;
};

struct SimulationResult {
  bool completed = false;  // the attempt raised Completed
  std::string error;       // why not, when not
  int32_t id = 0;          // the level record's ID
  int stonesAtFinish = 0;  // brought to the finish: the level's stone count as the game records it
  std::optional<BuildingProgress> building;
  int coins = 0;        // credited during the attempt
  int keys = 0;         // key pickups collected
  int hits = 0;         // crashes the truck took
  int elapsedTime = 0;  // the attempt's clock, whole seconds, as the game reports it
  long frames = 0;      // from the frame the attempt started to the one it completed
  long totalFrames = 0;  // from boot

  // {"ID","StonesAtFinish","CellsFilled","Cells","BuildingCompleted","Coins","Keys",
  //  "Hits","ElapsedTime","Frames","WallSeconds"} on one line.
  std::string Json(double wallSeconds) const;
};

// The run frame by frame (benches time single frames); SimulateLevel runs it to the end.
class LevelSimulation {
 public:
  // Makes the engine and boots the game; a problem leaves Done() true with the error set.
  explicit LevelSimulation(const SimulationOptions& options);
  ~LevelSimulation();
  LevelSimulation(const LevelSimulation&) = delete;
  LevelSimulation& operator=(const LevelSimulation&) = delete;

  // One 1/60 s frame, the player's touches first.
  void StepFrame();
  // From the attempt's start until the truck stops at the finish.
  bool Driving() const;
  // Completed, failed, given up, or could not start.
  bool Done() const;
  // The run as it stands; once Done(), its outcome (the recording closed).
  const SimulationResult& Finish();

 private:
  struct State;
  std::unique_ptr<State> _state;
};

SimulationResult SimulateLevel(const SimulationOptions& options);

}  // namespace Korvo::Blockhaul
