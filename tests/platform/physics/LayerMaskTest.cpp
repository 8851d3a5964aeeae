/*
 * Checks the table of 32 named physics layers, the bit masks built from it, and which layer pairs
 * collide. The tests change the table and the collision settings through static calls on
 * PhysicsLayers, so each one creates a TestWorld first, which starts from the built-in state.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/physics/LayerMask.h"
#include "support/TestWorld.h"

using namespace Engine;

TEST(LayerMask, BuiltInNamesMapBothWays) {
  Testing::TestWorld world;
  // The position in this array is the expected layer number, so the order matters.
  const char* names[] = {"Default", "Obstacle", "Pickup", "Gate", "Truck", "Stone", "Fragment", "Finish"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(LayerMask::NameToLayer(names[i]), i) << names[i];
    EXPECT_EQ(LayerMask::LayerToName(i), names[i]);
  }
  EXPECT_EQ(LayerMask::NameToLayer("Water"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::NameToLayer("pickup"), -1);  // names are case-sensitive
  // Slot 8 is in range but unnamed, while -1 and 32 lie outside the table; all three give an empty
  // name.
  EXPECT_EQ(LayerMask::LayerToName(8), "");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
}

TEST(LayerMask, GetMaskSetsTheNamedBitsAndSkipsUnknownNames) {
  Testing::TestWorld world;
  LayerMask mask = LayerMask::GetMask("Obstacle", "Gate", "NoSuchLayer");
  // Obstacle is layer 1 and Gate layer 3, giving 2 + 8 = 10; the unknown name adds no bit.
  EXPECT_EQ(mask.value, (1u << 1) | (1u << 3));
  EXPECT_TRUE(mask.Contains(PhysicsLayers::kObstacle));
  EXPECT_FALSE(mask.Contains(PhysicsLayers::kPickup));
  // Layers outside 0 to 31 must give false without being used as a shift count, which C++ leaves
  // undefined.
  EXPECT_FALSE(mask.Contains(-1));
  EXPECT_FALSE(mask.Contains(32));
  EXPECT_EQ(LayerMask::GetMask({}).value, 0u);
  EXPECT_EQ(uint32_t(LayerMask::Of(31)), 0x80000000u);
  EXPECT_TRUE(LayerMask::Everything().Contains(31));
}

TEST(LayerMask, AddedLayersFillFreeSlotsUntilTheTableIsFull) {
  Testing::TestWorld world;
  int water = PhysicsLayers::Add("Water");
  EXPECT_EQ(water, 8);
  EXPECT_EQ(PhysicsLayers::Add("Water"), water);  // adding again finds it
  EXPECT_EQ(LayerMask::GetMask("Water").value, 1u << 8);
  EXPECT_THROW(PhysicsLayers::Add(""), std::invalid_argument);

  PhysicsLayers::SetName(20, "Special");
  // Eight built-in names, Water and Special leave 32 - 10 = 22 free slots. The names fill 9 to 31
  // in order, passing over 20, so Extra21 lands in 31.
  for (int i = 0; i < 22; ++i) PhysicsLayers::Add("Extra" + std::to_string(i));
  EXPECT_EQ(LayerMask::NameToLayer("Special"), 20);
  EXPECT_EQ(LayerMask::NameToLayer("Extra21"), 31);
  EXPECT_THROW(PhysicsLayers::Add("OneTooMany"), std::length_error);
  EXPECT_THROW(PhysicsLayers::SetName(32, "x"), std::out_of_range);
}

TEST(LayerMask, EachRuntimeStartsFromTheBuiltInSettings) {
  {
    // This world lives in its own block so that it is destroyed before the fresh one is created.
    Testing::TestWorld world;
    PhysicsLayers::Add("Temporary");
    PhysicsLayers::IgnoreLayerCollision(PhysicsLayers::kTruck, PhysicsLayers::kGate);
    EXPECT_FALSE(PhysicsLayers::Collides(PhysicsLayers::kGate, PhysicsLayers::kTruck));  // symmetric
    EXPECT_TRUE(PhysicsLayers::Collides(PhysicsLayers::kTruck, PhysicsLayers::kPickup));
    EXPECT_FALSE(PhysicsLayers::CollisionMask(PhysicsLayers::kTruck).Contains(PhysicsLayers::kGate));
  }
  Testing::TestWorld fresh;
  EXPECT_EQ(LayerMask::NameToLayer("Temporary"), -1);
  EXPECT_TRUE(PhysicsLayers::Collides(PhysicsLayers::kTruck, PhysicsLayers::kGate));
}
