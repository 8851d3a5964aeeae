// The vehicle catalogue as packed, its checks, and the player's owned and selected
// vehicles: what a new player owns, what selecting and claiming save and announce, and
// which truck the factory builds from the saved choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/assembly/GameScene.h"
#include "game/core/VehicleFactory.h"
#include "game/core/Wrapper.h"
#include "game/screens/HUDMenuState.h"
#include "game/shared/IHUDManager.h"
#include "platform/core/Runtime.h"
#include "game/data/CustomizationPrefsData.h"
#include "game/data/JsonPrefs.h"
#include "game/data/PlayerData.h"
#include "game/assembly/PackagingValidator.h"
#include "game/shared/MessageAggregator.h"
#include "game/shared/Messages.h"
#include "game/rewards/VehicleIconAtlas.h"
#include "game/rewards/VehiclesDataManager.h"
#include "game/truck/Vehicle.h"
#include "game/shared/VehicleType.h"
#include "game/truck/Vehicles.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;
using Korvo::Serialization::JsonPrefs;

namespace {

// Written out rather than taken from JsonPrefs::GetKey, so a change of the key, after which
// records already saved would no longer be found, makes these tests fail.
const std::string kKey = "KorvoBlockhaulCustomizationPrefsData";

// Notes the vehicle id of every message in the order of arrival. The list is never cleared, so a
// test that looks twice sees the earlier ids again in front of the new ones.
class CustomizationWatcher : public Korvo::Messaging::ISubscriber<CustomizationMessage> {
 public:
  void OnReceiveMessage(const CustomizationMessage& m) override { ids.push_back(m.VehicleID); }
  std::vector<std::string> ids;
};

// A copy of the packed data with some files replaced (or, without a text, removed).
std::string DataWith(::Testing::TestWorld& world, const std::map<std::string, std::optional<std::string>>& changes) {
  namespace fs = std::filesystem;
  // The folder is the same on every call for a world and is emptied first, so a file changed for
  // an earlier call does not linger. A path returned earlier therefore shows the data of the
  // latest call.
  const fs::path dir = fs::path(world.SaveDir()) / "data";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(world.DataDir()))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / entry.path().filename());
  for (const auto& [file, text] : changes) {
    // An entry without a text stands for a missing file, which is not the same case as an empty
    // one.
    if (!text) {
      fs::remove(dir / file);
      continue;
    }
    // Binary mode writes the text byte for byte, with no change of line ends. The stream closes at
    // the end of each round, so the files are complete when the path is returned.
    std::ofstream out(dir / file, std::ios::binary | std::ios::trunc);
    out << *text;
  }
  return dir.string();
}

// Reads the Enabled flags of the catalogue's items, not the player's record. The tests compare the
// two, since owning a vehicle has to show in both.
std::vector<std::string> OwnedInCatalogue() {
  std::vector<std::string> out;
  for (VehicleItemData* item : VehiclesDataManager::Instance().GetItems())
    if (item->Enabled()) out.push_back(item->ID());
  return out;
}

struct CustomizationFixture : ::testing::Test {
  ::Testing::TestWorld world;
  CustomizationWatcher watcher;
  // Subscribes before the test body first touches the player's record, so that a message sent
  // while the record is being read would be caught as well.
  void SetUp() override { MessageAggregator::Instance().Subscribe(&watcher); }
  // Messages reach their subscribers on a later frame.
  std::vector<std::string> Announced() {
    // Without this frame the list would still lack what the test has just caused, and an
    // expectation of silence would prove nothing.
    world.StepFrames(1);
    return watcher.ids;
  }
};

}  // namespace

