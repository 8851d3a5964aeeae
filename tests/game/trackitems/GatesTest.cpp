/*
 * Tests gates from their placing to their effect: the GateManager takes them from a pool, sets
 * them on lanes according to a GateTable and takes them back, and Execute changes the number of
 * stones in a truck's grid. The tests call Execute directly instead of driving a truck through a
 * gate. Stones and sliding gates move over time, so the world is stepped before they are measured.
 */
#include <gtest/gtest.h>

#include "ItemsFixture.h"
#include "framework/pool/PoolManager.h"
#include "framework/tweener/PositionTweener.h"
#include "game/trackitems/gates/AnimGates.h"
#include "game/trackitems/gates/GateManager.h"
#include "game/trackitems/gates/GateMaterialManager.h"
#include "game/shared/SplineTransformUtil.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

using namespace Korvo::Blockhaul;
using Engine::Vector3;
using ItemsTesting::ItemsFixture;

namespace {

struct Gates : ItemsFixture {
  StonePickupManager* stonesManager = nullptr;
  GateManager* gates = nullptr;
  void SetUp() override {
    // Has to run first, as it creates the track, the inventories and the truck factory that the
    // tests use with these managers.
    ItemsFixture::SetUp();
    stonesManager = StonePickupManager::CreateDefault();
    gates = GateManager::CreateDefault();
  }
  // Replaces the manager's table with one holding a single gate and returns that gate, or null if
  // nothing was placed. The table goes from lane offset to gate data to a list of distances along
  // the road.
  Gate* Place(GameMode* mode, const std::string& label, GateType type = GateType::Constant, float key = 0.0f,
              float distance = 30.0f) {
    GateTable table;
    table[key][GateData(label, type)] = {distance};
    gates->Initialize(table, track, mode);
    std::vector<Gate*> placed = gates->Gates();
    return placed.empty() ? nullptr : placed.back();
  }
};

}  // namespace

TEST_F(Gates, APassMakesTheStonesInTheGridTheLabelsResultAndGoodAndBadGatesDiffer) {
  struct Case {
    int carried;
    const char* label;
    int result;
    bool correct;
    int sound;
  };
  // The result never drops below 0, so 7 - 10 gives 0, and division rounds down, so 9 / 2 gives 4.
  // Whether a gate is good follows its label and not the outcome: x5 on an empty grid is still
  // correct. The last case adds kMaxStones to the 3 carried instead of multiplying in full.
  const Case cases[] = {
      {7, "-10", 0, false, 7},
      {7, "x2", 14, true, 4},
      {0, "x5", 0, true, 4},
      {9, "/2", 4, false, 7},
      {3, "+5", 8, true, 4},
      // A level file's huge multiplier is held to a bed the game can still make.
      {3, "x100000", 3 + Gate::kMaxStones, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GameMode* mode = ModeWithTruck(stonesManager, c.carried);
    Vehicle* truck = TruckOf(mode);
    ASSERT_EQ(InGrid(truck), c.carried);
    Gate* gate = Place(mode, c.label);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->Text()->GetText(), c.label);
    EXPECT_EQ(gate->Renderer()->SharedMaterial(),
              c.correct ? GateMaterialManager::Instance()->Correct() : GateMaterialManager::Instance()->Wrong());
    // The recorder keeps the shots of earlier cases, so only the difference counts.
    const size_t shots = audio->shots.size();
    // No gate gives -1, so this value left unchanged means that Passed never fired.
    int passedResult = -1;
    gate->Passed.Add([&](Gate*, int32_t, int32_t r) { passedResult = r; });

    gate->Execute(*truck);
    EXPECT_EQ(passedResult, c.result);
    ASSERT_EQ(audio->shots.size(), shots + 1);
    EXPECT_EQ(audio->shots.back().first, c.sound);
    EXPECT_FALSE(gate->GetGameObject()->ActiveSelf()) << "a passed gate vanishes into its pool";
    // Gives the stones time to arrive or leave before the grid is counted.
    world.Step(1.0f);
    EXPECT_EQ(InGrid(truck), c.result);

    gate->Execute(*truck);
    world.Step(1.0f);
    EXPECT_EQ(InGrid(truck), c.result) << "the same gate object does nothing a second time";
    // All cases share one world, so the gates and the mode are cleared away before the next case
    // builds its own truck.
    gates->Clear();
    mode->Destruct();
    world.StepFrames(1);
  }
}

