#pragma once
#include <string>
#include <vector>

#include "game/shared/PackagingError.h"

namespace Korvo::Blockhaul {

// Checks the packaged data of a data folder before it ships (the designer tool) and at
// start-up: the level index and every level file it names, that the catalogue holds a
// level other than 1 and no level number twice, the buildings, the vehicle catalogue and
// the configuration.
// Nothing found means the data is good.
std::vector<PackagingError> ValidatePackagedData(const std::string& dataDir);

}  // namespace Korvo::Blockhaul
