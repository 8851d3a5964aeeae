#pragma once
#include "game/world/BaseGenerator.h"

namespace Korvo::Blockhaul {

// The mesh generator named for scoring sections; it builds like its base.
class ScoreGenerator : public BaseGenerator {};

}  // namespace Korvo::Blockhaul
