/*
 * Turns colour codes into stone templates, one per distinct colour. The codes come from the
 * building catalogue or from the caller and are put in upper case, so that template names and
 * material keys agree whatever the input's case. All stones share one mesh, and stones of one
 * colour share one material. A stone itself is built only when its template's factory runs.
 */
#include "game/trackitems/stones/StoneModels.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "framework/timers/CountdownBehaviour.h"
#include "game/trackitems/stones/StonePickup.h"
#include "game/world/BuildingsData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Json.h"

namespace Korvo::Blockhaul {

namespace {
// Seconds a stone thrown off the truck stays on the road.
constexpr float kSuicideDelay = 3.0f;

std::string Upper(std::string s) {
  // toupper is undefined for negative values other than EOF, and char may be signed, hence the
  // cast to unsigned char first.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Parses RRGGBB (already checked by the packaging validator; anything else is grey).
Engine::Color ParseHex(const std::string& hex) {
  // The check comes before stoul, which would throw on text that holds no number.
  if (!IsBuildingColorHex(hex)) return Engine::Color(0.5f, 0.5f, 0.5f);
  const unsigned long v = std::stoul(hex, nullptr, 16);
  // The casts keep the low eight bits of each shift: FFCC30 gives FF = 255, then FFCC cut to CC =
  // 204, then 30 = 48.
  return Engine::Color::FromBytes(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}

Engine::GameObject* BuildStone(const std::string& hex) {
  Engine::GameObject* go = Engine::GameObject::Create("StonePickup_" + hex);
  go->SetLayer(Engine::PhysicsLayers::kPickup);
  // Off from the start: a level lays hundreds of stones, every one drawn by the manager's
  // instancing, and switching each renderer on only to switch it off again costs more
  // than making the stone. A stone that is not instanced switches it on (Pickup).
  go->AddComponent<Engine::MeshRenderer>(StoneModels::SharedMesh(), StoneModels::MaterialOf(hex))->SetEnabled(false);
  go->AddComponent<Engine::BoxCollider>(Engine::Vector3::One() * StoneModels::kSize);
  auto* body = go->AddComponent<Engine::Rigidbody>();
  // Kinematic, so gravity and collisions do not move a stone while this stays set.
  body->SetIsKinematic(true);
  body->SetMass(1.0f);
  auto* countdown = go->AddComponent<CountdownBehaviour>();
  countdown->SetDuration(kSuicideDelay);
  // The countdown does not start on waking; a stone lying on the road would otherwise begin its
  // three seconds at once.
  countdown->SetPlayOnAwake(false);
  go->AddComponent<StoneSuicide>();
  go->AddComponent<StonePickup>();
  return go;
}
}  // namespace

const std::shared_ptr<Engine::Mesh>& StoneModels::SharedMesh() {
  static std::shared_ptr<Engine::Mesh> mesh;
  if (!mesh) mesh = Engine::MeshBuilders::RoundedBox(Engine::Vector3::One() * kSize, 0.03f, 1);
  return mesh;
}

std::shared_ptr<Engine::Material> StoneModels::MaterialOf(const std::string& hex) {
  static std::map<std::string, std::shared_ptr<Engine::Material>> materials;
  const std::string key = Upper(hex);
  // Indexing inserts a null entry for a new colour, and the reference lets the code below fill it
  // in place. Since the key is in upper case, ffcc30 and FFCC30 get the same material.
  auto& m = materials[key];
  if (!m) {
    m = Engine::Material::Lit(ParseHex(key));
    m->SetName("Stone_" + key);
  }
  return m;
}

std::vector<std::string> StoneModels::CatalogueColors() {
  std::vector<std::string> out;
  const std::optional<std::string> text = Engine::Resources::LoadText(BuildingsData::kFileName);
  if (!text) return out;
  try {
    // Buildings belongs to the temporary that Parse returns; the loop's hidden reference to that
    // member keeps the whole result alive until the loop ends.
    for (const BuildingData& b : BuildingsData::Parse(*text, BuildingsData::kFileName).Buildings)
      for (const std::string& c : b.Colors) {
        std::string hex = Upper(c);
        // Keeps the first appearance of each valid colour in catalogue order; malformed codes are
        // dropped here and get no template.
        if (IsBuildingColorHex(hex) && std::find(out.begin(), out.end(), hex) == out.end()) out.push_back(hex);
      }
  } catch (const Engine::JsonException& e) {
    Engine::Log::Error(std::string("StoneModels: ") + e.what());
  }
  return out;
}

std::vector<Engine::Template> StoneModels::RegisterTemplates() { return RegisterTemplates(CatalogueColors()); }

std::vector<Engine::Template> StoneModels::RegisterTemplates(const std::vector<std::string>& colors) {
  std::vector<Engine::Template> out;
  for (const std::string& c : colors) {
    const std::string hex = Upper(c);
    const std::string name = "StonePickup_" + hex;
    // The factory outlives this loop, so it holds its own copy of the code. A colour given twice
    // is registered once but listed twice in the result, which matches the input entry for entry.
    if (!Engine::Templates::Has(name)) Engine::Templates::Register(name, [hex] { return BuildStone(hex); });
    out.push_back(Engine::Template{name});
  }
  return out;
}

}  // namespace Korvo::Blockhaul
