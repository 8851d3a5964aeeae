// The settings popup and the admin panel as the player (and whoever looks after the game)
// meets them: only buttons that show on the screen are pressed, found by their names, and
// numbers are typed into the fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "framework/services/PopupService.h"
#include "framework/vibration/VibrationService.h"
#include "game/core/Wrapper.h"
#include "game/data/CollectedPrefsData.h"
#include "game/data/LevelPrefsData.h"
#include "game/data/PlayerData.h"
#include "game/data/SettingsPrefsData.h"
#include "game/screens/MenuHUD.h"
#include "game/screens/settings/AdminPopups.h"
#include "game/screens/settings/SettingsPopupView.h"
#include "game/screens/widgets/SwitchButton.h"
#include "game/shared/GameConfiguration.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "support/TestWorld.h"
#include "support/game/GameWorld.h"

using namespace Korvo::Blockhaul;
namespace fs = std::filesystem;

namespace {

// The world sits behind a pointer so that RestartGame can destroy it and build another. Every test
// boots with StartToMenu before it taps anything, and a pointer taken from the scene is good only
// until the next RestartGame.
class SettingsPopup : public ::testing::Test {
 protected:
  SettingsPopup() : world(std::make_unique<::Testing::TestWorld>()) {}

  // The helpers that use ASSERT macros return void because a failing ASSERT leaves the function
  // with a bare return.
  void StartToMenu(int level) { ASSERT_NE(::Testing::BootToMenuAtLevel(*world, level), nullptr); }

  // The engine button of that name that shows on the screen now.
  static Engine::UI::Selectable* Shown(const std::string& name) { return ::Testing::ShownControl(name); }

  void Tap(const std::string& name) { ::Testing::TapShown(*world, name); }

  // Taps the field, empties it with Backspace and types `text` the way a keyboard does.
  void TypeInto(const std::string& name, const std::string& text) {
    Tap(name);
    // The cast gives null both when nothing of that name shows and when the control is not an
    // input field, so the next check covers the two cases.
    auto* field = dynamic_cast<Engine::UI::InputField*>(Shown(name));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->IsFocused()) << name;
    // The length is read once, before the first key press, so the shrinking text does not cut the
    // loop short.
    for (size_t i = field->GetText().size(); i > 0; --i) Key(Engine::Key::Backspace);
    // All characters are queued first and one frame then takes them in. An empty text queues
    // nothing, which leaves the field cleared.
    for (char c : text) Engine::Input::System().InjectText(static_cast<uint32_t>(c));
    world->StepFrames(1);
    Key(Engine::Key::Enter);
  }

  // The press and the release get a frame each, so a run of the same key, like the Backspaces in
  // TypeInto, arrives as separate presses.
  void Key(Engine::Key key) {
    Engine::Input::System().InjectKey(key, true);
    world->StepFrames(1);
    Engine::Input::System().InjectKey(key, false);
    world->StepFrames(1);
  }

  // Returns the first source whose object has exactly this name, or null if there is none.
  static Engine::AudioSource* Source(const char* name) {
    for (Engine::AudioSource* source : Engine::FindObjectsOfType<Engine::AudioSource>())
      if (source->GetGameObject()->Name() == name) return source;
    return nullptr;
  }

  // The game closed and started again on the same saved data.
  void RestartGame(int level) {
    // Settings still held in memory must reach prefs.json before the file is read below.
    ASSERT_TRUE(Engine::Prefs::Save());
    std::stringstream saved;
    // The file is copied into memory while the old world still exists, because its save folder is
    // asked from that world.
    saved << std::ifstream(fs::path(world->SaveDir()) / "prefs.json").rdbuf();
    // The explicit reset ends the old world first. Assigning alone would build the new world while
    // the old one was still alive.
    world.reset();
    world = std::make_unique<::Testing::TestWorld>();
    // The path is asked again because it belongs to the new world. The temporary stream closes at
    // the end of the statement, so the file is complete before the game boots and reads it.
    std::ofstream(fs::path(world->SaveDir()) / "prefs.json") << saved.str();
    StartToMenu(level);
  }

  // The admin code as a developer sets it: in the local configuration of the save folder.
  void SetAdminCode(const std::string& code) {
    // The code goes into the JSON as it stands, so it must not contain quotes or backslashes.
    std::ofstream(fs::path(world->SaveDir()) / GameConfigurationData::kLocalFileName)
        << "{\"_adminModePassword\": \"" << code << "\"}";
    // The reset comes after the file is written, so that a configuration loaded from here on can
    // pick up the new code.
    GameConfiguration::Reset();
  }

