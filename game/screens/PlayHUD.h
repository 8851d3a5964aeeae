#pragma once
#include "framework/ui/UIBaseBehaviour.h"
#include "framework/ui/accessory/CounterText.h"
#include "game/screens/widgets/UIButton.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Engine {
class Transform;
}
namespace Engine::UI {
class Text;
}
namespace Korvo::UI::Accessory {
class CounterText;
}

namespace Korvo::Blockhaul {

class UIButton;
class PickupFlights;

// The screen while a level is played: the level caption at the top, the coin and stone
// counters in pills under it and the pause button in the top left corner. Escape asks for
// a pause like the button does, unless a popup used the press to close itself.
class PlayHUD : public UI::UIBaseBehaviour {
 public:
  // The play screen under the HUD.
  static PlayHUD* Build(Engine::Transform* hud);

  // Escape pressed while the screen is shown.
  Engine::Event<> PauseRequested;

  void SetControls(Engine::UI::Text* level, UI::Accessory::CounterText* coins, UI::Accessory::CounterText* stones, UIButton* pause);

  Engine::UI::Text* LevelText() const { return _levelText.Get(); }
  UI::Accessory::CounterText* CoinCollector() const { return _coinCollector.Get(); }
  UI::Accessory::CounterText* StoneCollector() const { return _stoneCollector.Get(); }
  UIButton* PauseButton() const { return _pauseButton.Get(); }
  // The icons that fly from the road's pickups to the counters, over everything else.
  PickupFlights* Flights() const;
  void SetFlights(PickupFlights* flights);

 protected:
  void Update() override;

 private:
  Engine::Ref<Engine::UI::Text> _levelText;
  Engine::Ref<UI::Accessory::CounterText> _coinCollector;
  Engine::Ref<UI::Accessory::CounterText> _stoneCollector;
  Engine::Ref<UIButton> _pauseButton;
  Engine::Ref<PickupFlights> _flights;
};

}  // namespace Korvo::Blockhaul
