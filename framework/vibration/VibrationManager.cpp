/*
 * Plays each haptic through the static Haptics client, which OnEnable initializes and OnDisable
 * releases. The operations test isEnabled at the moment of the call, so a flipped switch takes
 * effect from the next haptic on and leaves the client itself untouched.
 */
#include "framework/vibration/VibrationManager.h"

#include "platform/core/Runtime.h"
#include "platform/services/Haptics.h"

namespace Korvo::Vibration {

using Engine::Haptics;

void VibrationManager::Awake() {
  BaseBehaviour::Awake();
  Engine::Runtime::Current().DontDestroyOnLoad(GetGameObject());
}

void VibrationManager::OnEnable() {
  BaseBehaviour::OnEnable();
  Haptics::Initialize();
}

// Undoes OnEnable in reverse order: the client is released first, then the base class is disabled.
void VibrationManager::OnDisable() {
  Haptics::Release();
  BaseBehaviour::OnDisable();
}

void VibrationManager::Vibrate() {
  if (isEnabled) Haptics::Vibrate();
}
void VibrationManager::Selection() {
  if (isEnabled) Haptics::Play(Haptics::Kind::Selection);
}
void VibrationManager::Success() {
  if (isEnabled) Haptics::Play(Haptics::Kind::Success);
}
void VibrationManager::Warning() {
  if (isEnabled) Haptics::Play(Haptics::Kind::Warning);
}
void VibrationManager::Failure() {
  if (isEnabled) Haptics::Play(Haptics::Kind::Failure);
}
void VibrationManager::LightImpact() {
  if (isEnabled) Haptics::Play(Haptics::Kind::LightImpact);
}
void VibrationManager::MediumImpact() {
  if (isEnabled) Haptics::Play(Haptics::Kind::MediumImpact);
}
void VibrationManager::HeavyImpact() {
  if (isEnabled) Haptics::Play(Haptics::Kind::HeavyImpact);
}

}  // namespace Korvo::Vibration