  void TapTimes(const std::string& name, int times) {
    for (int i = 0; i < times; ++i) Tap(name);
  }

  // A missing text turns into a readable placeholder, so the check on it fails with a message
  // instead of dereferencing null.
  static std::string Message(Engine::UI::Text* text) { return text ? text->GetText() : std::string("(none)"); }

  std::unique_ptr<::Testing::TestWorld> world;
};

// Follows each switch through three places: the switch itself, the saved setting and the live
// audio source or vibration service. The restart then shows that the saved values alone bring the
// same state back.
TEST_F(SettingsPopup, TheSwitchesFollowTheSavedSettingsChangeTheSoundAtOnceAndSurviveARestart) {
  StartToMenu(2);
  Engine::AudioSource* music = Source("Music");
  Engine::AudioSource* effects = Source("Effects");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(effects, nullptr);
  EXPECT_FALSE(music->Mute());

  Tap("SettingsButton");
  auto* popup = Engine::FindObjectOfType<SettingsPopupView>();
  ASSERT_NE(popup, nullptr) << "SETTINGS opens the settings";
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the version number open.
  EXPECT_EQ(popup->VersionText()->GetText().rfind("v ", 0), 0u) << popup->VersionText()->GetText();
  EXPECT_TRUE(popup->MusicSwitch()->IsOn());
  EXPECT_TRUE(popup->SoundSwitch()->IsOn());
  EXPECT_TRUE(popup->HapticSwicth()->IsOn());
  EXPECT_EQ(Shown("AdminPanelButton"), nullptr) << "no admin panel outside the admin mode";

  Tap("MusicSwitch");
  EXPECT_FALSE(popup->MusicSwitch()->IsOn());
  // The setting is the inverse of the switch: music off is stored as MuteMaster true. Despite its
  // name the flag leaves the effects alone, as the checks below show.
  EXPECT_TRUE(PlayerData::SettingsData().MuteMaster());
  EXPECT_FALSE(PlayerData::SettingsData().MuteSfx()) << "the music alone goes quiet";
  EXPECT_TRUE(music->Mute()) << "the music source follows at once";
  EXPECT_FALSE(effects->Mute());

  Tap("SoundSwitch");
  EXPECT_TRUE(effects->Mute());
  Tap("SoundSwitch");
  EXPECT_FALSE(effects->Mute()) << "and back on";
  Tap("HapticSwitch");
  EXPECT_FALSE(Korvo::Vibration::VibrationService::IsEnabled());

  Key(Engine::Key::Escape);
  EXPECT_TRUE(Korvo::PopupService::GetPopups().empty()) << "Escape closes the settings";

  RestartGame(2);
  // The earlier pointers died with the old world, so the sources and the popup are looked up
  // again.
  music = Source("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->Mute()) << "the music stays off after a restart";
  EXPECT_FALSE(Source("Effects")->Mute());
  EXPECT_FALSE(Korvo::Vibration::VibrationService::IsEnabled());
  Tap("SettingsButton");
  popup = Engine::FindObjectOfType<SettingsPopupView>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->MusicSwitch()->IsOn());
  EXPECT_TRUE(popup->SoundSwitch()->IsOn());
  EXPECT_FALSE(popup->HapticSwicth()->IsOn());
  // This tap starts from a state that was loaded, not tapped, and must turn the music on, not off
  // a second time.
  Tap("MusicSwitch");
  EXPECT_FALSE(music->Mute());
}

