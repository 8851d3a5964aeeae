// A small scene with the kinds of things the game draws (road, truck, cargo stones, a
// gate with its label, obstacles, coins, a burst and confetti), rendered through the
// whole pipeline and written as a PNG for people to look at.
#include <cstdlib>
#include <filesystem>

#include "GLRenderFixture.h"
#include "platform/render/InstancedRenderer.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"

using namespace Engine;

namespace {

// Sets position, rotation and scale, then adds the renderer. Passing the same mesh and material
// pointers to several calls lets their objects merge into one draw, because batches split by
// object identity.
GameObject* Solid(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 pos,
                  Vector3 euler = {}, Vector3 scale = Vector3::One()) {
  auto* go = GameObject::Create(name);
  go->GetTransform()->SetPosition(pos);
  go->GetTransform()->SetEulerAngles(euler);
  go->GetTransform()->SetLocalScale(scale);
  go->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
  return go;
}

// Joins the truck's parts into a single mesh, each part with its own colour, so the truck needs
// one renderer and one white material that leaves those colours as they are.
std::shared_ptr<Mesh> TruckMesh() {
  auto box = MeshBuilders::Box();
  auto rounded = MeshBuilders::RoundedBox({1, 1, 1}, 0.15f, 3);
  auto wheel = MeshBuilders::Cylinder(0.5f, 1.0f, 20);
  MeshBuilder b;
  // The scene test samples the picture at this part's centre and expects red there, so position
  // and colour are tied to that check.
  b.Add(*rounded, {0, 0.75f, 1.3f}, Quaternion::Identity(), {1.7f, 1.1f, 1.2f}, Color::FromBytes(230, 70, 60));
  b.Add(*box, {0, 0.45f, -0.5f}, Quaternion::Identity(), {1.8f, 0.35f, 2.6f}, Color::FromBytes(70, 80, 95));
  b.Add(*box, {0, 1.05f, 1.85f}, Quaternion::Identity(), {1.5f, 0.45f, 0.1f}, Color::FromBytes(150, 210, 240));
  // The 90 degree roll turns the cylinder's axis from y to x, and the scale applies before it: 0.7
  // is the diameter, 0.3 the width. At height 0.35 the wheels just touch y = 0.
  for (float x : {-0.85f, 0.85f})
    for (float z : {1.3f, -1.2f})
      b.Add(*wheel, {x, 0.35f, z}, Quaternion::Euler(0, 0, 90), {0.7f, 0.3f, 0.7f}, Color::FromBytes(35, 35, 40));
  return b.Build("Truck");
}

void BuildDemoScene() {
  auto* cam = RenderTesting::GLRenderTest::MakeCamera({2.2f, 7.5f, -9.5f}, {0, 0.5f, 6}, 55);
  cam->SetSkyGradient(Color::FromBytes(90, 160, 235), Color::FromBytes(215, 235, 250));
  auto& rs = RenderSettings::Current();
  rs.fog = true;
  // The fog colour equals the lower sky colour, so the far ground fades into the horizon without
  // an edge.
  rs.fogColor = Color::FromBytes(215, 235, 250);
  rs.fogStart = 25;
  rs.fogEnd = 75;

  auto* sun = GameObject::Create("Sun");
  sun->GetTransform()->SetEulerAngles({38, -40, 0});
  sun->AddComponent<Light>();

  // Ground and road.
  Solid("Ground", MeshBuilders::Plane(120, 160, 4, 4), Material::Lit(Color::FromBytes(120, 190, 95)), {0, -0.02f, 40});
  // The road lies 0.02 above the ground, because two surfaces at the same height would flicker
  // against each other in the depth test.
  Solid("Road", MeshBuilders::Plane(5.6f, 160, 1, 200), Material::Lit(Color::FromBytes(120, 126, 140)), {0, 0, 40});
  auto stripe = MeshBuilders::Box({0.12f, 0.02f, 1.2f});
  auto white = Material::Lit(Color::FromBytes(240, 240, 235));
  // Gives 60 stripes, from z = -4 to z = 83; sharing one mesh and material, they can go into one
  // batch.
  for (int i = 0; i < 30; ++i)
    for (float x : {-0.78f, 0.78f}) Solid("Stripe", stripe, white, {x, 0.01f, -4.0f + i * 3.0f});

  // The truck with stones stacked in its bed, drawn through the instancing registry.
  auto* truck = Solid("Truck", TruckMesh(), Material::Lit(Color::White()), {0, 0, 0});
  auto* manager = GameObject::Create("Stones")->AddComponent<InstancedRenderer>();
  auto stone = MeshBuilders::RoundedBox({0.34f, 0.34f, 0.34f}, 0.05f, 2);
  const Color palette[] = {Color::FromBytes(250, 200, 60), Color::FromBytes(80, 170, 250), Color::FromBytes(240, 110, 170)};
  InstancePrototypeHandle protos[3];
  // One mesh with three materials gives three prototypes, which the stones on the truck and those
  // on the road both use.
  for (int c = 0; c < 3; ++c) protos[c] = manager->RegisterPrototype(stone, Material::Lit(palette[c]));
  for (int i = 0; i < 30; ++i) {
    // Fills the bed 4 across and 4 deep, 16 to a layer: stone 21 is column 1, row 1, layer 1. The
    // second layer holds the remaining 14.
    int col = i % 4, row = (i / 4) % 4, layer = i / 16;
    // The bed's top is at 0.45 + 0.175 = 0.625 and a stone reaches 0.17 below its centre, so the
    // first layer at 0.8 rests at 0.63. The 0.36 spacing leaves 0.02 between stones.
    Vector3 p = truck->GetTransform()->TransformPoint({-0.54f + col * 0.36f, 0.8f + layer * 0.36f, 0.4f - row * 0.36f - 0.5f});
    manager->AddInstance(protos[i % 3], Matrix4x4::TRS(p, Quaternion::Identity(), Vector3::One()));
  }
  // Stones waiting on the road in three lanes.
  for (int i = 0; i < 18; ++i) {
    // The 18 stones make six rows of three, one per lane, with each row in one colour; y = 0.17 is
    // half a stone, so they stand on the road.
    Vector3 p{-1.55f + (i % 3) * 1.55f, 0.17f, 9.0f + (i / 3) * 0.45f};
    manager->AddInstance(protos[(i / 3) % 3], Matrix4x4::TRS(p, Quaternion::Identity(), Vector3::One()));
  }

  // A gate: frame, translucent panel and its label.
  auto post = MeshBuilders::Box({0.25f, 2.6f, 0.25f});
  auto frameMat = Material::Lit(Color::FromBytes(240, 240, 245));
  Solid("Post", post, frameMat, {-2.7f, 1.3f, 16});
  Solid("Post", post, frameMat, {2.7f, 1.3f, 16});
  Solid("Beam", MeshBuilders::Box({5.6f, 0.25f, 0.25f}), frameMat, {0, 2.6f, 16});
  auto panelMat = Material::Transparent(Color{0.2f, 0.55f, 1.0f, 0.45f}, false);
  panelMat->SetDoubleSided(true);
  Solid("Panel", MeshBuilders::Quad(5.2f, 2.4f), panelMat, {0, 1.3f, 16});
  auto* label = GameObject::Create("Label");
  // Slightly nearer the camera than the panel at z = 16, so that far-to-near blending draws the
  // text over it.
  label->GetTransform()->SetPosition({0, 1.4f, 15.95f});
  auto* text = label->AddComponent<TextMesh>();
  text->SetText("+5");
  text->SetCharacterSize(1.6f);
  text->SetOutline(Color::FromBytes(20, 60, 140), 0.5f);

  // Obstacles and coins further up.
  auto coneMat = Material::Lit(Color::FromBytes(250, 130, 40));
  for (float x : {-1.55f, 1.55f}) Solid("Cone", MeshBuilders::Cone(0.45f, 1.1f, 20), coneMat, {x, 0.55f, 22});
  Solid("Barrel", MeshBuilders::Cylinder(0.45f, 1.0f, 20), Material::Lit(Color::FromBytes(200, 50, 50)), {0, 0.5f, 25});
  auto coin = MeshBuilders::Cylinder(0.35f, 0.08f, 24);
  auto gold = Material::Lit(Color::FromBytes(255, 200, 40));
  gold->SetEmission(Color{0.15f, 0.1f, 0, 1});
  // Turned 90 degrees about x, the flat cylinder stands on its edge with its face along z.
  for (int i = 0; i < 5; ++i) Solid("Coin", coin, gold, {1.55f, 0.6f, 6.0f + i * 1.1f}, {90, 0, 0});
  Solid("Ball", MeshBuilders::IcoSphere(0.5f, 3), Material::Lit(Color::FromBytes(140, 90, 220)), {-1.55f, 0.5f, 5});

  // A coin burst and a confetti shower.
  auto* burst = GameObject::Create("Burst");
  burst->GetTransform()->SetPosition({1.55f, 0.8f, 4.5f});
  burst->GetTransform()->SetEulerAngles({-90, 0, 0});
  auto* ps = burst->AddComponent<ParticleSystem>();
  auto& s = ps->Settings();
  // Together with the 120 confetti pieces this burst makes 160 particles. The shortest lifetime is
  // 0.8 s, so they are still alive after the test's half-second step, well above the 100 it asks
  // for.
  s.bursts = {{0, 40}};
  s.rateOverTime = 0;
  s.startSpeed = {2, 4};
  s.startLifetime = {0.8f, 1.2f};
  s.startSize = {0.15f, 0.3f};
  s.startColor = Color::FromBytes(255, 220, 80);
  s.gravityModifier = 0.6f;
  s.shapeAngle = 40;
  s.colorOverLifetime = Gradient::Fade(Color::White(), Color{1, 1, 1, 0});

  auto* confetti = GameObject::Create("Confetti");
  confetti->GetTransform()->SetPosition({-2.5f, 0.2f, 12});
  confetti->GetTransform()->SetEulerAngles({-70, 20, 0});
  auto* cps = confetti->AddComponent<ParticleSystem>();
  auto& c = cps->Settings();
  c.bursts = {{0, 120}};
  c.rateOverTime = 0;
  c.startSpeed = {6, 10};
  c.startLifetime = {2.5f, 3.0f};
  c.startSize = {0.18f, 0.26f};
  c.aspect = 0.5f;
  c.tumble = true;
  c.angularVelocity = {-360, 360};
  c.startRotation = {0, 360};
  c.drag = 1.2f;
  c.gravityModifier = 0.35f;
  c.shapeAngle = 25;
  c.startColors = {Color::FromBytes(255, 80, 80), Color::FromBytes(80, 200, 255), Color::FromBytes(255, 230, 60),
                   Color::FromBytes(120, 230, 120), Color::FromBytes(230, 120, 255)};
  auto confettiMat = Material::Unlit(Color::White());
  confettiMat->SetBlend(BlendMode::Alpha);
  cps->SetSharedMaterial(confettiMat);
}

class DemoScene : public RenderTesting::GLRenderTest {};

TEST_F(DemoScene, DrawsTheGameKindsOfThingsAndWritesAPicture) {
  BuildDemoScene();
  World().Step(0.5f);  // let the burst and the confetti fly
  Image img = Draw(540, 960);
  const RenderStats& st = Render().Stats();
  // Everything equal is merged: the whole scene takes a handful of draws.
  EXPECT_LE(st.drawCalls, 40);
  EXPECT_GT(st.particles, 100);
  EXPECT_EQ(st.glyphs, 2);
  // 30 stones on the truck plus 18 on the road, and 30 × 2 stripes.
  EXPECT_GE(st.instances, 48 + 60);

  // The picture has sky at the top, road and truck below and is not one flat colour.
  auto sky = At(img, 270, 950);
  EXPECT_GT(sky.b, sky.r);
  auto* cam = Camera::Main();
  // The size passed here must match the drawn picture, or the projected point would miss the cab.
  Vector3 truck = cam->WorldToScreenPoint({0, 0.75f, 1.3f}, {540, 960});
  auto cab = At(img, truck.x, truck.y);
  EXPECT_GT(cab.r, cab.g + 40) << "the truck's red cab";

  const char* dir = std::getenv("TMPDIR");
  std::string path = (std::filesystem::path(dir && *dir ? dir : "/tmp") / "blockhaul-render-demo.png").string();
  std::string error;
  ASSERT_TRUE(ImageFile::SavePng(img, path, error)) << error;
  std::printf("demo picture: %s\n", path.c_str());
}

}  // namespace
