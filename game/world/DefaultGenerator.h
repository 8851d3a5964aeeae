#pragma once
#include "game/world/BaseGenerator.h"

namespace Korvo::Blockhaul {

// The mesh generator named for curving sections; it builds like its base.
class DefaultGenerator : public BaseGenerator {};

}  // namespace Korvo::Blockhaul
