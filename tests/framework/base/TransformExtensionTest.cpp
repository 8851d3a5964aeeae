/*
 * Checks two helpers that work on the children of a transform, one destroying them and one
 * switching their active flag. Both tests use the same small tree, whose grandchild tells direct
 * children apart from deeper descendants.
 */
#include <gtest/gtest.h>

#include "framework/extensions/TransformExtension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "support/TestWorld.h"

using Korvo::Extensions::TransformExtension;

namespace {
struct Tree {
  Engine::GameObject* root;
  Engine::GameObject* a;
  Engine::GameObject* b;
  Engine::GameObject* grandchild;
};
Tree MakeTree() {
  Tree t;
  t.root = Engine::GameObject::Create("root");
  t.a = Engine::GameObject::Create("a", t.root->GetTransform());
  t.b = Engine::GameObject::Create("b", t.root->GetTransform());
  t.grandchild = Engine::GameObject::Create("g", t.a->GetTransform());
  return t;
}
}  // namespace

TEST(TransformExtension, ClearDestroysEveryChildButKeepsTheParent) {
  Testing::TestWorld world;
  Tree t = MakeTree();
  // A Ref turns false once its object is destroyed, so it can be asked after the frame step, when
  // the raw pointers in t may no longer be used for a, b and g.
  Engine::Ref<Engine::GameObject> root(t.root), a(t.a), b(t.b), g(t.grandchild);
  TransformExtension::Clear(t.root->GetTransform());
  world.StepFrames(1);
  EXPECT_TRUE(root);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_FALSE(g);
  EXPECT_EQ(t.root->GetTransform()->ChildCount(), 0);
  TransformExtension::Clear(t.root->GetTransform());  // nothing left: harmless
  TransformExtension::Clear(nullptr);
}

TEST(TransformExtension, SetChildrenActivateSwitchesDirectChildrenOnly) {
  Testing::TestWorld world;
  Tree t = MakeTree();
  TransformExtension::SetChildrenActivate(t.root->GetTransform(), false);
  EXPECT_TRUE(t.root->ActiveSelf());
  EXPECT_FALSE(t.a->ActiveSelf());
  EXPECT_FALSE(t.b->ActiveSelf());
  EXPECT_TRUE(t.grandchild->ActiveSelf());
  // The grandchild's own flag was left alone; it is inactive because its parent a is off.
  // Switching a back on is therefore enough to bring it back below.
  EXPECT_FALSE(t.grandchild->ActiveInHierarchy());
  TransformExtension::SetChildrenActivate(t.root->GetTransform(), true);
  EXPECT_TRUE(t.a->ActiveSelf());
  EXPECT_TRUE(t.grandchild->ActiveInHierarchy());
}
