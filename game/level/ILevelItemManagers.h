#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "game/level/LevelLayout.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"

namespace Engine {
class Component;
class Transform;
}

namespace Korvo::Blockhaul {

// The scene's item managers as a game mode uses them: each places its kind of track item
// along the freshly laid road when a level is created and removes what it placed when the
// level is torn down. The game mode reaches each one only if the scene has it.

class GameMode;
class Track;

class IObstacleManager {
 public:
  virtual ~IObstacleManager() = default;
  virtual void Initialize(ObstacleTable datas, Track* track, int32_t seed) = 0;
  virtual void Clear() = 0;
  // The first obstacle placed that is still there (placement order, not road order), or
  // none: where the tutorial points at crashing.
  virtual Engine::Transform* FirstPlacedItem() const { return nullptr; }
};

class IGateManager {
 public:
  virtual ~IGateManager() = default;
  virtual void Initialize(GateTable datas, Track* track, GameMode* gameMode) = 0;
  virtual void Clear() = 0;
};

// Coins, gold bars, keys and stones: placed from a table of lane key → distances.
class IPickupManager {
 public:
  virtual ~IPickupManager() = default;
  virtual void Initialize(DistanceTable datas, Track* track) = 0;
  virtual void Clear() = 0;
  // The first item placed that is still there (placement order, not road order), or none.
  virtual Engine::Transform* FirstPlacedItem() const { return nullptr; }
};

// One stone as the game mode hands it to the truck.
class IStonePickup {
 public:
  virtual ~IStonePickup() = default;
  // A disabled stone is ignored by the truck's pickup trigger.
  virtual void SetEnabled(bool enabled) = 0;
  // The stone as an engine component (null for one that is none), without a cross-cast.
  virtual Engine::Component* StoneComponent();
};

// The stone placer, which is also the factory of every stone in the game.
class IStonePickupManager : public IPickupManager {
 public:
  // A new stone at that world pose, of a colour drawn from the current building's palette.
  virtual IStonePickup* GetItem(const Engine::Vector3& position, const Engine::Quaternion& rotation) = 0;
  // A new stone at that world pose in colour `hex` (RRGGBB, either case; empty: drawn
  // from the palette).
  virtual IStonePickup* GetItem(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                std::string_view hex) = 0;
  // A new stone as GetItem makes it, for the truck's cargo grid right away (IVehicle::AddItem):
  // it may come without its body and collider switched on, as the grid carries its stones.
  virtual IStonePickup* GetCargoItem(const Engine::Vector3& position, const Engine::Quaternion& rotation) {
    return GetItem(position, rotation);
  }
  // `stone`, which leaves play now, handed out again as the new stone GetItem(position,
  // rotation, hex) would make, without leaving the scene in between, for the building: it
  // may come without its body and collider switched on. None (and `stone` untouched) when
  // this factory cannot: the caller then destructs it and asks GetItem.
  virtual IStonePickup* Reissue(IStonePickup* stone, const Engine::Vector3& position,
                                const Engine::Quaternion& rotation, std::string_view hex) {
    (void)stone;
    (void)position;
    (void)rotation;
    (void)hex;
    return nullptr;
  }
};

// The truck's cargo as the building site takes it: the top stone first, and a stone
// taken has left the truck (it is no longer carried, counted or thrown off by a hit).
class IStoneStack {
 public:
  virtual ~IStoneStack() = default;
  virtual bool Empty() const = 0;
  // The top stone, now off the truck; none when empty.
  virtual IStonePickup* Pop() = 0;
};

class IEnvironmentManager {
 public:
  virtual ~IEnvironmentManager() = default;
  virtual void Initialize(Track* track) = 0;
  virtual void Clear() = 0;
};

class IBuildingsManager {
 public:
  virtual ~IBuildingsManager() = default;
  virtual void Initialize(Track* track) = 0;
  virtual void Clear() = 0;
  // The routine that flies the carried stones, top first, into the building; calls back
  // when the last stone has been launched.
  virtual Engine::Routine Build(std::shared_ptr<IStoneStack> items, std::function<void()> callback) = 0;
};

// Eases the game's time scale down for a crash and back up again.
class ISlowMotionManager {
 public:
  // The physics step at time scale 1; it follows the time scale so that physics runs the
  // same number of steps per real second, slowed or not.
  static constexpr float kPhysicsStep = 0.02f;

  virtual ~ISlowMotionManager() = default;
  virtual bool IsSlow() const = 0;
  // The time scale the slow motion currently asks for (1 when not slowed).
  virtual float TimeScale() const = 0;
  // Nothing (and no callback) when already slow.
  virtual void StartMotion(float duration = 1.0f, std::function<void()> callback = nullptr) = 0;
  // Nothing (and no callback) when not slow.
  virtual void StopMotion(float duration = 1.0f, std::function<void()> callback = nullptr) = 0;
};

}  // namespace Korvo::Blockhaul
