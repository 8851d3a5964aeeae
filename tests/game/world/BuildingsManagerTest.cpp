// The building site at the end of the road: where its cells stand, how the truck's stones
// fill them, what completing a building does to the player's record, and how the finish's
// camera frames it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../trackitems/ItemsFixture.h"
#include "game/shared/AudioType.h"
#include "game/data/BuildingsPrefsData.h"
#include "game/data/JsonPrefs.h"
#include "game/truck/VirtualCameraManager.h"
#include "game/world/BuildingsDataManager.h"
#include "game/world/BuildingsManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/TargetGroup.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"

using namespace Korvo::Blockhaul;
using Engine::Vector3;

namespace {

namespace fs = std::filesystem;

// Building 1: 4 columns, 3 rows, every cell filled (red, grey, white); building 2: a
// 3 × 2 grid with holes; building 3: one cell.
const char* const kCatalogue = R"({"Buildings": [
  {"ID": 1, "Column": 4, "Colors": ["D23C3C", "5C636E", "F4F1E8"], "Cells": [1, 1, 1, 1, 2, 3, 3, 2, 2, 2, 2, 2]},
  {"ID": 2, "Column": 3, "Colors": ["D23C3C", "5C636E", "F4F1E8"], "Cells": [1, 0, 2, 0, 3, 0]},
  {"ID": 3, "Column": 1, "Colors": ["5C636E"], "Cells": [1]}
]})";

Vector3 Local(const BuildingsManager::EmptyItemData& cell) { return cell.item.Get()->GetTransform()->LocalPosition(); }
Vector3 World(const BuildingsManager::EmptyItemData& cell) { return cell.item.Get()->GetTransform()->Position(); }

void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

std::string HexOf(Engine::Component* stone) {
  auto* renderer = stone->GetGameObject()->GetComponentInChildren<Engine::MeshRenderer>(true);
  return renderer && renderer->SharedMaterial() ? ColorToHex(renderer->SharedMaterial()->GetColor()) : "";
}

// The item fixture's straight road with the truck factory, played on a catalogue of our
// own, the player's building record as `record` (none: a new player), the scene's stone
// factory and a building site at the end of the road.
struct BuildingSite : ItemsTesting::ItemsFixture {
  StonePickupManager* stonePickups = nullptr;
  BuildingsManager* site = nullptr;

  void Open(const std::string& catalogue = kCatalogue, const BuildingsPrefsData* record = nullptr) {
    const fs::path data = fs::path(world.SaveDir()) / "data";
    fs::create_directories(data);
    for (const auto& entry : fs::directory_iterator(world.DataDir()))
      if (entry.is_regular_file() && entry.path().filename() != "BuildingsData.json")
        fs::copy_file(entry.path(), data / entry.path().filename());
    std::ofstream(data / "BuildingsData.json") << catalogue;
    Engine::Resources::SetDataDirectory(data.string());
    if (record) Korvo::Serialization::JsonPrefs::Save<BuildingsPrefsData>(*record);
    stonePickups = StonePickupManager::CreateDefault();
    site = BuildingsManager::CreateDefault(stonePickups);
    stonePickups->SetBuildingColors(site);
    world.StepFrames(1);
  }
  void OpenOn(int32_t building) {
    BuildingsPrefsData record;
    record.CurrentID = building;
    Open(kCatalogue, &record);
    site->Initialize(track);
  }
  // A game mode whose truck carries `stones` and delivers them here when it finishes.
  GameMode* Truck(int stones) {
    GameMode* mode = ModeWithTruck(stonePickups, stones);
    mode->SetBuildingsManager(site);
    return mode;
  }
  std::vector<float> Clicks() const {
    std::vector<float> out;
    for (const auto& [index, pitch] : audio->shots)
      if (index == static_cast<int>(AudioType::Stone)) out.push_back(pitch);
    return out;
  }
};

// A site of its own for one case of a table.
struct FreshSite : BuildingSite {
  FreshSite() { SetUp(); }
  void TestBody() override {}
};

}  // namespace

