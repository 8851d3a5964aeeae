/*
 * Accumulates scaled frame time, and only while the clock is started.
 */
#include "game/core/ElapsedTimer.h"

#include "platform/time/Time.h"

namespace Korvo::Blockhaul {

void ElapsedTimer::Update() {
  if (IsStarted) _value += Engine::Time::DeltaTime();
}

}  // namespace Korvo::Blockhaul