TEST(VehicleCatalogue, ThePackedCatalogueHoldsTheTwelveVehiclesWithIconsAndTheFirstOwned) {
  ::Testing::TestWorld world;
  VehiclesDataManager& catalogue = VehiclesDataManager::Instance();
  std::vector<VehicleItemData*> items = catalogue.GetItems();
  ASSERT_EQ(items.size(), 12u);
  std::vector<std::string> ids;
  for (VehicleItemData* item : items) ids.push_back(item->ID());
  // Goes from the enum to the catalogue, so a vehicle type added without a catalogue entry fails
  // here under its own name.
  for (const auto& m : Korvo::Attributes::EnumInfo<VehicleType>::Members)
    EXPECT_NE(std::find(ids.begin(), ids.end(), std::string(m.name)), ids.end()) << m.name;
  EXPECT_EQ(ids.front(), "Truck");
  EXPECT_EQ(OwnedInCatalogue(), std::vector<std::string>{"Truck"}) << "a new player owns the first vehicle only";
  for (VehicleItemData* item : items) {
    const Engine::UI::Sprite* icon = catalogue.GetSprite(*item);
    // Stops before the icon is dereferenced in the next line.
    ASSERT_NE(icon, nullptr) << item->ID();
    EXPECT_TRUE(icon->IsValid());
    EXPECT_EQ(catalogue.GetMask(*item), nullptr) << "the tiles use no masks";
  }
  // Icons are pictures, not blanks: the middle of the truck's icon is opaque.
  const Engine::UI::Sprite& truckIcon = *catalogue.GetSprite(*items.front());
  // The fourth byte of a pixel is its alpha, where 255 is fully opaque.
  EXPECT_GT(truckIcon.texture->PixelAt(truckIcon.x + 64, truckIcon.y + 64)[3], 230);

  EXPECT_EQ(catalogue.GetItem(std::string_view("Van"))->prefab.name, "FamilyVan");
  // Indices count from 0 in the order of the catalogue, so the Van is its third entry.
  EXPECT_EQ(catalogue.GetIndex("Van"), 2);
  EXPECT_EQ(catalogue.GetIndex("van"), -1) << "ids compare exactly";
  EXPECT_EQ(catalogue.GetItem(std::string_view("Bus")), nullptr);
  // With twelve entries the valid indices are 0 to 11. The first one past the end and a negative
  // one both answer null rather than failing.
  EXPECT_EQ(catalogue.GetItem(12), nullptr);
  EXPECT_EQ(catalogue.GetItem(-1), nullptr);
  EXPECT_EQ(catalogue.GetItem(0), items.front());
}

// CheckDocument works on the text it is handed, so no world or data folder is needed; the file
// name passed in is only there to be repeated in the errors.
TEST(VehicleCatalogue, ABadCatalogueIsReportedWithItsFileAndField) {
  struct Case {
    std::string text;
    std::string field;
    std::string message;
  };
  const std::string ok = R"({"ID": "Van", "Sprite": "vehicle-van", "Enabled": true})";
  // An empty message means that any wording will do, because find with an empty string always
  // succeeds. For a text that is no JSON, the field holds the position instead: the cut-off text
  // has 14 characters, so the error is reported at column 15, just past its end.
  const std::vector<Case> cases = {
      {R"({"Vehicles": [{"ID": "Bus", "Sprite": "vehicle-van", "Enabled": true}]})", "Vehicles[0].ID", "\"Bus\" is not a vehicle"},
      {R"({"Vehicles": [)" + ok + R"(, {"ID": "Truck", "Enabled": false}]})", "Vehicles[1].Sprite", ""},
      {R"({"Vehicles": [)" + ok + R"(, {"ID": "Truck", "Sprite": "vehicle-truck", "Enabled": "yes"}]})", "Vehicles[1].Enabled", ""},
      {R"({"Vehicles": [)" + ok + R"(, {"ID": "Truck", "Sprite": "truck.png", "Enabled": false}]})", "Vehicles[1].Sprite", "no icon named \"truck.png\""},
      {R"({"Vehicles": [)" + ok + "," + ok + "]}", "Vehicles[1].ID", "listed twice"},
      {R"({"Vehicles": [{"ID": "Van", "Sprite": "vehicle-van", "Enabled": false}]})", "Vehicles", "a new player would own none"},
      {R"({"Vehicles": []})", "Vehicles", "holds no vehicle"},
      {R"({"Cars": []})", "Vehicles", ""},
      {R"({"Vehicles": [)", "line 1, column 15", ""},
      {"", "", "the file is empty"},
  };
  for (const Case& c : cases) {
    VehiclesDocumentCheck check = VehiclesData::CheckDocument(c.text, "VehiclesData.json");
    // Must stop the test here, as front() on an empty list of errors is undefined.
    ASSERT_FALSE(check.Ok()) << c.text;
    // Compares the first error only; a bad text may lead to more.
    const PackagingError& e = check.errors.front();
    EXPECT_EQ(e.file, "VehiclesData.json") << c.text;
    EXPECT_EQ(e.field, c.field) << c.text << " → " << e.ToString();
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.ToString();
  }
  // The good entries of a partly bad file are still read.
  VehiclesDocumentCheck partly = VehiclesData::CheckDocument(cases[1].text, "VehiclesData.json");
  // The second case has a good Van followed by a Truck without a sprite, so one item is left.
  ASSERT_EQ(partly.data.Items.size(), 1u);
  EXPECT_EQ(partly.data.Items[0].ID(), "Van");
}

