/*
 * Draws treasures from the attached catalogue and answers lookups in it. Without a catalogue each
 * query yields an empty result: no items, null or -1.
 */
#include "game/treasures/TreasureCreator.h"

#include "game/level/RandomGenerator.h"

namespace Korvo::Blockhaul {

ItemData* TreasureCreator::Random(int seed) {
  std::vector<ItemData*> items = GetItems([](const ItemData& item) { return !item.Enabled(); });
  // An empty list must leave here, since there is no index to draw from it.
  if (items.empty()) return nullptr;
  const auto count = static_cast<int32_t>(items.size());
  // The index is a position among the items not yet owned, not in the catalogue, so a seed can
  // pick another item once one is owned.
  const int32_t index = seed == -1 ? RandomGenerator::Next(0, count) : RandomGenerator::Next(0, count, seed);
  return items[static_cast<size_t>(index)];
}

std::vector<ItemData*> TreasureCreator::GetItems(const Predicate& predicate) const {
  return _data ? _data->GetItems(predicate) : std::vector<ItemData*>{};
}

ItemData* TreasureCreator::GetItemData(std::string_view id) const {
  if (!_data || id.empty()) return nullptr;
  return _data->GetItem(id);
}

int TreasureCreator::GetIndex(std::string_view id) const { return _data ? _data->GetIndex(id) : -1; }

const Engine::UI::Sprite* TreasureCreator::GetSprite(const ItemData& item) const {
  return _data ? _data->GetSprite(item) : nullptr;
}

const Engine::UI::Sprite* TreasureCreator::GetMask(const ItemData& item) const {
  return _data ? _data->GetMask(item) : nullptr;
}

}  // namespace Korvo::Blockhaul
