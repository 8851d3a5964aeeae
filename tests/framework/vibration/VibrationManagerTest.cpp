// The vibration component over the haptics client, which on this platform records the
// patterns it is asked for.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/vibration/VibrationManager.h"
#include "framework/vibration/VibrationService.h"
#include "platform/core/GameObject.h"
#include "platform/services/Haptics.h"
#include "support/TestWorld.h"

using Engine::Haptics;
using Korvo::Vibration::IVibrationService;
using Korvo::Vibration::VibrationManager;
using Korvo::Vibration::VibrationService;

namespace {

// Holds a pointer to a member of the interface, so one row can be called on the service reference
// or on a VibrationManager pointer, and the call still reaches the component's override.
struct Case {
  void (IVibrationService::*op)();
  Haptics::Kind kind;
};

// The table is built on the first call and shared by the tests that loop over it. An operation
// without a row here is not covered by those loops.
const std::vector<Case>& AllKinds() {
  static const std::vector<Case> cases = {
      {&IVibrationService::Vibrate, Haptics::Kind::Default},
      {&IVibrationService::Selection, Haptics::Kind::Selection},
      {&IVibrationService::Success, Haptics::Kind::Success},
      {&IVibrationService::Warning, Haptics::Kind::Warning},
      {&IVibrationService::Failure, Haptics::Kind::Failure},
      {&IVibrationService::LightImpact, Haptics::Kind::LightImpact},
      {&IVibrationService::MediumImpact, Haptics::Kind::MediumImpact},
      {&IVibrationService::HeavyImpact, Haptics::Kind::HeavyImpact},
  };
  return cases;
}

// The component is made through a game object, and the tests use the returned pointer without
// deleting it. Each caller builds its TestWorld first.
VibrationManager* MakeManager() {
  return Engine::GameObject::Create("Vibration")->AddComponent<VibrationManager>();
}

}  // namespace

TEST(VibrationManager, EachOperationAsksForTheHapticOfItsName) {
  Testing::TestWorld world;
  VibrationManager* vibration = MakeManager();
  EXPECT_TRUE(Haptics::IsInitialized()) << "creating the component takes hold of the haptics";
  IVibrationService& service = VibrationService::Current();
  ASSERT_EQ(&service, vibration) << "the holder finds the component";
  for (const Case& c : AllKinds()) {
    // Requests pile up until cleared. Without this, the second round would compare Default and
    // Selection with Selection alone.
    Haptics::ClearRequests();
    (service.*c.op)();
    EXPECT_EQ(Haptics::Requests(), std::vector<Haptics::Kind>{c.kind}) << Engine::ToString(c.kind);
  }
  EXPECT_EQ(world.Log()->Lines().size(), 0u) << "no log lines on this platform";
}

TEST(VibrationManager, SwitchedOffNoHapticIsTriggered) {
  Testing::TestWorld world;
  VibrationManager* vibration = MakeManager();
  VibrationService::SetIsEnabled(false);
  EXPECT_FALSE(vibration->IsEnabled());
  // Calls the component directly, so the switch set through VibrationService has to be obeyed by
  // the component too.
  for (const Case& c : AllKinds()) (vibration->*c.op)();
  EXPECT_TRUE(Haptics::Requests().empty());

  VibrationService::SetIsEnabled(true);
  VibrationService::Selection();
  // Comparing the whole list also shows that the eight calls made while switched off were dropped
  // and not played later.
  EXPECT_EQ(Haptics::Requests(), std::vector<Haptics::Kind>{Haptics::Kind::Selection});
}

TEST(VibrationManager, DisablingTheComponentReleasesTheHaptics) {
  Testing::TestWorld world;
  VibrationManager* vibration = MakeManager();
  vibration->GetGameObject()->SetActive(false);
  EXPECT_FALSE(Haptics::IsInitialized());
  vibration->Selection();
  EXPECT_TRUE(Haptics::Requests().empty()) << "a released client plays nothing";

  vibration->GetGameObject()->SetActive(true);
  EXPECT_TRUE(Haptics::IsInitialized());
  vibration->Selection();
  // A count of 1 means the Selection asked for while the object was inactive was not kept.
  EXPECT_EQ(Haptics::Requests().size(), 1u);
}

// A device with a motor (the browser's vibration) feels exactly what is played: nothing
// while vibration is switched off or the haptics are released.
TEST(VibrationManager, TheDeviceMotorFeelsWhatIsPlayedOnly) {
  // Static, so the lambda can reach it without a capture. It outlives a run of the test, hence the
  // clear before use.
  static std::vector<Haptics::Kind> felt;
  felt.clear();
  Haptics::SetMotor([](Haptics::Kind kind) { felt.push_back(kind); });
  {
    Testing::TestWorld world;
    VibrationManager* vibration = MakeManager();
    VibrationService::Success();
    VibrationService::HeavyImpact();
    VibrationService::SetIsEnabled(false);
    VibrationService::Vibrate();
    VibrationService::SetIsEnabled(true);
    vibration->GetGameObject()->SetActive(false);
    vibration->Selection();
  }
  // Detached only after the world has gone, so a haptic played during teardown would show up in
  // felt, and later tests do not write to this list.
  Haptics::SetMotor(nullptr);
  EXPECT_EQ(felt, (std::vector<Haptics::Kind>{Haptics::Kind::Success, Haptics::Kind::HeavyImpact}));
}
