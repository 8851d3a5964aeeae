/*
 * Builds the truck models in code from a table of sizes and colours. RegisterTemplates registers
 * one factory per table row; when a factory runs, MeshOf builds the mesh or takes it from its
 * cache, and BuildVehicle puts the object tree together around it. BedOf gives the cargo bed's
 * place to both the mesh and the container, so the stones sit on the bed that is drawn. A row's
 * name serves as template name, mesh key and the class name by which the Vehicle component is
 * found.
 */
#include "game/truck/VehicleModels.h"

#include <map>
#include <string>
#include <vector>

#include "game/truck/MovementController.h"
#include "game/truck/VehicleContainer.h"
#include "game/truck/VehicleCounter.h"
#include "game/shared/VehicleType.h"
#include "game/truck/Vehicles.h"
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
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

namespace Korvo::Blockhaul {

namespace {

using Engine::Color;

// A colour written as #rrggbb in the tables below (all literals, all well formed).
Color Hex(const char* text) { return Color::FromHex(text).value_or(Color::White()); }

using Engine::Quaternion;
using Engine::Vector3;

// What sets one model apart. Lengths in world units; the truck faces +z.
struct ModelSpec {
  // The rows in Specs fill these fields by position, so moving or inserting a field changes what
  // their numbers mean.
  Color body;
  Color cabin;
  float length = 1.6f;
  float width = 0.8f;
  float chassisHeight = 0.3f;
  // Cabin: its length, its height above the chassis, and whether it is a full-length
  // roof (a van) rather than a cab at the front.
  float cabinLength = 0.55f;
  // Also raises the trigger box and the counter above the truck.
  float cabinHeight = 0.35f;
  // Sets the ground clearance too: the chassis starts at 0.9 of the radius.
  float wheelRadius = 0.15f;
  // One extra per model, drawn by the switch in BuildMesh.
  enum class Extra { None, ForkMast, SpareTire, LightBar, TowCrane, RoofRack, Fenders, MailStripe, Exhaust } extra =
      Extra::None;
};

// Common to the models, unlike the body and cabin colours of each row.
const Color kWindow = Hex("#9fd8f0");
const Color kTire = Hex("#2b2b30");
const Color kHub = Hex("#d9d9de");
const Color kBed = Hex("#5a4a3c");
const Color kLamp = Hex("#fff3b0");

// The transparent std::less<> lets MeshOf search with a string_view without making a string first.
const std::map<std::string, ModelSpec, std::less<>>& Specs() {
  using X = ModelSpec::Extra;
  // The Forklift row reads: length 1.3, width 0.78, chassis height 0.3, cabin 0.45 long and 0.45
  // high, wheel radius 0.13.
  static const std::map<std::string, ModelSpec, std::less<>> models = {
      {"Forklift", {Hex("#f5b800"), Hex("#3a3a40"), 1.3f, 0.78f, 0.3f, 0.45f, 0.45f, 0.13f, X::ForkMast}},
      {"FamilyVan", {Hex("#5bc0eb"), Hex("#5bc0eb"), 1.7f, 0.82f, 0.32f, 0.7f, 0.42f, 0.15f, X::RoofRack}},
      {"Jeep4x4", {Hex("#4f7d3a"), Hex("#3d6130"), 1.6f, 0.86f, 0.36f, 0.5f, 0.36f, 0.19f, X::SpareTire}},
      {"Limo", {Hex("#1d1d24"), Hex("#2a2a33"), 2.1f, 0.8f, 0.26f, 0.8f, 0.28f, 0.14f, X::None}},
      {"Swat", {Hex("#263a5a"), Hex("#1c2b44"), 1.8f, 0.9f, 0.36f, 0.62f, 0.46f, 0.17f, X::LightBar}},
      {"Tow", {Hex("#e8552d"), Hex("#c8431f"), 1.8f, 0.84f, 0.32f, 0.5f, 0.42f, 0.16f, X::TowCrane}},
      {"StationWagon", {Hex("#9b5de5"), Hex("#8347cc"), 1.7f, 0.8f, 0.28f, 0.9f, 0.3f, 0.14f, X::RoofRack}},
      {"Sedan", {Hex("#e63946"), Hex("#c92a36"), 1.6f, 0.78f, 0.27f, 0.6f, 0.3f, 0.14f, X::None}},
      {"OldCar", {Hex("#6fb98f"), Hex("#f1e3c6"), 1.5f, 0.76f, 0.3f, 0.5f, 0.34f, 0.15f, X::Fenders}},
      {"Mail", {Hex("#f4f4f0"), Hex("#2f6fd1"), 1.7f, 0.82f, 0.34f, 0.5f, 0.45f, 0.15f, X::MailStripe}},
      {"Truck", {Hex("#ff8c1a"), Hex("#e06f00"), 1.9f, 0.88f, 0.34f, 0.55f, 0.46f, 0.17f, X::Exhaust}},
      {"RegularTruck", {Hex("#3c8dde"), Hex("#2f73b8"), 1.8f, 0.86f, 0.32f, 0.52f, 0.42f, 0.16f, X::None}},
  };
  return models;
}

// Where the cargo bed's top is and how long it is, in the model's local space.
struct BedLayout {
  // The top of the chassis; the drawn bed slab adds 0.03 above it.
  float top;
  float rearZ;
  float frontZ;
};

BedLayout BedOf(const ModelSpec& s) {
  const float groundClear = s.wheelRadius * 0.9f;
  const float top = groundClear + s.chassisHeight;
  // Leaves 0.04 free behind the cab, and the same at the rear. For the Truck row: top 0.153 + 0.34
  // = 0.493, front 0.95 - 0.55 - 0.04 = 0.36, rear -0.91.
  const float frontZ = s.length * 0.5f - s.cabinLength - 0.04f;
  return {top, -s.length * 0.5f + 0.04f, frontZ};
}

// Adds each part with its own colour to a single mesh, which is why the models can share one white
// material. The origin lies on the ground at the middle of the truck, so y = 0 is where the wheels
// touch.
std::shared_ptr<Engine::Mesh> BuildMesh(const ModelSpec& s) {
  Engine::MeshBuilder b;
  const float groundClear = s.wheelRadius * 0.9f;
  const BedLayout bed = BedOf(s);
  const float halfW = s.width * 0.5f;
  const float halfL = s.length * 0.5f;
  // Chassis.
  b.Add(*Engine::MeshBuilders::RoundedBox({s.width, s.chassisHeight, s.length}, 0.08f, 3),
        Vector3(0, groundClear + s.chassisHeight * 0.5f, 0), Quaternion::Identity(), Vector3::One(), s.body);
  // Flat cargo bed behind the cab, with low side rails.
  const float bedLength = bed.frontZ - bed.rearZ;
  // The cab takes the front, so the bed's middle lies behind the origin: -0.275 for the Truck row.
  const float bedCentre = (bed.frontZ + bed.rearZ) * 0.5f;
  // The slab's upper face is at bed.top + 0.03, the height BuildVehicle uses for the container. It
  // is 0.1 narrower than the truck, which leaves 0.05 a side for the rails.
  b.Add(*Engine::MeshBuilders::Box({s.width - 0.1f, 0.03f, bedLength}), Vector3(0, bed.top + 0.015f, bedCentre),
        Quaternion::Identity(), Vector3::One(), kBed);
  for (float side : {-1.0f, 1.0f})
    b.Add(*Engine::MeshBuilders::RoundedBox({0.05f, 0.08f, bedLength}, 0.02f, 2),
          Vector3(side * (halfW - 0.025f), bed.top + 0.04f, bedCentre), Quaternion::Identity(), Vector3::One(), s.body);
  // Cab at the front with its windscreen and side windows.
  const float cabZ = halfL - s.cabinLength * 0.5f;
  // The cab stands on the chassis top, with its front flush with the chassis front.
  const float cabY = bed.top + s.cabinHeight * 0.5f;
  b.Add(*Engine::MeshBuilders::RoundedBox({s.width - 0.04f, s.cabinHeight, s.cabinLength}, 0.1f, 3), Vector3(0, cabY, cabZ),
        Quaternion::Identity(), Vector3::One(), s.cabin);
  // Centred 0.005 ahead of the cab's front and 0.02 thick, so the glass stands out by 0.015
  // instead of sharing a face with the cab.
  b.Add(*Engine::MeshBuilders::Box({s.width - 0.16f, s.cabinHeight * 0.5f, 0.02f}),
        Vector3(0, cabY + s.cabinHeight * 0.1f, halfL + 0.005f), Quaternion::Identity(), Vector3::One(), kWindow);
  // The cab's sides are at halfW - 0.02 and the glass reaches halfW - 0.005, so it stands out here
  // as well.
  for (float side : {-1.0f, 1.0f})
    b.Add(*Engine::MeshBuilders::Box({0.02f, s.cabinHeight * 0.45f, s.cabinLength * 0.6f}),
          Vector3(side * (halfW - 0.015f), cabY + s.cabinHeight * 0.1f, cabZ), Quaternion::Identity(), Vector3::One(),
          kWindow);
  // Headlamps.
  for (float side : {-1.0f, 1.0f})
    b.Add(*Engine::MeshBuilders::Cylinder(0.05f, 0.03f, 12), Vector3(side * (halfW - 0.14f), groundClear + s.chassisHeight * 0.6f, halfL + 0.01f),
          Quaternion::Euler(90, 0, 0), Vector3::One(), kLamp);
  // Wheels: a tyre and a hub each, axles near both ends.
  const auto tire = Engine::MeshBuilders::Cylinder(s.wheelRadius, 0.14f, 18);
  // Slightly longer than the tyre and shifted 0.005 outward below, so the hub shows 0.01 beyond
  // the tyre's outer face.
  const auto hub = Engine::MeshBuilders::Cylinder(s.wheelRadius * 0.5f, 0.15f, 12);
  // Axles sit 1.8 radii in from each end: z = 0.95 - 0.306 = 0.644 at the front of the Truck row.
  // The fenders repeat this expression and must change with it.
  for (float z : {halfL - s.wheelRadius * 1.8f, -halfL + s.wheelRadius * 1.8f})
    for (float side : {-1.0f, 1.0f}) {
      const Vector3 p(side * (halfW - 0.02f), s.wheelRadius, z);
      // The turn about z lays the upright cylinder along the axle.
      b.Add(*tire, p, Quaternion::Euler(0, 0, 90), Vector3::One(), kTire);
      b.Add(*hub, p + Vector3(side * 0.005f, 0, 0), Quaternion::Euler(0, 0, 90), Vector3::One(), kHub);
    }
  using X = ModelSpec::Extra;
  switch (s.extra) {
    case X::ForkMast:
      for (float side : {-1.0f, 1.0f}) {
        // The posts run from 0.05 to 0.95 above the ground.
        b.Add(*Engine::MeshBuilders::Box({0.06f, 0.9f, 0.06f}), Vector3(side * 0.22f, 0.5f, halfL + 0.05f),
              Quaternion::Identity(), Vector3::One(), Hex("#3a3a40"));
        // The forks reach 0.55 past the front, outside the trigger box, which is only as long as
        // the model.
        b.Add(*Engine::MeshBuilders::Box({0.07f, 0.03f, 0.5f}), Vector3(side * 0.18f, 0.08f, halfL + 0.3f),
              Quaternion::Identity(), Vector3::One(), Hex("#8a8a90"));
      }
      break;
    case X::SpareTire:
      // Turned to lie flat against the rear: the tyre is 0.14 thick, so a centre 0.07 behind the
      // chassis makes them touch.
      b.Add(*tire, Vector3(0, groundClear + s.chassisHeight * 0.6f, -halfL - 0.07f), Quaternion::Euler(90, 0, 0),
            Vector3::One(), kTire);
      b.Add(*Engine::MeshBuilders::Box({s.width - 0.1f, 0.04f, 0.04f}), Vector3(0, cabY + s.cabinHeight * 0.5f + 0.06f, cabZ),
            Quaternion::Identity(), Vector3::One(), kTire);
      break;
    case X::LightBar:
      // Both lamps rest on the cab roof; centres at 0.12 and widths of 0.2 leave a gap of 0.04
      // between them.
      b.Add(*Engine::MeshBuilders::RoundedBox({0.2f, 0.06f, 0.1f}, 0.02f, 2), Vector3(-0.12f, cabY + s.cabinHeight * 0.5f + 0.03f, cabZ),
            Quaternion::Identity(), Vector3::One(), Hex("#ff2a2a"));
      b.Add(*Engine::MeshBuilders::RoundedBox({0.2f, 0.06f, 0.1f}, 0.02f, 2), Vector3(0.12f, cabY + s.cabinHeight * 0.5f + 0.03f, cabZ),
            Quaternion::Identity(), Vector3::One(), Hex("#2a6bff"));
      break;
    case X::TowCrane:
      b.Add(*Engine::MeshBuilders::Box({0.08f, 0.08f, 0.6f}), Vector3(0, bed.top + 0.35f, bed.rearZ - 0.05f),
            Quaternion::Euler(-35, 0, 0), Vector3::One(), Hex("#ffd23f"));
      // The post starts at the chassis top and carries the tilted boom added before it.
      b.Add(*Engine::MeshBuilders::Box({0.1f, 0.4f, 0.1f}), Vector3(0, bed.top + 0.2f, bed.rearZ + 0.1f), Quaternion::Identity(),
            Vector3::One(), Hex("#ffd23f"));
      break;
    case X::RoofRack:
      for (float side : {-1.0f, 1.0f})
        b.Add(*Engine::MeshBuilders::Box({0.03f, 0.04f, s.cabinLength * 0.9f}),
              Vector3(side * (halfW - 0.1f), cabY + s.cabinHeight * 0.5f + 0.02f, cabZ), Quaternion::Identity(), Vector3::One(),
              Hex("#c0c0c8"));
      break;
    case X::Fenders:
      for (float z : {halfL - s.wheelRadius * 1.8f, -halfL + s.wheelRadius * 1.8f})
        for (float side : {-1.0f, 1.0f})
          b.Add(*Engine::MeshBuilders::Sphere(s.wheelRadius * 1.25f, 8, 12), Vector3(side * (halfW - 0.02f), s.wheelRadius * 1.3f, z),
                Quaternion::Identity(), Vector3(0.7f, 0.6f, 1.0f), s.body);
      break;
    case X::MailStripe:
      // Reaches 0.015 beyond the chassis side, so the stripe is not hidden in it.
      for (float side : {-1.0f, 1.0f})
        b.Add(*Engine::MeshBuilders::Box({0.02f, 0.06f, s.length * 0.9f}),
              Vector3(side * (halfW + 0.005f), groundClear + s.chassisHeight * 0.5f, 0), Quaternion::Identity(), Vector3::One(),
              Hex("#e63946"));
      break;
    case X::Exhaust:
      // Stands on the right, close behind the cab, from 0.05 to 0.55 above the chassis top.
      b.Add(*Engine::MeshBuilders::Cylinder(0.04f, 0.5f, 10), Vector3(halfW - 0.06f, bed.top + 0.3f, bed.frontZ - 0.02f),
            Quaternion::Identity(), Vector3::One(), Hex("#b0b0b8"));
      break;
    case X::None:
      break;
  }
  return b.Build("Vehicle");
}

Vehicle* AddVehicleFor(std::string_view className, Engine::GameObject& host) {
  // Compares the name of the type in each enum member's attribute, and skips members without an
  // attribute or a factory.
  for (const auto& m : Korvo::Attributes::EnumInfo<VehicleType>::Members)
    if (m.attribute && m.attribute->Type.Name() == className && m.factory) return m.factory(host);
  return nullptr;
}

// The root holds trigger, rigid body and movement. The mesh and the cargo hang under Body, so a
// shake, which turns only Body, moves them together and leaves the trigger, follow target and
// counter still.
Engine::GameObject* BuildVehicle(const std::string& className, const ModelSpec& model,
                                 const std::shared_ptr<Engine::Mesh>& mesh) {
  auto* root = Engine::GameObject::Create(className);
  root->SetLayer(Engine::PhysicsLayers::kTruck);
  // The box stands on the ground, since its centre is half its height up. For the Truck row the
  // height is 0.17 + 0.34 + 0.46 = 0.97.
  auto* collider = root->AddComponent<Engine::BoxCollider>(
      Vector3(model.width, model.wheelRadius + model.chassisHeight + model.cabinHeight, model.length),
      Vector3(0, (model.wheelRadius + model.chassisHeight + model.cabinHeight) * 0.5f, 0));
  // The truck reports what it overlaps instead of colliding with it; Vehicle::OnTriggerEnter
  // relies on this.
  collider->SetIsTrigger(true);
  root->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
  auto* movement = root->AddComponent<MovementController>();

  auto* body = Engine::GameObject::Create("Body");
  body->GetTransform()->SetParent(root->GetTransform(), false);
  body->AddComponent<Engine::MeshRenderer>(mesh, VehicleModels::SharedMaterial());

  const BedLayout bed = BedOf(model);
  // One column step, 0.14. The 4 by 4 grid must match the container's default size: starting 1.5
  // steps off centre puts the columns at -0.21, -0.07, 0.07 and 0.21, and the rows likewise around
  // the bed's middle.
  const float pitch = VehicleContainer::CellPosition(1, 4, 4).x;
  auto* containerObject = Engine::GameObject::Create("Container");
  containerObject->GetTransform()->SetParent(body->GetTransform(), false);
  // The first cell sits at the bed's front left; the grid fills toward the rear.
  containerObject->GetTransform()->SetLocalPosition(
      Vector3(-1.5f * pitch, bed.top + 0.03f + pitch * 0.5f, 1.5f * pitch + (bed.frontZ + bed.rearZ) * 0.5f));
  auto* container = containerObject->AddComponent<VehicleContainer>();

  auto* follow = Engine::GameObject::Create("FollowTarget");
  follow->GetTransform()->SetParent(root->GetTransform(), false);
  // Only the position matters for long: Vehicle::Update overwrites the rotation with the
  // follower's.
  follow->GetTransform()->SetLocalPosition(Vector3(0, 0.5f, 0.4f));

  auto* counterObject = Engine::GameObject::Create("Counter");
  counterObject->GetTransform()->SetParent(root->GetTransform(), false);
  // Kept above the cab roof by 0.7, which is 1.653 above the ground for the Truck row.
  counterObject->GetTransform()->SetLocalPosition(Vector3(0, bed.top + model.cabinHeight + 0.7f, 0));
  auto* text = counterObject->AddComponent<Engine::TextMesh>();
  text->SetCharacterSize(0.5f);
  text->SetText("0");
  counterObject->AddComponent<VehicleCounter>()->SetTextMesh(text);

  // Dust puffs behind the rear wheels; they start with the run.
  std::vector<Engine::ParticleSystem*> trails;
  for (float side : {-1.0f, 1.0f}) {
    auto* trailObject = Engine::GameObject::Create("Trail");
    trailObject->GetTransform()->SetParent(root->GetTransform(), false);
    trailObject->GetTransform()->SetLocalPosition(Vector3(side * (model.width * 0.5f - 0.05f), 0.05f, -model.length * 0.5f));
    trailObject->GetTransform()->SetLocalRotation(Quaternion::Euler(-20.0f, 180.0f, 0.0f));
    auto* trail = trailObject->AddComponent<Engine::ParticleSystem>();
    Engine::ParticleSettings& settings = trail->Settings();
    settings.looping = true;
    settings.playOnAwake = false;
    settings.startLifetime = {0.5f};
    settings.startSpeed = {1.0f};
    settings.startSize = {0.12f};
    settings.startColor = Color(0.85f, 0.82f, 0.76f, 0.7f);
    settings.rateOverTime = 14.0f;
    // Well above need: 14 particles a second living 0.5 s make about 7 at a time.
    settings.maxParticles = 40;
    settings.shapeAngle = 15.0f;
    settings.shapeRadius = 0.05f;
    trails.push_back(trail);
  }

  Vehicle* vehicle = AddVehicleFor(className, *root);
  // With no matching vehicle type the root is still returned, as a model without a Vehicle
  // component.
  if (vehicle) {
    vehicle->SetTrails(trails);
    vehicle->SetStartingHealth(3.0f);
    vehicle->SetMovementController(movement);
    vehicle->SetFollowTarget(follow->GetTransform());
    vehicle->SetContainer(container);
    vehicle->SetBody(body->GetTransform());
  }
  return root;
}

}  // namespace

const std::shared_ptr<Engine::Material>& VehicleModels::SharedMaterial() {
  // Created on the first call and used by all the vehicles, so a change to it shows on each of
  // them.
  static const std::shared_ptr<Engine::Material> material = Engine::Material::Lit(Color::White());
  return material;
}

std::shared_ptr<Engine::Mesh> VehicleModels::MeshOf(std::string_view className) {
  static std::map<std::string, std::shared_ptr<Engine::Mesh>, std::less<>> meshes;
  // Copies of one model share the cached mesh, so it must not be altered for a single truck.
  if (auto it = meshes.find(className); it != meshes.end()) return it->second;
  const auto& models = Specs();
  auto model = models.find(className);
  // An unknown name gives null and is not cached.
  if (model == models.end()) return nullptr;
  auto mesh = BuildMesh(model->second);
  meshes.emplace(std::string(className), mesh);
  return mesh;
}

void VehicleModels::RegisterTemplates() {
  for (const auto& [name, model] : Specs()) {
    // A name already registered keeps its template, so calling this again changes nothing.
    if (Engine::Templates::Has(name)) continue;
    // A model's mesh is built when the first copy of it is made: a run shows one vehicle
    // (the customization screen a few more), not all twelve.
    Engine::Templates::Register(name, [name = name, model = model] { return BuildVehicle(name, model, MeshOf(name)); });
  }
}

}  // namespace Korvo::Blockhaul