// Covers the tap count with its time window, a wrong code, the right code, and the way back out of
// the admin mode.
TEST_F(SettingsPopup, TenQuickTapsAndTheRightCodeSwitchTheAdminModeOnAndTenMoreSwitchItOff) {
  // The code is set before the boot so that the game starts with it.
  SetAdminCode("open-sesame-42");
  StartToMenu(2);
  Tap("SettingsButton");

  // Nine taps, then the window runs out: nothing happens, and the count starts over.
  TapTimes("AdminButton", 9);
  // 3.5 seconds is longer than the three-second window, so the nine taps before it must no longer
  // count.
  world->Step(3.5f);
  EXPECT_EQ(Engine::FindObjectOfType<AdminPasswordPopupView>(), nullptr);
  // Had the old taps survived, the first tap here would be the tenth and the popup would already
  // be open.
  TapTimes("AdminButton", 9);
  world->StepFrames(2);
  EXPECT_EQ(Engine::FindObjectOfType<AdminPasswordPopupView>(), nullptr);
  Tap("AdminButton");
  auto* password = Engine::FindObjectOfType<AdminPasswordPopupView>();
  ASSERT_NE(password, nullptr) << "the tenth tap within three seconds asks for the code";

  // Only the last character differs from the real code, so a comparison of just the beginning
  // would be caught.
  TypeInto("Password", "open-sesame-41");
  Tap("OKButton");
  EXPECT_EQ(password->PasswordField()->GetText(), "") << "a wrong code is cleared";
  EXPECT_NE(Message(password->MessageText()).find("Wrong code"), std::string::npos);
  EXPECT_FALSE(PlayerData::SettingsData().AdminMode());
  ASSERT_NE(Engine::FindObjectOfType<AdminPasswordPopupView>(), nullptr) << "it stays for another try";

  TypeInto("Password", "open-sesame-42");
  // DisplayedText is what the field draws: one asterisk for each of the 14 characters typed.
  EXPECT_EQ(password->PasswordField()->DisplayedText(), "**************") << "the code shows masked";
  Tap("OKButton");
  world->StepFrames(1);
  EXPECT_EQ(Engine::FindObjectOfType<AdminPasswordPopupView>(), nullptr);
  EXPECT_TRUE(PlayerData::SettingsData().AdminMode());
  EXPECT_NE(Shown("AdminPanelButton"), nullptr) << "the admin panel is offered at once";
  ASSERT_NE(world->Log(), nullptr);
  // The searched part is common to the wrong and the right code, so a log line with either attempt
  // fails the check.
  EXPECT_FALSE(world->Log()->Contains("open-sesame")) << "the code is never logged";

  // Off needs no code.
  TapTimes("AdminButton", 10);
  world->StepFrames(1);
  EXPECT_EQ(Engine::FindObjectOfType<AdminPasswordPopupView>(), nullptr);
  EXPECT_FALSE(PlayerData::SettingsData().AdminMode());
  EXPECT_EQ(Shown("AdminPanelButton"), nullptr);
}

// No code is configured in this test, so the popup still opens after ten taps but has nothing that
// an entry could match.
TEST_F(SettingsPopup, WithoutAnAdminCodeSetNoTypedCodeSwitchesTheModeOn) {
  StartToMenu(2);
  Tap("SettingsButton");
  TapTimes("AdminButton", 10);
  world->StepFrames(1);
  ASSERT_NE(Engine::FindObjectOfType<AdminPasswordPopupView>(), nullptr);
  // The empty attempt presses OK with nothing typed, which must not count as matching a code that
  // was never set. Each round also needs the popup still open, or TypeInto finds no field.
  for (const char* attempt : {"", "admin", "0000"}) {
    TypeInto("Password", attempt);
    Tap("OKButton");
    EXPECT_FALSE(PlayerData::SettingsData().AdminMode()) << '"' << attempt << '"';
  }
  // Given up: the next ten taps ask for the code again.
  Tap("CloseButton");
  ASSERT_EQ(Engine::FindObjectOfType<AdminPasswordPopupView>(), nullptr);
  TapTimes("AdminButton", 10);
  world->StepFrames(1);
  EXPECT_NE(Engine::FindObjectOfType<AdminPasswordPopupView>(), nullptr);
}

