#pragma once
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Engine {
class GameObject;
class Spline;
}  // namespace Engine

namespace Korvo::Blockhaul {

class Gate;
class Pickup;
class Vehicle;
class Wrapper;

// A player for headless runs. It looks at the game as a player does: the menu's play
// button on the screen, and on the road ahead the stones, coins, gold bars, keys, the
// gates' labels and the obstacles where they stand in the scene. It drives toward what
// adds to the cargo ("+"/"x" gates, stones, pickups) and away from what costs stones
// ("-"/"/" gates, obstacles), with a finger: every press, drag and release goes through
// the input system exactly as a touch would.
//
// Skill runs from 0 (a beginner: slow to react, unsteady aim) to 1 (reacts at once,
// steers where it means to). The unsteadiness is drawn from the seed, and the player
// looks only at the game's own frame-stepped state, so a run with the same skill and
// seed is the same run.
class ScriptedPlayer {
 public:
  // With `pressesPlay` false the player leaves the menu to someone else (a test, or the
  // session player that presses every screen's buttons) and takes the wheel once the run
  // has started.
  ScriptedPlayer(float skill, uint32_t seed, bool pressesPlay = true);

  // Looks at the scene as the previous frame left it and injects this frame's pointer
  // events. Call once before every frame.
  void BeforeFrame();

  float Skill() const { return _skill; }
  bool PressedPlay() const { return _phase != Phase::Menu; }
  int Regrips() const { return _regrips; }

  // Tuning of what the player reaches for (per stone of the cargo gained or lost).
  static constexpr float kLookAhead = 32.0f;  // world units of road ahead it reads
  static constexpr float kCoinValue = 2.0f;
  static constexpr float kGoldValue = 5.0f;
  static constexpr float kKeyValue = 8.0f;
  static constexpr float kObstaclePenalty = 6.0f;  // on top of the stones a hit knocks off

 private:
  enum class Phase { Menu, Released, Driving };
  enum class Kind { Stone, Coin, Gold, Key, Gate, Obstacle };
  struct Item {
    Engine::Ref<Engine::GameObject> object;
    Engine::Ref<Pickup> pickup;
    Engine::Ref<Gate> gate;
    Kind kind = Kind::Stone;
    float distance = 0;   // along the road
    float lateral = 0;    // right of the centre line
    float halfWidth = 0;  // across the road
    // The road's centre and its right at the item, to read again where a moving item went.
    Engine::Vector3 roadPoint;
    Engine::Vector3 right;
    std::string label;    // gates
  };
  struct Decision {
    double at = 0;  // game seconds when the player acts on it
    float target = 0;
  };

  bool RunStarted();
  // The game's root behaviour, looked up once rather than in every frame at the menu.
  Wrapper* FindWrapper();
  void PressPlayButton();
  void Drive();
  void ReadRoad(Engine::Spline& spline);
  bool StillThere(const Item& item) const;
  float Value(const Item& item, int stones) const;
  float ChooseTarget(float truckDistance, float lateral, float truckHalfWidth, int stones);
  void Steer(float lateral, float momentum, float target);
  void Touch(int phase, Engine::Vector2 at);
  float Gaussian();

  float _skill;
  bool _pressesPlay;
  std::mt19937 _random;
  float _reactionDelay;
  float _aimError;
  float _gainError;

  Phase _phase = Phase::Menu;
  int _releaseIn = 0;
  Engine::Vector2 _buttonAt;

  Engine::Ref<Vehicle> _truck;
  Engine::Ref<Wrapper> _wrapper;
  std::vector<Item> _items;  // by distance along the road
  bool _roadRead = false;
  size_t _behind = 0;        // items before this index are behind the truck
  std::deque<Decision> _decisions;
  float _target = 0;
  float _aim = 0;  // the target as the hand actually goes for it
  double _nextWobble = 0;
  bool _down = false;
  Engine::Vector2 _finger;
  int _regrips = 0;
};

}  // namespace Korvo::Blockhaul
