#pragma once
#include "framework/BaseBehaviour.h"
#include "game/truck/Damage.h"

namespace Korvo::Blockhaul {

// A component with health that hits lower, never below 0. Every enable starts it again at
// its starting health. Subclasses extend OnHealthChanged / OnDamageTaken (the truck throws
// stones off after a hit; an obstacle piece breaks at 0).
class DamageableBehaviour : public BaseBehaviour, public IDamageable {
 public:
  float StartingHealth() const { return _health; }
  void SetStartingHealth(float health) { _health = health; }

  float Health() const override { return _current; }
  void SetHealth(float value) override { _current = value; }
  void TakeDamage(IDamaging& damaging) override;

 protected:
  void OnEnable() override;
  virtual void OnHealthChanged(IDamageable* sender, IDamaging* damaging);
  virtual void OnDamageTaken(IDamageable* sender, IDamaging* damaging);

 private:
  float _health = 1.0f;
  float _current = 1.0f;
};

}  // namespace Korvo::Blockhaul
