/*
 * Registers prototypes with the InstancingRegistry, adds copies by matrix or by object, then steps
 * a frame and compares the registry's answers with what RenderSystem reports as drawn. Handles,
 * counts and renderer state can be checked at once, while drawn instances, batches and matrices
 * need a frame first. Several tests also check who draws an object: its own MeshRenderer or the
 * prototype, but not both.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancedRenderer.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// Puts a camera 20 units in front of the origin, where the tests place their copies, and shares
// one mesh and one red material so that draws can merge.
class Instancing : public ::testing::Test {
 protected:
  Instancing() {
    auto* cam = GameObject::Create("Camera");
    cam->GetTransform()->SetPosition({0, 0, -20});
    cam->AddComponent<Camera>();
    world.Runtime().System<RenderSystem>();
  }
  InstancingRegistry& Registry() { return world.Runtime().System<InstancingRegistry>(); }
  // Each call advances the world by a frame before reading the stats, so it also serves to push
  // pending changes through to LastFrame.
  const RenderStats& Frame() {
    world.StepFrames(1);
    return world.Runtime().System<RenderSystem>().Stats();
  }
  // Copies along x, close enough together that ten stay in view.
  static Matrix4x4 At(float x) { return Matrix4x4::TRS({x * 0.5f, 0, 0}, Quaternion::Identity(), Vector3::One()); }

  // Declared first, so it is built before the mesh and material and destroyed after them; the
  // constructor body already needs it to create the camera.
  Testing::TestWorld world;
  std::shared_ptr<Mesh> box = MeshBuilders::Box();
  std::shared_ptr<Material> red = Material::Lit(Color::Red());
};

TEST_F(Instancing, HandlesGoStaleOnRemovalEvenWhenTheSlotIsReused) {
  auto proto = Registry().RegisterPrototype(box, red);
  ASSERT_TRUE(proto);
  InstanceHandle a = Registry().AddInstance(proto, At(0));
  InstanceHandle b = Registry().AddInstance(proto, At(1));
  EXPECT_EQ(Registry().InstanceCount(proto), 2);
  EXPECT_TRUE(Registry().RemoveInstance(a));
  EXPECT_FALSE(Registry().RemoveInstance(a)) << "a second removal finds nothing";
  InstanceHandle c = Registry().AddInstance(proto, At(2));  // takes a's slot
  // The slot number alone does not identify a copy: a and c share it, yet only c is accepted from
  // here on.
  EXPECT_EQ(c.slot, a.slot);
  EXPECT_FALSE(Registry().Contains(a));
  EXPECT_FALSE(Registry().SetInstanceMatrix(a, At(9))) << "the old handle must not move the new copy";
  EXPECT_TRUE(Registry().Contains(b));
  EXPECT_TRUE(Registry().Contains(c));
  // Removing b moves c within the dense list; c's handle must still find it.
  EXPECT_TRUE(Registry().RemoveInstance(b));
  EXPECT_TRUE(Registry().SetInstanceMatrix(c, At(5)));
  EXPECT_EQ(Registry().InstanceCount(proto), 1);
  EXPECT_EQ(Frame().instances, 1);
}

TEST_F(Instancing, CopiesOfOnePrototypeAndEqualRenderersShareOneDraw) {
  auto proto = Registry().RegisterPrototype(box, red);
  for (int i = 0; i < 10; ++i) Registry().AddInstance(proto, At(static_cast<float>(i)));
  auto* plain = GameObject::Create("Plain");
  // Uses the same mesh and material objects as the prototype, which is what lets it join the
  // copies' batch.
  plain->AddComponent<MeshRenderer>(box, red);
  auto* other = GameObject::Create("Other");
  other->AddComponent<MeshRenderer>(box, Material::Lit(Color::Blue()));
  const RenderStats& s = Frame();
  // Ordinary renderers count as instances too: 10 copies + Plain + Other = 12.
  EXPECT_EQ(s.instances, 12);
  EXPECT_EQ(s.batches, 2) << "red copies and the red renderer merge; blue is its own";
}

TEST_F(Instancing, FollowedObjectsHideTheirRenderersAndTrackTheirTransform) {
  auto* stone = GameObject::Create("Stone");
  auto* r = stone->AddComponent<MeshRenderer>(box, red);
  // Takes what to draw from the object's own renderer instead of a separate mesh and material.
  auto proto = Registry().RegisterPrototype(stone);
  ASSERT_TRUE(proto);
  InstanceHandle h = Registry().AddInstance(proto, stone);
  EXPECT_FALSE(r->Enabled()) << "the prototype draws the object now";
  EXPECT_EQ(Registry().AddInstance(proto, stone), h) << "an object is one copy";
  // A count of 2 here would mean the stone is drawn by its renderer and by the prototype at once.
  EXPECT_EQ(Frame().instances, 1);

  stone->GetTransform()->SetPosition({3, 4, 5});
  // The stats are not needed; the frame makes the new position reach the instance matrix.
  Frame();
  const RenderFrame& f = world.Runtime().System<RenderSystem>().LastFrame();
  ASSERT_EQ(f.instances.size(), 1u);
  // Column 3 holds the translation, so rows 0 and 2 are x and z.
  EXPECT_FLOAT_EQ(f.instances[0].At(0, 3), 3);
  EXPECT_FLOAT_EQ(f.instances[0].At(2, 3), 5);

  stone->SetActive(false);
  EXPECT_EQ(Frame().instances, 0) << "an inactive object is not drawn";
  stone->SetActive(true);

  // Succeeds only because the copy stayed registered while the object was inactive.
  EXPECT_TRUE(Registry().RemoveInstance(stone));
  EXPECT_TRUE(r->Enabled()) << "removal gives the object its renderer back";
  EXPECT_EQ(Frame().instances, 1) << "drawn once, by its own renderer";
}

TEST_F(Instancing, ADestroyedObjectTakesItsCopyAlong) {
  auto proto = Registry().RegisterPrototype(box, red);
  auto* a = GameObject::Create("A");
  a->AddComponent<MeshRenderer>(box, red);
  InstanceHandle h = Registry().AddInstance(proto, a);
  Object::Destroy(a);
  // The copy is expected to be gone after a step, not at the moment Destroy is called.
  world.StepFrames(1);
  EXPECT_EQ(Frame().instances, 0);
  EXPECT_FALSE(Registry().Contains(h));
}

TEST_F(Instancing, StaticCopiesKeepTheirMatrixUntilUpdated) {
  // With these options the copy keeps the matrix taken when it was added, here x = 0, until
  // UpdateInstance reads the transform again.
  auto proto = Registry().RegisterPrototype(box, red, {true, false});
  auto* a = GameObject::Create("A");
  // The object has no MeshRenderer; a copy needs only its transform.
  InstanceHandle h = Registry().AddInstance(proto, a);
  a->GetTransform()->SetPosition({3, 0, 0});
  Frame();
  EXPECT_FLOAT_EQ(world.Runtime().System<RenderSystem>().LastFrame().instances[0].At(0, 3), 0);
  Registry().UpdateInstance(h);
  Frame();
  EXPECT_FLOAT_EQ(world.Runtime().System<RenderSystem>().LastFrame().instances[0].At(0, 3), 3);
}

TEST_F(Instancing, TheManagerComponentTakesItsPrototypesWithIt) {
  auto* managerObject = GameObject::Create("Manager");
  auto* manager = managerObject->AddComponent<InstancedRenderer>();
  auto* stone = GameObject::Create("Stone");
  auto* r = stone->AddComponent<MeshRenderer>(box, red);
  auto proto = manager->RegisterPrototype(box, red);
  manager->AddInstance(proto, stone);
  // This copy has no object behind it, so nothing is left to draw it once the prototype goes.
  manager->AddInstance(proto, At(1));
  EXPECT_EQ(manager->InstanceCount(proto), 2);
  EXPECT_FALSE(r->Enabled());

  Object::Destroy(managerObject);
  world.StepFrames(1);
  EXPECT_FALSE(Registry().HasPrototype(proto));
  EXPECT_TRUE(r->Enabled()) << "the surviving object draws itself again";
  // Only the stone remains, through its own renderer; the matrix copy vanished with the manager.
  EXPECT_EQ(Frame().instances, 1);
}

TEST_F(Instancing, PrototypesNeedSomethingToDraw) {
  EXPECT_FALSE(Registry().RegisterPrototype(nullptr, red));
  EXPECT_FALSE(Registry().RegisterPrototype(GameObject::Create("Empty")));
  // No prototype was registered successfully in this test, so 42 stands for an unknown handle,
  // which must be refused and not create anything.
  EXPECT_FALSE(Registry().AddInstance(InstancePrototypeHandle{42}, At(0)));
  EXPECT_FALSE(Registry().UnregisterPrototype(InstancePrototypeHandle{42}));
}

}  // namespace

TEST_F(Instancing, AnObjectWithCopiesOfTwoPrototypesKeepsTheOtherWhenOneGoes) {
  auto first = Registry().RegisterPrototype(box, red);
  auto second = Registry().RegisterPrototype(box, Material::Lit(Color::Blue()));
  auto* a = GameObject::Create("A");
  InstanceHandle h1 = Registry().AddInstance(first, a);
  InstanceHandle h2 = Registry().AddInstance(second, a);
  EXPECT_NE(h1, h2);
  EXPECT_EQ(Registry().AddInstance(second, a), h2) << "one copy per prototype";
  // Removing by object takes away one copy per call, so an object with two prototypes needs two
  // calls. Which copy goes first is left open.
  EXPECT_TRUE(Registry().RemoveInstance(a));
  EXPECT_TRUE(Registry().FindInstance(a)) << "the other copy is still found";
  EXPECT_TRUE(Registry().RemoveInstance(a));
  EXPECT_FALSE(Registry().FindInstance(a));
  EXPECT_EQ(Registry().InstanceCount(first) + Registry().InstanceCount(second), 0);

  InstanceHandle again = Registry().AddInstance(first, a);
  // Unregistering must also clear the lookup from object to copy, or FindInstance would return a
  // handle into a prototype that no longer exists.
  Registry().UnregisterPrototype(first);
  EXPECT_FALSE(Registry().FindInstance(a)) << "its prototype is gone";
  EXPECT_FALSE(Registry().Contains(again));
}
