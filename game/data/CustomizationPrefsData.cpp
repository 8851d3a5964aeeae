/*
 * Keeps the player's owned vehicle ids and the selected one, and passes ownership on to the
 * vehicle catalogue. Selecting or claiming a vehicle goes through AddVehicle and then saves the
 * whole record; only the selection setter may publish afterwards. A reset fills both fields
 * straight from the catalogue's enabled items, neither saving nor publishing here.
 */
#include "game/data/CustomizationPrefsData.h"

#include <algorithm>

#include "game/data/JsonPrefs.h"
#include "game/shared/MessageAggregator.h"
#include "game/shared/Messages.h"
#include "game/rewards/VehiclesDataManager.h"

namespace Korvo::Blockhaul {

std::vector<std::string> CustomizationPrefsData::StartingVehicles() {
  std::vector<std::string> ids;
  for (VehicleItemData* item : VehiclesDataManager::Instance().GetItems([](const ItemData& i) { return i.Enabled(); }))
    ids.push_back(item->ID());
  return ids;
}

void CustomizationPrefsData::DescribeMembers(Serialization::MemberTable<CustomizationPrefsData>& m) {
  // The owned list is read before the selection, so that the selection's setter, which
  // runs while reading and saves, never writes a half-read record.
  m.Member("CollectedVehicles", &CustomizationPrefsData::_collectedVehicles)
      .Default([] { return StartingVehicles(); })
      .Property("SelectedVehicleID", &CustomizationPrefsData::SelectedVehicleID, &CustomizationPrefsData::SetSelectedVehicleID)
      .Default([] {
        // With no enabled item the default is an empty selection, because front() on an empty list
        // is undefined.
        std::vector<std::string> owned = StartingVehicles();
        return owned.empty() ? std::optional<std::string>() : std::optional<std::string>(owned.front());
      });
}

bool CustomizationPrefsData::IsCollected(std::string_view id) const {
  return std::find(_collectedVehicles.begin(), _collectedVehicles.end(), id) != _collectedVehicles.end();
}

void CustomizationPrefsData::AddVehicle(const std::string& id) {
  if (IsCollected(id)) return;
  _collectedVehicles.push_back(id);
  // Reached only for a newly owned id. One the catalogue does not find still stays in the owned
  // list.
  if (VehicleItemData* item = VehiclesDataManager::Instance().GetItem(std::string_view(id))) item->SetEnabled(true);
}

void CustomizationPrefsData::SetSelectedVehicleID(std::optional<std::string> id) {
  if (id == _selectedVehicleID) return;
  // Must be taken before the assignment below replaces the old selection, or the first selection
  // would be published too.
  const bool hadSelection = _selectedVehicleID.has_value();
  _selectedVehicleID = std::move(id);
  // Reads the field because `id` has been moved from. An empty selection adds nothing, yet it is
  // saved and can be published as an empty text.
  if (_selectedVehicleID) AddVehicle(*_selectedVehicleID);
  Serialization::JsonPrefs::Save<CustomizationPrefsData>(*this);
  if (hadSelection) Publish();
}

void CustomizationPrefsData::ClaimVehicle(const std::string& id) {
  _selectedVehicleID = id;
  AddVehicle(id);
  Serialization::JsonPrefs::Save<CustomizationPrefsData>(*this);
}

void CustomizationPrefsData::Publish() const {
  CustomizationMessage message;
  message.VehicleID = _selectedVehicleID.value_or("");
  MessageAggregator::Instance().Publish(message);
}

void CustomizationPrefsData::OnReset() {
  _collectedVehicles = {};
  std::vector<std::string> owned = StartingVehicles();
  if (owned.empty()) return;
  // Copied before the list is moved from on the next line.
  _selectedVehicleID = owned.front();
  _collectedVehicles = std::move(owned);
}

void CustomizationPrefsData::OnReaded() {
  if (_isFirstReaded) return;
  _isFirstReaded = true;
  VehiclesDataManager::Instance().UpdateData(_collectedVehicles);
}

}  // namespace Korvo::Blockhaul
