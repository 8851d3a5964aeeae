#pragma once
#include <array>
#include <cstdint>

namespace Korvo::Blockhaul {

// Knuth's subtractive generator (the ran3 form): one object per seeded sequence. The
// arithmetic is fixed to the bit, in wrapping 32-bit integers, because level content
// (roads, generated sections, the level picked beyond the catalogue, the building) must
// come out the same on every device and in every build.
class Random {
 public:
  static constexpr int32_t MBIG = 2147483647;
  static constexpr int32_t MSEED = 161803398;

  explicit Random(int32_t seed);
  // Seeded with the clock value (milliseconds from the game's wall clock, as int32).
  static Random ClockSeeded();
  // The clock value that clock-seeded generators start from.
  static int32_t ClockSeed();

  // One raw draw in [0, MBIG).
  int32_t Next();
  // A draw scaled to [0, 1), in double precision.
  double Sample();
  double NextDouble() { return Sample(); }
  // min + trunc(Sample() × (max − min)); the upper bound is exclusive and Next(a, a) is a.
  // Throws std::invalid_argument when min exceeds max.
  int32_t Next(int32_t min, int32_t max);

 private:
  std::array<int32_t, 56> _seedArray{};
  int32_t _inext = 0;
  int32_t _inextp = 21;
};

}  // namespace Korvo::Blockhaul
