#pragma once
#include "platform/core/Event.h"

namespace Engine {
struct RaycastHit;
enum class ForceMode;
}  // namespace Engine

namespace Korvo::Blockhaul {

// Whatever can hurt: a damage amount.
class IDamaging {
 public:
  virtual ~IDamaging() = default;
  virtual float Damage() const = 0;
};

// Whatever can be hurt: a health value and the two notices of a hit.
class IDamageable {
 public:
  virtual ~IDamageable() = default;
  // (damaged object, cause)
  Engine::Event<IDamageable*, IDamaging*> HealthChanged;
  Engine::Event<IDamageable*, IDamaging*> DamageTaken;
  virtual float Health() const = 0;
  virtual void SetHealth(float value) = 0;
  virtual void TakeDamage(IDamaging& damaging) = 0;
};

// Something a physical hit can push.
class IForceable {
 public:
  virtual ~IForceable() = default;
  virtual void Force(void* sender, const Engine::RaycastHit& hit, float impact, Engine::ForceMode mode) = 0;
};

// The damage the truck hands to whatever it hits: 1 unless told otherwise.
class VehicleDamaging final : public IDamaging {
 public:
  VehicleDamaging() = default;
  explicit VehicleDamaging(float damage) : _damage(damage) {}
  float Damage() const override { return _damage; }

 private:
  float _damage = 1.0f;
};

}  // namespace Korvo::Blockhaul