TEST_F(Gates, StonesStillFlyingIntoTheGridAreNotCounted) {
  GameMode* mode = ModeWithTruck(stonesManager, 7);
  Vehicle* truck = TruckOf(mode);
  // Collected without stepping the world, so the three stones are counted in the inventory but are
  // not yet in the grid.
  for (int i = 0; i < 3; ++i) stonesManager->GetItem(0.0f, 20.0f + 0.24f * static_cast<float>(i), track)->Execute(*truck);
  EXPECT_EQ(stones->Count(), 10) << "the counter already shows them";
  Place(mode, "x2")->Execute(*truck);
  world.Step(1.6f);
  EXPECT_EQ(InGrid(truck), 7 + 7 + 3) << "x2 of the 7 in the grid, then the 3 flying ones land";
}

TEST_F(Gates, TheManagerPlacesGatesOnTheirLanesFromThePoolAndTakesThemBack) {
  GameMode* mode = ModeWithTruck(stonesManager, 0);
  GateTable table;
  table[-1.55f][GateData("-10", GateType::Constant)] = {51.88f};
  table[-1.55f][GateData("+30", GateType::AnimLRGate)] = {104.72f};
  table[1.55f][GateData("+10", GateType::AnimRLGate)] = {51.88f};
  table[1.55f][GateData("x3", static_cast<GateType>(7))] = {80.0f};
  gates->Initialize(table, track, mode);
  std::vector<Gate*> placed = gates->Gates();
  ASSERT_EQ(placed.size(), 3u) << "an undefined gate type places nothing";
  EXPECT_FALSE(gates->Contains(1.55f, 80.0f));
  EXPECT_FALSE(gates->Add(GateData("-10", GateType::Constant), -1.55f, 51.88f, track)) << "the place is taken";

  const PositionAndRotation left = SplineTransformUtil::GetPositionAndRotation(*spline, -1.55f, 51.88f);
  EXPECT_NEAR((placed[0]->GetTransform()->Position() - left.position).Magnitude(), 0.0f, 1e-4f);
  EXPECT_NE(dynamic_cast<AnimLRGate*>(placed[1]), nullptr);
  EXPECT_NE(dynamic_cast<AnimRLGate*>(placed[2]), nullptr);

  // The sliding gates head 3 units to their left and right.
  auto* lr = static_cast<AnimGate*>(placed[1]);
  const PositionAndRotation far = SplineTransformUtil::GetPositionAndRotation(*spline, -1.55f, 104.72f);
  // Subtracting the road's right-hand direction times 3 gives the point to its left; on this
  // straight road x goes from -1.55 to -4.55.
  EXPECT_NEAR((lr->GetTweener()->Position() - (far.position - far.rotation * Vector3::Right() * 3.0f)).Magnitude(), 0.0f,
              1e-3f);
  world.Step(0.5f);
  EXPECT_LT(placed[1]->GetTransform()->Position().x, far.position.x - 0.05f) << "sliding left";
  EXPECT_GT(placed[2]->GetTransform()->Position().x, 1.55f + 0.05f) << "sliding right";

  EXPECT_TRUE(gates->Remove(-1.55f, 51.88f));
  // Removing the gate empties its list of distances but keeps the lane and label entries, which is
  // why both Find results can be dereferenced.
  EXPECT_TRUE(gates->GetData().Find(-1.55f)->Find(GateData("-10", GateType::Constant))->empty());
  EXPECT_FALSE(placed[0]->GetGameObject()->ActiveSelf());
  gates->Clear();
  for (Gate* g : placed) EXPECT_FALSE(g->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(gates->Gates().empty());
  EXPECT_TRUE(gates->GetData().Empty());
}
