#pragma once
#include <utility>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "platform/core/Ref.h"

namespace Engine {
class Transform;
}

namespace Korvo::Blockhaul {

class ItemData;
class TreasureCreator;

// The kinds of treasure there are, loaded from the template "TreasuresData".
class TreasuresData : public BaseBehaviour {
 public:
  static constexpr const char* kTemplateName = "TreasuresData";

  std::vector<Engine::Ref<TreasureCreator>> Creators;

  // A new copy of the template under `parent`; null when there is no such template or it
  // carries no TreasuresData.
  static TreasuresData* Load(Engine::Transform* parent);
  // The template: the vehicle treasure alone.
  static void RegisterTemplate();

  // A creator drawn uniformly (clock-seeded) with its index. Throws when there is none.
  std::pair<int, TreasureCreator*> GetRandom();
  // Null for an index without a creator.
  TreasureCreator* GetCreator(int index) const;
  ItemData* GetItemData(int index, const std::string& id) const;
  int Count() const { return static_cast<int>(Creators.size()); }
};

}  // namespace Korvo::Blockhaul
