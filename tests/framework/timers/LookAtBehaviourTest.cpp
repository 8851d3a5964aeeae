/*
 * Checks a pooled text label that pops in, faces the camera, rises and goes back to its pool. The
 * fixture registers a label template, places a camera and builds a pool holding one ready label.
 * Take fetches that label, frees it from the pool's transform and positions it. The rising
 * component ends the label's life after two seconds, unless Destruct returns it sooner.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/pool/PoolManager.h"
#include "framework/timers/LookAtBehaviour.h"
#include "framework/timers/RisingBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

using Korvo::LookAtBehaviour;
using Korvo::PoolManager;
using Korvo::Blockhaul::RisingBehaviour;

namespace {

Engine::GameObject* BuildLabel() {
  auto* go = Engine::GameObject::Create("Label");
  auto* text = go->AddComponent<Engine::UI::Text>();
  auto* rising = go->AddComponent<RisingBehaviour>();
  rising->SetDuration(2);
  rising->SetSpeed(1);
  go->AddComponent<LookAtBehaviour>()->SetTextWidget(text);
  return go;
}

class LookAtBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the pool is built, because the pool makes its label from this template.
    // TearDown removes the name again.
    Engine::Templates::Register("LookAtTestLabel", BuildLabel);
    auto* cam = Engine::GameObject::Create("Camera");
    cam->SetTag(Engine::Camera::kMainCameraTag);
    cam->AddComponent<Engine::Camera>();
    cam->GetTransform()->SetPosition({0, 3, -10});
    camera = cam->GetTransform();

    // Holds back the pool's awaking until its items are set.
    world.Runtime().BeginConstruction();
    auto* poolObject = Engine::GameObject::Create("Pool");
    pool = poolObject->AddComponent<PoolManager>();
    Korvo::PooledItemData entry;
    entry.id = "CollectText";
    entry.amout = 1;
    entry.prefab = Engine::Template{"LookAtTestLabel"};
    pool->SetItems({entry});
    world.Runtime().EndConstruction();
    world.StepFrames(3);  // the pre-made label is long idle
  }
  void TearDown() override { Engine::Templates::Unregister("LookAtTestLabel"); }

  LookAtBehaviour* Take(Engine::Vector3 at) {
    auto* label = pool->Get<LookAtBehaviour>("CollectText");
    // Idle labels sit under the pool's transform. Detaching first makes the position independent
    // of it.
    label->GetTransform()->SetParent(nullptr);
    label->GetTransform()->SetPosition(at);
    return label;
  }

  Testing::TestWorld world;
  PoolManager* pool = nullptr;
  Engine::Transform* camera = nullptr;
};

}  // namespace

TEST_F(LookAtBehaviourTest, PopsInWithAnElasticScaleEachTimeItIsTaken) {
  // The second round gets the same label back, so its scale and rise must start afresh and not
  // carry on from the first.
  for (int use = 0; use < 2; ++use) {
    SCOPED_TRACE(use);
    LookAtBehaviour* label = Take({2, 0, 5});
    Engine::Transform* t = label->GetTransform();
    // The small scale is already set when the label is handed out, before any frame has run, so it
    // never shows at full size first.
    EXPECT_FLOAT_EQ(t->LocalScale().x, 0.1f);
    float peak = 0;
    for (int i = 0; i < 72; ++i) {  // 1.2 s
      world.StepFrames(1);
      peak = std::max(peak, t->LocalScale().x);
    }
    EXPECT_GT(peak, 1.0f);  // the elastic curve overshoots before it settles
    EXPECT_NEAR(t->LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(t->LocalScale().z, 1.0f, 1e-4f);
    // Together with the 1.2 s above this makes 2.2 s, just past the rise of two seconds.
    world.Step(1.0f);  // the two-second rise ends: back to the pool
    EXPECT_FALSE(label->GetGameObject()->ActiveSelf());
    EXPECT_EQ(t->Parent(), pool->GetTransform());
  }
  // Still one object after two uses: the label was reused and the pool did not grow.
  EXPECT_EQ(pool->PooledObjects("CollectText").size(), 1u);
}

TEST_F(LookAtBehaviourTest, TurnsItsFaceToTheCameraAfterMoving) {
  LookAtBehaviour* label = Take({2, 0, 5});
  label->SetText("+250");
  EXPECT_EQ(label->Text(), "+250");
  EXPECT_EQ(label->TextWidget()->GetText(), "+250");
  // Rising changes the direction to the camera a little in each frame, so the facing is checked
  // every time. A label turned only once would drift out of tolerance.
  for (int frame = 0; frame < 30; ++frame) {
    world.StepFrames(1);
    Engine::Transform* t = label->GetTransform();
    // Forward points away from the camera, so the text reads from the camera's side.
    Engine::Vector3 away = (t->Position() - camera->Position()).Normalized();
    Engine::Vector3 f = t->Forward();
    ASSERT_NEAR(f.x, away.x, 1e-4f);
    ASSERT_NEAR(f.y, away.y, 1e-4f);
    ASSERT_NEAR(f.z, away.z, 1e-4f);
  }
  // Half a second at speed 1 gives about 0.5. The rise follows the label's tilted up, so its
  // vertical part is slightly smaller.
  EXPECT_GT(label->GetTransform()->Position().y, 0.4f);  // it has been rising meanwhile
}

TEST_F(LookAtBehaviourTest, DestructStopsTheRiseAndReturnsTheLabel) {
  LookAtBehaviour* label = Take({0, 0, 0});
  auto* rising = label->GetComponent<RisingBehaviour>();
  int destructed = 0;
  label->Destructed.Add([&](Korvo::BaseBehaviour*) { ++destructed; });
  world.StepFrames(5);
  ASSERT_TRUE(rising->IsPlaying());
  // Takes effect within the call: the rise is stopped and the label inactive before another frame
  // runs.
  label->Destruct();
  EXPECT_FALSE(rising->IsPlaying());
  EXPECT_FALSE(label->GetGameObject()->ActiveSelf());
  EXPECT_EQ(destructed, 1);
  // Runs beyond the two seconds the rise would have lasted.
  world.Step(3);
  EXPECT_EQ(destructed, 1);  // no second return when the stopped rise would have ended
}
