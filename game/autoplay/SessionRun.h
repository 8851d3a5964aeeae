#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/autoplay/SessionPlayer.h"

namespace Korvo::Blockhaul {

// Levels `firstLevel` to `lastLevel` played in a row headless through the real game and
// its screens by the session player, on fixed 1/60 s frames, from the boot scene to the
// menu of the level after the last one. The caller sets the data and save folders first
// (a fresh save folder plays as a new player would).
struct SessionOptions {
  int32_t firstLevel = 1;
  int32_t lastLevel = 3;
  float skill = 1.0f;
  uint32_t seed = 1;
  // Frames in one screen without a press or a finished level after which the run is
  // given up (20 minutes).
  long maxIdleFrames = 20L * 60 * 60;
  // When set, every pointer event of the run is written there, each press preceded by a
  // comment naming its button, replayable by `blockhaul --input`.
  std::string recordPath;
  // Comment lines the recording starts with (how it was made, how to make it again).
  std::vector<std::string> recordHeader;
  // Frames the menu of the level after the last one is shown before the run ends.
  int arrivalFrames = 30;
};

struct SessionLevel {
  int32_t level = 0;  // the player's level number
  int32_t id = 0;     // the level record's ID
  bool won = false;
  int coins = 0;
  int stones = 0;     // carried to the finish
  long startFrame = 0;  // the frame its run started and the one it completed
  long completedFrame = 0;
};

struct SessionResult {
  bool arrived = false;  // the menu of the level after the last one showed
  std::string error;     // why not, when not
  std::vector<SessionLevel> levels;
  std::vector<SessionPlayer::Press> presses;
  long frames = 0;  // from boot to the end of the run
  int eventCount = 0;

  // One JSON object per level played, {"Level","ID","Won","Coins","Stones","StartFrame",
  // "CompletedFrame"}, and a last one {"Arrived","Frames","Presses"[, "Error"]}.
  std::vector<std::string> JsonLines() const;
};

SessionResult PlaySession(const SessionOptions& options);

}  // namespace Korvo::Blockhaul
