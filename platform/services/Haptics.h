#pragma once
#include <vector>

namespace Engine {

// The device's haptic feedback. On desktop and headless runs there is no vibration motor:
// the client only records what was asked (tests read it) and logs nothing. A phone build
// plugs the real patterns in behind the same calls.
class Haptics {
 public:
  enum class Kind { Default, Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

  // Takes hold of the haptics hardware; requests are ignored until then and after Release.
  static void Initialize();
  static void Release();
  static bool IsInitialized();

  // The device's default vibration.
  static void Vibrate() { Play(Kind::Default); }
  // One named pattern.
  static void Play(Kind kind);

  // The device's motor, when it has one: told every pattern played while initialized.
  // Backends set it (the browser's vibration); null (the default) plays nothing.
  using Motor = void (*)(Kind kind);
  static void SetMotor(Motor motor);

  // --- what tests read ---
  // Every pattern played since the runtime started (or the last ClearRequests).
  static const std::vector<Kind>& Requests();
  static void ClearRequests();
};

const char* ToString(Haptics::Kind kind);

}  // namespace Engine
