#pragma once
#include <string_view>

#include "game/data/ISettings.h"
#include "game/data/JsonMembers.h"
#include "game/data/PrefsData.h"
#include "game/data/PropertyChangedEventArgs.h"
#include "platform/core/Event.h"

namespace Korvo::Blockhaul {

// The player's settings. Every change of value is announced through PropertyChanged
// (with this record as the sender) and then saved; writing the value already held does
// nothing.
class SettingsPrefsData : public Serialization::PrefsData, public ISettings {
 public:
  static constexpr std::string_view kFullName = "Korvo.Blockhaul.SettingsPrefsData";

  SettingsPrefsData() = default;

  Engine::Event<SettingsPrefsData&, const PropertyChangedEventArgs&> PropertyChanged;

  bool MuteSfx() const override { return _muteSfx; }
  void SetMuteSfx(bool value) override;
  bool MuteMaster() const override { return _muteMaster; }
  void SetMuteMaster(bool value) override;
  bool Vibration() const override { return _vibration; }
  void SetVibration(bool value) override;
  // The password-locked admin mode.
  bool AdminMode() const { return _adminMode; }
  void SetAdminMode(bool value);

  static void DescribeMembers(Serialization::MemberTable<SettingsPrefsData>& m) {
    // A setting that does not read takes a new player's value, like OnReset.
    m.Property("MuteSfx", &SettingsPrefsData::MuteSfx, &SettingsPrefsData::SetMuteSfx)
        .Default([] { return false; })
        .Property("MuteMaster", &SettingsPrefsData::MuteMaster, &SettingsPrefsData::SetMuteMaster)
        .Default([] { return false; })
        .Property("Vibration", &SettingsPrefsData::Vibration, &SettingsPrefsData::SetVibration)
        .Default([] { return true; })
        .Property("AdminMode", &SettingsPrefsData::AdminMode, &SettingsPrefsData::SetAdminMode)
        .Default([] { return false; });
  }

 protected:
  // A new player hears everything and feels vibration.
  void OnReset() override;
  virtual void OnPropertyChanged(const char* propertyName);

 private:
  void Change(bool& field, bool value, const char* propertyName);

  bool _muteSfx = false;
  bool _muteMaster = false;
  bool _vibration = false;
  bool _adminMode = false;
};

}  // namespace Korvo::Blockhaul
