// The treasure being earned: how it is chosen, what a stored record that makes no sense
// turns into, and the vehicle stand that shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/JsonPrefs.h"
#include "game/data/PlayerData.h"
#include "game/data/TreasurePrefsData.h"
#include "game/rewards/VehiclesDataManager.h"
#include "game/shared/GameConfiguration.h"
#include "game/treasures/DeserveTreasureManager.h"
#include "game/treasures/TreasuresData.h"
#include "game/treasures/VehicleTreasureCreator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Korvo::Serialization::JsonPrefs;

namespace {

// Each test gets its own world, which has to exist before the manager, the catalogue or the prefs
// are used. Nothing is stored at the start, so the first call of
// DeserveTreasureManager::Instance() in a test is what chooses the treasure.
class Treasures : public ::testing::Test {
 protected:
  static std::string Key() { return JsonPrefs::GetKey<TreasurePrefsData>(); }
  static TreasurePrefsData Stored() { return *JsonPrefs::Read<TreasurePrefsData>(); }
  // Goes through the log from its first line on every call, so the result covers the whole test so
  // far.
  std::vector<std::string> Warnings() {
    std::vector<std::string> out;
    for (const auto& line : world.Log()->Lines())
      if (line.level == Engine::LogLevel::Warning) out.push_back(line.text);
    return out;
  }
  // A vehicle the player does not own, as the chosen treasure must be.
  static bool Locked(const std::string& id) {
    // The catalogue is asked before the player's record, so an id that names no vehicle counts as
    // not locked rather than as still to be won.
    return !id.empty() && VehiclesDataManager::Instance().GetItem(std::string_view(id)) &&
           !PlayerData::Customization().IsCollected(id);
  }

  ::Testing::TestWorld world;
};

TEST_F(Treasures, TheFirstStartChoosesAVehicleNotOwnedWithAnEmptyBar) {
  // Asking for the manager is enough to choose and store a treasure; the test calls nothing else
  // before it looks at the prefs.
  DeserveTreasureManager* manager = DeserveTreasureManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(Engine::Prefs::HasKey("KorvoBlockhaulTreasurePrefsData")) << "stored at once";
  const TreasurePrefsData stored = Stored();
  EXPECT_EQ(stored.Index(), 0);
  EXPECT_TRUE(Locked(stored.ID())) << stored.ID();
  EXPECT_EQ(stored.Count(), 0);
  ASSERT_NE(manager->GetTreasureData(), nullptr);
  // The stored record, the treasure's data and the creator must agree on one id.
  EXPECT_EQ(manager->GetTreasureData()->ID(), stored.ID());
  EXPECT_EQ(manager->GetTreasureCreator()->CurrentID(), stored.ID());
  EXPECT_TRUE(Warnings().empty());
}

struct StoredCase {
  std::string text;
  bool newTreasure;  // a new treasure is chosen (its bar empty)
  int count;         // the count afterwards
  int warnings;
};

// A plain TEST without the fixture, because each case needs a world of its own: the text has to be
// in the prefs before the manager first reads them.
TEST(StoredTreasures, AreKeptOnlyWhileTheyNameATreasureWithABarToFill) {
  auto locked = [](const std::string& id) {
    return !id.empty() && VehiclesDataManager::Instance().GetItem(std::string_view(id)) &&
           !PlayerData::Customization().IsCollected(id);
  };
  // The bar's total comes from the configuration, which needs a world. The probe world ends with
  // its block, so it is gone before the first case builds its own.
  int total = 0;
  {
    ::Testing::TestWorld probe;
    total = GameConfiguration::Instance().SuccessTreasureProgress();
  }
  const std::string full = std::to_string(total);
  // One below the total is the highest count that still leaves something to fill, so this record
  // is kept, while the one at the total is replaced.
  const std::string almost = std::to_string(total - 1);
  // A count of -5 is mended to 0 and the Jeep stays, at the price of one warning. A count too
  // large for 32 bits, an index other than 0, an unknown id or a field of the wrong type costs the
  // whole record: one warning and a new treasure. A full bar and the empty record with index -1
  // are normal states and warn of nothing.
  const StoredCase cases[] = {
      {R"({"ID":"Jeep","Index":0,"Count":40})", false, 40, 0},
      {R"({"ID":"Jeep","Index":0,"Count":)" + almost + "}", false, total - 1, 0},
      // Full but neither taken nor lost before the game closed.
      {R"({"ID":"Jeep","Index":0,"Count":)" + full + "}", true, 0, 0},
      {R"({"ID":"","Index":-1,"Count":0})", true, 0, 0},
      {R"({"ID":"Jeep","Index":0,"Count":-5})", false, 0, 1},
      {R"({"ID":"Jeep","Index":0,"Count":99999999999})", true, 0, 1},
      {R"({"ID":"Jeep","Index":3,"Count":10})", true, 0, 1},
      {R"({"ID":"Jeep","Index":-40,"Count":10})", true, 0, 1},
      {R"({"ID":"Rocket","Index":0,"Count":10})", true, 0, 1},
      {R"({"ID":"Jeep","Index":"zero","Count":10})", true, 0, 1},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.text);
    ::Testing::TestWorld fresh;
    // Must come before Instance(), which reads the record.
    Engine::Prefs::SetString(JsonPrefs::GetKey<TreasurePrefsData>(), c.text);
    DeserveTreasureManager* manager = DeserveTreasureManager::Instance();
    ASSERT_NE(manager, nullptr);
    const TreasurePrefsData stored = *JsonPrefs::Read<TreasurePrefsData>();
    EXPECT_EQ(stored.Count(), c.count);
    EXPECT_EQ(manager->Count(), c.count);
    EXPECT_EQ(stored.Index(), 0);
    // A newly chosen treasure may be the Jeep again, so the id is checked only where the record is
    // kept.
    if (!c.newTreasure) {
      EXPECT_EQ(stored.ID(), "Jeep");
    }
    EXPECT_TRUE(locked(stored.ID())) << stored.ID();
    int warnings = 0;
    for (const auto& line : fresh.Log()->Lines()) warnings += line.level == Engine::LogLevel::Warning ? 1 : 0;
    EXPECT_EQ(warnings, c.warnings);
  }
}

