#pragma once
#include "framework/timers/LookAtBehaviour.h"
#include "platform/ui/Text.h"

namespace Korvo::Blockhaul {

// The pooled floating "+N" label that the road pickups show.
class CollectText : public LookAtBehaviour {};

}  // namespace Korvo::Blockhaul
