// The floating "+1" a counted key leaves on the road.
#include <gtest/gtest.h>

#include "game/items/effects/KeyCollect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

using namespace Korvo::Blockhaul;

namespace {

TEST(KeyCollectLabel, GrowsInRisesFacesTheCameraAndGoes) {
  ::Testing::TestWorld world;
  // Spawn builds the label from this template, so it is registered first.
  KeyCollect::RegisterTemplate();
  Engine::GameObject* cameraGo = Engine::GameObject::Create("Main Camera");
  // The tag marks this camera as the main one, the camera the label is expected to face.
  cameraGo->SetTag(Engine::Camera::kMainCameraTag);
  cameraGo->GetTransform()->SetPosition({0, 6, -10});
  cameraGo->AddComponent<Engine::Camera>();

  KeyCollect* label = KeyCollect::Spawn({2, 1, 5}, "+1");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Text(), "+1 <sprite index=1>") << "the value and the key icon";
  Engine::Ref<KeyCollect> alive(label);
  world.StepFrames(1);
  EXPECT_LT(label->GetTransform()->LocalScale().x, 0.3f) << "it starts small";
  // One frame has already passed, so this step ends slightly beyond the growing phase, at full
  // size.
  world.Step(KeyCollect::kGrowTime);
  EXPECT_NEAR(label->GetTransform()->LocalScale().x, 1.0f, 0.02f);
  const Engine::Transform* t = label->GetTransform();
  // The label starts at height 1 and rises at constant speed; the tolerance of 0.1 leaves room for
  // the extra frame.
  EXPECT_NEAR(t->Position().y, 1.0f + KeyCollect::kRiseSpeed * KeyCollect::kGrowTime, 0.1f);
  // Its face (the side against its forward axis) turned to the camera.
  const Engine::Vector3 toCamera = (cameraGo->GetTransform()->Position() - t->Position()).Normalized();
  // Both vectors have length 1, so a product near -1 means that the forward axis points straight
  // away from the camera.
  EXPECT_LT(Engine::Vector3::Dot(t->Forward(), toCamera), -0.99f);
  // Together with the steps before, this passes the lifetime by a little over 0.1 s, and the Ref
  // reports the label gone.
  world.Step(KeyCollect::kLifetime - KeyCollect::kGrowTime + 0.1f);
  EXPECT_FALSE(alive);
}

}  // namespace
