/*
 * Runs the game's start-up in a test world and checks it from registration to the menu: packaged
 * data and templates first, then the boot scene, then the game scene with its components, and last
 * the change from loading screen to menu. The tests step frames or seconds by hand and read the
 * outcome from the captured log, the active scene, the screens' visibility and the HUD state. The
 * two log helpers turn start-up lines into names and ranks and find where a line stands, so that
 * order can be compared. Each test makes its own world, and the language and packaged-data tests
 * make a new one per case, because registered scenes and log lines are counted from a fresh start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LifecycleFakes.h"
#include "framework/localization/LocalizationManager.h"
#include "game/assembly/GameRegistration.h"
#include "game/shared/GameConfiguration.h"
#include "game/assembly/GameScene.h"
#include "game/core/Wrapper.h"
#include "game/data/PlayerData.h"
#include "game/screens/HUDLoadingState.h"
#include "game/screens/HUDMenuState.h"
#include "game/shared/IHUDManager.h"
#include "game/screens/LoadingHUD.h"
#include "game/screens/MenuHUD.h"
#include "platform/core/Application.h"
#include "platform/core/Templates.h"
#include "game/truck/Vehicle.h"
#include "game/world/FinishBlock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "support/game/GameWorld.h"

using namespace LifecycleTesting;
using Korvo::Localization::LocalizationManager;
using Korvo::Localization::SystemLanguage;

namespace {

using ::Testing::StartGame;

struct Startup {
  std::string name;
  int rank;
};

// Keeps the lines of the form "Start-up: <name> (rank <n>)", in log order, and skips the rest. In
// "Start-up: GameManager (rank 0)" the prefix takes 10 characters and " (rank " is found at 21, so
// the name is the 11 characters from 10 on. The number starts 7 characters after 21, and stoi
// stops at the closing bracket; it also takes a minus sign, as in -3000.
std::vector<Startup> StartupLines(Engine::LogCapture& log) {
  std::vector<Startup> out;
  for (const auto& line : log.Lines()) {
    const std::string& t = line.text;
    auto rankAt = t.find(" (rank ");
    if (t.rfind("Start-up: ", 0) != 0 || rankAt == std::string::npos) continue;
    out.push_back({t.substr(10, rankAt - 10), std::stoi(t.substr(rankAt + 7))});
  }
  return out;
}

// Gives the position of the first line whose text matches exactly. A missing line gives the number
// of lines, which is past the last valid index, so it compares as later than any line that is
// there.
size_t LineIndex(Engine::LogCapture& log, const std::string& text) {
  for (size_t i = 0; i < log.Lines().size(); ++i)
    if (log.Lines()[i].text == text) return i;
  return log.Lines().size();
}

}  // namespace

TEST(Startup, GameSceneStartsItsComponentsInRankOrderThenPreparesTheFirstLevel) {
  ::Testing::TestWorld world;
  StartGame(world);
  EXPECT_EQ(world.Runtime().ActiveScene().name, "Game");
  EXPECT_NE(world.Runtime().FindGameObject("MainManager"), nullptr) << "kept across the load";

  std::vector<Startup> lines = StartupLines(*world.Log());
  // Fatal on purpose: the checks below index up to 5 and would read past the end of a shorter
  // list.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].name, "InventorySystem");
  EXPECT_EQ(lines[0].rank, -3000);
  EXPECT_EQ(lines[1].name, "HUDManager");
  EXPECT_EQ(lines[1].rank, -1001);
  // The pool and the service locator share a rank; either may come first.
  EXPECT_EQ(lines[2].rank, -1000);
  EXPECT_EQ(lines[3].rank, -1000);
  EXPECT_NE(lines[2].name, lines[3].name);
  // Together with the inequality above, this proves that each of the two names appears exactly
  // once among the two places, whichever comes first.
  for (int i : {2, 3}) EXPECT_TRUE(lines[i].name == "PoolManager" || lines[i].name == "Wrapper") << lines[i].name;
  EXPECT_EQ(lines[4].name, "VehicleFactory");
  EXPECT_EQ(lines[4].rank, -1);
  EXPECT_EQ(lines[5].name, "GameManager");
  EXPECT_EQ(lines[5].rank, 0);
  EXPECT_LT(LineIndex(*world.Log(), "Start-up: GameManager (rank 0)"), LineIndex(*world.Log(), "Prepare level 1"));
  // The comparison above would also pass if the level line were missing, since its index would
  // then be the line count. This check rules that out by asking for an index below the count.
  EXPECT_LT(LineIndex(*world.Log(), "Prepare level 1"), world.Log()->Lines().size());
  EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Warning), 0);
  EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Error), 0);
}

TEST(Startup, LoadingScreenComesFirstAndTheMenuOnlyAfterTheLevelIsReady) {
  ::Testing::TestWorld world;
  StartGame(world);
  auto* wrapper = Engine::FindObjectOfType<Wrapper>();
  ASSERT_NE(wrapper, nullptr);
  // Both screens are fetched while the menu is still hidden, and the same two pointers serve for
  // the rest of the test to follow which one is shown.
  auto* loading = Engine::FindObjectOfType<LoadingHUD>(true);
  auto* menu = Engine::FindObjectOfType<MenuHUD>(true);
  ASSERT_TRUE(loading && menu);
  EXPECT_NE(dynamic_cast<HUDLoadingState*>(wrapper->HUD()->State()), nullptr);
  EXPECT_TRUE(loading->Visibility());
  EXPECT_FALSE(menu->Visibility()) << "hidden by the HUD manager before the first state began";
  EXPECT_FLOAT_EQ(loading->Opacity(), 1.0f);
  world.StepFrames(1);
  auto rectOf = [](Engine::Transform* t) { return static_cast<Engine::UI::RectTransform*>(t)->WorldRect(); };
  Engine::UI::Rect window = rectOf(world.Runtime().FindGameObject("HUD")->GetTransform());
  // A positive width is required first, because two empty rectangles would also compare equal and
  // the cover check below would prove nothing.
  EXPECT_GT(window.width, 0.0f);
  EXPECT_EQ(rectOf(loading->GetTransform()), window) << "the loading screen covers the whole window";

  bool initialized = false;
  // The handler only raises a local flag, so the loop below can stop after the frame in which the
  // level reports ready. It has to be added before any further frame is stepped, or the report
  // could be missed.
  wrapper->Game()->LevelInitialized.Add([&] { initialized = true; });
  // The limit of 400 frames makes a level that does not become ready end in a failed assertion
  // instead of an endless loop. The menu check inside also covers the frame in which the event
  // fires.
  for (int frame = 0; frame < 400 && !initialized; ++frame) {
    world.StepFrames(1);
    ASSERT_FALSE(menu->Visibility()) << "menu shown before LevelInitialized";
  }
  ASSERT_TRUE(initialized);
  EXPECT_NE(dynamic_cast<HUDLoadingState*>(wrapper->HUD()->State()), nullptr) << "the fade runs first";
  // The fade is sampled twice. At 0.2 seconds the opacity must lie strictly between 0 and 0.5, so
  // it is under way but not over. At 0.35 seconds in total it must have ended and handed over to
  // the menu state. A changed fade length has to keep to both points, here and in the test with
  // two reports.
  world.Step(0.2f);
  EXPECT_LT(loading->Opacity(), 0.5f);
  EXPECT_GT(loading->Opacity(), 0.0f);
  world.Step(0.15f);
  EXPECT_NE(dynamic_cast<HUDMenuState*>(wrapper->HUD()->State()), nullptr);
  EXPECT_TRUE(menu->Visibility());
  EXPECT_FALSE(loading->Visibility()) << "exactly one screen is visible";
}

// The loading screen is already there in the frame that is drawn while the game scene is
// built, and only one is left once that scene brings its own.
TEST(Startup, TheFirstFrameDrawnIsTheLoadingScreen) {
  ::Testing::TestWorld world;
  ASSERT_EQ(Korvo::Blockhaul::RegisterGame(world.Runtime()), 0);
  // The boot scene is loaded directly and no frame is stepped, so the checks see it before it
  // moves on. StartGame would not do here, as it ends with the game scene active.
  world.Runtime().LoadSceneNow(0);
  ASSERT_EQ(world.Runtime().ActiveScene().name, "Boot");
  std::vector<LoadingHUD*> screens = Engine::FindObjectsOfType<LoadingHUD>(true);
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(screens[0]->Visibility());
  EXPECT_FLOAT_EQ(screens[0]->Opacity(), 1.0f);
  bool titled = false;
  // One matching text among all those under the screen is enough: the flag is only ever switched
  // on, so later texts cannot clear it.
  for (auto* text : screens[0]->GetComponentsInChildren<Engine::UI::Text>(true)) titled |= text->GetText() == "BLOCKHAUL";
  EXPECT_TRUE(titled);

  world.StepFrames(1);
  EXPECT_EQ(world.Runtime().ActiveScene().name, "Game");
  // The search is repeated because the earlier pointer belonged to the boot scene and must not be
  // used after the change. A count of 1 shows that the two scenes' screens do not add up.
  screens = Engine::FindObjectsOfType<LoadingHUD>(true);
  ASSERT_EQ(screens.size(), 1u) << "the boot scene's loading screen went with it";
  EXPECT_TRUE(screens[0]->Visibility());
}

TEST(Startup, OnlyTheLastOfTwoQuickLevelReadyReportsLeadsToTheMenu) {
  ::Testing::TestWorld world;
  StartGame(world);
  auto* wrapper = Engine::FindObjectOfType<Wrapper>();
  GameManager* game = wrapper->Game();
  // The event is raised by hand, so the test sets the time between the two reports itself and does
  // not wait for a level to be prepared.
  game->LevelInitialized.Invoke();
  world.Step(0.2f);
  game->LevelInitialized.Invoke();  // stops the first fade, whose end now never comes
  // This is 0.35 seconds after the first report, when an undisturbed fade would be over, but only
  // 0.15 after the second. Still being in the loading state shows that the first fade was really
  // stopped. The next step brings the second fade to 0.35 seconds, and the menu follows.
  world.Step(0.15f);
  EXPECT_NE(dynamic_cast<HUDLoadingState*>(wrapper->HUD()->State()), nullptr);
  world.Step(0.2f);
  EXPECT_NE(dynamic_cast<HUDMenuState*>(wrapper->HUD()->State()), nullptr);
}

TEST(Startup, WrapperHandsOutTheProcessWideRecords) {
  ::Testing::TestWorld world;
  StartGame(world);
  auto* wrapper = Engine::FindObjectOfType<Wrapper>();
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->Game(), Engine::FindObjectOfType<GameManager>());
  // The casts bring both sides to the same interface type, so the comparison is one of identity:
  // the wrapper must hand out the very record that PlayerData holds, not an equal copy.
  EXPECT_EQ(wrapper->Level(), static_cast<ILevel*>(&PlayerData::Level()));
  EXPECT_EQ(wrapper->Settings(), static_cast<ISettings*>(&PlayerData::SettingsData()));
  EXPECT_EQ(wrapper->Collected(), static_cast<ICollected*>(&PlayerData::Collected()));
  EXPECT_EQ(wrapper->Level()->NumberOf(), 1);
  EXPECT_EQ(wrapper->LevelRules(), nullptr) << "no level-end rules in this scene";
}

TEST(Startup, TextLanguageFollowsTheDeviceOnlyWhenLocalizationIsEnabled) {
  struct Case {
    bool enabled;
    const char* device;
    SystemLanguage expected;
  };
  // The German device appears with localization off and on, so the switch alone decides between
  // those two rows. The third row shows the fallback: a language the table lacks gives English
  // even when localization is on.
  const Case cases[] = {{false, "German", SystemLanguage::English},
                        {true, "German", SystemLanguage::German},
                        {true, "Japanese", SystemLanguage::English}};  // not offered by the table
  for (const Case& c : cases) {
    ::Testing::TestWorld world;
    // Data folder, device language and configuration are all in place before the boot scene is
    // loaded further down, since the language is expected to be settled by the time that scene has
    // moved on.
    Engine::Resources::SetDataDirectory(FixturesDir());
    Engine::Application::SetSystemLanguage(c.device);
    GameConfigurationData config;
    config.Apply(nlohmann::json{{"_isLocalizationEnabled", c.enabled}}, "test");
    GameConfiguration::SetInstance(config);
    world.Runtime().AddSceneToBuild("Boot", GameScene::BuildBootScene);
    // The boot scene moves on to the second scene in the build, so a scene with a single object
    // takes the game scene's place and the test stays limited to the language.
    world.Runtime().AddSceneToBuild("Next", [] { Engine::GameObject::Create("next"); });
    world.Runtime().LoadSceneNow(0);
    world.StepFrames(1);
    EXPECT_EQ(LocalizationManager::Terms().CurrentLanguage(), c.expected) << c.device;
    EXPECT_EQ(world.Runtime().ActiveScene().name, "Next");
    EXPECT_EQ(LocalizationManager::Terms()["Level"], c.expected == SystemLanguage::German ? "Stufe" : "Level");
  }
  // The language is set through a static function and not through the world, so it is put back to
  // English for the tests that follow.
  Engine::Application::SetSystemLanguage("English");
}

TEST(Startup, PackagedDataIsCheckedBeforeTheScenesAreRegistered) {
  {
    ::Testing::TestWorld world;  // the game's own data folder
    EXPECT_EQ(Korvo::Blockhaul::RegisterGame(world.Runtime()), 0);
    EXPECT_EQ(world.Runtime().SceneCountInBuild(), 2);
    EXPECT_EQ(world.Log()->Count(Engine::LogLevel::Error), 0);
  }
  {
    ::Testing::TestWorld world;
    // The folder gets a level list that names a file it does not hold. The stream is a temporary,
    // closed at the end of this statement, so the list is fully written before registration reads
    // the folder.
    std::ofstream(std::filesystem::path(world.SaveDir()) / "levels.txt") << "LevelData_1_9.json";
    Engine::Resources::SetDataDirectory(world.SaveDir());
    EXPECT_EQ(Korvo::Blockhaul::RegisterGame(world.Runtime()), 1);
    // A failed check must leave no scene behind: the result is 1 and the build stays empty,
    // against 0 and two scenes with the game's own data.
    EXPECT_EQ(world.Runtime().SceneCountInBuild(), 0);
    EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Error, "LevelData_1_9.json"));
    EXPECT_TRUE(world.Log()->Contains(Engine::LogLevel::Error, "The game cannot start"));
  }
}

// Every template exists once the game is registered, before any scene is built or any
// factory has run: a vehicle asked for by class name is made at once.
TEST(Startup, EveryTemplateIsRegisteredBeforeTheFirstScene) {
  ::Testing::TestWorld world;
  // The test program registers them too; start from none to see the game do it.
  for (const std::string& name : Engine::Templates::Names()) Engine::Templates::Unregister(name);
  ASSERT_EQ(Korvo::Blockhaul::RegisterGame(world.Runtime()), 0);
  for (const char* name : {"Truck", "FinishBlock", "Tree_Pine", "Rock_Boulder"})
    EXPECT_TRUE(Engine::Templates::Has(name)) << name;
  // No scene has been loaded at this point, so the truck can only come from the templates that
  // registration made.
  Engine::GameObject* truck = Engine::Resources::Instantiate("Truck");
  ASSERT_NE(truck, nullptr);
  EXPECT_NE(truck->GetComponent<Korvo::Blockhaul::Vehicle>(), nullptr);
  Engine::GameObject* finish = Engine::Resources::Instantiate(Korvo::Blockhaul::FinishBlock::kTemplateName);
  ASSERT_NE(finish, nullptr);
  EXPECT_NE(finish->GetComponent<Korvo::Blockhaul::FinishBlock>(), nullptr);
}
