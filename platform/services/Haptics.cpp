/*
 * Gates, records and forwards haptic requests. Play drops a request unless Initialize has been
 * called, and otherwise appends it to the list and calls the motor if one is set. A runtime reset
 * clears the flag and the list but leaves the motor.
 */
#include "platform/services/Haptics.h"

#include "platform/core/Runtime.h"

namespace Engine {

namespace {

struct HapticsState {
  bool initialized = false;
  std::vector<Haptics::Kind> requests;
};

// The hardware outlives runtimes, so it is kept apart from the state each runtime resets.
Haptics::Motor g_motor = nullptr;

HapticsState& State() {
  static HapticsState state;
  // The static initializer runs once, on the first call, so the reset is registered a single time.
  static const bool registered = [] {
    Runtime::RegisterStaticReset([] { state = HapticsState{}; });
    return true;
  }();
  (void)registered;
  return state;
}

}  // namespace

void Haptics::Initialize() { State().initialized = true; }

void Haptics::Release() { State().initialized = false; }

bool Haptics::IsInitialized() { return State().initialized; }

void Haptics::Play(Kind kind) {
  HapticsState& s = State();
  if (!s.initialized) return;
  s.requests.push_back(kind);
  if (g_motor) g_motor(kind);
}

void Haptics::SetMotor(Motor motor) { g_motor = motor; }

// The reference is to the live list, so later Play and ClearRequests calls show through it.
const std::vector<Haptics::Kind>& Haptics::Requests() { return State().requests; }

void Haptics::ClearRequests() { State().requests.clear(); }

const char* ToString(Haptics::Kind kind) {
  switch (kind) {
    case Haptics::Kind::Default: return "Default";
    case Haptics::Kind::Selection: return "Selection";
    case Haptics::Kind::Success: return "Success";
    case Haptics::Kind::Warning: return "Warning";
    case Haptics::Kind::Failure: return "Failure";
    case Haptics::Kind::LightImpact: return "LightImpact";
    case Haptics::Kind::MediumImpact: return "MediumImpact";
    case Haptics::Kind::HeavyImpact: return "HeavyImpact";
  }
  return "?";
}

}  // namespace Engine