TEST_F(SettingsPopup, TheAdminPanelLoadsATypedLevelAndRefusesNumbersThatAreNoLevel) {
  // Set before the boot, this makes the panel button available without the ten taps and the code.
  PlayerData::SettingsData().SetAdminMode(true);
  StartToMenu(2);
  Tap("SettingsButton");
  Tap("AdminPanelButton");
  auto* panel = Engine::FindObjectOfType<AdminPanelPopupView>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->LevelField()->GetText(), "2") << "filled from the level in play";
  EXPECT_EQ(panel->CoinField()->GetText(), std::to_string(PlayerData::Collected().Coin()));

  // The message is only a part to search for, so the panel may say more around it.
  struct Case {
    const char* typed;
    const char* message;
  };
  // An empty field gets a prompt of its own, and everything else gets the range message. 10000001
  // is one past the upper limit, and 99999999999 does not even fit in 32 bits, so it would show a
  // value cut down before the range check.
  const Case refused[] = {{"", "Type a level number"},
                          {"-", "Level must be a whole number from 1 to 10000000."},
                          {"0", "Level must be a whole number from 1 to 10000000."},
                          {"-3", "Level must be a whole number from 1 to 10000000."},
                          {"10000001", "Level must be a whole number from 1 to 10000000."},
                          {"99999999999", "Level must be a whole number from 1 to 10000000."}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.typed);
    TypeInto("LevelField", c.typed);
    Tap("LoadButton");
    EXPECT_NE(Message(panel->MessageText()).find(c.message), std::string::npos) << Message(panel->MessageText());
    EXPECT_EQ(PlayerData::Level().NumberOf(), 2) << "nothing loads";
  }

  TypeInto("LevelField", "37");
  Tap("LoadButton");
  EXPECT_EQ(PlayerData::Level().NumberOf(), 37);
  EXPECT_EQ(Message(panel->MessageText()), "Level 37 is loaded.");
  EXPECT_EQ(panel->LevelField()->GetText(), "37");
  // The level number changes at once, but the menu gets four seconds to come back before its label
  // is read.
  world->Step(4.0f);
  EXPECT_EQ(Engine::FindObjectOfType<MenuHUD>()->LevelText()->GetText(), "LEVEL 37");
  ASSERT_NE(Engine::FindObjectOfType<AdminPanelPopupView>(), nullptr) << "the panel stays for the next jump";

  // Coins and speed: a bad speed changes neither; an empty one is the usual speed.
  TypeInto("CoinField", "5000");
  // The coins typed just before are valid and only the speed is refused, so the checks below show
  // that both fields are judged before either is applied.
  TypeInto("SpeedField", "400");
  Tap("InGameSettingsButton");
  EXPECT_NE(Message(panel->MessageText()).find("Speed must be"), std::string::npos) << Message(panel->MessageText());
  EXPECT_NE(PlayerData::Collected().Coin(), 5000);
  // The coin field is not typed again: it still holds 5000, so correcting the speed alone applies
  // both values.
  TypeInto("SpeedField", "14");
  Tap("InGameSettingsButton");
  EXPECT_EQ(PlayerData::Collected().Coin(), 5000);
  EXPECT_FLOAT_EQ(GameConfiguration::Instance().Speed(), 14.0f);
  TypeInto("CoinField", "0");
  // An empty speed means the usual 10, not the 14 set a moment ago.
  TypeInto("SpeedField", "");
  Tap("InGameSettingsButton");
  EXPECT_EQ(PlayerData::Collected().Coin(), 5000) << "0 coins keeps the coins";
  EXPECT_FLOAT_EQ(GameConfiguration::Instance().Speed(), 10.0f);

  // Escape takes away only the topmost popup, and the settings underneath stay open.
  Key(Engine::Key::Escape);
  EXPECT_EQ(Engine::FindObjectOfType<AdminPanelPopupView>(), nullptr) << "Escape closes the panel";
  EXPECT_NE(Shown("MusicSwitch"), nullptr) << "back on the settings";
}

// Parses against the range 1 to 100 and checks the kind of result together with the value it
// carries.
TEST(AdminNumber, ReadsWholeNumbersWithinTheRangeAndNothingElse) {
  using K = AdminNumber::Kind;
  struct Case {
    const char* text;
    K kind;
    int64_t value;
  };
  // Spaces around a number are dropped, but a space inside makes it no number. A readable number
  // outside the range keeps its value, as with -7 and 101, while the last row has 32 digits and
  // cannot fit in int64_t.
  const Case cases[] = {
      {"", K::Empty, 0},          {"   ", K::Empty, 0},       {"12", K::Number, 12},
      {" 12 ", K::Number, 12},    {"+3", K::Number, 3},       {"100", K::Number, 100},
      {"-", K::NotANumber, 0},    {"1e3", K::NotANumber, 0},  {"12a", K::NotANumber, 0},
      {"1 2", K::NotANumber, 0},  {"0x10", K::NotANumber, 0}, {"0", K::OutOfRange, 0},
      {"-7", K::OutOfRange, -7},  {"101", K::OutOfRange, 101},
      {"99999999999999999999999999999999", K::OutOfRange, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const AdminNumber n = AdminNumber::Parse(c.text, 1, 100);
    EXPECT_EQ(n.kind, c.kind);
    // The value is not compared where the table has OutOfRange with 0. That leaves out the
    // 32-digit row, which has no value to expect, and also the row for "0".
    if (c.kind != K::OutOfRange || c.value != 0) {
      EXPECT_EQ(n.value, c.value);
    }
  }
}

}  // namespace
