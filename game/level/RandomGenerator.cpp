/*
 * Keeps one generator for the whole process, with the seed it started from, and decides at each
 * request whether to continue its sequence or restart it. Naming the running seed continues,
 * another seed restarts, and Reseed restarts in either case. Because all callers share this state,
 * the order of calls affects the values drawn.
 */
#include "game/level/RandomGenerator.h"

#include <optional>

#include "platform/core/Runtime.h"

namespace Korvo::Blockhaul {

namespace {
// An empty `rnd` means nothing has started yet; `fromClock` tells a clock start from a caller's
// seed of equal value.
struct SharedState {
  std::optional<Random> rnd;
  int32_t seed = 0;
  bool fromClock = false;
};

// A function-local static is built on first use, so it is ready even during static initialisation.
SharedState& State() {
  static SharedState s;
  return s;
}

void StartFromClock(SharedState& s, int32_t clock) {
  s.seed = clock;
  s.rnd.emplace(clock);
  s.fromClock = true;
}

SharedState& Ready() {
  SharedState& s = State();
  if (!s.rnd) StartFromClock(s, Random::ClockSeed());
  return s;
}

const bool kRegistered = [] {
  Engine::Runtime::RegisterStaticReset([] { RandomGenerator::Reset(); });
  return true;
}();
}  // namespace

void RandomGenerator::Reset() {
  (void)kRegistered;
  // Destroys the generator, so references handed out earlier must not be used afterwards.
  State() = SharedState{};
}

// Two calls with seed 7 in a row give the first and second values of that sequence, not the same
// value twice.
Random& RandomGenerator::GetRandom(int32_t seed) {
  SharedState& s = Ready();
  if (seed != s.seed) {
    s.seed = seed;
    s.rnd.emplace(seed);
    s.fromClock = false;
  }
  return *s.rnd;
}

Random& RandomGenerator::Reseed(int32_t seed) {
  // Uses State and not Ready, as a clock start would be replaced at once.
  SharedState& s = State();
  s.seed = seed;
  s.rnd.emplace(seed);
  s.fromClock = false;
  return *s.rnd;
}

Random& RandomGenerator::GetRandom() {
  SharedState& s = Ready();
  int32_t clock = Random::ClockSeed();
  // A fresh clock-seeded generator, except when the running one was made from this very
  // clock value by an unseeded call: restarting it would repeat the same value.
  if (!(s.fromClock && s.seed == clock)) StartFromClock(s, clock);
  return *s.rnd;
}

int32_t RandomGenerator::Next(int32_t min, int32_t max) { return GetRandom().Next(min, max); }
int32_t RandomGenerator::Next(int32_t min, int32_t max, int32_t seed) { return GetRandom(seed).Next(min, max); }
float RandomGenerator::Next(float min, float max) { return Next(GetRandom(), min, max); }
float RandomGenerator::Next(float min, float max, int32_t seed) { return Next(GetRandom(seed), min, max); }
int32_t RandomGenerator::Next(Random& rnd, int32_t min, int32_t max) { return rnd.Next(min, max); }

// Computed in double and then rounded to float, which can round the largest draws up to max
// itself.
float RandomGenerator::Next(Random& rnd, float min, float max) {
  float d = max - min;
  return static_cast<float>(static_cast<double>(min) + rnd.NextDouble() * static_cast<double>(d));
}

// The float literals select the float overload; integers 0 and 1 would always give 0.
float RandomGenerator::Value() { return Next(0.0f, 1.0f); }
float RandomGenerator::Value(int32_t seed) { return Next(0.0f, 1.0f, seed); }
// The draw is 0 or 1, which maps to -1 or 1.
int32_t RandomGenerator::GetRandomSign() { return Next(0, 2) * 2 - 1; }
int32_t RandomGenerator::GetRandomSign(int32_t seed) { return Next(0, 2, seed) * 2 - 1; }
int32_t RandomGenerator::GetSeed() { return Ready().seed; }

}  // namespace Korvo::Blockhaul