TEST(VehicleCatalogue, ThePackagedDataCheckRefusesABadOrMissingCatalogue) {
  ::Testing::TestWorld world;
  // The unchanged copy has to pass first. This shows that copying breaks nothing, and that the
  // errors below come from the changed file.
  EXPECT_TRUE(ValidatePackagedData(DataWith(world, {})).empty());
  auto bad = ValidatePackagedData(DataWith(
      world, {{"VehiclesData.json", std::string(R"({"Vehicles": [{"ID": "Bus", "Sprite": "x", "Enabled": true}]})")}}));
  ASSERT_FALSE(bad.empty());
  // rfind with position 0 looks at the start of the text only, so comparing its result with 0 asks
  // whether the message begins with this file and field.
  EXPECT_EQ(bad[0].ToString().rfind("VehiclesData.json: Vehicles[0].ID: ", 0), 0u) << bad[0].ToString();
  auto missing = ValidatePackagedData(DataWith(world, {{"VehiclesData.json", std::nullopt}}));
  // Exactly one error: a missing file must not also be reported for each thing it should have
  // held.
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].file, "VehiclesData.json");
}

TEST(VehicleCatalogue, WithoutTheCatalogueEveryAnswerIsEmptyAndTheFactoryStillBuildsATruck) {
  ::Testing::TestWorld world;
  // The folder is switched before the catalogue is first asked for, since the catalogue is read
  // from there.
  Engine::Resources::SetDataDirectory(DataWith(world, {{"VehiclesData.json", std::nullopt}}));
  VehiclesDataManager& catalogue = VehiclesDataManager::Instance();
  // A missing catalogue has to behave like an empty one, with an error in the log but no null to
  // trip over in the callers.
  EXPECT_TRUE(catalogue.GetItems().empty());
  EXPECT_EQ(catalogue.GetIndex("Truck"), -1);
  EXPECT_EQ(catalogue.GetItem(0), nullptr);
  EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Error, "VehiclesData.json"));
  // Nothing to own, nothing selected; the factory falls back to the default model.
  EXPECT_FALSE(PlayerData::Customization().SelectedVehicleID().has_value());
  EXPECT_TRUE(PlayerData::Customization().CollectedVehicles().empty());
  auto* factory = Engine::GameObject::Create("VehicleFactory")->AddComponent<VehicleFactory>();
  // Gives the new factory a frame to start before it is asked for a vehicle.
  world.StepFrames(1);
  auto* vehicle = dynamic_cast<Truck*>(factory->CreateBySelectedID(nullptr));
  EXPECT_NE(vehicle, nullptr);
}

