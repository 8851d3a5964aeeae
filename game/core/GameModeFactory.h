#pragma once

namespace Korvo::Blockhaul {

class GameMode;

// Makes the game mode of the level in play.
class GameModeFactory {
 public:
  GameModeFactory() = delete;

  // A new object named after the class that the level's GameMode member names
  // ("DefaultGameMode", "TutorialGameMode"), carrying a component of that class. A level
  // whose GameMode value names no game mode is reported (naming the level and the field)
  // and played as a default level.
  static GameMode* Create();
};

}  // namespace Korvo::Blockhaul
