#include "game/data/SettingsPrefsData.h"

#include "game/data/JsonPrefs.h"

namespace Korvo::Blockhaul {

// The field is set first, so listeners already see the new value, and the save comes last, so it
// also holds whatever they changed in this record meanwhile.
void SettingsPrefsData::Change(bool& field, bool value, const char* propertyName) {
  if (field == value) return;
  field = value;
  OnPropertyChanged(propertyName);
  Serialization::JsonPrefs::Save<SettingsPrefsData>(*this);
}

void SettingsPrefsData::OnPropertyChanged(const char* propertyName) {
  PropertyChanged.Invoke(*this, PropertyChangedEventArgs{propertyName});
}

void SettingsPrefsData::SetMuteSfx(bool value) { Change(_muteSfx, value, "MuteSfx"); }
void SettingsPrefsData::SetMuteMaster(bool value) { Change(_muteMaster, value, "MuteMaster"); }
void SettingsPrefsData::SetVibration(bool value) { Change(_vibration, value, "Vibration"); }
void SettingsPrefsData::SetAdminMode(bool value) { Change(_adminMode, value, "AdminMode"); }

// Going through the setters means only real changes count: on a new record three values already
// match, and just vibration, initialised to false, is announced and saved.
void SettingsPrefsData::OnReset() {
  SetMuteSfx(false);
  SetMuteMaster(false);
  SetVibration(true);
  SetAdminMode(false);
}

}  // namespace Korvo::Blockhaul
