#include "game/world/SceneryModels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"

namespace Korvo::Blockhaul {

namespace {
using Engine::Color;
using Engine::Mesh;
using Engine::MeshBuilder;
using Engine::Quaternion;
using Engine::Vector3;
namespace MB = Engine::MeshBuilders;

const char* const kTreeNames[] = {"Tree_Pine", "Tree_Round", "Tree_Poplar", "Tree_Bush"};
const char* const kRockNames[] = {"Rock_Boulder", "Rock_Slab", "Rock_Pebbles"};

const Color kBark = Color::FromBytes(122, 84, 56);

// A geodesic sphere pushed in and out a little per vertex: a lumpy, rock-like or bushy
// blob of 20 * frequency^2 triangles. The offsets come from the vertex position, so shared
// vertices move together and the surface stays closed. Scenery stands by the hundred in
// every view, so each blob gets only the triangles its size on screen needs: its
// outline, not its smooth shading, shows the count.
std::shared_ptr<Mesh> Lumpy(float radius, int frequency, float roughness, uint32_t salt) {
  auto m = MB::GeoSphere(radius, frequency);
  std::vector<Vector3> p = m->Positions();
  for (Vector3& v : p) {
    float h = std::sin(v.x * 12.9898f + v.y * 78.233f + v.z * 37.719f + static_cast<float>(salt) * 0.618f) * 43758.5453f;
    h -= std::floor(h);
    v = v * (1.0f + roughness * (h - 0.5f));
  }
  m->SetPositions(std::move(p));
  m->RecalculateNormals();
  return m;
}

std::shared_ptr<Mesh> Pine() {
  MeshBuilder b;
  b.Add(*MB::Cylinder(0.14f, 0.9f, 6), {0, 0.45f, 0}, Quaternion::Identity(), Vector3::One(), kBark);
  const Color greens[] = {Color::FromBytes(46, 122, 70), Color::FromBytes(56, 138, 78), Color::FromBytes(68, 152, 86)};
  b.Add(*MB::Cone(1.0f, 1.5f, 10), {0, 1.45f, 0}, Quaternion::Identity(), Vector3::One(), greens[0]);
  b.Add(*MB::Cone(0.8f, 1.3f, 10), {0, 2.15f, 0}, Quaternion::Identity(), Vector3::One(), greens[1]);
  b.Add(*MB::Cone(0.55f, 1.1f, 10), {0, 2.8f, 0}, Quaternion::Identity(), Vector3::One(), greens[2]);
  return b.Build("Tree_Pine");
}

// `less` takes that many steps off each blob's subdivision (never below one): the same
// shapes and colours with a fraction of the triangles, for copies far down the road.
std::shared_ptr<Mesh> RoundTree(int less = 0) {
  MeshBuilder b;
  b.Add(*MB::Cylinder(0.16f, 1.4f, 6), {0, 0.7f, 0}, Quaternion::Identity(), Vector3::One(), kBark);
  b.Add(*Lumpy(1.05f, 3 - less, 0.16f, 1), {0, 2.15f, 0}, Quaternion::Identity(), Vector3::One(),
        Color::FromBytes(96, 176, 72));
  b.Add(*Lumpy(0.6f, std::max(1, 2 - less), 0.2f, 2), {0.55f, 1.75f, 0.2f}, Quaternion::Identity(), Vector3::One(),
        Color::FromBytes(110, 190, 80));
  return b.Build("Tree_Round");
}

std::shared_ptr<Mesh> Poplar(int less = 0) {
  MeshBuilder b;
  b.Add(*MB::Cylinder(0.12f, 0.7f, 6), {0, 0.35f, 0}, Quaternion::Identity(), Vector3::One(), kBark);
  b.Add(*Lumpy(0.6f, 3 - less, 0.12f, 3), {0, 2.0f, 0}, Quaternion::Identity(), {1.0f, 2.3f, 1.0f},
        Color::FromBytes(140, 190, 60));
  return b.Build("Tree_Poplar");
}

std::shared_ptr<Mesh> Bush(int less = 0) {
  MeshBuilder b;
  const Color green = Color::FromBytes(80, 160, 70);
  const int detail = std::max(1, 2 - less);
  b.Add(*Lumpy(0.55f, detail, 0.25f, 4), {0, 0.4f, 0}, Quaternion::Identity(), Vector3::One(), green);
  b.Add(*Lumpy(0.42f, detail, 0.25f, 5), {0.5f, 0.3f, 0.15f}, Quaternion::Identity(), Vector3::One(),
        Color::FromBytes(96, 176, 76));
  b.Add(*Lumpy(0.38f, 1, 0.25f, 6), {-0.45f, 0.28f, -0.1f}, Quaternion::Identity(), Vector3::One(), green);
  return b.Build("Tree_Bush");
}

std::shared_ptr<Mesh> Boulder(int less = 0) {
  MeshBuilder b;
  b.Add(*Lumpy(0.6f, std::max(1, 2 - less), 0.35f, 7), {0, 0.3f, 0}, Quaternion::Euler(0, 25, 0),
        {1.25f, 0.8f, 1.0f}, Color::FromBytes(136, 138, 146));
  return b.Build("Rock_Boulder");
}

std::shared_ptr<Mesh> Slab(int less = 0) {
  MeshBuilder b;
  // Far away the rounded edges are under a pixel: a plain box of the same size.
  const Vector3 size{1.5f, 0.4f, 0.95f};
  b.Add(less > 0 ? *MB::Box(size) : *MB::RoundedBox(size, 0.14f, 1), {0, 0.14f, 0}, Quaternion::Euler(4, -15, 3),
        Vector3::One(), Color::FromBytes(150, 142, 128));
  return b.Build("Rock_Slab");
}

std::shared_ptr<Mesh> Pebbles(int less = 0) {
  MeshBuilder b;
  const Color grey = Color::FromBytes(124, 128, 136);
  b.Add(*Lumpy(0.28f, std::max(1, 2 - less), 0.4f, 8), {0, 0.14f, 0}, Quaternion::Identity(), {1.2f, 0.8f, 1.0f},
        grey);
  b.Add(*Lumpy(0.2f, 1, 0.4f, 9), {0.42f, 0.1f, 0.2f}, Quaternion::Identity(), {1.0f, 0.8f, 1.1f},
        Color::FromBytes(146, 148, 152));
  b.Add(*Lumpy(0.16f, 1, 0.4f, 10), {-0.3f, 0.08f, 0.32f}, Quaternion::Identity(), Vector3::One(), grey);
  return b.Build("Rock_Pebbles");
}

std::map<std::string, std::shared_ptr<Mesh>, std::less<>>& Meshes() {
  static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes = [] {
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> m;
    m["Tree_Pine"] = Pine();
    m["Tree_Round"] = RoundTree();
    m["Tree_Poplar"] = Poplar();
    m["Tree_Bush"] = Bush();
    m["Rock_Boulder"] = Boulder();
    m["Rock_Slab"] = Slab();
    m["Rock_Pebbles"] = Pebbles();
    // Below this part of the picture's height a blob's lumps are a few pixels each and
    // the coarser subdivision shows the same outline.
    constexpr float kFarBelow = 0.035f;
    m["Tree_Round"]->SetFarVersion(RoundTree(1), kFarBelow);
    m["Tree_Poplar"]->SetFarVersion(Poplar(1), kFarBelow);
    m["Tree_Bush"]->SetFarVersion(Bush(1), kFarBelow);
    m["Rock_Boulder"]->SetFarVersion(Boulder(1), kFarBelow);
    m["Rock_Slab"]->SetFarVersion(Slab(1), kFarBelow);
    m["Rock_Pebbles"]->SetFarVersion(Pebbles(1), kFarBelow);
    return m;
  }();
  return meshes;
}
}  // namespace

const std::shared_ptr<Engine::Material>& SceneryModels::SharedMaterial() {
  static const std::shared_ptr<Engine::Material> material = Engine::Material::Lit(Color::White());
  return material;
}

std::shared_ptr<Engine::Mesh> SceneryModels::MeshOf(std::string_view name) {
  auto& meshes = Meshes();
  auto it = meshes.find(name);
  return it == meshes.end() ? nullptr : it->second;
}

void SceneryModels::RegisterTemplates() {
  auto add = [](const char* name) {
    std::shared_ptr<Mesh> mesh = MeshOf(name);
    Engine::Templates::Register(name, [name, mesh] {
      auto* go = Engine::GameObject::Create(name);
      go->AddComponent<Engine::MeshRenderer>(mesh, SharedMaterial());
      return go;
    });
  };
  for (const char* n : kTreeNames) add(n);
  for (const char* n : kRockNames) add(n);
}

std::vector<Engine::Template> SceneryModels::Trees() {
  std::vector<Engine::Template> out;
  for (const char* n : kTreeNames) out.push_back({n});
  return out;
}

std::vector<Engine::Template> SceneryModels::Rocks() {
  std::vector<Engine::Template> out;
  for (const char* n : kRockNames) out.push_back({n});
  return out;
}

}  // namespace Korvo::Blockhaul
