#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "game/rewards/ItemData.h"

namespace Korvo::Blockhaul {

// What the screens and rewards ask of a customization catalogue.
template <class TItemData>
class IDataManager {
 public:
  using Predicate = std::function<bool(const ItemData&)>;

  virtual ~IDataManager() = default;
  virtual std::vector<TItemData*> GetItems(const Predicate& predicate) = 0;
  virtual std::vector<TItemData*> GetItems() = 0;
  virtual int GetIndex(std::string_view id) const = 0;
  virtual TItemData* GetItem(int index) = 0;
  virtual TItemData* GetItem(std::string_view id) = 0;
};

}  // namespace Korvo::Blockhaul
