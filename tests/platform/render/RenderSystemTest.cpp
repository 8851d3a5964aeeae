/*
 * Checks the frame plan that the render system makes when no GPU device is attached. A test fills
 * a fresh world with cameras, lights and meshes, steps it by one frame, then reads the counters in
 * the stats or the batch lists of the last frame. Batches don't hold their copies themselves: they
 * point with a first index and a count into one instance array of the frame, which is how the
 * tests get back to positions. Expected counts therefore depend on exactly what a test placed,
 * including whether it added a sun or a sky gradient.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UIDrawList.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

// The renderer without a GPU: what it plans is what a device would draw.
class FramePlanning : public ::testing::Test {
 protected:
  Camera* MakeCamera(Vector3 pos = {0, 5, -20}, Vector3 target = {0, 0, 0}) {
    auto* go = GameObject::Create("Camera");
    go->GetTransform()->SetPosition(pos);
    go->GetTransform()->LookAt(target);
    return go->AddComponent<Camera>();
  }
  Light* MakeSun(bool shadows) {
    auto* go = GameObject::Create("Sun");
    go->GetTransform()->SetEulerAngles({60, 30, 0});
    auto* l = go->AddComponent<Light>();
    l->SetShadows(shadows);
    return l;
  }
  // Leaving out the mesh gives the fixture's shared box, so things put with the same material can
  // merge into one batch.
  MeshRenderer* Put(Vector3 pos, std::shared_ptr<Material> mat, std::shared_ptr<Mesh> mesh = nullptr) {
    auto* go = GameObject::Create("Thing");
    go->GetTransform()->SetPosition(pos);
    return go->AddComponent<MeshRenderer>(mesh ? mesh : box, std::move(mat));
  }
  // Stepping the world runs the renderer as part of the frame. The result refers to the renderer's
  // own stats, so read it before the next call.
  const RenderStats& Frame() {
    world.StepFrames(1);
    return Render().Stats();
  }
  RenderSystem& Render() { return world.Runtime().System<RenderSystem>(); }

  Testing::TestWorld world;
  std::shared_ptr<Mesh> box = MeshBuilders::Box({0.5f, 0.5f, 0.5f});
  std::shared_ptr<Material> red = Material::Lit(Color::Red());
};

TEST_F(FramePlanning, AThousandEqualBoxesAreOneInstancedDraw) {
  MakeCamera({0, 30, -30}, {0, 0, 10})->SetSkyGradient(Color::Blue(), Color::White());
  MakeSun(true);
  // Integer division makes 25 rows of 40 boxes, 0.6 apart: box 85 is in column 5 of row 2, at x =
  // -9 and z = 1.2.
  for (int i = 0; i < 1000; ++i) Put({(i % 40 - 20) * 0.6f, 0, (i / 40) * 0.6f}, red);
  const RenderStats& s = Frame();
  EXPECT_EQ(s.visibleObjects, 1000);
  EXPECT_EQ(s.instances, 1000);
  EXPECT_EQ(s.batches, 1);
  EXPECT_EQ(s.shadowDrawCalls, 1);
  EXPECT_LE(s.drawCalls, 5);
  // A box has 6 faces of 2 triangles, so the sum is 2 + 12000 + 12000 = 24002; the boxes count
  // once per pass.
  EXPECT_EQ(s.triangles, 2 + 1000 * 12 + 1000 * 12) << "sky, shadow pass and scene";
}

TEST_F(FramePlanning, BatchesSplitByMeshAndMaterialOnly) {
  MakeCamera();
  auto blue = Material::Lit(Color::Blue());
  auto ball = MeshBuilders::IcoSphere(0.3f, 1);
  for (int i = 0; i < 6; ++i) {
    Put({i * 0.5f, 0, 0}, red);
    Put({i * 0.5f, 1, 0}, blue);
    Put({i * 0.5f, 2, 0}, red, ball);
  }
  // Same colour, different material object: drawn apart (batching is by object).
  Put({0, -1, 0}, Material::Lit(Color::Red()));
  const RenderStats& s = Frame();
  // The four are red box, blue box, red ball and the box with the second red material; 3 × 6 + 1
  // copies make 19 instances.
  EXPECT_EQ(s.batches, 4);
  EXPECT_EQ(s.instances, 19);
  for (const DrawBatch& b : Render().LastFrame().opaque)
    EXPECT_EQ(b.instanceCount, b.material == red.get() || b.material == blue.get() ? 6u : 1u);
}

// Nearer batches first lets the depth test skip hidden pixels; a backdrop (the ground)
// comes after everything standing on it even though it reaches closest to the camera.
TEST_F(FramePlanning, OpaqueBatchesGoByQueueThenNearestFirst) {
  MakeCamera({0, 2, -10}, {0, 0, 0});
  auto far = Material::Lit(Color::Blue()), nearMat = Material::Lit(Color::Green());
  auto ground = Material::Lit(Color::Green());
  ground->SetRenderQueue(Material::kQueueBackdrop);
  // The things are added in the reverse of the expected order, so the plan cannot pass by keeping
  // the order of creation.
  Put({0, -1, 0}, ground, MeshBuilders::Plane(40, 40));
  Put({0, 0, 20}, far);
  Put({1, 0, 22}, far);
  Put({0, 0, 2}, nearMat);
  Frame();
  const auto& opaque = Render().LastFrame().opaque;
  ASSERT_EQ(opaque.size(), 3u);
  EXPECT_EQ(opaque[0].material, nearMat.get());
  EXPECT_EQ(opaque[1].material, far.get());
  EXPECT_EQ(opaque[2].material, ground.get());
}

// Copies small on screen draw the mesh's coarse stand-in; every batch draws its copies
// nearest first, so near ones hide far ones before those are shaded.
TEST_F(FramePlanning, FarCopiesDrawTheFarVersionAndEachBatchGoesNearestFirst) {
  MakeCamera({0, 0, 0}, {0, 0, 10});
  auto mesh = MeshBuilders::GeoSphere(0.5f, 3);
  auto coarse = MeshBuilders::GeoSphere(0.5f, 1);
  mesh->SetFarVersion(coarse, 0.05f);
  // The depths come unsorted, so the order within a batch has to come from the planner.
  for (float z : {60.0f, 3.0f, 30.0f, 5.0f}) Put({0, 0, z}, red, mesh);
  Frame();
  const RenderFrame& f = Render().LastFrame();
  ASSERT_EQ(f.opaque.size(), 2u);
  const DrawBatch& nearBatch = f.opaque[0];
  const DrawBatch& farBatch = f.opaque[1];
  EXPECT_EQ(nearBatch.mesh, mesh.get());
  EXPECT_EQ(farBatch.mesh, coarse.get());
  ASSERT_EQ(nearBatch.instanceCount, 2u);
  ASSERT_EQ(farBatch.instanceCount, 2u);
  auto z = [&](uint32_t i) { return f.instances[i].MultiplyPoint3x4(Vector3::Zero()).z; };
  EXPECT_FLOAT_EQ(z(nearBatch.firstInstance), 3.0f);
  EXPECT_FLOAT_EQ(z(nearBatch.firstInstance + 1), 5.0f);
  EXPECT_FLOAT_EQ(z(farBatch.firstInstance), 30.0f);
  EXPECT_FLOAT_EQ(z(farBatch.firstInstance + 1), 60.0f);
  // There is no sun and no sky gradient here, so the two batches are the whole triangle count.
  EXPECT_EQ(Render().Stats().triangles, 2 * mesh->TriangleCount() + 2 * coarse->TriangleCount());
  // A copy of the geometry is only geometry.
  EXPECT_EQ(Mesh(*mesh).FarVersion(), nullptr);
}

TEST_F(FramePlanning, WhatTheCameraCannotSeeIsCulledAndCounted) {
  MakeCamera({0, 0, 0}, {0, 0, 10})->SetFarClipPlane(100);
  Put({0, 0, 10}, red);    // ahead
  Put({0, 0, -10}, red);   // behind
  Put({0, 0, 150}, red);   // beyond the far plane
  Put({80, 0, 10}, red);   // far off to the side
  const RenderStats& s = Frame();
  EXPECT_EQ(s.visibleObjects, 1);
  EXPECT_EQ(s.culledObjects, 3);
  EXPECT_EQ(s.instances, 1);
}

TEST_F(FramePlanning, BlendedThingsAreDrawnFarToNearAfterTheOpaqueOnes) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  auto glass = Material::Transparent(Color{1, 1, 1, 0.5f});
  auto smoke = Material::Transparent(Color{0.5f, 0.5f, 0.5f, 0.5f});
  // With the camera at z = -10 the depths are 12, 18, about 18.1, 15 and 13.5, so far to near is
  // two smokes, glass, smoke, glass.
  Put({0, 0, 2}, glass);
  Put({0, 0, 8}, smoke);
  Put({0.5f, 0, 8.1f}, smoke);  // next to the other smoke: merged into its draw
  Put({0, 0, 5}, glass);
  Put({0, 0, 3.5f}, smoke);  // between the two panes: they cannot share a draw
  Put({0, 0, 0}, red);
  Frame();
  const RenderFrame& f = Render().LastFrame();
  EXPECT_EQ(f.opaque.size(), 1u);
  ASSERT_EQ(f.blended.size(), 4u);
  std::vector<const Material*> order;
  for (const auto& item : f.blended) {
    // The index is looked up in the mesh list below, which is right only for items that are not
    // dynamic.
    ASSERT_FALSE(item.dynamic);
    order.push_back(f.blendedMeshes[item.index].material);
  }
  EXPECT_EQ(order, (std::vector<const Material*>{smoke.get(), glass.get(), smoke.get(), glass.get()}));
  EXPECT_EQ(f.blendedMeshes[f.blended[0].index].instanceCount, 2u);
  for (size_t i = 1; i < f.blended.size(); ++i) EXPECT_GE(f.blended[i - 1].depth, f.blended[i].depth);
}

TEST_F(FramePlanning, ShadowCastersComeFromTheLightsViewNotTheCameras) {
  MakeCamera({0, 10, -10}, {0, 0, 0});
  MakeSun(true);
  Put({0, 0, 0}, red);
  Put({0, 0, -30}, red);  // behind the camera but near enough to throw shadow into view
  Put({2, 0, 0}, red)->SetCastShadows(false);
  Put({-2, 0, 0}, Material::Transparent(Color{1, 0, 0, 0.5f}));
  Put({0, 0, 400}, red);  // beyond the shadow distance
  Frame();
  const RenderFrame& f = Render().LastFrame();
  ASSERT_TRUE(f.shadows);
  ASSERT_EQ(f.shadowCasters.size(), 1u);
  // The box with casting off and the transparent one also have z = 0, so this count, not the loop
  // below, is what rules them out.
  EXPECT_EQ(f.shadowCasters[0].instanceCount, 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    // Row 2, column 3 of the matrix is the z of its translation.
    float z = f.instances[f.shadowCasters[0].firstInstance + i].At(2, 3);
    EXPECT_TRUE(z == 0 || z == -30) << z;
  }
}

TEST_F(FramePlanning, NoShadowPassWithoutAShadowingLight) {
  MakeCamera();
  Light* sun = MakeSun(false);
  Put({0, 0, 0}, red);
  EXPECT_EQ(Frame().shadowDrawCalls, 0);
  // Each step undoes the previous reason for having no shadows before bringing in the next, so one
  // cause is tested at a time: the switch, zero strength, zero distance.
  sun->SetShadows(true);
  sun->SetShadowStrength(0);
  EXPECT_EQ(Frame().shadowDrawCalls, 0);
  sun->SetShadowStrength(0.5f);
  RenderSettings::Current().shadowDistance = 0;
  EXPECT_EQ(Frame().shadowDrawCalls, 0);
}

TEST_F(FramePlanning, TheLightAndAtmosphereReachTheFrame) {
  MakeCamera();
  Light* sun = MakeSun(false);
  sun->SetColor(Color{1, 0.5f, 0.25f, 1});
  sun->SetIntensity(2);
  auto& rs = RenderSettings::Current();
  rs.fog = true;
  rs.fogStart = 10;
  rs.fogEnd = 50;
  Frame();
  const RenderFrame& f = Render().LastFrame();
  EXPECT_TRUE(f.hasLight);
  // Intensity 2 scales red, green and blue, giving 2, 1 and 0.5; alpha stays 1.
  EXPECT_EQ(f.lightColor, (Color{2, 1, 0.5f, 1}));
  Vector3 expected = sun->GetTransform()->Forward();
  EXPECT_NEAR(Vector3::Dot(f.lightDirection, expected), 1.0f, 1e-5f);
  EXPECT_TRUE(f.fog);
  EXPECT_EQ(f.fogStart, 10);
  EXPECT_EQ(f.fogEnd, 50);
}

TEST_F(FramePlanning, WithoutACameraNothingIsDrawnButTheUI) {
  Put({0, 0, 0}, red);
  UI::UIDrawList ui;
  ui.vertices = {{{0, 0}, {0, 0}, Color::White()}, {{10, 0}, {1, 0}, Color::White()}, {{10, 10}, {1, 1}, Color::White()}};
  ui.indices = {0, 1, 2};
  // A command holds texture, first index, index count and clip rectangle; a rectangle of zeros
  // means no clipping.
  ui.commands = {{nullptr, 0, 3, {0, 0, 0, 0}}, {nullptr, 3, 0, {0, 0, 0, 0}}};
  Render().SetUIDrawList(&ui);
  const RenderStats& s = Frame();
  EXPECT_EQ(s.instances, 0);
  EXPECT_EQ(s.uiDrawCalls, 1) << "the empty command draws nothing";
  EXPECT_EQ(s.drawCalls, 1);
  // The renderer keeps a bare pointer and the world outlives this local list, so the list has to
  // be taken back before the test ends.
  Render().SetUIDrawList(nullptr);
  EXPECT_EQ(Frame().drawCalls, 0);
}

TEST_F(FramePlanning, TheMainCameraIsTheTaggedOne) {
  Camera* first = MakeCamera({0, 0, -5});
  Camera* tagged = MakeCamera({0, 0, -50});
  EXPECT_EQ(Camera::Main(), first);
  tagged->GetGameObject()->SetTag(Camera::kMainCameraTag);
  EXPECT_EQ(Camera::Main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), first);
  first->GetGameObject()->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(FramePlanning, DrawsAtTheScreenSizeWithoutADevice) {
  MakeCamera();
  Frame();
  int w = 0, h = 0;
  Render().SurfaceSize(w, h);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  Render().SetOffscreenSize(200, 100);
  Frame();
  EXPECT_EQ(Render().LastFrame().width, 200);
  EXPECT_EQ(Render().LastFrame().height, 100);
  Image img;
  std::string error;
  EXPECT_FALSE(Render().RenderToImage(64, 64, img, error));
  EXPECT_NE(error.find("no GPU"), std::string::npos) << error;
}

}  // namespace