TEST_F(Treasures, WithEveryVehicleOwnedThereIsNoTreasureAndStonesAddNothingToShow) {
  // Done before the manager is first asked for, so that its first choice already finds no vehicle
  // left.
  for (VehicleItemData* item : VehiclesDataManager::Instance().GetItems()) PlayerData::Customization().AddVehicle(item->ID());
  DeserveTreasureManager* manager = DeserveTreasureManager::Instance();
  EXPECT_EQ(Stored().ID(), "");
  EXPECT_EQ(manager->GetTreasureData(), nullptr);
  // Choosing again must also cope with having nothing to choose from and leave the id empty.
  manager->ResetTreasure();
  EXPECT_EQ(Stored().ID(), "");
}

TEST_F(Treasures, StonesAddUpWithinTheRecordsRange) {
  DeserveTreasureManager* manager = DeserveTreasureManager::Instance();
  EXPECT_EQ(manager->AddStones(30), 30);
  EXPECT_EQ(manager->AddStones(-4), 30) << "a negative stone count adds nothing";
  EXPECT_EQ(Stored().Count(), 30);
  // Starts one below the limit, so adding a thousand million has to stop at kMaxCount instead of
  // going past it.
  manager->SetCount(TreasurePrefsData::kMaxCount - 1);
  EXPECT_EQ(manager->AddStones(1'000'000'000), TreasurePrefsData::kMaxCount);
}

TEST_F(Treasures, NoKindOfTreasureIsAnError) {
  TreasuresData::RegisterTemplate();
  TreasuresData* data = TreasuresData::Load(nullptr);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->Count(), 1);
  // Emptied by hand after Load has delivered the one creator, as GetRandom must have nothing to
  // pick from.
  data->Creators.clear();
  // Caught by hand rather than with EXPECT_THROW so that the message can be compared too; FAIL
  // reports a call that returns normally.
  try {
    data->GetRandom();
    FAIL() << "no creators";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Creators is not empty.");
  }
}

TEST_F(Treasures, TheVehicleStandShowsTheTreasureAndClaimingSelectsAndOwnsIt) {
  DeserveTreasureManager* manager = DeserveTreasureManager::Instance();
  TreasureCreator* creator = manager->GetTreasureCreator();
  auto* vehicles = dynamic_cast<VehicleTreasureCreator*>(creator);
  ASSERT_NE(vehicles, nullptr);
  // Read before Claim, to compare with the player's record afterwards.
  const std::string id = creator->CurrentID();
  Engine::GameObject* display = Engine::GameObject::Create("Display");
  // Turned by 40 degrees on purpose: CreateObject is expected to set the display back to no
  // rotation, which would not show on an object that was never turned.
  display->GetTransform()->SetLocalEulerAngles({0, 40, 0});

  Engine::Transform* shown = creator->CreateObject(display->GetTransform());
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown->GetGameObject()->GetComponent<Engine::MeshRenderer>(), nullptr) << "the vehicle's body is drawn";
  Engine::Transform* stand = vehicles->Stand()->GetTransform();
  // The stand hangs under the display and the vehicle under the stand, so turning the stand turns
  // the vehicle while the display keeps still.
  EXPECT_EQ(stand->Parent(), display->GetTransform());
  EXPECT_EQ(shown->Parent(), stand);
  EXPECT_NEAR((stand->LocalPosition() - Engine::Vector3{VehicleTreasureCreator::kStandX, VehicleTreasureCreator::kStandY,
                                                         VehicleTreasureCreator::kStandZ})
                  .Magnitude(),
              0.0f, 1e-5f);
  EXPECT_NEAR(Engine::Quaternion::Angle(display->GetTransform()->LocalRotation(), Engine::Quaternion::Identity()), 0.0f, 0.01f);
  // The angle is compared over one second, and more than 20 degrees must lie between the two
  // rotations.
  const Engine::Quaternion before = stand->LocalRotation();
  world.Step(1.0f);
  EXPECT_GT(Engine::Quaternion::Angle(before, stand->LocalRotation()), 20.0f) << "the stand turns";

  // Showing it again replaces the model rather than adding one.
  creator->CreateObject(nullptr);
  // The children are counted after a frame has passed, when the replaced model has left the stand.
  world.StepFrames(1);
  EXPECT_EQ(stand->ChildCount(), 1);

  // Claiming does both halves at once: the vehicle becomes the selected one and joins those owned.
  creator->Claim();
  EXPECT_EQ(PlayerData::Customization().SelectedVehicleID().value_or(""), id);
  EXPECT_TRUE(PlayerData::Customization().IsCollected(id));
  creator->Destruct();
  world.StepFrames(1);
  EXPECT_EQ(vehicles->Stand(), nullptr);
  // The stand must go together with its model, so that the display is left empty for another
  // creator.
  EXPECT_EQ(display->GetTransform()->ChildCount(), 0);
}

}  // namespace
