/*
 * Checks the static service front ends and what they fall back on. A call looks for a scene
 * component that implements the service, and if there is none it makes a placeholder that writes
 * an Info line when the Logger is on. Whichever is found first is kept for later calls until it is
 * destroyed or a new world begins. PlaceholderCases lists the calls and their expected lines once,
 * and two tests run the list with the logger on and off.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "framework/Logger.h"
#include "framework/advertisement/AdvertService.h"
#include "framework/audio/AudioService.h"
#include "framework/audio/DummyAudio.h"
#include "framework/services/AlertService.h"
#include "framework/services/DummyAlert.h"
#include "framework/services/PopupService.h"
#include "framework/services/RateUsService.h"
#include "framework/vibration/DummyVibrationService.h"
#include "framework/vibration/VibrationService.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

using namespace Korvo;
using Korvo::Advertisement::RewardedResult;
using Korvo::Advertisement::RewardRequest;
using Korvo::Advertisement::RewardRequestPtr;
using Korvo::Media::AudioService;
using Korvo::Vibration::VibrationService;

namespace {

// Left empty because the popup placeholder uses nothing but its name, which appears in the log
// line.
class SettingsPopupView {};

// Keeps the Info lines in the order they were written and drops other levels, so the result can be
// compared with an expected list.
std::vector<std::string> Infos(Engine::LogCapture& log) {
  std::vector<std::string> out;
  for (auto& l : log.Lines())
    if (l.level == Engine::LogLevel::Info) out.push_back(l.text);
  return out;
}

// One entry of the table: call runs the service functions, and lines holds the Info texts they
// must leave, in order, while the logger is on.
struct PlaceholderCase {
  const char* name;
  std::function<void()> call;
  std::vector<std::string> lines;
};

// The calls run with the logger on and off, so the checks inside them must hold either way. They
// test the placeholder's answers, such as null, an empty list or false, while the lines are
// compared by the caller.
std::vector<PlaceholderCase> PlaceholderCases() {
  return {
      {"alert with type", [] { AlertService::Show("Not enough coins", AlertType::Warning); },
       {"Dummy Alert Show. Message: Not enough coins - Type: Warning"}},
      {"alert with icon", [] { AlertService::Show("Saved", static_cast<const Engine::UI::Sprite*>(nullptr)); },
       {"Dummy Alert Show. Message: Saved"}},
      {"popup show", [] { EXPECT_EQ(PopupService::Show<SettingsPopupView>(true), nullptr); },
       {"Dummy Popup Show SettingsPopupView"}},
      {"popup close and list", [] {
         PopupService::Close();
         EXPECT_TRUE(PopupService::GetPopups().empty());
       },
       {"Dummy Popup Close", "Dummy Popup GetPopups"}},
      {"rate us", [] {
         EXPECT_FALSE(RateUsService::IsAppRated());
         RateUsService::Initialize();
         RateUsService::Show();
       },
       {"Dummy RateUs IsAppRated", "Dummy RateUs Initialize", "Dummy RateUs Show"}},
      {"vibration", [] {
         VibrationService::Failure();
         VibrationService::HeavyImpact();
         VibrationService::LightImpact();
         VibrationService::MediumImpact();
         VibrationService::Selection();
         VibrationService::Success();
         VibrationService::Vibrate();
         VibrationService::Warning();
       },
       {"Dummy Vibration Failure", "Dummy Vibration HeavyImpact", "Dummy Vibration LightImpact",
        "Dummy Vibration MediumImpact", "Dummy Vibration Selection", "Dummy Vibration Success",
        "Dummy Vibration Vibrate", "Dummy Vibration Warning"}},
      {"audio", [] {
         AudioService::PlayOneShot(3);
         AudioService::Play(8, 1.2f);
         AudioService::StopMaster();
         AudioService::PlayMaster();
         auto source = AudioService::GetSource(2);
         // ASSERT_NE returns from this lambda only: a null source skips the rest of the audio
         // calls, and the calling test goes on to compare the lines.
         ASSERT_NE(source, nullptr);
         EXPECT_FALSE(source->HasSource());
         // This call accounts for the expected line "GetSource." without an index; it is the
         // master source being fetched.
         EXPECT_FALSE(AudioService::GetMaster()->HasSource());
         EXPECT_TRUE(AudioService::GetAudio(4).IsEmpty());
       },
       {"DummyAudioService PlayOneShot index = 3.", "DummyAudioService Play index = 8.",
        "DummyAudioService StopMaster.", "DummyAudioService PlayMaster.", "DummyAudioService GetSource index = 2.",
        "DummyAudioService GetSource.", "DummyAudioService GetAudio index = 4."}},
      {"advertisement", [] {
         // Adds no log line, so the expected list starts with Init.
         EXPECT_FALSE(AdvertService::Current().IsRewardedVideoReady());
         AdvertService::Current().Init();
         AdvertService::Current().LoadRewardedVideo();
       },
       {"DummyAdvertisementManager - Init", "DummyAdvertisementManager - LoadRewardedVideo"}},
  };
}

}  // namespace

TEST(ServiceHolders, MissingServicesFallBackToPlaceholdersThatLogWhenTheLoggerIsOn) {
  for (const PlaceholderCase& c : PlaceholderCases()) {
    SCOPED_TRACE(c.name);
    ::Testing::TestWorld world;
    // Set anew for each case, since a new world starts with the logger off. The new world also
    // brings an empty log, so lines from one case cannot reach the next.
    Logger::SetEnabled(true);
    c.call();
    EXPECT_EQ(Infos(*world.Log()), c.lines);
  }
}

TEST(ServiceHolders, PlaceholdersAreSilentWhileTheLoggerIsOff) {
  for (const PlaceholderCase& c : PlaceholderCases()) {
    SCOPED_TRACE(c.name);
    ::Testing::TestWorld world;
    ASSERT_FALSE(Logger::Enabled()) << "every runtime starts with the logger off";
    c.call();
    EXPECT_TRUE(world.Log()->Lines().empty());
  }
}

TEST(ServiceHolders, PlaceholdersKeepTheirSwitches) {
  ::Testing::TestWorld world;
  EXPECT_TRUE(VibrationService::IsEnabled());
  VibrationService::SetIsEnabled(false);
  EXPECT_FALSE(VibrationService::IsEnabled());
  AudioService::SetMuteSfx(true);
  AudioService::SetMuteMaster(true);
  AudioService::SetMasterVolume(0.25f);
  EXPECT_TRUE(AudioService::MuteSfx());
  EXPECT_TRUE(AudioService::MuteMaster());
  EXPECT_FLOAT_EQ(AudioService::MasterVolume(), 0.25f);

  ::Testing::TestWorld next;  // a new runtime starts from fresh placeholders
  // The first world is still alive here, yet the services answer for the newer one with their
  // default values.
  EXPECT_TRUE(VibrationService::IsEnabled());
  EXPECT_FALSE(AudioService::MuteSfx());
  EXPECT_FLOAT_EQ(AudioService::MasterVolume(), 1.0f);
}

TEST(ServiceHolders, PlaceholderDestructLogs) {
  ::Testing::TestWorld world;
  Logger::SetEnabled(true);
  // Destruct is an ordinary method called on temporaries, so the lines come from the placeholders
  // themselves without going through the service front ends.
  DummyAlert().Destruct();
  Vibration::DummyVibrationService().Destruct();
  Media::DummyAudio().Destruct();
  EXPECT_EQ(Infos(*world.Log()),
            (std::vector<std::string>{"Dummy Alert Destruct", "Dummy Vibration Destruct", "DummyAudioService Destroy."}));
}

TEST(ServiceHolders, PlaceholderAdvertisementGrantsEveryRequestAtOnce) {
  ::Testing::TestWorld world;
  std::vector<std::string> order;
  auto& ads = AdvertService::Current();
  // The handlers stay attached for both requests below and write into order, which is cleared in
  // between.
  ads.RewardedVideoAdShowed().Add([&](RewardRequestPtr r) { order.push_back(r ? "showed" : "showed(none)"); });
  ads.RewardedVideoAdResult().Add([&](RewardedResult result, RewardRequestPtr) {
    order.push_back(std::string("result:") + std::string(Advertisement::ToString(result)));
  });
  auto request = std::make_shared<RewardRequest>(nullptr, [&] { order.push_back("succeed"); },
                                                 [&](RewardedResult) { order.push_back("failed"); });
  ads.ShowRewardedVideo(request);
  // Listeners hear of the showing and of the result before the request's own success action runs.
  // The failure action is not called.
  EXPECT_EQ(order, (std::vector<std::string>{"showed", "result:Rewarded", "succeed"}));

  order.clear();
  ads.ShowRewardedVideo(std::make_shared<RewardRequest>(nullptr));  // no actions: nothing to call
  EXPECT_EQ(order, (std::vector<std::string>{"showed", "result:Rewarded"}));
}

namespace {

// Both a scene component and an alert service, so the lookup can find it. The two overloads record
// the message alone; type and icon are dropped.
class SceneAlert : public BaseBehaviour, public IAlertService {
 public:
  std::vector<std::string> shown;
  void Show(std::string_view message, AlertType) override { shown.emplace_back(message); }
  void Show(std::string_view message, const Engine::UI::Sprite*) override { shown.emplace_back(message); }
};

}  // namespace

TEST(ServiceHolders, ASceneComponentImplementingTheServiceIsFoundAndKept) {
  ::Testing::TestWorld world;
  Logger::SetEnabled(true);
  auto* first = Engine::GameObject::Create("Alert")->AddComponent<SceneAlert>();
  AlertService::Show("hello", AlertType::Info);
  // Added after the first call has settled on a service, so the second message shows that no new
  // search picks this one.
  auto* second = Engine::GameObject::Create("Alert2")->AddComponent<SceneAlert>();
  AlertService::Show("again", AlertType::Info);
  EXPECT_EQ(first->shown, (std::vector<std::string>{"hello", "again"}));
  EXPECT_TRUE(second->shown.empty());
  // With the logger on, a placeholder would have left an Info line, so an empty list shows that
  // none took part.
  EXPECT_TRUE(Infos(*world.Log()).empty()) << "no placeholder was made";
}

TEST(ServiceHolders, APlaceholderOnceMadeStaysEvenWhenAComponentAppearsLater) {
  ::Testing::TestWorld world;
  Logger::SetEnabled(true);
  AlertService::Show("early", AlertType::Error);
  auto* late = Engine::GameObject::Create("Alert")->AddComponent<SceneAlert>();
  AlertService::Show("late", AlertType::Error);
  EXPECT_TRUE(late->shown.empty());
  // Two lines mean that both messages went to the placeholder made by the first call. A component
  // must therefore exist before the service is first used.
  EXPECT_EQ(Infos(*world.Log()).size(), 2u);
}

TEST(ServiceHolders, ADestroyedServiceIsNotCalledAgain) {
  ::Testing::TestWorld world;
  Logger::SetEnabled(true);
  auto* alert = Engine::GameObject::Create("Alert")->AddComponent<SceneAlert>();
  AlertService::Show("one", AlertType::Info);
  Engine::Object::Destroy(alert->GetGameObject());
  // Completes the destruction, so the next Show has to notice that the service it kept is gone.
  world.StepFrames(1);
  AlertService::Show("two", AlertType::Success);
  // A single line: "one" went to the component and left no Info text, while "two" reached a
  // placeholder made after the component was gone.
  EXPECT_EQ(Infos(*world.Log()), (std::vector<std::string>{"Dummy Alert Show. Message: two - Type: Success"}));
}
