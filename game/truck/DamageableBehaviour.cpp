/*
 * Applies hits to a health value and tells listeners about them. The health notice goes out first,
 * and only when the value changed.
 */
#include "game/truck/DamageableBehaviour.h"

namespace Korvo::Blockhaul {

void DamageableBehaviour::OnEnable() {
  BaseBehaviour::OnEnable();
  SetHealth(_health);
}

void DamageableBehaviour::TakeDamage(IDamaging& damaging) {
  float old = Health();
  float next = Health() - damaging.Damage();
  // With 1 health, a hit of 3 gives -2, which is stored as 0.
  SetHealth(next <= 0.0f ? 0.0f : next);
  if (Health() != old) OnHealthChanged(this, &damaging);
  // Always: a hit at 0 health is still a hit.
  OnDamageTaken(this, &damaging);
}

void DamageableBehaviour::OnHealthChanged(IDamageable* sender, IDamaging* damaging) { HealthChanged(sender, damaging); }

void DamageableBehaviour::OnDamageTaken(IDamageable* sender, IDamaging* damaging) { DamageTaken(sender, damaging); }

}  // namespace Korvo::Blockhaul
