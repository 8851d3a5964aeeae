#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/ICustomization.h"
#include "game/data/JsonMembers.h"
#include "game/data/PrefsData.h"

namespace Korvo::Blockhaul {

// Which vehicles the player owns and which one they drive. Selecting another vehicle
// adds it to the owned ones, saves, and (unless it is the very first selection) announces
// the change with a CustomizationMessage, on which the truck on the road is rebuilt. The
// catalogue's owned flags are set from this record after it has been read.
class CustomizationPrefsData : public Serialization::PrefsData, public ICustomization {
 public:
  static constexpr std::string_view kFullName = "Korvo.Blockhaul.CustomizationPrefsData";

  CustomizationPrefsData() = default;

  // The selected vehicle's id; none until the first selection.
  const std::optional<std::string>& SelectedVehicleID() const { return _selectedVehicleID; }
  // Nothing for the id already selected; otherwise selects it, owns it, saves, and
  // publishes the change when a vehicle was selected before.
  void SetSelectedVehicleID(std::optional<std::string> id);
  const std::vector<std::string>& CollectedVehicles() const { return _collectedVehicles; }
  bool IsCollected(std::string_view id) const;

  // Selects and owns `id` and saves, without announcing it (a treasure claimed).
  void ClaimVehicle(const std::string& id);
  // Owns `id` (and marks it owned in the catalogue) unless it is owned already.
  void AddVehicle(const std::string& id);
  // Announces the selected id.
  void Publish() const;

  // A member that does not read takes what a new player has: the vehicles the catalogue
  // marks owned, and the first of them selected.
  static void DescribeMembers(Serialization::MemberTable<CustomizationPrefsData>& m);
  static std::vector<std::string> StartingVehicles();

 protected:
  // A new player owns the vehicles the catalogue marks owned; the first of them is selected.
  void OnReset() override;
  // The first time: marks every owned vehicle in the catalogue.
  void OnReaded() override;

 private:
  std::optional<std::string> _selectedVehicleID;
  std::vector<std::string> _collectedVehicles;
  bool _isFirstReaded = false;
};

}  // namespace Korvo::Blockhaul
