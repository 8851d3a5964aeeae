/*
 * Builds the coin, gold bar and key templates. Each mesh is merged from simple shapes with the
 * colours baked into its parts, so one object needs one renderer and one material. A shared
 * routine then adds the trigger, the spin and the pickup component. Meshes and materials are made
 * once, kept in statics and shared by the copies the factories build.
 */
#include "game/trackitems/pickups/PickupModels.h"

#include <memory>

#include "game/trackitems/pickups/CoinPickup.h"
#include "game/trackitems/pickups/GoldPickup.h"
#include "game/trackitems/pickups/KeyPickup.h"
#include "game/trackitems/pickups/Rotator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"

namespace Korvo::Blockhaul {

namespace {
using Engine::Color;
using Engine::Quaternion;
using Engine::Vector3;
namespace MB = Engine::MeshBuilders;

// The callers pass white as the base colour, because the tints come from the colours given to the
// mesh parts; only the glow differs between the kinds.
std::shared_ptr<Engine::Material> Shiny(const char* name, Color color, Color glow) {
  auto m = Engine::Material::Lit(color);
  m->SetName(name);
  m->SetEmission(glow);
  return m;
}

// A coin standing on its edge, facing along the road, with a raised rim.
std::shared_ptr<Engine::Mesh> CoinMesh() {
  Engine::MeshBuilder b;
  const Quaternion upright = Quaternion::Euler(90, 0, 0);
  b.Add(*MB::Cylinder(0.32f, 0.07f, 12), Vector3::Zero(), upright, Vector3::One(), Color::FromBytes(255, 204, 48));
  // The smaller disc is 0.02 thicker than the larger one, so it stands out 0.01 on both faces and
  // the two surfaces never coincide.
  b.Add(*MB::Cylinder(0.22f, 0.09f, 12), Vector3::Zero(), upright, Vector3::One(), Color::FromBytes(255, 226, 110));
  return b.Build("CoinPickup");
}

std::shared_ptr<Engine::Mesh> GoldMesh() {
  Engine::MeshBuilder b;
  b.Add(*MB::RoundedBox({0.62f, 0.2f, 0.3f}, 0.04f, 1), Vector3(0, 0, 0), Quaternion::Identity(), Vector3::One(),
        Color::FromBytes(240, 170, 30));
  // This block spans y = 0.08 to 0.18 and the lower one ends at 0.1, so they overlap by 0.02 and
  // the bar shows no gap at the step.
  b.Add(*MB::RoundedBox({0.48f, 0.1f, 0.2f}, 0.03f, 1), Vector3(0, 0.13f, 0), Quaternion::Identity(), Vector3::One(),
        Color::FromBytes(255, 200, 60));
  return b.Build("GoldPickup");
}

// A chunky key standing in its own x–y plane: a ring bow on top, the shaft down, two
// teeth; sky blue so that it never reads as a coin.
std::shared_ptr<Engine::Mesh> KeyMesh() {
  Engine::MeshBuilder b;
  const Color metal = Color::FromBytes(96, 196, 255);
  const Color light = Color::FromBytes(210, 240, 255);
  const Quaternion facing = Quaternion::Euler(90, 0, 0);
  b.Add(*MB::Cylinder(0.3f, 0.12f, 12), Vector3(0, 0.34f, 0), facing, Vector3::One(), metal);
  // A light disc stands in for the hole of the bow: at 0.14 against 0.12 thick, it shows 0.01
  // proud on both faces.
  b.Add(*MB::Cylinder(0.13f, 0.14f, 10), Vector3(0, 0.34f, 0), facing, Vector3::One(), light);
  // The shaft runs from y = -0.6 to 0.12 and the bow reaches down to 0.34 - 0.3 = 0.04, so the two
  // overlap.
  b.Add(*MB::RoundedBox({0.13f, 0.72f, 0.12f}, 0.03f, 1), Vector3(0, -0.24f, 0), Quaternion::Identity(), Vector3::One(),
        metal);
  // The teeth start inside the shaft, whose side is at x = 0.065: this one runs from 0.05 to 0.25,
  // the shorter one above it from 0.045 to 0.195.
  b.Add(*MB::RoundedBox({0.2f, 0.1f, 0.12f}, 0.02f, 1), Vector3(0.15f, -0.52f, 0), Quaternion::Identity(), Vector3::One(),
        metal);
  b.Add(*MB::RoundedBox({0.15f, 0.1f, 0.12f}, 0.02f, 1), Vector3(0.12f, -0.34f, 0), Quaternion::Identity(), Vector3::One(),
        metal);
  return b.Build("KeyPickup");
}

template <class P>
Engine::GameObject* Build(const char* name, const std::shared_ptr<Engine::Mesh>& mesh,
                          const std::shared_ptr<Engine::Material>& material, float radius, float spin) {
  Engine::GameObject* go = Engine::GameObject::Create(name);
  go->SetLayer(Engine::PhysicsLayers::kPickup);
  go->AddComponent<Engine::SphereCollider>(radius)->SetIsTrigger(true);
  go->AddComponent<Engine::MeshRenderer>(mesh, material);
  go->AddComponent<Rotator>()->SetSpeed(spin);
  // The pickup component goes on last, when the collider, renderer and rotator are already there.
  go->AddComponent<P>();
  return go;
}
}  // namespace

void PickupModels::RegisterTemplates() {
  static std::shared_ptr<Engine::Mesh> coin, gold, key;
  static std::shared_ptr<Engine::Material> coinMat, goldMat, keyMat;
  // Testing the coin mesh is enough, since all six statics are filled together. The factories
  // below read these statics without capturing them, so they must be filled before a factory runs.
  if (!coin) {
    coin = CoinMesh();
    gold = GoldMesh();
    key = KeyMesh();
    coinMat = Shiny("CoinPickup", Color::White(), Color(0.20f, 0.14f, 0.0f));
    goldMat = Shiny("GoldPickup", Color::White(), Color(0.22f, 0.13f, 0.0f));
    keyMat = Shiny("KeyPickup", Color::White(), Color(0.04f, 0.14f, 0.26f));
  }
  // The last two arguments are the trigger's radius and the spin in degrees per second: at 180 a
  // coin turns once in 2 seconds, a gold bar at 120 in 3 and a key at 150 in 2.4.
  if (!Engine::Templates::Has("CoinPickup"))
    Engine::Templates::Register("CoinPickup", [] { return Build<CoinPickup>("CoinPickup", coin, coinMat, 0.4f, 180.0f); });
  if (!Engine::Templates::Has("GoldPickup"))
    Engine::Templates::Register("GoldPickup", [] { return Build<GoldPickup>("GoldPickup", gold, goldMat, 0.45f, 120.0f); });
  if (!Engine::Templates::Has("KeyPickup"))
    Engine::Templates::Register("KeyPickup", [] { return Build<KeyPickup>("KeyPickup", key, keyMat, 0.45f, 150.0f); });
}

}  // namespace Korvo::Blockhaul