TEST_F(CustomizationFixture, ANewPlayerOwnsTheCatalogueDefaultsWithTheFirstSelectedAndNothingAnnounced) {
  // This first access creates the record and stores it; the test calls no setter before it checks
  // the saved text.
  CustomizationPrefsData& record = PlayerData::Customization();
  EXPECT_EQ(record.SelectedVehicleID(), std::optional<std::string>("Truck"));
  EXPECT_EQ(record.CollectedVehicles(), std::vector<std::string>{"Truck"});
  // The text is compared as a whole, so the order of the fields and the lack of spaces are part of
  // the expectation.
  EXPECT_EQ(Engine::Prefs::GetString(kKey), R"({"CollectedVehicles":["Truck"],"SelectedVehicleID":"Truck"})");
  EXPECT_TRUE(Announced().empty());
}

TEST_F(CustomizationFixture, SelectingTheSameVehicleDoesNothingAndAnotherOneIsOwnedSavedAndAnnouncedOnce) {
  CustomizationPrefsData& record = PlayerData::Customization();
  // With the key gone, any save shows by bringing it back. The record is fetched first because
  // fetching it writes a new player's defaults, which would otherwise restore the key.
  Engine::Prefs::DeleteKey(kKey);
  record.SetSelectedVehicleID(std::string("Truck"));
  EXPECT_FALSE(Engine::Prefs::HasKey(kKey)) << "nothing saved";
  EXPECT_TRUE(Announced().empty());

  record.SetSelectedVehicleID(std::string("Limo"));
  // Selecting a vehicle that is not owned also adds it, at the end, so the order of the list is
  // the order in which vehicles were won.
  EXPECT_EQ(record.CollectedVehicles(), (std::vector<std::string>{"Truck", "Limo"}));
  EXPECT_EQ(Engine::Prefs::GetString(kKey), R"({"CollectedVehicles":["Truck","Limo"],"SelectedVehicleID":"Limo"})");
  // The catalogue's flag has to follow at once, without the record being read again.
  EXPECT_EQ(OwnedInCatalogue(), (std::vector<std::string>{"Truck", "Limo"}));
  EXPECT_EQ(Announced(), std::vector<std::string>{"Limo"});

  // Back to a vehicle already owned: selected, saved, announced, owned once.
  record.SetSelectedVehicleID(std::string("Truck"));
  EXPECT_EQ(record.CollectedVehicles(), (std::vector<std::string>{"Truck", "Limo"}));
  // Limo is still in front from the check above; the new announcement is the Truck alone.
  EXPECT_EQ(Announced(), (std::vector<std::string>{"Limo", "Truck"}));
}

TEST_F(CustomizationFixture, ClaimingSelectsOwnsAndSavesWithoutAnAnnouncement) {
  CustomizationPrefsData& record = PlayerData::Customization();
  // Changes the same fields as SetSelectedVehicleID. The difference is that nobody is told, so
  // code that must react to a claim cannot wait for the message.
  record.ClaimVehicle("Swat");
  EXPECT_EQ(record.SelectedVehicleID(), std::optional<std::string>("Swat"));
  EXPECT_EQ(Engine::Prefs::GetString(kKey), R"({"CollectedVehicles":["Truck","Swat"],"SelectedVehicleID":"Swat"})");
  // A vehicle owned already: selected and saved again, still no announcement.
  Engine::Prefs::DeleteKey(kKey);
  // The list of owned vehicles must not gain a second Truck. As the key was deleted just before,
  // the text found below can only come from this call.
  record.ClaimVehicle("Truck");
  EXPECT_EQ(Engine::Prefs::GetString(kKey), R"({"CollectedVehicles":["Truck","Swat"],"SelectedVehicleID":"Truck"})");
  EXPECT_TRUE(Announced().empty());
}

