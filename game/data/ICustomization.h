#pragma once

namespace Korvo::Blockhaul {

// The player's customization record (selected and owned vehicles) as the screens are
// handed it; the screens use the record's own operations, this name only carries it.
class ICustomization {
 public:
  virtual ~ICustomization() = default;
};

}  // namespace Korvo::Blockhaul
