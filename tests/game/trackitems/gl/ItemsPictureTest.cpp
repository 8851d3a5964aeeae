// The road items drawn through the real renderer and written as PNG files for people to
// look at: a road section with every item kind, and level 2 played in the real scene down
// the right lane: just before the "+10" gate, and later with a full bed.
#include <cstdlib>
#include <filesystem>

#include "game/core/GameManager.h"
#include "game/assembly/GameScene.h"
#include "game/core/Wrapper.h"
#include "game/data/PlayerData.h"
#include "game/trackitems/gates/GateManager.h"
#include "game/trackitems/pickups/PickupManagers.h"
#include "game/trackitems/stones/StonePickupManager.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelManager.h"
#include "game/screens/HUDMenuState.h"
#include "game/shared/IHUDManager.h"
#include "game/screens/MenuHUD.h"
#include "game/truck/MovementController.h"
#include "game/truck/Vehicle.h"
#include "game/world/EnvironmentManager.h"
#include "game/shared/SplineTransformUtil.h"
#include "game/world/Track.h"
#include "game/world/TrackManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GLRenderFixture.h"
#include "platform/spline/SplineFollower.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

using namespace Engine;
using namespace Korvo::Blockhaul;

namespace {

// Writes the picture to TMPDIR, or to /tmp when that variable is unset or empty, and prints the
// path so that a person can find the file. A failed write is a non-fatal expectation, so the test
// goes on to its remaining checks.
std::string Save(const Image& img, const char* name) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = (std::filesystem::path(dir && *dir ? dir : "/tmp") / name).string();
  std::string error;
  EXPECT_TRUE(ImageFile::SavePng(img, path, error)) << error;
  std::printf("items picture: %s\n", path.c_str());
  return path;
}

class ItemsPicture : public RenderTesting::GLRenderTest {};

}  // namespace

