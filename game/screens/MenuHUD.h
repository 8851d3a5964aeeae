#pragma once
#include <cstdint>

#include "framework/ui/UIBaseBehaviour.h"
#include "platform/core/Ref.h"

namespace Engine {
class Transform;
}  // namespace Engine

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Korvo::Blockhaul {

// The menu screen between levels: the level number, the coin balance and the play
// button. Its controls are set when the scene is built; the menu state fills them.
class MenuHUD : public UI::UIBaseBehaviour {
 public:
  // The menu screen under the HUD: the level number at the top, the coin balance in a
  // pill at the top right and a big play button near the bottom.
  static MenuHUD* Build(Engine::Transform* hud);

  void SetControls(Engine::UI::Text* level, Engine::UI::Text* coins, Engine::UI::Button* play);

  void ShowLevel(int32_t number);
  void ShowCoins(int32_t coins);
  // The button click sound, through the audio service (it follows the effects mute).
  void PlayClick();
  Engine::UI::Button* PlayButton() const { return _playButton.Get(); }
  Engine::UI::Text* LevelText() const { return _levelText.Get(); }
  Engine::UI::Text* CoinText() const { return _coinText.Get(); }

 private:
  Engine::Ref<Engine::UI::Text> _levelText;
  Engine::Ref<Engine::UI::Text> _coinText;
  Engine::Ref<Engine::UI::Button> _playButton;
};

}  // namespace Korvo::Blockhaul
