#pragma once
#include "game/world/obstacles/Obstacle.h"

namespace Korvo::Blockhaul {

// The kinds that add nothing to Obstacle: their look and any motion come from their
// templates.
class Cube2x1Obstacle : public Obstacle {
 public:
  void OnInitialized(Track*) override {}
};
class Cube2x1LRAnimObstacle : public Obstacle {
 public:
  void OnInitialized(Track*) override {}
};
class Cube2x1RLAnimObstacle : public Obstacle {
 public:
  void OnInitialized(Track*) override {}
};
class Cube1x2LMRAnimObstacle : public Obstacle {
 public:
  void OnInitialized(Track*) override {}
};
class CylinderAnimObstacle : public Obstacle {
 public:
  void OnInitialized(Track*) override {}
};

}  // namespace Korvo::Blockhaul