// Builds the road by hand, without a game scene, so each manager has to be created here and given
// its own table of items. The picture is meant for people; the pixel checks at the end only prove
// that the gates and a coin were drawn where the tables put them.
TEST_F(ItemsPicture, ARoadSectionWithEveryItemKind) {
  LevelData level = LevelManager::GetLevelOrRandom(2);
  TrackManager* roads = TrackManager::CreateDefault();
  bool ready = false;
  roads->Create(2, LevelLayout::GetRoadDatas(level.Length, level.RoadTypes, level.Seed()),
                [&](Korvo::Blockhaul::Track*) { ready = true; }, level.Seed());
  // The road reports that it is built through the callback, which may come some frames later. The
  // limit of 200 frames turns a road that never reports into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 200 && !ready; ++i) World().StepFrames(1);
  ASSERT_TRUE(ready);
  Korvo::Blockhaul::Track* track = roads->GetTrack();
  EnvironmentManager::CreateDefault()->Initialize(track, 2);
  auto& rs = RenderSettings::Current();
  rs.fog = true;
  rs.fogColor = Color::FromBytes(214, 234, 250);
  rs.fogStart = 45;
  rs.fogEnd = 130;
  GameObject::Create("Sun")->AddComponent<Light>()->GetTransform()->SetEulerAngles({50, -30, 0});

  StonePickupManager* stones = StonePickupManager::CreateDefault();
  GateManager* gates = GateManager::CreateDefault();
  CoinPickupManager* coins = CoinPickupManager::CreateDefault();
  GoldPickupManager* golds = GoldPickupManager::CreateDefault();
  KeyPickupManager* keys = KeyPickupManager::CreateDefault();
  World().StepFrames(1);
  // The tables map a lateral offset from the middle of the road to the distances along it where
  // items stand. Offset 1.55 is the right lane, -1.55 the left one and 0 the middle, so coinTable
  // puts four coins in the left lane, 1.5 apart.
  DistanceTable stoneTable, coinTable, goldTable, keyTable;
  stoneTable[0.0f] = {24.0f, 24.96f};
  stoneTable[1.55f] = {30.0f};
  coinTable[-1.55f] = {19.0f, 20.5f, 22.0f, 23.5f};
  goldTable[1.55f] = {21.0f};
  keyTable[-1.55f] = {28.0f};
  // A gate table has one level more: offset, then the gate's data, then distances. Both gates
  // stand at 34, one in each lane, so they appear side by side.
  GateTable gateTable;
  gateTable[-1.55f][GateData("x2", GateType::Constant)] = {34.0f};
  gateTable[1.55f][GateData("-3", GateType::Constant)] = {34.0f};
  stones->Initialize(stoneTable, track);
  coins->Initialize(coinTable, track);
  golds->Initialize(goldTable, track);
  keys->Initialize(keyTable, track);
  gates->Initialize(gateTable, track, nullptr);
  World().Step(0.3f);

  // The camera is placed relative to the road 14 along it: 3 back, 3.2 up, and looking at a point
  // 14 ahead. On a straight road that is about distance 28, in the midst of the items, which stand
  // between 19 and 34.
  const PositionAndRotation at = SplineTransformUtil::GetPositionAndRotation(*roads->Spline(), 0, 14);
  const Vector3 forward = at.rotation * Vector3::Forward();
  Camera* cam = MakeCamera(at.position - forward * 3 + Vector3::Up() * 3.2f, at.position + forward * 14, 55);
  cam->SetSkyGradient(Color::FromBytes(92, 162, 236), Color::FromBytes(214, 234, 250));
  Image img = Draw(540, 960);
  Save(img, "blockhaul-items-road.png");

  // The gate panels glow in their colours where the gates stand.
  Spline& spline = *roads->Spline();
  // Finds the pixel that shows a point on the road: lateral offset and distance give the place on
  // the spline, height lifts it, and the camera projects it. The size given to WorldToScreenPoint
  // must equal the size passed to Draw, or the wrong pixel is read.
  auto colourAt = [&](float key, float distance, float height) {
    Vector3 p = SplineTransformUtil::GetPositionAndRotation(spline, key, distance).position + Vector3::Up() * height;
    Vector3 s = cam->WorldToScreenPoint(p, {540, 960});
    return At(img, s.x, s.y);
  };
  // The samples lie 0.55 outward of each gate's middle, at offsets -2.1 and 2.1, and half a unit
  // above the road.
  const auto good = colourAt(-1.55f - 0.55f, 34.0f, 0.5f);
  const auto bad = colourAt(1.55f + 0.55f, 34.0f, 0.5f);
  EXPECT_GT(good.b, good.r + 40) << "the x2 gate glows blue";
  EXPECT_GT(bad.r, bad.b + 40) << "the -3 gate glows red";
  const auto coin = colourAt(-1.55f, 19.0f, 0.7f);
  // Grey pixels of any brightness fail this check, because red plus green is then just twice the
  // blue. A golden pixel such as 240, 190, 60 passes, with 430 against 240.
  EXPECT_GT(coin.r + coin.g, 2 * coin.b + 120) << "a golden coin";
}

