#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "game/rewards/BaseCustomizationData.h"
#include "game/rewards/IDataManager.h"

namespace Korvo::Blockhaul {

// A catalogue loaded from the packed data when the manager is made (TCustomizationData::Load
// reads the file named after the catalogue's type). Without it every answer is empty:
// no items, index -1, no item.
template <class TCustomizationData, class TItemData>
class DataManager : public IDataManager<TItemData> {
 public:
  using Predicate = typename IDataManager<TItemData>::Predicate;

  DataManager() : _data(TCustomizationData::Load()) {}
  explicit DataManager(std::unique_ptr<TCustomizationData> data) : _data(std::move(data)) {}

  TCustomizationData* Data() const { return _data.get(); }

  std::vector<TItemData*> GetItems(const Predicate& predicate) override {
    std::vector<TItemData*> out;
    if (!_data) return out;
    for (TItemData& item : _data->Items)
      if (predicate(item)) out.push_back(&item);
    return out;
  }
  // The catalogue's own items, in tile order.
  std::vector<TItemData*> GetItems() override { return GetItems([](const ItemData&) { return true; }); }
  int GetIndex(std::string_view id) const override { return _data ? _data->GetIndex(id) : -1; }
  TItemData* GetItem(int index) override {
    if (!_data || index < 0 || static_cast<size_t>(index) >= _data->Items.size()) return nullptr;
    return &_data->Items[static_cast<size_t>(index)];
  }
  TItemData* GetItem(std::string_view id) override { return _data ? _data->Find(id) : nullptr; }
  const Engine::UI::Sprite* GetSprite(const ItemData& data) const { return _data ? _data->GetSprite(data) : nullptr; }
  const Engine::UI::Sprite* GetMask(const ItemData& data) const { return _data ? _data->GetMask(data) : nullptr; }

 private:
  std::unique_ptr<TCustomizationData> _data;
};

}  // namespace Korvo::Blockhaul
