/*
 * Builds the gate as a single mesh from boxes, rounded posts and spheres, and hangs it under a
 * parent as a rendered object. Create looks the mesh up by road width and has GateMesh build it
 * the first time a width is asked for; the material is shared by all widths.
 */
#include "game/world/FinishGateModel.h"

#include <map>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"

namespace Korvo::Blockhaul {

namespace {
std::shared_ptr<Engine::Mesh> GateMesh(float roadHalfWidth) {
  using Engine::Color;
  using Engine::Quaternion;
  using Engine::Vector3;
  // The posts stand just outside the curbs: for a half width of 4 their centres are at 4.3 and
  // their inner faces at 4.14.
  const float postX = roadHalfWidth + 0.3f;
  const float postHeight = 3.9f;
  const float bannerBottom = 3.0f, bannerHeight = 0.9f;
  const Color postColor = Color::FromBytes(236, 72, 64);
  const Color white = Color::FromBytes(248, 248, 246);
  const Color dark = Color::FromBytes(28, 28, 34);
  auto box = Engine::MeshBuilders::Box();
  auto post = Engine::MeshBuilders::RoundedBox({0.32f, postHeight, 0.32f}, 0.08f, 2);
  auto ball = Engine::MeshBuilders::IcoSphere(0.26f, 1);
  Engine::MeshBuilder b;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * postX;
    b.Add(*post, {x, postHeight * 0.5f, 0}, Quaternion::Identity(), Vector3::One(), postColor);
    // White bands on the posts and a foot, so they read as a gate from far away.
    for (float y : {0.9f, 1.8f, 2.7f}) b.Add(*box, {x, y, 0}, Quaternion::Identity(), {0.34f, 0.22f, 0.34f}, white);
    b.Add(*box, {x, 0.12f, 0}, Quaternion::Identity(), {0.6f, 0.24f, 0.6f}, dark);
    // The knob's centre is 0.18 above the post and its radius 0.26, so it sinks in by 0.08 and
    // leaves no gap.
    b.Add(*ball, {x, postHeight + 0.18f, 0}, Quaternion::Identity(), Vector3::One(), Color::FromBytes(255, 206, 64));
  }
  // The banner: a dark board with a checkered face on both sides.
  const float width = 2.0f * postX;
  b.Add(*box, {0, bannerBottom + bannerHeight * 0.5f, 0}, Quaternion::Identity(), {width, bannerHeight, 0.12f}, dark);
  const int columns = 14, rows = 2;
  // A margin of 0.1 stays dark on each edge. For a half width of 4 the banner is 8.6 wide, so a
  // cell measures 8.4 / 14 = 0.6 by 0.7 / 2 = 0.35.
  const float cell = (width - 0.2f) / columns, cellH = (bannerHeight - 0.2f) / rows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // Just the white cells are added; the dark ones are the board showing through.
      if ((r + c) % 2 != 0) continue;
      const float x = -width * 0.5f + 0.1f + cell * (static_cast<float>(c) + 0.5f);
      const float y = bannerBottom + 0.1f + cellH * (static_cast<float>(r) + 0.5f);
      // The board's faces lie at 0.06 either way, and these tiles reach from 0.06 to 0.08, so they
      // stand out instead of flickering within the board.
      for (float z : {-0.07f, 0.07f}) b.Add(*box, {x, y, z}, Quaternion::Identity(), {cell, cellH, 0.02f}, white);
    }
  return b.Build("FinishGate");
}
}  // namespace

Engine::GameObject* FinishGateModel::Create(Engine::Transform* parent, float roadHalfWidth) {
  static std::map<float, std::shared_ptr<Engine::Mesh>> meshes;
  static const std::shared_ptr<Engine::Material> material = Engine::Material::Lit(Engine::Color::White());
  // The lookup inserts an empty pointer for a new width, and the reference lets the next line fill
  // that same slot.
  std::shared_ptr<Engine::Mesh>& mesh = meshes[roadHalfWidth];
  if (!mesh) mesh = GateMesh(roadHalfWidth);
  auto* gate = Engine::GameObject::Create("Gate", parent);
  gate->AddComponent<Engine::MeshRenderer>(mesh, material);
  return gate;
}

}  // namespace Korvo::Blockhaul
