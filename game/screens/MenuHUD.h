#pragma once
#include <cstdint>

#include "framework/ui/UIBaseBehaviour.h"
#include "framework/ui/accessory/CounterText.h"
#include "game/screens/widgets/MultiplierButton.h"
#include "game/screens/widgets/UIButton.h"
#include "platform/core/Ref.h"

namespace Engine {
class Transform;
}  // namespace Engine

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Korvo::Blockhaul {

// A group of the menu's buttons that is shown and hidden as one.
class MenuPanelButtons : public UI::UIBaseBehaviour {};

// The menu screen between levels: the level number, the coin and stone counters, the two
// upgrade buttons, the play button and the settings and garage entries. Its controls are
// set when the scene is built; the menu state fills them.
class MenuHUD : public UI::UIBaseBehaviour {
 public:
  // The menu screen under the HUD: the settings and garage entries in the top left, the
  // coin and stone counters in the top right, the level number under them, the two
  // upgrades above a big play button near the bottom.
  static MenuHUD* Build(Engine::Transform* hud);

  struct Controls {
    Engine::UI::Text* level = nullptr;
    Engine::UI::Text* coins = nullptr;
    Engine::UI::Button* play = nullptr;
    UI::Accessory::CounterText* coinCollector = nullptr;
    UIButton* coinButton = nullptr;
    UI::Accessory::CounterText* stoneCollector = nullptr;
    MultiplierButton* stoneButton = nullptr;
    MultiplierButton* incomeButton = nullptr;
    UIButton* settingsButton = nullptr;
    UIButton* storeButton = nullptr;
    MenuPanelButtons* multiplierPanelButtons = nullptr;
    MenuPanelButtons* storePanelButtons = nullptr;
  };
  void SetControls(Engine::UI::Text* level, Engine::UI::Text* coins, Engine::UI::Button* play);
  void SetControls(const Controls& controls);

  void ShowLevel(int32_t number);
  void ShowCoins(int32_t coins);
  // The button click sound, through the audio service (it follows the effects mute).
  void PlayClick();
  Engine::UI::Button* PlayButton() const { return _playButton.Get(); }
  Engine::UI::Text* LevelText() const { return _levelText.Get(); }
  Engine::UI::Text* CoinText() const { return _coinText.Get(); }
  UI::Accessory::CounterText* CoinCollector() const { return _coinCollector.Get(); }
  UIButton* CoinButton() const { return _coinButton.Get(); }
  UI::Accessory::CounterText* StoneCollector() const { return _stoneCollector.Get(); }
  MultiplierButton* StoneButton() const { return _stoneButton.Get(); }
  MultiplierButton* IncomeButton() const { return _incomeButton.Get(); }
  UIButton* SettingsButton() const { return _settingsButton.Get(); }
  UIButton* StoreButton() const { return _storeButton.Get(); }
  MenuPanelButtons* MultiplierPanelButtons() const { return _multiplierPanel.Get(); }
  MenuPanelButtons* StorePanelButtons() const { return _storePanel.Get(); }

 private:
  Engine::Ref<Engine::UI::Text> _levelText;
  Engine::Ref<Engine::UI::Text> _coinText;
  Engine::Ref<Engine::UI::Button> _playButton;
  Engine::Ref<UI::Accessory::CounterText> _coinCollector;
  Engine::Ref<UIButton> _coinButton;
  Engine::Ref<UI::Accessory::CounterText> _stoneCollector;
  Engine::Ref<MultiplierButton> _stoneButton;
  Engine::Ref<MultiplierButton> _incomeButton;
  Engine::Ref<UIButton> _settingsButton;
  Engine::Ref<UIButton> _storeButton;
  Engine::Ref<MenuPanelButtons> _multiplierPanel;
  Engine::Ref<MenuPanelButtons> _storePanel;
};

}  // namespace Korvo::Blockhaul
