#pragma once
#include <cstdint>

#include "game/level/Random.h"

namespace Korvo::Blockhaul {

// The process-wide shared generator. A seeded call continues the sequence of its seed
// only while no call with another seed, and no unseeded call, came in between; any such
// call ends the sequence, and the next call with the first seed starts it again from its
// beginning. Callers that need the same values on every play (roads, the level chosen
// beyond the catalogue, buildings, pickups) therefore depend on the order of calls.
//
// Unseeded calls are clock-seeded. Within one millisecond of the clock (on the virtual
// clock of a headless run, within one frame) they continue the clock-seeded sequence
// rather than restart it, so that cosmetic draws made together still differ.
class RandomGenerator {
 public:
  // The shared generator for `seed`: a fresh one when `seed` differs from the seed it was
  // last made from, otherwise the running one.
  static Random& GetRandom(int32_t seed);
  // The shared generator, clock-seeded.
  static Random& GetRandom();
  // A fresh shared generator for `seed` even when `seed` is the current one: for a draw
  // that must give the same value for the same seed whatever came before it. Later
  // seeded calls with `seed` continue from it as usual.
  static Random& Reseed(int32_t seed);

  static int32_t Next(int32_t min, int32_t max);
  static int32_t Next(int32_t min, int32_t max, int32_t seed);
  static float Next(float min, float max);
  static float Next(float min, float max, int32_t seed);
  static int32_t Next(Random& rnd, int32_t min, int32_t max);
  // min + NextDouble × (max − min), the difference taken in single precision, the sum in
  // double precision, the result rounded to single precision.
  static float Next(Random& rnd, float min, float max);

  // Next(0.0f, 1.0f) (note that rounding to single precision can give exactly 1).
  static float Value();
  static float Value(int32_t seed);
  // −1 or +1.
  static int32_t GetRandomSign();
  static int32_t GetRandomSign(int32_t seed);
  // The seed the shared generator was last made from.
  static int32_t GetSeed();

  // Back to the start-up state: a clock-seeded generator. Each test runtime does this.
  static void Reset();
};

}  // namespace Korvo::Blockhaul
