#pragma once
#include <vector>

namespace Korvo::Blockhaul {

// An observer of one typed inventory. Every change reaches it as one call carrying the
// number of records after the whole change.
template <class T>
class IInventoryNotify {
 public:
  virtual ~IInventoryNotify() = default;
  // `count`: records held after the change; `datas`: the records just added, or empty
  // when records were taken out.
  virtual void OnUpdatedInventory(int count, const std::vector<T>& datas) = 0;
  // `datas`: a copy of every record held, oldest first.
  virtual void OnAttachedInventory(int count, const std::vector<T>& datas) = 0;
  virtual void OnDetachedInventory() = 0;
};

}  // namespace Korvo::Blockhaul
