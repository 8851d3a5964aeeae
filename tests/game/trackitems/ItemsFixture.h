/*
 * Builds the small scene in which the track item tests run, along with recorders for sounds and
 * inventory updates. SetUp creates the scene objects in order of need and steps one frame; a test
 * then calls ModeWithTruck to get a truck with a given load and inspects it through TruckOf and
 * InGrid. The pointers are null until SetUp has run, so a derived fixture has to call it before
 * using them.
 */
#pragma once
#include <utility>
#include <vector>

#include "framework/audio/IAudioService.h"
#include "framework/BaseBehaviour.h"
#include "game/core/DefaultGameMode.h"
#include "game/shared/GameConfiguration.h"
#include "game/core/VehicleFactory.h"
#include "game/items/CoinInventory.h"
#include "game/items/IInventoryNotify.h"
#include "game/items/InventorySystem.h"
#include "game/items/StoneInventory.h"
#include "game/trackitems/stones/StonePickupManager.h"
#include "game/truck/Vehicle.h"
#include "game/world/Track.h"
#include "platform/core/GameObject.h"
#include "platform/spline/Spline.h"
#include "support/TestWorld.h"

namespace ItemsTesting {

// The scene's audio component as the audio service finds it; it keeps every one-shot.
class FakeAudio : public Korvo::BaseBehaviour, public Korvo::Media::IAudioService {
 public:
  bool MuteSfx() const override { return false; }
  void SetMuteSfx(bool) override {}
  bool MuteMaster() const override { return false; }
  void SetMuteMaster(bool) override {}
  float MasterVolume() const override { return 1; }
  void SetMasterVolume(float) override {}
  // Only one-shots are recorded, as index and pitch in order of playing; the other calls do
  // nothing or return fixed answers.
  void PlayOneShot(int index, float pitch) override { shots.emplace_back(index, pitch); }
  void Play(int, float) override {}
  void PlayMaster() override {}
  void StopMaster() override {}
  std::shared_ptr<Korvo::Media::AudioSourceData> GetSource(int) override { return nullptr; }
  std::shared_ptr<Korvo::Media::AudioSourceData> GetMaster() override { return nullptr; }
  Korvo::Media::AudioData GetAudio(int) override { return {}; }
  int Count(int index) const {
    int n = 0;
    for (const auto& s : shots) n += s.first == index;
    return n;
  }
  std::vector<std::pair<int, float>> shots;
};

// Every update an inventory sends.
template <class T>
struct Updates : Korvo::Blockhaul::IInventoryNotify<T> {
  // Copies the items, so each entry shows the inventory as it was at that update, whatever changes
  // later.
  void OnUpdatedInventory(int count, const std::vector<T>& datas) override { updates.push_back({count, datas}); }
  // Attaching and detaching leave no entry, so updates holds real changes only.
  void OnAttachedInventory(int, const std::vector<T>&) override {}
  void OnDetachedInventory() override {}
  struct Update {
    int count;
    std::vector<T> datas;
  };
  std::vector<Update> updates;
};

// A headless world with the inventories, a recording audio component, a straight
// 200-unit road and the scene's truck factory: what the item managers need around them.
struct ItemsFixture : ::testing::Test {
  ::Testing::TestWorld world;
  FakeAudio* audio = nullptr;
  Korvo::Blockhaul::StoneInventory* stones = nullptr;
  Korvo::Blockhaul::CoinInventory* coins = nullptr;
  Engine::Spline* spline = nullptr;
  Korvo::Blockhaul::Track* track = nullptr;
  Korvo::Blockhaul::VehicleFactory* factory = nullptr;

  void SetUp() override {
    using namespace Korvo::Blockhaul;
    // Installs the code defaults before any component is made, so the tests do not depend on the
    // values in a data file.
    GameConfiguration::SetInstance(GameConfigurationData{});
    audio = Engine::GameObject::Create("Audio")->AddComponent<FakeAudio>();
    auto* inventories = Engine::GameObject::Create("InventorySystem");
    auto* system = inventories->AddComponent<InventorySystem>();
    stones = inventories->AddComponent<StoneInventory>();
    coins = inventories->AddComponent<CoinInventory>();
    system->SetItems({stones, coins});
    spline = Engine::GameObject::Create("Road")->AddComponent<Engine::Spline>();
    // Five points from z = 0 to z = 200 with x and y at 0, so a distance along the road equals z
    // and a lane offset equals x.
    for (float z = 0; z <= 200.0f; z += 50.0f) spline->AddPoint({0, 0, z});
    spline->Refresh();
    track = Engine::GameObject::Create("Track")->AddComponent<Track>();
    track->SetSpline(spline);
    factory = Engine::GameObject::Create("VehicleFactory")->AddComponent<VehicleFactory>();
    // One frame lets the new components start before a test uses them.
    world.StepFrames(1);
  }

  // A game mode with the truck built, carrying `initial` stones already in its grid.
  Korvo::Blockhaul::GameMode* ModeWithTruck(Korvo::Blockhaul::StonePickupManager* manager, int initial) {
    // The stone manager and the initial load are set before CreateVehicle, which builds the truck
    // from them. The second that follows lets the stones settle, so InGrid matches `initial` on
    // return.
    auto* mode = Engine::GameObject::Create("DefaultGameMode")->AddComponent<Korvo::Blockhaul::DefaultGameMode>();
    mode->SetStonePickupManager(manager);
    mode->SetInitialStones(initial);
    mode->CreateVehicle();
    world.Step(1.0f);
    return mode;
  }
  // Null if the mode has no vehicle yet or has one of another type.
  static Korvo::Blockhaul::Vehicle* TruckOf(Korvo::Blockhaul::GameMode* mode) {
    return dynamic_cast<Korvo::Blockhaul::Vehicle*>(mode->GetVehicle());
  }
  // Counts the stones that have landed in the grid, which can be fewer than the inventory's count
  // while some are still flying.
  static int InGrid(Korvo::Blockhaul::Vehicle* truck) { return static_cast<int>(truck->GetItems().size()); }
};

}  // namespace ItemsTesting
