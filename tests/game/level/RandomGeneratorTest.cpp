#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "game/level/ListExtensions.h"
#include "game/level/Random.h"
#include "game/level/RandomGenerator.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;

namespace {

// Expected draws, worked out from the seeding and draw arithmetic alone (wrapping int32,
// M = 2147483647), independently of this code. Seed 0, for instance:
//   mj = 161803398 − 0; S[55] = 161803398; mk = 1
//   i = 1: ii = 21, S[21] = 1, mk = 161803398 − 1 = 161803397, mj = 1
//   i = 2: ii = 42, S[42] = 161803397, mk = 1 − 161803397 < 0 → + M = 1985680251, mj = 161803397
//   … 54 steps, then four passes S[i] −= S[1 + (i + 30) mod 55] (+M when negative) …
//   draw 1: inext = 1, inextp = 22, r = S[1] − S[22] = 1559595546.
// Seeds 0 and 1 start with the well-known first values 1559595546 and 534011718 of this
// generator. −5 and 5 share a sequence (absolute value); the smallest int32 seeds like
// 2147483647 (subtraction = M), which differs from seed 0 only where M − M wraps in.
struct SeedCase {
  int32_t seed;
  std::array<int32_t, 5> draws;
};
const SeedCase kSeedCases[] = {
    {0, {1559595546, 1755192844, 1649316166, 1198642031, 442452829}},
    {1, {534011718, 237820880, 1002897798, 1657007234, 1412011072}},
    {5, {726643700, 610783965, 564707973, 1342984399, 995276750}},
    {-5, {726643700, 610783965, 564707973, 1342984399, 995276750}},
    {7, {822959691, 1871007331, 1419354884, 112231158, 786909589}},
    {INT32_MIN, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
    {INT32_MAX, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
    {123456, {570869451, 228016717, 63082525, 791561502, 1781384151}},
};

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

TEST(RandomTest, SeededSequencesMatchTheSubtractiveArithmetic) {
  for (const auto& c : kSeedCases) {
    Random rnd(c.seed);
    for (size_t i = 0; i < c.draws.size(); ++i) EXPECT_EQ(rnd.Next(), c.draws[i]) << "seed " << c.seed << " draw " << i;
  }
}

TEST(RandomTest, DerivedValuesScaleTheDrawsAsDescribed) {
  // Seed 42 draws 1434747710, 302596119, 269548474, 1122627734, 361709742, …
  // NextInt(0, 100) = trunc(draw / M × 100): 66.8… → 66, 14.09… → 14, 12.55… → 12, 52, 16, 26.
  Random ints(42);
  std::vector<int32_t> got;
  for (int i = 0; i < 6; ++i) got.push_back(ints.Next(0, 100));
  EXPECT_EQ(got, (std::vector<int32_t>{66, 14, 12, 52, 16, 26}));

  Random samples(0);
  EXPECT_DOUBLE_EQ(samples.NextDouble(), 1559595546.0 * (1.0 / 2147483647.0));

  // Floats: d = 4 − (−2.5) = 6.5f; −2.5 + sample × 6.5 in double, then rounded to float.
  Random floats(3);
  const float expected[] = {-0.5921251177787781f, 2.03427791595459f, 3.122413396835327f};
  for (float e : expected) EXPECT_EQ(Bits(RandomGenerator::Next(floats, -2.5f, 4.0f)), Bits(e));

  Random offset(-9);
  EXPECT_EQ(offset.Next(10, 20), 10 + static_cast<int32_t>(Random(-9).Sample() * 10));
}

TEST(RandomTest, EmptyAndInvertedRanges) {
  Random rnd(11);
  EXPECT_EQ(rnd.Next(3, 3), 3);
  EXPECT_EQ(RandomGenerator::Next(3, 3), 3);
  EXPECT_EQ(RandomGenerator::Next(-4, -4, 99), -4);
  EXPECT_THROW(rnd.Next(5, 4), std::invalid_argument);
  // The full range stays in bounds.
  Random wide(2);
  for (int i = 0; i < 100; ++i) {
    int32_t v = wide.Next(INT32_MIN + 1, INT32_MAX);
    EXPECT_LT(v, INT32_MAX);
  }
}

TEST(RandomGeneratorTest, SeededCallsContinueOneSequenceUntilAnotherSeedOrAnUnseededCall) {
  Testing::TestWorld world;
  // Seed 7, NextInt(0, 1000): 383, 871, 660, 52.  Seed 8: 905, 164.
  EXPECT_EQ(RandomGenerator::Next(0, 1000, 7), 383);
  EXPECT_EQ(RandomGenerator::Next(0, 1000, 7), 871);
  EXPECT_EQ(RandomGenerator::Next(0, 1000, 7), 660);
  EXPECT_EQ(RandomGenerator::GetSeed(), 7);

  EXPECT_EQ(RandomGenerator::Next(0, 1000, 8), 905);
  EXPECT_EQ(RandomGenerator::Next(0, 1000, 7), 383) << "another seed in between restarts the sequence";
  EXPECT_EQ(RandomGenerator::Next(0, 1000, 7), 871);

  RandomGenerator::Next(0, 10);
  EXPECT_EQ(RandomGenerator::Next(0, 1000, 7), 383) << "an unseeded call in between restarts it too";

  // Reseed starts the sequence again even with no other call in between; seeded calls
  // then continue from it.
  EXPECT_EQ(RandomGenerator::Next(RandomGenerator::Reseed(7), 0, 1000), 383);
  EXPECT_EQ(RandomGenerator::Next(0, 1000, 7), 871);

  // Next(0, 2, 7) twice gives the first two values of seed 7 (0 then 1); with
  // Next(0, 2, 8) in between the third call starts seed 7 again (0, not 1).
  RandomGenerator::Next(0, 1, 8);
  EXPECT_EQ(RandomGenerator::Next(0, 2, 7), 0);
  EXPECT_EQ(RandomGenerator::Next(0, 2, 7), 1);
  EXPECT_EQ(RandomGenerator::Next(0, 2, 8), 1);
  EXPECT_EQ(RandomGenerator::Next(0, 2, 7), 0);
}

TEST(RandomGeneratorTest, SeededFloatValueAndSignShareTheSequence) {
  Testing::TestWorld world;
  // The track draws Value(seed) then GetRandomSign(seed) from one sequence.
  Random reference(12);
  float v = RandomGenerator::Value(12);
  EXPECT_EQ(Bits(v), Bits(static_cast<float>(reference.Sample())));
  EXPECT_EQ(RandomGenerator::GetRandomSign(12), reference.Next(0, 2) * 2 - 1);
  EXPECT_EQ(Bits(RandomGenerator::Next(1.0f, 2.0f, 12)), Bits(static_cast<float>(1.0 + reference.Sample() * 1.0)));

  // Seed 12 NextInt(0, 2) runs 1, 0, 0, 0, 1: signs +1, −1, −1, −1, +1.
  RandomGenerator::Next(0, 1, 13);
  std::vector<int32_t> signs;
  for (int i = 0; i < 5; ++i) signs.push_back(RandomGenerator::GetRandomSign(12));
  EXPECT_EQ(signs, (std::vector<int32_t>{1, -1, -1, -1, 1}));
}

TEST(RandomGeneratorTest, UnseededDrawsAreSeededFromTheGameClock) {
  Testing::TestWorld world;
  world.StepFrames(3);
  const auto clock = static_cast<int32_t>(static_cast<uint32_t>(Engine::Time::WallClockMilliseconds()));
  Random expected(clock);

  EXPECT_EQ(RandomGenerator::Next(0, 1000000), expected.Next(0, 1000000));
  EXPECT_EQ(RandomGenerator::GetSeed(), clock);
  // Within the same millisecond the clock-seeded sequence continues instead of repeating.
  EXPECT_EQ(RandomGenerator::Next(0, 1000000), expected.Next(0, 1000000));
  int32_t sign = RandomGenerator::GetRandomSign();
  EXPECT_TRUE(sign == -1 || sign == 1);

  // A seeded call in between ends it: the next unseeded call starts from the clock again.
  RandomGenerator::Next(0, 10, 5);
  EXPECT_EQ(RandomGenerator::Next(0, 1000000), Random(clock).Next(0, 1000000));

  // A later frame has another clock value and a fresh sequence.
  world.StepFrames(1);
  const auto later = static_cast<int32_t>(static_cast<uint32_t>(Engine::Time::WallClockMilliseconds()));
  ASSERT_NE(later, clock);
  EXPECT_EQ(RandomGenerator::Value(), static_cast<float>(Random(later).Sample()));
  EXPECT_EQ(RandomGenerator::GetSeed(), later);
}

TEST(ListExtensionsTest, ShuffleSwapsWithLowerIndicesOnly) {
  // Seed 5, n = 4..1: k = NextInt(0, 4), NextInt(0, 3), NextInt(0, 2), NextInt(0, 1).
  std::vector<int> five{0, 1, 2, 3, 4};
  ListExtensions::Shuffle(five, 5);
  EXPECT_EQ(five, (std::vector<int>{4, 2, 3, 0, 1}));
  std::vector<int> zero{0, 1, 2, 3, 4};
  ListExtensions::Shuffle(zero, 0);
  EXPECT_EQ(zero, (std::vector<int>{3, 0, 1, 4, 2}));

  for (int32_t seed : {0, 1, 2, 77, -1}) {
    std::array<std::string, 2> two{"a", "b"};
    ListExtensions::Shuffle(two, seed);
    EXPECT_EQ(two[0], "b") << "seed " << seed;
  }
  std::vector<int> one{9}, none;
  ListExtensions::Shuffle(one, 3);
  ListExtensions::Shuffle(none, 3);
  EXPECT_EQ(one, std::vector<int>{9});
  EXPECT_TRUE(none.empty());

  // With a generator: the same draws as seeding it directly, and the generator advances.
  Random rnd(5);
  std::vector<int> again{0, 1, 2, 3, 4};
  ListExtensions::Shuffle(again, rnd);
  EXPECT_EQ(again, five);
  Random fresh(5);
  for (int i = 0; i < 4; ++i) fresh.Next();
  EXPECT_EQ(rnd.Next(), fresh.Next());
}

TEST(ListExtensionsTest, UnseededShuffleUsesTheGameClock) {
  Testing::TestWorld world;
  world.StepFrames(2);
  std::vector<int> a{0, 1, 2, 3, 4, 5, 6, 7}, b = a;
  ListExtensions::Shuffle(a);
  ListExtensions::Shuffle(b, Random::ClockSeed());
  EXPECT_EQ(a, b);
}
