/*
 * Checks how a per-type component instance is found, made on demand, marked to survive scene loads
 * and finally withdrawn. The result of Instance() depends on how many active components of the
 * type exist: none makes a new one, a single one is marked and returned, and two give the first
 * without marking. Once the instance has been destroyed, the type answers null until a new runtime
 * starts. Each test therefore builds a TestWorld before its first lookup.
 */
#include <gtest/gtest.h>

#include "framework/SingletonBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "support/TestWorld.h"

namespace Korvo::Testing {

class Director : public SingletonBehaviour<Director> {};
class Other : public SingletonBehaviour<Other> {};

}  // namespace Korvo::Testing

using Korvo::Testing::Director;
using Korvo::Testing::Other;

TEST(SingletonBehaviour, MadeOnFirstUseNamedAfterItsTypeAndKeptAcrossLoads) {
  ::Testing::TestWorld world;
  Director* d = Director::Instance();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetGameObject()->Name(), "(singleton) Korvo::Testing::Director");
  EXPECT_TRUE(world.Runtime().IsDontDestroyOnLoad(d->GetGameObject()));
  EXPECT_EQ(Director::Instance(), d);
  // A count of one shows that the repeated Instance() call above reused the object instead of
  // making a second.
  EXPECT_EQ(Engine::FindObjectsOfType<Director>().size(), 1u);
  // Each type has its own instance.
  EXPECT_NE(static_cast<void*>(Other::Instance()), static_cast<void*>(d));
}

TEST(SingletonBehaviour, ASingleExistingComponentIsFoundAndKeptAcrossLoads) {
  ::Testing::TestWorld world;
  auto* go = Engine::GameObject::Create("director");
  auto* placed = go->AddComponent<Director>();
  EXPECT_EQ(Director::Instance(), placed);
  EXPECT_TRUE(world.Runtime().IsDontDestroyOnLoad(go));
  EXPECT_EQ(Engine::FindObjectsOfType<Director>().size(), 1u);
}

TEST(SingletonBehaviour, TwoExistingComponentsGiveTheFirstUnmarked) {
  ::Testing::TestWorld world;
  auto* first = Engine::GameObject::Create("first")->AddComponent<Director>();
  auto* second = Engine::GameObject::Create("second")->AddComponent<Director>();
  EXPECT_EQ(Director::Instance(), first);
  // With two candidates neither object is marked, so both stay ordinary scene objects.
  EXPECT_FALSE(world.Runtime().IsDontDestroyOnLoad(first->GetGameObject()));
  EXPECT_FALSE(world.Runtime().IsDontDestroyOnLoad(second->GetGameObject()));
  EXPECT_EQ(Engine::FindObjectsOfType<Director>().size(), 2u) << "nothing new is made";
}

TEST(SingletonBehaviour, GoneForGoodOnceDestroyedUntilTheNextRuntime) {
  {
    ::Testing::TestWorld world;
    Director* d = Director::Instance();
    Engine::Object::Destroy(d->GetGameObject());
    // Destroy does not remove the object at once; stepping a frame lets the destruction finish,
    // after which the type reports that it is quitting.
    world.StepFrames(1);
    EXPECT_TRUE(Director::ApplicationIsQuitting());
    EXPECT_EQ(Director::Instance(), nullptr);
    // Even a freshly placed component is not handed out any more.
    Engine::GameObject::Create("late")->AddComponent<Director>();
    // An active component exists at this point, so the null comes from the quitting state and not
    // from an empty search.
    EXPECT_EQ(Director::Instance(), nullptr);
    EXPECT_NE(Other::Instance(), nullptr) << "other types are unaffected";
  }
  ::Testing::TestWorld fresh;
  // The inner scope has already ended the first world, so the two worlds never overlap and the
  // quitting state is seen to start afresh.
  EXPECT_FALSE(Director::ApplicationIsQuitting());
  Director* again = Director::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetGameObject()->SceneHandle(), Engine::Runtime::kDontDestroyOnLoadScene);
}

TEST(SingletonBehaviour, TheSurvivorOfTwoIsMarkedOnceItIsAlone) {
  ::Testing::TestWorld world;
  auto* first = Engine::GameObject::Create("first")->AddComponent<Director>();
  auto* second = Engine::GameObject::Create("second")->AddComponent<Director>();
  EXPECT_EQ(Director::Instance(), first);
  // Lookups see active objects only: once the duplicate is switched off, the next call
  // finds the instance alone and marks it. (Destroying it would end the type instead.)
  second->GetGameObject()->SetActive(false);
  EXPECT_EQ(Director::Instance(), first);
  EXPECT_TRUE(world.Runtime().IsDontDestroyOnLoad(first->GetGameObject()));
}
