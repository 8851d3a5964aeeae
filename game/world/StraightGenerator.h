#pragma once
#include "game/world/BaseGenerator.h"

namespace Korvo::Blockhaul {

// The mesh generator named for straight sections; it builds like its base.
class StraightGenerator : public BaseGenerator {};

}  // namespace Korvo::Blockhaul
