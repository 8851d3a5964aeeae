#pragma once

namespace Korvo::Blockhaul {

class GameManager;
class IHUDManager;
class ILevel;
class ICustomization;
class ICollected;
class ISettings;
class ILevelPopupRules;

// The service locator every screen state is built with: the HUD's state machine, the
// level controller and the player's records under the narrow names the screens use.
class IWrapper {
 public:
  virtual ~IWrapper() = default;
  virtual IHUDManager* HUD() const = 0;
  virtual GameManager* Game() const = 0;
  virtual ILevel* Level() const = 0;
  virtual ICustomization* Customization() const = 0;
  virtual ICollected* Collected() const = 0;
  virtual ISettings* Settings() const = 0;
  virtual ILevelPopupRules* LevelRules() const = 0;
};

}  // namespace Korvo::Blockhaul
