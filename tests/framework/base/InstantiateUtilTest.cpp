/*
 * Checks that InstantiateUtil builds an object from the template named after a class and hands
 * back the wanted component. The fixture registers two templates: one that carries its class as a
 * BaseBehaviour, and one whose component is not a BaseBehaviour, so that the copy has to be
 * rejected. Failures are reported as null, and the object count shows whether a rejected copy was
 * cleaned up.
 */
#include <gtest/gtest.h>

#include "framework/BaseBehaviour.h"
#include "framework/utilities/InstantiateUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"
#include "platform/math/Mathf.h"
#include "support/TestWorld.h"

using namespace Korvo;

namespace Korvo::Testing {
class CrashHint : public BaseBehaviour {
 public:
  // Filled in during Awake, so it tells whether Marker was already on the object at that moment.
  bool awokeWithSibling = false;

 protected:
  void Awake() override;
};
class Marker : public Engine::Behaviour {};
class NotBuilt : public BaseBehaviour {};

// Defined outside the class because it names Marker, which is declared after CrashHint.
void CrashHint::Awake() {
  BaseBehaviour::Awake();
  awokeWithSibling = GetComponent<Marker>() != nullptr;
}
}  // namespace Korvo::Testing

using Korvo::Testing::CrashHint;
using Korvo::Testing::Marker;

namespace {

// The world is declared with a leading :: because Korvo::Testing is also visible here, which would
// make a plain Testing ambiguous.
class InstantiateUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Templates::Register("CrashHint", [] {
      auto* go = Engine::GameObject::Create("CrashHint");
      go->GetTransform()->SetPosition({1, 2, 3});
      // CrashHint goes on before Marker, so an Awake run straight from AddComponent would find no
      // sibling.
      go->AddComponent<CrashHint>();
      go->AddComponent<Marker>();
      return go;
    });
    // A template without the class it is named after.
    Engine::Templates::Register("Marker", [] {
      auto* go = Engine::GameObject::Create("Marker");
      go->AddComponent<Marker>();
      return go;
    });
  }
  // Templates are registered through static calls, so the names are taken out again to keep them
  // from reaching later tests.
  void TearDown() override {
    Engine::Templates::Unregister("CrashHint");
    Engine::Templates::Unregister("Marker");
  }
  ::Testing::TestWorld world;
};

}  // namespace

TEST_F(InstantiateUtilTest, CopiesTheTemplateNamedAfterTheClass) {
  CrashHint* a = InstantiateUtil::Instatiate<CrashHint>();
  CrashHint* b = InstantiateUtil::Instatiate<CrashHint>(Type::Named("CrashHint"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->awokeWithSibling) << "the copy wakes once its whole hierarchy exists";
  BaseBehaviour* asBase = InstantiateUtil::Instatiate(Type::Of<CrashHint>());
  EXPECT_NE(dynamic_cast<CrashHint*>(asBase), nullptr);
}

TEST_F(InstantiateUtilTest, AnswersNoneForMissingTemplatesOrComponents) {
  size_t before = world.Runtime().ObjectCount();
  EXPECT_EQ(InstantiateUtil::Instatiate<Korvo::Testing::NotBuilt>(), nullptr);
  EXPECT_EQ(InstantiateUtil::Instatiate(Type::Named("Marker")), nullptr) << "the copy is not a BaseBehaviour";
  EXPECT_EQ(InstantiateUtil::Instatiate<Marker>(Type::Named("Nothing"), nullptr, Engine::Quaternion::Identity()),
            nullptr);
  EXPECT_EQ(InstantiateUtil::Instatiate(Type{}), nullptr);
  // The count is compared after a step because a destroyed object may remain until the frame ends.
  world.StepFrames(1);
  EXPECT_EQ(world.Runtime().ObjectCount(), before) << "rejected copies do not stay in the scene";
}

TEST_F(InstantiateUtilTest, PlacementTakesTheRotationThenTheParentKeepingTheWorldPose) {
  auto* parent = Engine::GameObject::Create("Mode");
  parent->GetTransform()->SetPosition({10, 0, 0});
  parent->GetTransform()->SetRotation(Engine::Quaternion::Euler(0, 90, 0));
  Engine::Quaternion rotation = Engine::Quaternion::Euler(0, -150, 0);

  CrashHint* hint = InstantiateUtil::Instatiate<CrashHint>(parent->GetTransform(), rotation);
  ASSERT_NE(hint, nullptr);
  Engine::Transform* t = hint->GetTransform();
  EXPECT_EQ(t->Parent(), parent->GetTransform());
  // The template's position (1, 2, 3) survives as a world position. Taken as an offset from the
  // parent at x = 10, it could not bring x below 6, since the offset is shorter than 4.
  Engine::Vector3 p = t->Position();
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(p.z, 3, 1e-4);
  EXPECT_NEAR(Engine::Quaternion::Angle(t->Rotation(), rotation), 0, 1e-2);
}
