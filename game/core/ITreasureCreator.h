#pragma once

namespace Engine {
class Transform;
}

namespace Korvo::Blockhaul {

// A reward object shown on the result or customization screen (a vehicle on a
// turntable), as the level controller handles it.
class ITreasureCreator {
 public:
  virtual ~ITreasureCreator() = default;
  // Makes the shown model under `parent`; returns its transform.
  virtual Engine::Transform* CreateObject(Engine::Transform* parent) = 0;
  virtual void Claim() = 0;
  virtual void Lost() = 0;
  // Removes the shown model.
  virtual void Destruct() = 0;
};

// The deserved-treasure progress, which the level controller resets once a shown
// treasure was claimed or lost.
class IDeserveTreasures {
 public:
  virtual ~IDeserveTreasures() = default;
  virtual void ResetTreasure() = 0;
};

}  // namespace Korvo::Blockhaul
