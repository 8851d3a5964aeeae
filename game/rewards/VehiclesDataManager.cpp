#include "game/rewards/VehiclesDataManager.h"

#include <memory>

#include "platform/core/Runtime.h"

namespace Korvo::Blockhaul {

namespace {
std::unique_ptr<VehiclesDataManager>& Slot() {
  static std::unique_ptr<VehiclesDataManager> instance;
  return instance;
}

// The owned flags are rebuilt from the player's record after every start: a new runtime
// (each test) loads the catalogue again.
const bool kResetRegistered = [] {
  Engine::Runtime::RegisterStaticReset([] { Slot().reset(); });
  return true;
}();
}  // namespace

VehiclesDataManager& VehiclesDataManager::Instance() {
  (void)kResetRegistered;
  if (!Slot()) Slot() = std::make_unique<VehiclesDataManager>();
  return *Slot();
}

void VehiclesDataManager::Reset() { Slot().reset(); }

void VehiclesDataManager::UpdateData(const std::vector<std::string>& ids) {
  for (const std::string& id : ids)
    if (VehicleItemData* item = GetItem(std::string_view(id))) item->SetEnabled(true);
}

VehicleItemData* VehiclesDataManager::FirstEnabled() {
  std::vector<VehicleItemData*> owned = GetItems([](const ItemData& item) { return item.Enabled(); });
  return owned.empty() ? nullptr : owned.front();
}

}  // namespace Korvo::Blockhaul
