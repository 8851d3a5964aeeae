#pragma once

namespace Korvo::Blockhaul {

// The player's sound and vibration settings, as the screens and the level controller see them.
class ISettings {
 public:
  virtual ~ISettings() = default;
  virtual bool MuteSfx() const = 0;
  virtual void SetMuteSfx(bool value) = 0;
  virtual bool MuteMaster() const = 0;
  virtual void SetMuteMaster(bool value) = 0;
  virtual bool Vibration() const = 0;
  virtual void SetVibration(bool value) = 0;
};

}  // namespace Korvo::Blockhaul
