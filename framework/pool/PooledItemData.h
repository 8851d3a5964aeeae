#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Templates.h"

namespace Korvo {

// One entry of a pool's list: which template to copy, how many copies to make up front,
// and whether the pool may grow past that.
struct PooledItemData {
  // The key items are stored and requested under.
  std::string id;
  // How many items to make at initialisation.
  int32_t amout = 0;
  // What each item is copied from.
  Engine::Template prefab;
  // Whether one more item may be made when all are in use.
  bool expand = false;
  // Skipped at initialisation (and so unknown to Get) when true.
  bool disable = false;
};

}  // namespace Korvo
