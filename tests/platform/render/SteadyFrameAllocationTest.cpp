// Steady play must not allocate per frame: once a scene has been drawn, planning the
// same scene again reuses every list.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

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
#include "support/TestWorld.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// Counting replacements of the global allocator, active only inside the measured span.
void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace Engine;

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
    go->AddComponent<MeshRenderer>(box, i % 7 ? red : glass);
  }
  auto* manager = GameObject::Create("Stones")->AddComponent<InstancedRenderer>();
  auto proto = manager->RegisterPrototype(box, Material::Lit(Color::Green()));
  for (int i = 0; i < 40; ++i)
    manager->AddInstance(proto, Matrix4x4::TRS({i * 0.3f, 2, 4}, Quaternion::Identity(), Vector3::One()));
  auto* fx = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
  fx->Settings().playOnAwake = false;
  fx->Settings().startLifetime = 100;
  fx->Emit(30);
  auto* label = GameObject::Create("Label")->AddComponent<TextMesh>();
  label->SetText("x2");
  GameObject::Create("Icon")->AddComponent<Billboard>();

  RenderSystem& render = world.Runtime().System<RenderSystem>();
  for (int i = 0; i < 3; ++i) render.OnRender();  // lists grow to their size once
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 10; ++i) render.OnRender();
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_GT(render.Stats().instances, 60);
  EXPECT_EQ(render.Stats().particles, 30);
}