// Cells stand one unit apart, a grid row r of R rows R − r units high, the bottom-right
// cell first; the site stands 20 units past the start of the finish, along the road.
TEST_F(BuildingSite, CellsStandRowByRowFromTheBottomRightTwentyUnitsPastTheFinish) {
  struct Case {
    int32_t building;
    std::vector<int> cells;  // grid indices in fill order
  };
  const Case cases[] = {{1, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}}, {2, {4, 2, 0}}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE("building " + std::to_string(c.building));
    const BuildingData* building = BuildingsDataManager::GetBuildingData(c.building);
    ASSERT_NE(building, nullptr);
    const auto items = BuildingsManager::CreateItems(*building, site->GetTransform(), Engine::Template{BuildingEmptyItem::kTemplateName});
    ASSERT_EQ(items.size(), c.cells.size());
    const int columns = building->Column, rows = building->Rows();
    for (size_t i = 0; i < items.size(); ++i) {
      const int k = c.cells[i];
      ExpectNear(Local(items[i]),
                 Vector3(static_cast<float>(k % columns) - (columns - 1) * 0.5f, static_cast<float>(rows - k / columns), 0),
                 "cell " + std::to_string(k));
      EXPECT_EQ(items[i].row, k / columns);
      EXPECT_EQ(items[i].hex, building->Colors[static_cast<size_t>(building->Cells[static_cast<size_t>(k)] - 1)]);
    }
    for (const auto& item : items) Engine::Object::Destroy(item.item.Get());
  }

  // The laid-out site: cell 0 (top left) at (−1.5, 3, 0), cell 11 (bottom right) at (1.5, 1, 0),
  // on the road 20 units past the start of the finish (the straight road's start here).
  site->Initialize(track);
  ASSERT_EQ(site->Cells(), 12);
  ExpectNear(Local(site->Items().front()), Vector3(1.5f, 1, 0), "cell 11");
  ExpectNear(Local(site->Items().back()), Vector3(-1.5f, 3, 0), "cell 0");
  ExpectNear(World(site->Items().front()), Vector3(1.5f, 1, 20), "cell 11 in the world");

  site->Clear();
  world.StepFrames(1);
  EXPECT_EQ(site->Cells(), 0);
  ExpectNear(site->GetTransform()->Position(), Vector3::Zero(), "cleared site");
}

// The stones leave the truck top first and settle bottom-up in their cell's colour; each
// new row clicks a little higher; a building that gets every cell is completed and the
// next level gets another one, an incomplete one comes again.
TEST(BuildingSiteTable, StonesFillTheCellsFromTheBottomAndOnlyAFullBuildingCounts) {
  struct Case {
    int carried;
    int filled;
    std::vector<float> clicks;
    bool completed;
  };
  const Case cases[] = {
      {6, 6, {1.0f}, false},          // the bottom row and two of the next
      {12, 12, {1.0f, 1.05f}, true},  // exactly one per cell
      {15, 12, {1.0f, 1.05f}, true},  // the extra three stay on the truck
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.carried) + " stones");
    FreshSite f;
    auto& world = f.world;
    auto* site = (f.OpenOn(1), f.site);
    auto* stones = f.stones;
    GameMode* mode = f.Truck(c.carried);
    Vehicle* truck = f.TruckOf(mode);
    auto InGrid = [](Vehicle* t) { return FreshSite::InGrid(t); };
    ASSERT_EQ(InGrid(truck), c.carried);
    ASSERT_EQ(stones->Count(), c.carried);
    const Vector3 top = dynamic_cast<Engine::Component*>(truck->GetItems().front())->GetTransform()->Position();
    bool completing = false;
    mode->Completing.Add([&](GameCompletingEventArgs&) { completing = true; });

    truck->FinishedEvent.Invoke();
    ASSERT_FALSE(site->Stones().empty());
    ExpectNear(site->Stones().front()->GetTransform()->Position(), top, "the first stone leaves from the top of the stack");
    world.Step(2.0f);
    EXPECT_TRUE(completing) << "the attempt completes after the assembly";

    EXPECT_EQ(site->CellsFilled(), c.filled);
    EXPECT_EQ(site->IsCompleted(), c.completed);
    EXPECT_EQ(InGrid(truck), c.carried - c.filled);
    EXPECT_EQ(stones->Count(), c.carried - c.filled) << "the inventory counts what the truck still carries";
    EXPECT_EQ(f.Clicks(), c.clicks);
    const auto delivered = site->Stones();
    ASSERT_EQ(static_cast<int>(delivered.size()), c.filled);
    for (int i = 0; i < c.filled; ++i) {
      const auto& cell = site->Items()[static_cast<size_t>(i)];
      // Stone i settles in grid cell 11 − i: from the bottom right, row by row upward.
      const int k = 11 - i;
      const Vector3 expected(static_cast<float>(k % 4) - 1.5f, static_cast<float>(3 - k / 4), 20.0f);
      ExpectNear(delivered[static_cast<size_t>(i)]->GetTransform()->Position(), expected, "stone " + std::to_string(i));
      ExpectNear(World(cell), expected, "cell " + std::to_string(k));
      EXPECT_NEAR(delivered[static_cast<size_t>(i)]->GetTransform()->LocalScale().x, BuildingsManager::kStoneScale, 1e-3f);
      EXPECT_EQ(HexOf(delivered[static_cast<size_t>(i)]), cell.hex);
    }
    EXPECT_EQ(site->RunningFlights(), 0);

    const BuildingsPrefsData& record = BuildingsDataManager::Data();
    if (c.completed) {
      EXPECT_EQ(record.IDs, std::vector<int32_t>{1});
      EXPECT_NE(record.CurrentID, 1) << "the next level gets another building";
    } else {
      EXPECT_TRUE(record.IDs.empty());
      EXPECT_EQ(record.CurrentID, 1) << "the same building comes again";
    }
    auto stored = Korvo::Serialization::JsonPrefs::Read<BuildingsPrefsData>();
    EXPECT_EQ(stored->CurrentID, record.CurrentID);
    EXPECT_EQ(stored->IDs, record.IDs);
  }
}

