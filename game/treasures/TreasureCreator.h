#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/BaseBehaviour.h"
#include "game/core/ITreasureCreator.h"
#include "game/rewards/BaseCustomizationData.h"

namespace Engine::UI {
struct Sprite;
}

namespace Korvo::Blockhaul {

// A kind of treasure: draws a not-yet-owned item from its customization catalogue, and
// shows, grants or withdraws the item it is set to.
class TreasureCreator : public BaseBehaviour, public ITreasureCreator {
 public:
  using Predicate = BaseCustomizationData<>::Predicate;
  // Destruct removes the shown model; the creator itself stays with its kind of treasure
  // for as long as the game runs.
  using ITreasureCreator::Destruct;

  // The catalogue the items come from; set when the creator is built.
  void SetData(BaseCustomizationData<>* data) { _data = data; }
  BaseCustomizationData<>* Data() const { return _data; }

  void Initialize(std::string id) { _currentId = std::move(id); }
  const std::string& CurrentID() const { return _currentId; }

  // A random item the player does not own yet (null when they own every one): drawn
  // with `seed`, or clock-seeded with −1.
  ItemData* Random(int seed = -1);
  std::vector<ItemData*> GetItems(const Predicate& predicate) const;
  ItemData* GetCurrentItemData() const { return GetItemData(_currentId); }
  // Null for an empty id or one that names no item.
  ItemData* GetItemData(std::string_view id) const;
  int GetIndex(std::string_view id) const;
  const Engine::UI::Sprite* GetSprite(const ItemData& item) const;
  const Engine::UI::Sprite* GetMask(const ItemData& item) const;

 private:
  BaseCustomizationData<>* _data = nullptr;
  std::string _currentId;
};

}  // namespace Korvo::Blockhaul
