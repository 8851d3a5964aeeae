/*
 * Builds the set of treasure kinds from a registered template and finds a kind, or an item of it,
 * by index. The template has to be registered before Load can copy it.
 */
#include "game/treasures/TreasuresData.h"

#include <stdexcept>
#include <string>

#include "game/level/RandomGenerator.h"
#include "game/treasures/VehicleTreasureCreator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"

namespace Korvo::Blockhaul {

TreasuresData* TreasuresData::Load(Engine::Transform* parent) {
  Engine::GameObject* go = Engine::Resources::Instantiate(kTemplateName);
  if (!go) return nullptr;
  auto* data = go->GetComponent<TreasuresData>();
  if (!data) {
    // The copy already exists at this point, so it is destroyed rather than left behind without an
    // owner.
    Engine::Object::Destroy(go);
    return nullptr;
  }
  if (parent) go->GetTransform()->SetParent(parent, false);
  return data;
}

void TreasuresData::RegisterTemplate() {
  // A repeated call keeps the template registered first.
  if (Engine::Templates::Has(kTemplateName)) return;
  Engine::Templates::Register(kTemplateName, [] {
    Engine::GameObject* go = Engine::GameObject::Create(kTemplateName);
    auto* data = go->AddComponent<TreasuresData>();
    Engine::GameObject* vehicles = Engine::GameObject::Create("VehicleTreasureCreator", go->GetTransform());
    // The position in Creators is the index that GetRandom hands out and GetCreator takes. The
    // vehicles are 0; a kind inserted before them would change what a stored index means.
    data->Creators.emplace_back(vehicles->AddComponent<VehicleTreasureCreator>());
    return go;
  });
}

std::pair<int, TreasureCreator*> TreasuresData::GetRandom() {
  if (Creators.empty()) throw std::logic_error("Creators is not empty.");
  const int index = RandomGenerator::Next(0, Count());
  return {index, GetCreator(index)};
}

TreasureCreator* TreasuresData::GetCreator(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return Creators[static_cast<size_t>(index)].Get();
}

ItemData* TreasuresData::GetItemData(int index, const std::string& id) const {
  TreasureCreator* creator = GetCreator(index);
  // An index out of range and an id unknown to the creator both end as null.
  return creator ? creator->GetItemData(id) : nullptr;
}

}  // namespace Korvo::Blockhaul