TEST_F(CustomizationFixture, AStoredRecordMarksItsVehiclesOwnedAndIsNotShortenedWhileBeingRead) {
  const std::string stored = R"({"SelectedVehicleID":"Van","CollectedVehicles":["Truck","Van","Limo","Bus"]})";
  // Stored before the first access, because the record is read from the prefs then.
  Engine::Prefs::SetString(kKey, stored);
  CustomizationPrefsData& record = PlayerData::Customization();
  EXPECT_EQ(record.SelectedVehicleID(), std::optional<std::string>("Van"));
  // "Bus" stays in the player's list although the catalogue doesn't know it: reading marks what it
  // can and drops nothing.
  EXPECT_EQ(record.CollectedVehicles(), (std::vector<std::string>{"Truck", "Van", "Limo", "Bus"}));
  EXPECT_EQ(OwnedInCatalogue(), (std::vector<std::string>{"Truck", "Van", "Limo"})) << "an unknown id marks nothing";
  // Whatever the reading wrote back still holds every owned vehicle.
  EXPECT_EQ(Engine::Prefs::GetString(kKey), R"({"CollectedVehicles":["Truck","Van","Limo","Bus"],"SelectedVehicleID":"Van"})");
  EXPECT_TRUE(Announced().empty()) << "reading is not a change of vehicle";
}

// Each case gets a world of its own, as the player's record is read once from the text stored
// before it.
TEST(VehicleFactorySelection, TheFactoryBuildsTheSelectedVehicleAndFallsBackToTheFirstOwnedForAnUnknownId) {
  struct Case {
    const char* stored;
    bool isTruck;
    bool warned;
  };
  // A selected id that is unknown or null leads to the Truck and to a warning. In none of these
  // texts is "Truck" followed directly by a closing brace, so finding that at the end of the test
  // would mean the fallback had been written into the record.
  const Case cases[] = {
      {R"({"CollectedVehicles":["Truck","Van"],"SelectedVehicleID":"Van"})", false, false},
      {R"({"CollectedVehicles":["Truck"],"SelectedVehicleID":"Bus"})", true, true},
      {R"({"CollectedVehicles":["Truck"],"SelectedVehicleID":null})", true, true},
  };
  for (const Case& c : cases) {
    ::Testing::TestWorld fresh;
    Engine::Prefs::SetString(kKey, c.stored);
    auto* factory = Engine::GameObject::Create("VehicleFactory")->AddComponent<VehicleFactory>();
    // The factory needs a frame to start before it can build.
    fresh.StepFrames(1);
    IVehicle* built = factory->CreateBySelectedID(nullptr);
    ASSERT_NE(built, nullptr) << c.stored;
    // Comparing with isTruck checks both directions: the fallback must give a Truck, and a valid
    // choice must not.
    EXPECT_EQ(dynamic_cast<Truck*>(built) != nullptr, c.isTruck) << c.stored;
    if (!c.isTruck) {
      EXPECT_NE(dynamic_cast<FamilyVan*>(built), nullptr) << c.stored;
    }
    // Also fails if the valid choice causes the warning.
    EXPECT_EQ(fresh.Log()->Contains(Engine::LogLevel::Warning, "is not in the vehicle catalogue; driving \"Truck\""), c.warned)
        << c.stored;
    // The player's record keeps what it says.
    EXPECT_EQ(Engine::Prefs::GetString(kKey).find("\"Truck\"}"), std::string::npos) << c.stored;
  }
}

