#pragma once
#include "game/world/BaseGenerator.h"

namespace Korvo::Blockhaul {

// The mesh generator named for the finish stretch; it builds like its base.
class FinishGenerator : public BaseGenerator {};

}  // namespace Korvo::Blockhaul
