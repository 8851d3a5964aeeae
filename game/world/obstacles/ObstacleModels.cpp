/*
 * Builds the obstacle and fracture templates in code. Obstacle builders hang Block or Drum pieces
 * under a root, a fixed child or a Slider, while fracture builders hang Fragment bodies under
 * theirs. kTemplates pairs the builders with names, RegisterTemplates hands those pairs to the
 * engine, and PoolEntries refers to the templates by name. Meshes are built on first use and then
 * shared, so changing one changes every object that shows it.
 */
#include "game/world/obstacles/ObstacleModels.h"

#include <functional>
#include <memory>
#include <string>

#include "framework/tweener/PositionTweener.h"
#include "framework/tweener/ScaleTweener.h"
#include "game/world/obstacles/BrokenPiece.h"
#include "game/world/obstacles/Cube1x2Obstacle.h"
#include "game/world/obstacles/FractureItem.h"
#include "game/world/obstacles/ObstacleItem.h"
#include "game/world/obstacles/ObstacleKinds.h"
#include "game/shared/ObstacleType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"

namespace Korvo::Blockhaul {

namespace {

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector3;

// Text that does not parse gives white instead of an error, so a mistyped colour shows up as a
// pale part.
Color Hex(const char* text) { return Color::FromHex(text).value_or(Color::White()); }

const Color kBlock = Hex("#f0643c");
const Color kBlockEdge = Hex("#b83a22");
const Color kStripe = Hex("#fff1d6");
const Color kDrum = Hex("#2f8fd8");
const Color kDrumBand = Hex("#f4f7fb");

// Lane width the sliding kinds sweep across (one lane to each side of their own).
constexpr float kSweep = 0.775f;
// Cubed when a block breaks: 2 per axis makes 8 chunks, and 3 would make 27, each with its own
// rigidbody.
constexpr int kFragmentsPerAxis = 2;
constexpr int kDrumSlices = 3;

// The colours are given to the mesh parts, so one white material can serve pieces and fragments
// alike.
const std::shared_ptr<Engine::Material>& SharedMaterial() {
  static const std::shared_ptr<Engine::Material> material = Engine::Material::Lit(Color::White());
  return material;
}

// A block with a dark edge frame and a pale hazard stripe across its front and back.
std::shared_ptr<Engine::Mesh> BlockMesh() {
  // The lambda runs on the first call only; later calls return the same mesh.
  static const std::shared_ptr<Engine::Mesh> mesh = [] {
    const float s = ObstacleModels::kBlockSize;
    Engine::MeshBuilder b;
    // The rounded box is the full 0.72 cube in the edge colour. Each panel below covers 86% of two
    // axes (0.6192) and is 0.01 longer on the third, so it stands 0.005 proud of two opposite
    // faces. Flush panels would flicker against the box.
    b.Add(*Engine::MeshBuilders::RoundedBox({s, s, s}, 0.06f, 1), Vector3::Zero(), Quaternion::Identity(), Vector3::One(),
          kBlockEdge);
    // A face panel inside the edge frame on every side.
    for (Vector3 size : {Vector3(s * 0.86f, s * 0.86f, s + 0.01f), Vector3(s + 0.01f, s * 0.86f, s * 0.86f),
                         Vector3(s * 0.86f, s + 0.01f, s * 0.86f)})
      b.Add(*Engine::MeshBuilders::Box(size), Vector3::Zero(), Quaternion::Identity(), Vector3::One(), kBlock);
    // At 0.74 deep against the panels' 0.73, the stripe stands another 0.005 out at front and
    // back, which keeps it visible over them.
    b.Add(*Engine::MeshBuilders::Box({s + 0.012f, s * 0.16f, s + 0.02f}), Vector3::Zero(), Quaternion::Identity(),
          Vector3::One(), kStripe);
    return b.Build("ObstacleBlock");
  }();
  return mesh;
}

std::shared_ptr<Engine::Mesh> ChunkMesh() {
  static const std::shared_ptr<Engine::Mesh> mesh = [] {
    // 0.72 / 2 - 0.02 = 0.34. BuildCubeFracture works out the same edge for its colliders, so the
    // two formulas must change together.
    const float s = ObstacleModels::kBlockSize / kFragmentsPerAxis - 0.02f;
    Engine::MeshBuilder b;
    b.Add(*Engine::MeshBuilders::Box({s, s, s}), Vector3::Zero(), Quaternion::Identity(), Vector3::One(), kBlock);
    return b.Build("ObstacleChunk");
  }();
  return mesh;
}

// A drum: a blue barrel with two pale bands.
std::shared_ptr<Engine::Mesh> DrumMesh(float height) {
  // Not cached here, as the height varies; callers keep the result in a static of their own.
  Engine::MeshBuilder b;
  const float r = ObstacleModels::kDrumRadius;
  b.Add(*Engine::MeshBuilders::Cylinder(r, height, 12), Vector3::Zero(), Quaternion::Identity(), Vector3::One(), kDrum);
  // For a height of 0.7 the bands are centred at -0.196 and 0.196 and are 0.07 tall. Their radius
  // is 0.012 larger than the barrel's, so they are not buried in it.
  for (float y : {-height * 0.28f, height * 0.28f})
    b.Add(*Engine::MeshBuilders::Cylinder(r + 0.012f, height * 0.1f, 12), Vector3(0, y, 0), Quaternion::Identity(),
          Vector3::One(), kDrumBand);
  return b.Build("ObstacleDrum");
}

constexpr float kDrumHeight = 0.7f;

Engine::GameObject* Child(const char* name, Engine::Transform* parent, Vector3 localPosition = Vector3::Zero()) {
  Engine::GameObject* go = Engine::GameObject::Create(name, parent);
  go->GetTransform()->SetLocalPosition(localPosition);
  return go;
}

// One breakable piece: its look, a trigger on the obstacle layer and the damage rules.
ObstacleItem* Piece(const char* name, Engine::Transform* parent, Vector3 localPosition, std::shared_ptr<Engine::Mesh> mesh,
                    Vector3 colliderSize, const char* fractureID) {
  // The obstacle layer is what lets layer masks tell pieces from fragments, which go on a layer of
  // their own.
  Engine::GameObject* go = Child(name, parent, localPosition);
  go->SetLayer(Engine::PhysicsLayers::kObstacle);
  go->AddComponent<Engine::MeshRenderer>(std::move(mesh), SharedMaterial());
  // A trigger reports the overlap without pushing back, so the truck is not stopped by the piece.
  go->AddComponent<Engine::BoxCollider>(colliderSize)->SetIsTrigger(true);
  auto* item = go->AddComponent<ObstacleItem>();
  item->SetFractureItemTypeName(fractureID);
  return item;
}

ObstacleItem* Block(Engine::Transform* parent, Vector3 localPosition) {
  const float s = ObstacleModels::kBlockSize;
  return Piece("Block", parent, localPosition, BlockMesh(), Vector3(s, s, s), ObstacleModels::kCubeFractureID);
}

ObstacleItem* Drum(Engine::Transform* parent, Vector3 localPosition) {
  static const std::shared_ptr<Engine::Mesh> mesh = DrumMesh(kDrumHeight);
  const float d = ObstacleModels::kDrumRadius * 2.0f;
  // The collider is a box around the drum, 0.8 by 0.7 by 0.8, so its corners reach a little beyond
  // the round side.
  return Piece("Drum", parent, localPosition, mesh, Vector3(d, kDrumHeight, d), ObstacleModels::kCylinderFractureID);
}

// A child that slides from `from` to `to` and back for ever; the pieces stand on it.
Engine::Transform* Slider(Engine::Transform* root, float from, float to, float duration) {
  // The child starts at `from`, which makes that the near end of the tween; only `to` is given to
  // the tweener.
  Engine::GameObject* go = Child("Slider", root, Vector3(from, 0, 0));
  auto* tween = go->AddComponent<Tweener::PositionTweener>();
  // Local coordinates keep the sweep across the road wherever the obstacle is placed and turned.
  tween->SetIsLocal(true);
  tween->SetPosition(Vector3(to, 0, 0));
  tween->SetDuration(duration);
  tween->SetEase(Engine::Ease::InOutSine);
  // -1 repeats without end, and Yoyo runs each second pass backwards, so the slider returns
  // smoothly instead of jumping to `from`.
  tween->SetLoop(-1);
  tween->SetLoopType(Engine::LoopType::Yoyo);
  tween->SetPlayOnAwake(true);
  return go->GetTransform();
}

template <class T>
Engine::GameObject* Root(const char* name) {
  Engine::GameObject* go = Engine::GameObject::Create(name);
  go->AddComponent<T>();
  return go;
}

// Two blocks side by side, filling one lane.
void Wall(Engine::Transform* parent) {
  const float s = ObstacleModels::kBlockSize;
  // Centres at -0.3744 and 0.3744 leave a gap of 0.0288 between the 0.72 blocks, so their faces
  // never coincide. A height of half a block rests them on the road.
  for (float x : {-0.52f * s, 0.52f * s}) Block(parent, Vector3(x, s * 0.5f, 0));
}

// Two blocks stacked.
void Column(Engine::Transform* parent) {
  const float s = ObstacleModels::kBlockSize;
  // The lower block is centred at 0.36 and the upper at 1.0944, which leaves a gap of 0.0144
  // between them.
  for (float y : {0.5f * s, 1.52f * s}) Block(parent, Vector3(0, y, 0));
}

Engine::GameObject* BuildCube2x1() {
  Engine::GameObject* root = Root<Cube2x1Obstacle>("Cube2x1Obstacle");
  Wall(root->GetTransform());
  return root;
}

Engine::GameObject* BuildCube2x1LR() {
  Engine::GameObject* root = Root<Cube2x1LRAnimObstacle>("Cube2x1LRAnimObstacle");
  Wall(Slider(root->GetTransform(), -kSweep, kSweep, 1.4f));
  return root;
}

Engine::GameObject* BuildCube2x1RL() {
  Engine::GameObject* root = Root<Cube2x1RLAnimObstacle>("Cube2x1RLAnimObstacle");
  // The same sweep as the LR kind with its ends swapped, so the two start on opposite sides.
  Wall(Slider(root->GetTransform(), kSweep, -kSweep, 1.4f));
  return root;
}

Engine::GameObject* BuildCube1x2() {
  Engine::GameObject* root = Engine::GameObject::Create("Cube1x2Obstacle");
  Engine::GameObject* part = Child("Column", root->GetTransform());
  Column(part->GetTransform());
  // The shift is made when the obstacle is created, so the part must be known by then.
  root->AddComponent<Cube1x2Obstacle>()->SetPart(part->GetTransform());
  return root;
}

Engine::GameObject* BuildCube1x2LMR() {
  Engine::GameObject* root = Root<Cube1x2LMRAnimObstacle>("Cube1x2LMRAnimObstacle");
  // A single column is narrower than a wall and sweeps wider: 0.775 * 1.4 = 1.085 to each side.
  Column(Slider(root->GetTransform(), -kSweep * 1.4f, kSweep * 1.4f, 1.8f));
  return root;
}

Engine::GameObject* BuildCylinder() {
  Engine::GameObject* root = Root<CylinderAnimObstacle>("CylinderAnimObstacle");
  Engine::Transform* slider = Slider(root->GetTransform(), kSweep, -kSweep, 1.6f);
  // Stacked like the blocks, with centres at 0.35 and 1.064 and a gap of 0.014.
  for (float y : {kDrumHeight * 0.5f, kDrumHeight * 1.52f}) Drum(slider, Vector3(0, y, 0));
  return root;
}

// A fragment: a body that waits, kinematic, for the burst, and a shrink that plays with it.
void Fragment(Engine::Transform* parent, const char* name, Vector3 localPosition, Quaternion localRotation,
              std::shared_ptr<Engine::Mesh> mesh, Vector3 size) {
  Engine::GameObject* go = Child(name, parent, localPosition);
  go->GetTransform()->SetLocalRotation(localRotation);
  go->SetLayer(Engine::PhysicsLayers::kFragment);
  go->AddComponent<Engine::MeshRenderer>(std::move(mesh), SharedMaterial());
  // Not a trigger, unlike a piece's collider: fragments are solid once their bodies are released.
  go->AddComponent<Engine::BoxCollider>(size);
  auto* body = go->AddComponent<Engine::Rigidbody>();
  // Kinematic bodies ignore gravity and forces, so the fragments hold the shape of the whole piece
  // until the burst.
  body->SetIsKinematic(true);
  body->SetMass(1.0f);
  go->AddComponent<BrokenPiece>();
  auto* shrink = go->AddComponent<Tweener::ScaleTweener>();
  shrink->SetScale(Vector3::Zero());
  // Full size for the first 0.35, then down to nothing over 0.55, so a fragment is gone 0.9 after
  // its shrink starts.
  shrink->SetDelay(0.35f);
  shrink->SetDuration(0.55f);
  shrink->SetEase(Engine::Ease::InQuad);
}

Engine::GameObject* BuildCubeFracture() {
  Engine::GameObject* root = Root<CubeFractureItem>("CubeFractureItem");
  const float s = ObstacleModels::kBlockSize;
  const float step = s / kFragmentsPerAxis;
  const float chunk = step - 0.02f;
  for (int x = 0; x < kFragmentsPerAxis; ++x)
    for (int y = 0; y < kFragmentsPerAxis; ++y)
      for (int z = 0; z < kFragmentsPerAxis; ++z) {
        // Centred on the root, because ObstacleItem puts the root at the broken piece's centre.
        // With a step of 0.36, index 0 gives 0.18 - 0.36 = -0.18 and index 1 gives 0.18.
        const Vector3 p((x + 0.5f) * step - s * 0.5f, (y + 0.5f) * step - s * 0.5f, (z + 0.5f) * step - s * 0.5f);
        Fragment(root->GetTransform(), "Chunk", p, Quaternion::Identity(), ChunkMesh(), Vector3(chunk, chunk, chunk));
      }
  return root;
}

Engine::GameObject* BuildCylinderFracture() {
  Engine::GameObject* root = Root<CylinderFractureItem>("CylinderFractureItem");
  // A slice is 0.7 / 3 - 0.02, about 0.213 tall, and all slices share this mesh. Each one has both
  // bands in miniature, since DrumMesh scales them with the height.
  static const std::shared_ptr<Engine::Mesh> slice = DrumMesh(kDrumHeight / kDrumSlices - 0.02f);
  const float r = ObstacleModels::kDrumRadius;
  const float h = kDrumHeight / kDrumSlices;
  // Slice centres come out at about -0.233, 0 and 0.233. The box colliders are 0.64 wide against
  // the 0.8 diameter, so they stay inside the slice's width.
  for (int i = 0; i < kDrumSlices; ++i)
    Fragment(root->GetTransform(), "Slice", Vector3(0, (i + 0.5f) * h - kDrumHeight * 0.5f, 0), Quaternion::Identity(), slice,
             Vector3(r * 1.6f, h - 0.02f, r * 1.6f));
  return root;
}

// A template name with the function that builds it; the function runs when the engine asks for the
// template, not when the table is made.
struct TemplateEntry {
  const char* name;
  std::function<Engine::GameObject*()> build;
};

const TemplateEntry kTemplates[] = {
    {"Cube2x1Obstacle", BuildCube2x1},
    {"Cube2x1LRAnimObstacle", BuildCube2x1LR},
    {"Cube2x1RLAnimObstacle", BuildCube2x1RL},
    {"Cube1x2Obstacle", BuildCube1x2},
    {"Cube1x2LMRAnimObstacle", BuildCube1x2LMR},
    {"CylinderAnimObstacle", BuildCylinder},
    {"CubeFractureItem", BuildCubeFracture},
    {"CylinderFractureItem", BuildCylinderFracture},
};

}  // namespace

void ObstacleModels::RegisterTemplates() {
  // Names already taken are skipped, so a repeated call is harmless and a template registered
  // earlier under the same name wins.
  for (const TemplateEntry& t : kTemplates)
    if (!Engine::Templates::Has(t.name)) Engine::Templates::Register(t.name, t.build);
}

// ObstacleManager asks the pool by the same member names, so renaming an enum member needs no
// change here. Renaming an obstacle class does: its string in kTemplates must follow.
std::vector<PooledItemData> ObstacleModels::PoolEntries(int obstaclesPerType, int fracturesPerKind) {
  std::vector<PooledItemData> entries;
  // Each kind is kept under its member name and copied from the template of its class.
  for (const auto& m : Attributes::EnumInfo<ObstacleType>::Members)
    entries.push_back(PooledItemData{std::string(m.name), obstaclesPerType, Engine::Template{std::string(m.attribute->Type.Name())},
                                     true, false});
  // Block and Drum give their pieces these ids, and ObstacleItem asks the pool for them on a
  // break.
  entries.push_back(PooledItemData{kCubeFractureID, fracturesPerKind, Engine::Template{"CubeFractureItem"}, true, false});
  entries.push_back(PooledItemData{kCylinderFractureID, fracturesPerKind, Engine::Template{"CylinderFractureItem"}, true, false});
  return entries;
}

}  // namespace Korvo::Blockhaul