TEST(VehicleSelectionInGame, SelectingAnotherVehicleInTheMenuPutsThatModelOnTheRoad) {
  ::Testing::TestWorld world;
  // The boot scene is added first and so has index 0, which is the scene loaded below.
  world.Runtime().AddSceneToBuild(GameScene::kBootSceneName, GameScene::BuildBootScene);
  world.Runtime().AddSceneToBuild(GameScene::kGameSceneName, GameScene::BuildGameScene);
  world.Runtime().LoadSceneNow(0);
  world.StepFrames(1);
  auto* wrapper = Engine::FindObjectOfType<Wrapper>();
  ASSERT_NE(wrapper, nullptr);
  // The way from the boot scene to the menu takes a number of frames that isn't fixed, so the loop
  // steps until the menu state is there and gives up after 600.
  for (int i = 0; i < 600 && !dynamic_cast<HUDMenuState*>(wrapper->HUD()->State()); ++i) world.StepFrames(1);
  ASSERT_NE(Engine::FindObjectOfType<Truck>(), nullptr) << "a new player drives the first vehicle of the catalogue";
  // Compares addresses: the wrapper must hand out the player's one record, not a copy, or the
  // selection made below would not reach the game.
  EXPECT_EQ(wrapper->Customization(), &PlayerData::Customization());

  PlayerData::Customization().SetSelectedVehicleID(std::string("Van"));
  // The change travels as a message that arrives on a later frame, so looking straight away would
  // still find the truck.
  world.StepFrames(2);
  EXPECT_EQ(Engine::FindObjectOfType<Truck>(), nullptr);
  auto* van = Engine::FindObjectOfType<FamilyVan>();
  ASSERT_NE(van, nullptr) << "the van replaces the truck";
  EXPECT_NEAR(van->GetMovementController()->Controller()->Distance(), 10.0, 0.5);

  // Chosen again: the same van stays.
  PlayerData::Customization().SetSelectedVehicleID(std::string("Van"));
  world.StepFrames(2);
  // The same pointer as before shows that the van was kept and not built anew.
  EXPECT_EQ(Engine::FindObjectOfType<FamilyVan>(), van);
}

// Each field is read by itself, so damage to one must not cost the player the other.
TEST(DamagedCustomization, AFieldThatDoesNotReadTakesANewPlayersValueAndTheOtherIsKept) {
  struct Case {
    const char* stored;
    std::vector<std::string> collected;
    const char* selected;
    std::vector<std::string> warned;
  };
  // In the second case "Van" is a text and not a list, so the owned vehicles fall back to the
  // Truck alone; the selected Limo did read and is then added, which gives Truck and Limo. In the
  // third case neither field reads, so both take a new player's value and each has its own
  // warning.
  const Case cases[] = {
      {R"({"CollectedVehicles":["Truck","Van"],"SelectedVehicleID":7})", {"Truck", "Van"}, "Truck", {"SelectedVehicleID"}},
      {R"({"CollectedVehicles":"Van","SelectedVehicleID":"Limo"})", {"Truck", "Limo"}, "Limo", {"CollectedVehicles"}},
      {R"({"CollectedVehicles":[1,2],"SelectedVehicleID":[]})", {"Truck"}, "Truck", {"CollectedVehicles", "SelectedVehicleID"}},
  };
  for (const Case& c : cases) {
    ::Testing::TestWorld world;
    Engine::Prefs::SetString(kKey, c.stored);
    CustomizationPrefsData& record = PlayerData::Customization();
    EXPECT_EQ(record.CollectedVehicles(), c.collected) << c.stored;
    EXPECT_EQ(record.SelectedVehicleID(), std::optional<std::string>(c.selected)) << c.stored;
    for (const std::string& field : c.warned)
      EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Warning, kKey + ": field " + field)) << c.stored << " " << field;
    // The exact number rules out further warnings, for instance one for the field that did read.
    EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Warning), static_cast<int>(c.warned.size())) << c.stored;
    // The repaired record is what is stored now.
    auto stored = nlohmann::json::parse(Engine::Prefs::GetString(kKey));
    // Compared as parsed JSON, which leaves the layout of the saved text out of this test.
    EXPECT_EQ(stored["CollectedVehicles"].get<std::vector<std::string>>(), c.collected) << c.stored;
  }
}
