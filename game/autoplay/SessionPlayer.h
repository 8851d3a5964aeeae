#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/autoplay/ScriptedPlayer.h"
#include "platform/math/Vector2.h"

namespace Korvo::Blockhaul {

// A player of several levels in a row, through the screens as a player goes through
// them: on a level's menu it presses the play button, on the road the scripted player
// steers, on the success popup it presses Next once the button has popped in (or gives
// the treasure up when that is all the popup offers), and so on until the menu of the
// level after the last one shows. Every press is a finger's tap in the middle of a button
// as it shows on the screen, found by the button's name, so a recording of the session
// is a file of ordinary pointer events.
class SessionPlayer {
 public:
  struct Press {
    int32_t level = 0;   // the player's level number when pressed
    std::string button;  // the button's name
    std::string screen;  // "menu" or "result"
  };

  // Plays up to and including `lastLevel`; the scripted player of each level gets
  // `skill` and a seed made of `seed` and the level number.
  SessionPlayer(int32_t lastLevel, float skill, uint32_t seed);

  // Looks at the screen as the previous frame left it and injects this frame's pointer
  // events. Call once before every frame.
  void BeforeFrame();

  // The menu of the level after the last one shows.
  bool Arrived() const { return _arrived; }
  // What the player is waiting for now, in a few words (for a run that gets stuck).
  const std::string& Waiting() const { return _waiting; }
  const std::vector<Press>& Presses() const { return _presses; }
  // Called as each press goes down.
  std::function<void(const Press&)> OnPress;

  // The buttons that carry a finished level on, tried in this order on a result popup:
  // Next, else giving up the treasure (taking it needs a video, which a headless run
  // cannot watch), else leaving the chests, else opening a chest.
  static const std::vector<std::string>& GoOnButtons();
  // Frames a button must have shown in full before the player presses it: a player
  // reads a popup before tapping it.
  static constexpr int kReadFrames = 20;

 private:
  bool PressWhenSettled(const std::string& name, const char* screen, int32_t level);

  int32_t _lastLevel;
  float _skill;
  uint32_t _seed;
  std::optional<ScriptedPlayer> _driver;
  int32_t _driverLevel = 0;
  std::vector<Press> _presses;
  std::string _waiting = "the game to start";
  bool _arrived = false;

  // The tap in progress: frames until the finger lifts, and where it is.
  int _releaseIn = 0;
  Engine::Vector2 _tapAt;
  // The button being read before the tap, and for how many frames it has shown.
  std::string _reading;
  int _readFor = 0;
  float _readScale = 0;
};

}  // namespace Korvo::Blockhaul
