#pragma once
#include <cstdint>
#include <utility>

#include "game/level/Random.h"

namespace Korvo::Blockhaul {

// Shuffles of any indexable list (std::vector, std::array, std::deque, …).
class ListExtensions {
 public:
  // Clock-seeded when `seed` is −1, otherwise seeded with `seed`.
  template <class List>
  static void Shuffle(List& list, int32_t seed = -1) {
    Random rnd = seed == -1 ? Random::ClockSeeded() : Random(seed);
    ShuffleWithRandom(rnd, list);
  }

  template <class List>
  static void Shuffle(List& list, Random& rnd) {
    ShuffleWithRandom(rnd, list);
  }

  // Walks from the end: each item swaps with one at a lower index (never itself), so a
  // list of two always swaps and lists of one or none are left as they are.
  template <class List>
  static void ShuffleWithRandom(Random& rnd, List& list) {
    auto n = static_cast<int32_t>(list.size());
    while (n > 1) {
      --n;
      int32_t k = rnd.Next(0, n);
      using std::swap;
      swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
  }
};

}  // namespace Korvo::Blockhaul