// Plays the real game from the boot scene on, using only a press on the play button and sideways
// slides. The stone counts depend on the layout of level 2, so a change to that level means
// working out the distances and counts below again.
TEST_F(ItemsPicture, LevelTwoInTheRealSceneAGatePassAndAFullBed) {
  PlayerData::LoadLevel(2);
  World().Runtime().AddSceneToBuild(GameScene::kBootSceneName, GameScene::BuildBootScene);
  World().Runtime().AddSceneToBuild(GameScene::kGameSceneName, GameScene::BuildGameScene);
  World().Runtime().LoadSceneNow(0);
  World().StepFrames(1);
  auto* wrapper = FindObjectOfType<Wrapper>();
  ASSERT_NE(wrapper, nullptr);
  // Loading takes a varying number of frames, so the loop waits until the HUD reaches its menu
  // state, at most 600 frames. A timeout is not reported here.
  for (int i = 0; i < 600 && !dynamic_cast<HUDMenuState*>(wrapper->HUD()->State()); ++i) World().StepFrames(1);
  World().StepFrames(1);
  auto* menu = FindObjectOfType<MenuHUD>();
  ASSERT_NE(menu, nullptr);
  const Vector2 press = UI::ScreenCenterOf(static_cast<UI::RectTransform*>(menu->PlayButton()->GetTransform()));
  World().Press(press);
  World().StepFrames(2);
  World().Release(press);

  Vehicle* truck = FindObjectOfType<Vehicle>();
  ASSERT_NE(truck, nullptr);
  MovementController* movement = truck->GetMovementController();
  // Steers to the right lane and runs frames until the follower has gone the given distance. An
  // impulse moves the truck about nine times its size, so the capped 0.01 shifts it by 0.09. A new
  // one is given only while less than 0.02 of the earlier ones is left, which keeps them from
  // piling up and overshooting. After 3600 frames the loop gives up silently, and the checks after
  // the call have to notice.
  auto driveTo = [&](double distance) {
    for (int frame = 0; frame < 60 * 60 && movement->Controller()->Distance() < distance; ++frame) {
      const float off = 1.55f - movement->Distance();
      if (std::abs(off) > 0.01f && std::abs(movement->X()) < 0.02f) truck->Slide(std::clamp(off * 0.02f, -0.01f, 0.01f));
      World().StepFrames(1);
    }
  };
  // The pictures are taken from close behind the truck, where the player's view is.
  Camera* main = Camera::Main();
  ASSERT_NE(main, nullptr);
  // The brain would move the main camera to the live virtual camera, so it is switched off and the
  // position set in shoot holds.
  if (auto* brain = main->GetGameObject()->GetComponent<CameraBrain>()) brain->SetEnabled(false);
  auto shoot = [&](const char* name) {
    Transform* t = truck->GetTransform();
    // The direction comes from the follower, not from the truck, whose body yaws and rolls while
    // it slides.
    const Vector3 forward = movement->Controller()->GetTransform()->Forward();
    main->GetTransform()->SetPosition(t->Position() - forward * 4.2f + Vector3::Up() * 3.4f);
    main->GetTransform()->LookAt(t->Position() + forward * 6.0f);
    Save(Draw(540, 960), name);
  };
  // A negative value means that the gate has not been passed yet, since distances along the road
  // start at 0.
  double passedAt = -1;
  for (Gate* g : FindObjectOfType<GateManager>()->Gates())
    if (g->Data().text == "+10") g->Passed.Add([&](Gate*, int32_t, int32_t) { passedAt = movement->Controller()->Distance(); });

  // The "+10" gate stands 51.88 along the right lane.
  driveTo(49.4);
  shoot("blockhaul-items-gate.png");
  // Still -1: the truck is about 2.5 short of the gate and carries just its first five stones.
  EXPECT_LT(passedAt, 0.0);
  EXPECT_EQ(truck->GetItems().size(), 5u);
  driveTo(51.5);
  // The gate counts as passed while the follower is still short of 51.88, so the passing is
  // expected between 49.4 and 51.5.
  EXPECT_GT(passedAt, 49.4);
  shoot("blockhaul-items-gate-pass.png");
  driveTo(53.5);
  EXPECT_EQ(truck->GetItems().size(), 5u + 10u) << "the gate's stones fly in";
  // Past the last stones of the lane and their second in the air, before the "-5" gate.
  driveTo(103.2);
  EXPECT_EQ(truck->GetItems().size(), 95u) << "5 + 10 from the gate + 80 picked up";
  // Through the "-5" gate, every stone settled in its cell.
  driveTo(112.0);
  shoot("blockhaul-items-full-bed.png");
  // The "-5" gate has taken five of the 95 stones.
  EXPECT_EQ(truck->GetItems().size(), 90u);
}