// The routine launches one burst per row, 0.1 s apart, and ends right after the last
// launch; a truck with nothing on it still ends the routine, at once.
TEST_F(BuildingSite, BurstsComeATenthApartAndAnEmptyTruckStillCallsBack) {
  OpenOn(1);
  struct Stack : IStoneStack {
    std::vector<IStonePickup*> items;
    bool Empty() const override { return items.empty(); }
    IStonePickup* Pop() override {
      IStonePickup* top = items.back();
      items.pop_back();
      return top;
    }
  };
  {
    auto empty = std::make_shared<Stack>();
    bool called = false;
    site->StartCoroutine(site->Build(empty, [&] { called = true; }));
    EXPECT_TRUE(called);
    EXPECT_EQ(site->CellsFilled(), 0);
    EXPECT_FALSE(site->IsCompleted());
    EXPECT_TRUE(Clicks().empty());
  }
  auto stack = std::make_shared<Stack>();
  for (int i = 0; i < 12; ++i) stack->items.push_back(stonePickups->GetItem({0, 1, -10}, Engine::Quaternion::Identity(), ""));
  bool called = false;
  site->StartCoroutine(site->Build(stack, [&] { called = true; }));
  // The bottom row and the first stone of the next go at once; the rest of that row and
  // the first of the top row 0.1 s later; the rest of the top row 0.1 s after that.
  EXPECT_EQ(site->CellsFilled(), 5);
  world.Step(0.1f);
  EXPECT_EQ(site->CellsFilled(), 9);
  EXPECT_FALSE(called);
  world.Step(0.1f);
  EXPECT_EQ(site->CellsFilled(), 12);
  EXPECT_TRUE(called) << "the last launch did not start a row: no further wait";
  EXPECT_GT(site->RunningFlights(), 0) << "the last stones are still flying";

  // Confetti bursts 0.9 s after each assembly's end, at the site's three points: the
  // empty one ended at 0 s, the full one now, 0.2 s.
  world.Step(0.65f);
  EXPECT_TRUE(Engine::FindObjectsOfType<Korvo::Confetti>().empty());
  world.Step(0.3f);
  EXPECT_EQ(Engine::FindObjectsOfType<Korvo::Confetti>().size(), 6u) << "three for each assembly, the empty one's too";
}

// At aspect 0.5 a building 10 cells wide is seen from the minimum of 30 units; one 40
// cells wide needs 40 × 0.46182266 × 2 ÷ 0.5 ≈ 73.9 units, and then fits the frame's width.
TEST_F(BuildingSite, TheFinishViewStandsFarEnoughBackForTheWholeWidth) {
  Engine::Screen::SetSize(500, 1000);
  Engine::GameObject* camera = Engine::GameObject::Create("Main Camera");
  camera->SetTag(Engine::Camera::kMainCameraTag);
  camera->AddComponent<Engine::Camera>();
  camera->AddComponent<Engine::CameraBrain>();
  auto virtualCamera = [](const char* name) { return Engine::GameObject::Create(name)->AddComponent<Engine::VirtualCamera>(); };
  Engine::VirtualCamera* success = virtualCamera("Success");
  auto* cameras = Engine::GameObject::Create("Cameras")->AddComponent<VirtualCameraManager>();
  cameras->SetCameras(success, virtualCamera("Follow"), virtualCamera("Menu"));
  cameras->SetTargetGroup(Engine::GameObject::Create("Targets")->AddComponent<Engine::TargetGroup>());

  auto grid = [](int id, int columns) {
    std::string cells;
    for (int i = 0; i < columns * 2; ++i) cells += (i ? ", 1" : "1");
    return "{\"ID\": " + std::to_string(id) + ", \"Column\": " + std::to_string(columns) +
           ", \"Colors\": [\"D23C3C\"], \"Cells\": [" + cells + "]}";
  };
  BuildingsPrefsData record;
  record.CurrentID = 40;
  Open("{\"Buildings\": [" + grid(10, 10) + ", " + grid(40, 40) + "]}", &record);
  EXPECT_FLOAT_EQ(BuildingsManager::CameraDistance(10, 0.5f), 30.0f);
  EXPECT_NEAR(BuildingsManager::CameraDistance(40, 0.5f), 73.9f, 0.05f);

  site->Initialize(track);
  EXPECT_NEAR(success->FollowOffset().z, -73.9f, 0.05f);
  EXPECT_FLOAT_EQ(success->FollowOffset().y, 1.5f);  // (R + 1) × 0.5 with R = 2
  cameras->Success();
  world.Step(3.0f);  // past the blend into the finish's view
  const Engine::Camera* main = Engine::Camera::Main();
  for (const auto& cell : {site->Items().front(), site->Items().back()}) {
    const Vector3 v = main->WorldToViewportPoint(World(cell), 0.5f);
    EXPECT_GT(v.z, 0.0f);
    EXPECT_GT(v.x, 0.0f) << "the building's edges are in the frame";
    EXPECT_LT(v.x, 1.0f);
    EXPECT_GT(v.y, 0.0f);
    EXPECT_LT(v.y, 1.0f);
  }
  const float width = main->WorldToViewportPoint(World(site->Items().front()), 0.5f).x -
                      main->WorldToViewportPoint(World(site->Items().back()), 0.5f).x;
  EXPECT_GT(width, 0.6f) << "and it is not lost in the distance";
}

