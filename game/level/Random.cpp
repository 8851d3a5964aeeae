#include "game/level/Random.h"

#include <cstring>
#include <stdexcept>

#include "platform/time/Time.h"

namespace Korvo::Blockhaul {

namespace {
// 32-bit two's-complement arithmetic that wraps instead of overflowing: the seeding
// subtracts values of either sign, and the sequence depends on the wrapped results.
int32_t Sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t Add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

// Four lanes of wrapping 32-bit arithmetic (a vector type both compilers know).
typedef uint32_t U32x4 __attribute__((vector_size(16)));
inline U32x4 Load4(const uint32_t* p) {
  U32x4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store4(uint32_t* p, U32x4 v) { std::memcpy(p, &v, sizeof v); }
// A wrapped difference, + M (wrapping) where it is negative as int32.
template <typename T>
inline T WrapPositive(T d) {
  return d + ((0u - (d >> 31)) & static_cast<uint32_t>(Random::MBIG));
}
}  // namespace

Random::Random(int32_t seed) {
  int32_t subtraction = seed == INT32_MIN ? MBIG : (seed < 0 ? -seed : seed);
  int32_t mj = MSEED - subtraction;
  _seedArray[55] = mj;
  int32_t mk = 1;
  // ii = (21 × i) mod 55, stepped instead of divided: seeding is on the path of every
  // seeded draw, and the shared generator is reseeded for most of them.
  int ii = 0;
  for (int i = 1; i < 55; ++i) {
    ii += 21;
    if (ii >= 55) ii -= 55;
    _seedArray[ii] = mk;
    mk = Sub(mj, mk);
    if (mk < 0) mk = Add(mk, MBIG);
    mj = _seedArray[ii];
  }
  // Each pass subtracts _seedArray[1 + (i + 30) mod 55] in order of i: index i + 31 up
  // to i = 24, then i − 24. Within a run no element reads one written less than 24
  // places before it, so the passes go four elements at a time; "+ M when negative" is
  // a mask, the same wrapped sums as one element at a time.
  uint32_t* a = reinterpret_cast<uint32_t*>(_seedArray.data());
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 25; i += 4) Store4(a + i, WrapPositive(Load4(a + i) - Load4(a + i + 31)));
    for (int i = 25; i < 53; i += 4) Store4(a + i, WrapPositive(Load4(a + i) - Load4(a + i - 24)));
    for (int i = 53; i < 56; ++i) a[i] = WrapPositive(a[i] - a[i - 24]);
  }
  _inext = 0;
  _inextp = 21;
}

int32_t Random::ClockSeed() { return static_cast<int32_t>(static_cast<uint32_t>(Engine::Time::WallClockMilliseconds())); }

Random Random::ClockSeeded() { return Random(ClockSeed()); }

int32_t Random::Next() {
  if (++_inext >= 56) _inext = 1;
  if (++_inextp >= 56) _inextp = 1;
  int32_t r = Sub(_seedArray[_inext], _seedArray[_inextp]);
  if (r == MBIG) r = MBIG - 1;
  if (r < 0) r = Add(r, MBIG);
  _seedArray[_inext] = r;
  return r;
}

double Random::Sample() { return Next() * (1.0 / MBIG); }

int32_t Random::Next(int32_t min, int32_t max) {
  if (min > max) throw std::invalid_argument("Random.Next: min must not exceed max.");
  int64_t range = static_cast<int64_t>(max) - min;
  // Ranges above MBIG are not used by the game; the same formula stays in range for them.
  return static_cast<int32_t>(static_cast<int64_t>(Sample() * static_cast<double>(range)) + min);
}

}  // namespace Korvo::Blockhaul
