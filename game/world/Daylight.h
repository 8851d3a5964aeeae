#pragma once

namespace Korvo::Blockhaul {

// The light of every level.
class Daylight {
 public:
  Daylight() = delete;
  // Soft daylight: one sun, and fog that melts the far road into the sky's haze.
  static void Build();
};

}  // namespace Korvo::Blockhaul
