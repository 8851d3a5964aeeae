// Steady play must not allocate per frame: once a scene has been drawn, planning the
// same scene again reuses every list.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Billboard.h"
#include "platform/render/Camera.h"
#include "platform/render/InstancedRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextMesh.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

using namespace Engine;

// Calls the renderer's OnRender directly instead of stepping the world, so that nothing but
// planning runs while allocations are counted. The scene mixes opaque and transparent boxes,
// registered instances, particles, text and a billboard, so both the opaque and the blended lists
// are in use.
TEST(SteadyFrames, PlanningAnUnchangedSceneAllocatesNothing) {
  Testing::TestWorld world;
  auto* cam = GameObject::Create("Camera");
  cam->GetTransform()->SetPosition({0, 5, -12});
  cam->GetTransform()->LookAt({0, 0, 5});
  cam->AddComponent<Camera>()->SetSkyGradient(Color::Blue(), Color::White());
  GameObject::Create("Sun")->AddComponent<Light>();
  auto box = MeshBuilders::Box();
  auto red = Material::Lit(Color::Red());
  auto glass = Material::Transparent(Color{1, 1, 1, 0.5f});
  for (int i = 0; i < 50; ++i) {
    auto* go = GameObject::Create("Box");
    go->GetTransform()->SetPosition({(i % 10) - 5.0f, 0, (i / 10) * 2.0f});
    // Every seventh box is glass, starting with the first: 8 of the 50, the other 42 red.
    go->AddComponent<MeshRenderer>(box, i % 7 ? red : glass);
  }
  auto* manager = GameObject::Create("Stones")->AddComponent<InstancedRenderer>();
  auto proto = manager->RegisterPrototype(box, Material::Lit(Color::Green()));
  for (int i = 0; i < 40; ++i)
    manager->AddInstance(proto, Matrix4x4::TRS({i * 0.3f, 2, 4}, Quaternion::Identity(), Vector3::One()));
  auto* fx = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
  fx->Settings().playOnAwake = false;
  // With automatic play off and a lifetime of 100, the 30 emitted by hand are still there for the
  // count at the end.
  fx->Settings().startLifetime = 100;
  fx->Emit(30);
  auto* label = GameObject::Create("Label")->AddComponent<TextMesh>();
  label->SetText("x2");
  GameObject::Create("Icon")->AddComponent<Billboard>();

  RenderSystem& render = world.Runtime().System<RenderSystem>();
  for (int i = 0; i < 3; ++i) render.OnRender();  // lists grow to their size once
  long allocations = 0;
  {
    // The counter lives only in this block and its count is copied out before the checks, so
    // allocations made by the test macros stay out of it.
    Testing::AllocationCounter counter;
    for (int i = 0; i < 10; ++i) render.OnRender();
    allocations = counter.Count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(render.Stats().instances, 60);
  EXPECT_EQ(render.Stats().particles, 30);
}