// Every building is completed once before any comes again; then the cycle starts over.
TEST_F(BuildingSite, TheCycleRestartsWhenEveryBuildingWasCompleted) {
  Open();
  const int32_t first = BuildingsDataManager::Data().CurrentID;
  ASSERT_NE(first, BuildingsPrefsData::kNone) << "a new player gets a building at once";
  std::vector<int32_t> seen{first};
  for (int n = 1; n < 3; ++n) {
    BuildingsDataManager::Next();
    const BuildingsPrefsData& record = BuildingsDataManager::Data();
    EXPECT_EQ(static_cast<int>(record.IDs.size()), n);
    EXPECT_EQ(std::find(seen.begin(), seen.end(), record.CurrentID), seen.end()) << "no building twice in a cycle";
    seen.push_back(record.CurrentID);
  }
  BuildingsDataManager::Next();
  EXPECT_TRUE(BuildingsDataManager::Data().IDs.empty()) << "all three completed: a new cycle";
  EXPECT_NE(BuildingsDataManager::GetBuildingData(), nullptr);
  BuildingsDataManager::Next();
  EXPECT_EQ(BuildingsDataManager::Data().IDs.size(), 1u);
}

// A saved record that names buildings the catalogue no longer has keeps what still exists.
TEST(BuildingSiteTable, ASavedRecordOfAnotherCatalogueKeepsWhatStillExists) {
  struct Case {
    std::vector<int32_t> ids;
    int32_t current;
    std::vector<int32_t> keptIds;
    bool currentKept;
    bool warned;
  };
  const Case cases[] = {
      {{1}, 2, {1}, true, false},
      {{1, 1, 42}, 3, {1}, true, true},
      {{}, 99, {}, false, true},
  };
  for (const Case& c : cases) {
    FreshSite f;
    auto& world = f.world;
    BuildingsPrefsData record;
    record.IDs = c.ids;
    record.CurrentID = c.current;
    f.Open(kCatalogue, &record);
    const BuildingsPrefsData& read = BuildingsDataManager::Data();
    EXPECT_EQ(read.IDs, c.keptIds);
    if (c.currentKept) EXPECT_EQ(read.CurrentID, c.current);
    else EXPECT_NE(BuildingsDataManager::GetBuildingData(), nullptr) << "another building is chosen";
    EXPECT_EQ(world.Log()->Contains(Engine::LogLevel::Warning, "Buildings: the saved"), c.warned);
  }
}

// The road's stones are the colours of the building they will assemble.
TEST_F(BuildingSite, TheRoadsStonesTakeTheBuildingsColours) {
  OpenOn(3);
  DistanceTable datas{{0.0f, DistanceList{30.0f, 60.0f}}};
  stonePickups->Initialize(std::move(datas), track);
  ASSERT_EQ(stonePickups->Items().size(), 32u);
  for (StonePickup* stone : stonePickups->Items()) EXPECT_EQ(HexOf(stone), "5C636E");
}

// The preview shows the building asked for, building 1 when there is no such building.
TEST_F(BuildingSite, ThePreviewShowsTheBuildingAskedFor) {
  Open();
  auto* preview = Engine::GameObject::Create("Preview")->AddComponent<BuildingsManagerGenerator>();
  world.StepFrames(1);
  EXPECT_EQ(preview->ShownID(), 1);
  EXPECT_EQ(preview->Items().size(), 12u);
  preview->id = 2;
  world.StepFrames(1);
  EXPECT_EQ(preview->Items().size(), 3u);
  preview->id = 99;
  world.StepFrames(1);
  EXPECT_EQ(preview->id, 1);
  EXPECT_EQ(preview->Items().size(), 12u);
}
