#pragma once
#include <string>

namespace Korvo::Blockhaul {

// Which property of a record changed (its declared name, e.g. "Vibration").
struct PropertyChangedEventArgs {
  std::string PropertyName;
};

}  // namespace Korvo::Blockhaul
